#!/bin/sh
# brenvik-cli --exact-only (no legacy press) and --shard K/N (parts of a
# batch that together make the single run).
. "$(dirname "$0")/cli_lib.sh"

# --- exact-only: the same exact figures as --reference, without the press ---
run --json --reference --Rs 10000 >/dev/null; cp "$TMP/out" "$TMP/legacy.json"
rc=$(run --json --exact-only --Rs 10000)
check "single: exit 0" [ "$rc" -eq 0 ]
check "single: reference and notes as with --reference, bit for bit" jq -e --slurpfile l "$TMP/legacy.json" \
    '.reference == $l[0].reference and .reference_notes == $l[0].reference_notes and .inputs == $l[0].inputs and .parameters == $l[0].parameters' "$TMP/out"
check "single: no legacy results, figures or units" jq -e 'has("results") or has("figures") or has("units") | not' "$TMP/out"
# The legacy press of Rs = 10000 reports an overflow on stderr; none runs here.
check "single: no legacy press ran (no overflow line)" [ ! -s "$TMP/err" ]
rc=$(run --exact-only)
check "plain: the exact block only" sh -c "head -1 '$TMP/out' | grep -qx 'Reference (exact solution of the same cell):' && grep -qx 'Voc 0.6553053689413617 V' '$TMP/out' && ! grep -q '^Voc 0.65836523' '$TMP/out'"

# Exit status by the exact figures: a cell the legacy scan fails on but the
# exact solution has (9 A), a text that is not a number, a cell outside the model.
MODULE_CELL="--S 156 --Jo 2.1e-12 --Jph 0.0606 --Rs 0.005 --Rsh 2.1 --n 1.03 --T 298.15"
# shellcheck disable=SC2086
rc=$(run --exact-only --json $MODULE_CELL)
check "legacy failure, exact figures: exit 0" sh -c "[ $rc -eq 0 ] && jq -e '.error == null and .reference.Isc > 9' '$TMP/out'"
rc=$(run --exact-only --json --Jo abc)
check "unreadable field: exit 1, the press's error, no reference" sh -c \
    "[ $rc -eq 1 ] && jq -e '.error.kind == \"EConvertError\" and .reference == null and .parameters.S == 0.5 and (.parameters | has(\"Jo\") | not)' '$TMP/out' && [ -s '$TMP/err' ]"
rc=$(run --exact-only --json --Rsh 0)
check "outside the model: exit 1, the reason" sh -c \
    "[ $rc -eq 1 ] && jq -e '.error == null and .reference.Voc == null and (.reference_notes.Voc | test(\"Rsh\"))' '$TMP/out' && grep -q Rsh '$TMP/err'"

for bad in "--curve $TMP/c.csv" "--plot $TMP/p.png" "--plain-scan" "--fit $TMP/m.csv"; do
    # shellcheck disable=SC2086
    rc=$(run --exact-only $bad)
    check "usage: --exact-only $bad: exit 2" [ "$rc" -eq 2 ]
done

# --- exact-only with operating conditions ---
run --json --irradiance 800 --cell-temperature 320 --cells 3 >/dev/null; cp "$TMP/out" "$TMP/legacy.json"
rc=$(run --json --exact-only --irradiance 800 --cell-temperature 320 --cells 3)
check "conditions: exit 0, conditions and reference as with the press" sh -c "[ $rc -eq 0 ] && jq -e --slurpfile l '$TMP/legacy.json' \
    '.conditions == \$l[0].conditions and .reference == \$l[0].reference and (has(\"results\") | not)' '$TMP/out'"
rc=$(run --json --exact-only --irradiance -1)
check "conditions not met: exit 1" sh -c "[ $rc -eq 1 ] && jq -e '.conditions.error != null and .reference == null' '$TMP/out'"

# --- exact-only batches: each row's figures are those of --reference ---
printf 'S,Rs,Rsh\n0.5,10,50e3\n0.5,10000,50e3\nabc,10,50e3\n0.5,10,-1\n156,0.005,2.1\n' >"$TMP/rows.csv"
run --batch "$TMP/rows.csv" --reference --output-csv "$TMP/legacy.csv" >/dev/null; cp "$TMP/out" "$TMP/legacy.jsonl"
rc=$(run --batch "$TMP/rows.csv" --exact-only --output-csv "$TMP/exact.csv")
check "batch: exit 1 (an unreadable row and one outside the model)" [ "$rc" -eq 1 ]
check "batch: no legacy press ran (no overflow line)" [ ! -s "$TMP/err" ]
check "batch: each row's reference as with --reference" sh -c "jq -s -e --slurpfile l '$TMP/legacy.jsonl' \
    '[.[] | [.row, .inputs, .reference, .reference_notes]] == [\$l[] | [.row, .inputs, .reference, .reference_notes]]' '$TMP/out'"
check "batch: failed rows are the unreadable one and the one outside the model" jq -s -e \
    '[.[] | (.error != null or .reference.Voc == null)] == [false, false, true, true, false]' "$TMP/out"
check "table: header" sh -c "head -1 '$TMP/exact.csv' | grep -qx 'row,S,Jo,Jph,Rs,Rsh,n,T,error_kind,error_message,ref_Voc,ref_Isc,ref_Vmp,ref_Imp,ref_Pmax,ref_FF,ref_efficiency,ref_Roc,ref_Rsc,ref_notes'"
# The reference cells equal those of the legacy table, row by row.
cut -d, -f1-8 "$TMP/legacy.csv" | tail -n +2 >"$TMP/a"; cut -d, -f1-8 "$TMP/exact.csv" | tail -n +2 >"$TMP/b"
check "table: the same rows and texts" cmp -s "$TMP/a" "$TMP/b"
awk -F, 'NR > 1 {print $(NF-9), $(NF-1)}' "$TMP/legacy.csv" >"$TMP/a"; awk -F, 'NR > 1 {print $(NF-9), $(NF-1)}' "$TMP/exact.csv" >"$TMP/b"
check "table: the same ref_Voc and ref_Rsc" cmp -s "$TMP/a" "$TMP/b"
check "table: the unreadable row's error" grep -q '^3,abc,.*,EConvertError,' "$TMP/exact.csv"

printf 'G,Tc\n500,330\n,\n-1,300\n' >"$TMP/cond.csv"
rc=$(run --batch "$TMP/cond.csv" --exact-only --output-csv "$TMP/cond-exact.csv")
check "batch with G, Tc: exit 1 (a negative G), each row's conditions" sh -c "[ $rc -eq 1 ] && jq -s -e \
    '[.[].conditions.G] == [500, 1000, -1] and .[0].conditions.Tc == 330 and .[2].conditions.error != null' '$TMP/out'"
check "batch with G, Tc: table columns" sh -c "head -1 '$TMP/cond-exact.csv' | grep -q '^row,S,Jo,Jph,Rs,Rsh,n,T,error_kind,error_message,G,Tc,cells,cond_Jo,'"

# --- shards: N parts, concatenated and sorted by row, are the single run ---
# sorted_rows FILE...: the JSON lines of the files, in row order.
sorted_rows() { jq -c . "$@" | jq -s -c 'sort_by(.row)[]'; }
# sorted_table FILE...: one header (each file's must be the same) and the rows by number.
sorted_table() {
    for f in "$@"; do head -1 "$f"; done | sort -u
    for f in "$@"; do tail -n +2 "$f"; done | sort -t, -k1,1n
}
study() {  # MODE N: the study in N shards into $TMP/MODE-N.{jsonl,csv}
    mode=$1; n=$2; k=1; : >"$TMP/$mode-$n.jsonl"; files=""
    while [ $k -le "$n" ]; do
        # shellcheck disable=SC2046
        "$CLI" $(study_args "$mode") --shard "$k/$n" --output-csv "$TMP/$mode-$n-$k.csv" >>"$TMP/$mode-$n.jsonl" 2>/dev/null
        files="$files $TMP/$mode-$n-$k.csv"; k=$((k + 1))
    done
    # shellcheck disable=SC2086
    sorted_table $files >"$TMP/$mode-$n.csv"
}
study_args() {
    case $1 in
    exact) echo "--exact-only --vary Rs=0:50:4 --vary Jo=1e-14:1e-10:5:log --vary n=1:2:3 --vary Rsh=-10:1e4:2" ;;
    legacy) echo "--batch $TMP/rows.csv --reference" ;;
    esac
}
for mode in exact legacy; do
    # shellcheck disable=SC2046
    "$CLI" $(study_args $mode) --output-csv "$TMP/$mode-single.csv" >"$TMP/$mode-single.jsonl" 2>/dev/null
    sorted_rows "$TMP/$mode-single.jsonl" >"$TMP/$mode-single.sorted"
    for n in 1 2 3 7; do
        study "$mode" "$n"
        sorted_rows "$TMP/$mode-$n.jsonl" >"$TMP/$mode-$n.sorted"
        check "$mode: $n shards give the single run's lines" cmp -s "$TMP/$mode-single.sorted" "$TMP/$mode-$n.sorted"
        check "$mode: $n shards give the single run's table" cmp -s "$TMP/$mode-single.csv" "$TMP/$mode-$n.csv"
    done
done
check "exact: the study has all its rows" [ "$(wc -l <"$TMP/exact-single.jsonl")" -eq 120 ]
check "shards: a single run's lines are in row order" sh -c "jq -s -e '[.[].row] == [range(1; 121)]' '$TMP/exact-single.jsonl'"
check "shards: 3/7 holds rows 3, 10, 17, ..., 115" \
    [ "$(tail -n +2 "$TMP/exact-7-3.csv" | cut -d, -f1 | tr '\n' ' ')" = '3 10 17 24 31 38 45 52 59 66 73 80 87 94 101 108 115 ' ]
rc=$(run --exact-only --vary Rs=0:50:4 --shard 2/9223372036854775807)
check "the largest N: shard 2 is row 2 alone" sh -c "[ $rc -eq 0 ] && jq -s -e '[.[].row] == [2]' '$TMP/out'"
rc=$(run --exact-only --vary Rs=0:50:4 --shard 5/7)
check "a shard past the last row: no lines, exit 0" sh -c "[ $rc -eq 0 ] && [ ! -s '$TMP/out' ]"
rc=$(run --exact-only --vary Rsh=-10:1e4:2 --shard 2/2)
check "a shard without failed rows: exit 0" [ "$rc" -eq 0 ]
rc=$(run --exact-only --vary Rsh=-10:1e4:2 --shard 1/2)
check "a shard with a failed row: exit 1" [ "$rc" -eq 1 ]

for bad in 0/3 4/3 1/0 a/b 3 1/ /3 -1/3 +1/3 1/3/4 " 1/3" 1.0/3 99999999999999999999/1; do
    rc=$(run --vary Rs=0:50:4 --shard "$bad")
    check "usage: --shard '$bad': exit 2 with the reason" sh -c "[ $rc -eq 2 ] && grep -q 'shard takes K/N' '$TMP/err' && [ ! -s '$TMP/out' ]"
done
rc=$(run --shard 1/2)
check "usage: --shard without a batch: exit 2" [ "$rc" -eq 2 ]

finish "exact-only and shard"

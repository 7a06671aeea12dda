#!/bin/sh
# brenvik-cli with shaded strings: --cell-irradiance, --bypass-groups,
# --bypass-voltage, --at-current for the string, --curve, batch columns
# cell_irradiance and bypass_groups, exit statuses.
. "$(dirname "$0")/cli_lib.sh"

# A module cell with a low shunt: one cell at 230 W/m^2 carries the maximum
# unbypassed, in reverse.
CELL="--S 243 --Jo 1e-13 --Jph 0.0415 --Rs 0.0005 --Rsh 0.531 --n 1 --T 298.15 --decimal-mark ."
# shellcheck disable=SC2086
rc=$(run $CELL --json --cell-irradiance 1000x5,230,1000x66 --bypass-groups 24,24,24)
check "one shaded: exit 0" [ "$rc" -eq 0 ]
check "one shaded: 72 cells, 3 groups, two maxima by rising V, the global one the higher" jq -e \
    '.mismatch as $m | $m.cells == 72 and $m.groups == 3 and ($m.local_maxima | length) == 2 and
     $m.local_maxima[0].V < $m.local_maxima[1].V and $m.Pmax == $m.local_maxima[1].P and $m.Pmax > $m.local_maxima[0].P' "$TMP/out"
check "one shaded: no group bypassed at the maximum, the shaded cell the hottest, in reverse" jq -e \
    '.mismatch as $m | $m.bypassed_at_mpp == [false, false, false] and $m.hottest_at_mpp.cell == 6 and
     $m.cells_at_mpp[5].V < -10 and $m.dissipation_at_mpp[5] == $m.hottest_at_mpp.P and $m.hottest_at_mpp.P > 90 and
     ($m.cells_at_mpp | length) == 72 and ($m.cells_at_isc | length) == 72' "$TMP/out"
check "one shaded: at Isc group 1 is bypassed, its cells at its turn-on current" jq -e \
    '.mismatch as $m | $m.group_voltages_at_isc[0] == -0.5 and $m.cells_at_isc[5].I == $m.turn_on_currents[0] and
     $m.turn_on_currents[1] == null and $m.cells_at_isc[30].I == $m.Isc' "$TMP/out"
cp "$TMP/out" "$TMP/one.json"

# GxN is N items of G; the decimal mark ',' separates items by ';'.
# shellcheck disable=SC2086
run $CELL --json --cell-irradiance "$(printf '1000,%.0s' $(seq 5))230$(printf ',1000%.0s' $(seq 66))" --bypass-groups 24,24,24 >/dev/null
check "GxN: the same string as the items written out" jq -e --slurpfile a "$TMP/one.json" '.mismatch == $a[0].mismatch' "$TMP/out"
rc=$(run --S 243 --Jo 1e-13 --Jph "0,0415" --Rs "0,0005" --Rsh "0,531" --n 1 --T "298,15" --decimal-mark , --json \
    --cell-irradiance "1000x5;230;1000x66" --bypass-groups "24;24;24" --bypass-voltage "0,5")
check "decimal comma: the same string" sh -c "[ $rc -eq 0 ] && jq -e --slurpfile a '$TMP/one.json' '.mismatch == \$a[0].mismatch' '$TMP/out'"

# --at-current: the string's voltage is the sum of its groups'.
# shellcheck disable=SC2086
rc=$(run $CELL --json --cell-irradiance 1000x5,230,1000x66 --bypass-groups 24,24,24 --at-current 8,9.5)
check "at-current: group 1 bypassed at 9.5 A, not at 8 A" sh -c "[ $rc -eq 0 ] && jq -e \
    '.at_current[0].bypassed == [false, false, false] and .at_current[1].bypassed == [true, false, false] and
     .at_current[1].group_voltages[0] == -0.5 and (.at_current[] | (.V - (.group_voltages | add)) | fabs < 1e-12)' '$TMP/out'"
# shellcheck disable=SC2086
rc=$(run $CELL --cell-irradiance 1000x5,230,1000x66 --bypass-groups 24,24,24 --at-current 9.5)
check "plain: the string's block and the point" sh -c "[ $rc -eq 0 ] && grep -q '^String: 72 cells, 3 bypass diodes (VF 0.5 V), 298.15 K$' '$TMP/out' &&
    grep -q '^Local maxima (2, by rising V):$' '$TMP/out' && grep -q '^Hottest cell at the maximum: cell 6 ' '$TMP/out' &&
    grep -q '^At I = 9.5 A: V .* V; groups -0.5 V (bypassed), ' '$TMP/out'"

# --curve: from 0 V to Voc through every maximum.
# shellcheck disable=SC2086
rc=$(run $CELL --json --cell-irradiance 1000x5,230,1000x66 --bypass-groups 24,24,24 --curve "$TMP/c.csv")
check "curve: exit 0, header, at least 400 rows" sh -c "[ $rc -eq 0 ] && head -1 '$TMP/c.csv' | grep -qx 'V,I,P' && [ \$(wc -l <'$TMP/c.csv') -gt 400 ]"
check "curve: starts at 0 V and Isc, ends at Voc and 0 A, V rising" sh -c "jq -r '.mismatch | \"0,\(.Isc)\"' '$TMP/out' >'$TMP/first' &&
    sed -n 2p '$TMP/c.csv' | cut -d, -f1,2 | cmp -s - '$TMP/first' && tail -1 '$TMP/c.csv' | grep -q ',0,0$' &&
    awk -F, 'NR > 2 && \$1 <= v {bad = 1} NR > 1 {v = \$1} END {exit bad}' '$TMP/c.csv'"
check "curve: every local maximum is a point" sh -c "for I in \$(jq -r '.mismatch.local_maxima[].I' '$TMP/out'); do
    cut -d, -f2 '$TMP/c.csv' | grep -qx \"\$I\" || exit 1; done"

# Without bypass diodes: no groups, nothing bypassed.
# shellcheck disable=SC2086
rc=$(run $CELL --json --cell-irradiance 1000x23,100)
check "no bypass: groups 0, one group voltage, the shaded cell hottest at Isc" sh -c "[ $rc -eq 0 ] && jq -e \
    '.mismatch | .groups == 0 and .bypassed_at_mpp == [] and (.group_voltages_at_mpp | length) == 1 and .hottest_at_isc.cell == 24' '$TMP/out'"

# Exit statuses: 1 a cell or condition outside the model, 2 bad usage.
for bad in "--cell-irradiance 1000x71,0" "--cell-irradiance 1000,-5" "--cell-irradiance 1000x2 --bypass-voltage 0 --bypass-groups 1,1" \
    "--cell-irradiance 1000x2 --Rsh 0" "--cell-irradiance 1000x2 --Jo abc" "--cell-irradiance 1000x2 --cell-temperature -1"; do
    # shellcheck disable=SC2086
    rc=$(run $CELL --json $bad)
    check "outside the model: $bad: exit 1 with the reason" sh -c "[ $rc -eq 1 ] && jq -e '.error != null and .mismatch == null' '$TMP/out' && [ -s '$TMP/err' ]"
done
for bad in "--cell-irradiance 1000x72 --bypass-groups 24,24" "--cell-irradiance 1000x2 --bypass-groups 1,0,1" \
    "--cell-irradiance 1000,abc" "--cell-irradiance 1000x0" "--cell-irradiance 1000x1.5" "--cell-irradiance 1000x2 --bypass-groups 1,x" \
    "--cell-irradiance 1000x2 --bypass-voltage abc" "--cell-irradiance 1000x2 --cells 2" "--cell-irradiance 1000x2 --irradiance 800" \
    "--bypass-groups 1,1" "--cell-irradiance 1000x2 --plot $TMP/p.png" "--cell-irradiance 1000x2 --at-voltage 0" \
    "--cell-irradiance 1000x200000"; do
    # shellcheck disable=SC2086
    rc=$(run $CELL $bad)
    check "usage: $bad: exit 2, nothing on stdout" sh -c "[ $rc -eq 2 ] && [ ! -s '$TMP/out' ] && grep -q '^brenvik-cli: ' '$TMP/err'"
done

# Batches: a row per string, shardable; a failed row fails the run.
printf 'cell_irradiance,bypass_groups,Tc\n"1000x5,230,1000x66","24,24,24",\n1000x72,"24,24,24",320\n1000x72,"24,24",\n"1000x71,0",,\n1000x24,,\n' >"$TMP/rows.csv"
# shellcheck disable=SC2086
rc=$(run $CELL --batch "$TMP/rows.csv" --output-csv "$TMP/t.csv")
check "batch: exit 1 (two rows fail), five lines in order" sh -c "[ $rc -eq 1 ] && jq -s -e '[.[].row] == [1, 2, 3, 4, 5] and
    [.[] | .error == null] == [true, true, false, false, true]' '$TMP/out'"
check "batch: row 1 is the single run's string" jq -s -e --slurpfile a "$TMP/one.json" '.[0].mismatch == $a[0].mismatch' "$TMP/out"
check "batch: table header and the shaded row" sh -c "head -1 '$TMP/t.csv' | grep -qx 'row,S,Jo,Jph,Rs,Rsh,n,T,cell_irradiance,bypass_groups,Tc,cells,groups,Voc,Isc,Vmp,Imp,Pmax,maxima,bypassed_at_mpp,hottest_cell,hottest_dissipation,hottest_cell_at_isc,hottest_dissipation_at_isc,error_message' &&
    sed -n 2p '$TMP/t.csv' | grep -q ',298.15,72,3,.*,2,,6,'"
cp "$TMP/out" "$TMP/all.jsonl"
# shellcheck disable=SC2086
run $CELL --batch "$TMP/rows.csv" --shard 1/2 >/dev/null; cp "$TMP/out" "$TMP/s1"
# shellcheck disable=SC2086
run $CELL --batch "$TMP/rows.csv" --shard 2/2 >/dev/null
check "batch: two shards make the whole" sh -c "cat '$TMP/s1' '$TMP/out' | jq -s -c 'sort_by(.row)' >'$TMP/a' && jq -s -c . '$TMP/all.jsonl' | cmp -s - '$TMP/a'"

# A string row's own breakdown (columns breakdown_factor, ...) over the
# options', as the single run's --breakdown-* give it.
printf 'cell_irradiance,breakdown_factor\n"1000x23,200",\n"1000x23,200",0.5\n"1000x23,200",x\n' >"$TMP/brk.csv"
# shellcheck disable=SC2086
rc=$(run $CELL --batch "$TMP/brk.csv" --breakdown-voltage -3)
cp "$TMP/out" "$TMP/brk.jsonl"
check "string rows' breakdown: exit 1, the row that is not a number says so" sh -c "[ $rc -eq 1 ] && jq -s -e \
    '.[2].mismatch == null and .[2].error.message == \"breakdown_factor is not a number: '\"'\"'x'\"'\"'\"' '$TMP/brk.jsonl'"
k=0
for b in 0 0.5; do
    k=$((k + 1))
    # shellcheck disable=SC2086
    run $CELL --json --cell-irradiance 1000x23,200 --breakdown-voltage -3 --breakdown-factor $b >/dev/null
    check "string row $k: the single run's string with breakdown factor $b" jq -s -e --slurpfile a "$TMP/out" ".[$((k - 1))].mismatch == \$a[0].mismatch" "$TMP/brk.jsonl"
done

# --vary cell-irradiance[K]: item K's G varied (its count kept), each row the
# single run's string of that list; with other names all combinations.
# shellcheck disable=SC2086
rc=$(run $CELL --cell-irradiance 1000x5,230,1000x66 --bypass-groups 24,24,24 --vary 'cell-irradiance[2]=100:1000:4' \
    --vary cell-temperature=298.15:318.15:2 --output-csv "$TMP/study.csv")
cp "$TMP/out" "$TMP/study.jsonl"
check "study: exit 0, eight rows, the item's G and Tc varied" sh -c "[ $rc -eq 0 ] && jq -s -e '[.[].cell_irradiance] ==
    [\"1000x5,100,1000x66\", \"1000x5,100,1000x66\", \"1000x5,400,1000x66\", \"1000x5,400,1000x66\",
     \"1000x5,700,1000x66\", \"1000x5,700,1000x66\", \"1000x5,1000,1000x66\", \"1000x5,1000,1000x66\"] and
    [.[].mismatch.cell_temperature] == [298.15, 318.15, 298.15, 318.15, 298.15, 318.15, 298.15, 318.15] and all(.bypass_groups == \"24,24,24\")' '$TMP/study.jsonl'"
for k in 3 6; do
    list=$(sed -n ${k}p "$TMP/study.jsonl" | jq -r .cell_irradiance)
    tc=$(sed -n ${k}p "$TMP/study.jsonl" | jq -r .mismatch.cell_temperature)
    # shellcheck disable=SC2086
    run $CELL --json --cell-irradiance "$list" --bypass-groups 24,24,24 --cell-temperature "$tc" >/dev/null
    check "study row $k: the single run's string ($list at $tc K)" sh -c \
        "sed -n ${k}p '$TMP/study.jsonl' | jq -e --slurpfile a '$TMP/out' '.mismatch == \$a[0].mismatch'"
done
check "study table: the string's columns, the list as varied" sh -c "head -1 '$TMP/study.csv' | grep -q '^row,S,.*,cell_irradiance,bypass_groups,Tc,cells,' \
    && sed -n 4p '$TMP/study.csv' | grep -q ',\"1000x5,400,1000x66\",\"24,24,24\",298.15,72,3,'"
# Two items at once, a decimal comma (items separated by ';'), a shard.
rc=$(run --S 243 --Jo 1e-13 --Jph 0,0415 --Rs 0,0005 --Rsh 0,531 --n 1 --T 298,15 --decimal-mark , --cell-irradiance '1000x3;200;500x2' \
    --vary 'cell-irradiance[2]=100:200,5:2' --vary 'cell-irradiance[3]=500:600:2' --shard 2/2)
check "study, decimal comma, two items, shard 2/2: rows 2 and 4" sh -c "[ $rc -eq 0 ] && jq -s -e \
    '[.[] | [.row, .cell_irradiance]] == [[2, \"1000x3;100;600x2\"], [4, \"1000x3;200,5;600x2\"]]' '$TMP/out'"
# A G of 0 is a cell outside the model: its row fails.
# shellcheck disable=SC2086
rc=$(run $CELL --cell-irradiance 1000x3,200 --vary 'cell-irradiance[2]=0:200:2')
check "study: G 0 fails its row (exit 1), the other runs" sh -c "[ $rc -eq 1 ] && jq -s -e '.[0].mismatch == null and .[0].error.kind == \"EString\" and .[1].mismatch.cells == 4' '$TMP/out'"
# Bad usage: exit 2, nothing printed.
for bad in "--cell-irradiance 1000x3,200 --vary cell-irradiance[3]=1:2:2" "--cell-irradiance 1000x3,200 --vary cell-irradiance=1:2:2" \
    "--cell-irradiance 1000x3,200 --vary cell-irradiance[0]=1:2:2" "--cell-irradiance 1000x3,200 --vary Rs[1]=1:2:2" \
    "--vary cell-irradiance[1]=1:2:2" "--cell-irradiance 1000x3,200 --vary irradiance=1:2:2" \
    "--cell-irradiance 1000x3,200 --vary cell-irradiance[2]=1:2:2 --vary cell-irradiance[2]=3:4:2" \
    "--cell-irradiance 1000x3,200 --bypass-groups 2,1 --vary Rs=1:2:2" "--cell-irradiance 1000x3,200 --bypass-voltage x --vary Rs=1:2:2" \
    "--cell-irradiance 1000x3,200 --vary Jo2=0:1e-9:2" "--cell-irradiance 1000x3,200 --vary Rs=1:2:2 --at-current 1" \
    "--cell-irradiance 1000x3,200 --vary Rs=1:2:2 --at-voltage 1" \
    "--cell-irradiance 1000x3,200 --batch $TMP/brk.csv" "--batch $TMP/brk.csv --bypass-voltage x"; do
    # shellcheck disable=SC2086
    rc=$(run $CELL $bad)
    check "study usage: $bad: exit 2, nothing on stdout" sh -c "[ $rc -eq 2 ] && [ ! -s '$TMP/out' ] && grep -q '^brenvik-cli: ' '$TMP/err'"
done

finish "shaded string"

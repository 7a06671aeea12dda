#!/bin/sh
# brenvik-cli with the two-diode model: --Jo2 and --n2, the figures and
# points of the model, its conditions, its reasons and usage.
. "$(dirname "$0")/cli_lib.sh"

# A 156 mm cell (Isc about 9 A) with its recombination diode.
C156="--decimal-mark . --S 243.36 --Jo 4.1e-14 --Jph 0.037 --Rs 0.003 --Rsh 50 --n 1 --T 298.15"

# --- the model's figures and points ---
# shellcheck disable=SC2086
rc=$(run --json --exact-only $C156 --Jo2 2.05e-8 --at-voltage 0,0.5 --at-current 0,9)
check "156 mm: exit 0, model and parameters" sh -c "[ $rc -eq 0 ] && jq -e \
    '.model == \"two-diode\" and .parameters.Jo2 == 2.05e-8 and .parameters.n2 == 2 and .error == null' '$TMP/out'"
check "156 mm: I at 0 V is Isc, V at 0 A is Voc, in the order asked" jq -e \
    '.at_voltage[0].I == .reference.Isc and .at_current[0].V == .reference.Voc and [.at_voltage[].V] == [0, 0.5] and .at_current[1].V < .reference.Vmp' "$TMP/out"
# The second diode lowers Voc and FF against the cell without it.
cp "$TMP/out" "$TMP/two.json"
# shellcheck disable=SC2086
run --json --exact-only $C156 >/dev/null
check "156 mm: below the single-diode cell's Voc and FF" jq -e --slurpfile t "$TMP/two.json" \
    '$t[0].reference.Voc < .reference.Voc and $t[0].reference.FF < .reference.FF and (.model | not)' "$TMP/out"
# shellcheck disable=SC2086
rc=$(run --json --exact-only $C156 --Jo2 2.05e-8 --n2 1.5)
check "n2 given: used" sh -c "[ $rc -eq 0 ] && jq -e --slurpfile t '$TMP/two.json' '.parameters.n2 == 1.5 and .reference.Voc < \$t[0].reference.Voc' '$TMP/out'"

# --- Jo2 = 0: the single-diode figures, bit for bit ---
run --json --reference >/dev/null; cp "$TMP/out" "$TMP/plain.json"
rc=$(run --json --reference --Jo2 0)
check "Jo2 = 0: reference and press as without it" sh -c "[ $rc -eq 0 ] && jq -e --slurpfile p '$TMP/plain.json' \
    '.reference == \$p[0].reference and .results == \$p[0].results and .model == \"two-diode\"' '$TMP/out'"
# The model selected shows its figures also without --reference.
rc=$(run --Jo2 1e-9)
check "plain: the press and the model's figures" sh -c "[ $rc -eq 0 ] && grep -q '^Reference (exact' '$TMP/out' && grep -q '^Voc ' '$TMP/out'"
# shellcheck disable=SC2086
rc=$(run --exact-only $C156 --Jo2 2.05e-8 --n2 2 --at-current 9)
check "plain: the points name the second diode" sh -c "[ $rc -eq 0 ] && grep -q 'second diode Jo2 2.05e-08 A/cm^2, n2 2):' '$TMP/out' && grep -q '^I 9 A: V ' '$TMP/out'"

# --- with breakdown ---
# shellcheck disable=SC2086
rc=$(run --json --exact-only $C156 --Jo2 2.05e-8 --breakdown-factor 0.1 --breakdown-voltage -15 --at-voltage=-14.9)
check "breakdown: the current at -14.9 V well above Isc" sh -c "[ $rc -eq 0 ] && jq -e '.at_voltage[0].I > .reference.Isc + 1' '$TMP/out'"

# --- conditions: Jo2 translated with the exponent over n2 ---
rc=$(run --json --exact-only --Jo2 1e-8 --cell-temperature 320)
check "320 K: Jo2 up, by less than Jo's factor" sh -c "[ $rc -eq 0 ] && jq -e \
    '.conditions.Jo2 > 1e-8 and (.conditions.Jo2 / 1e-8) < (.conditions.Jo / 1e-13) and .parameters.Jo2 == 1e-8' '$TMP/out'"
rc=$(run --json --exact-only --Jo2 1e-8 --irradiance 500 --cells 3)
check "500 W/m^2 at T: Jo2 unchanged, the module's Voc" sh -c "[ $rc -eq 0 ] && jq -e '.conditions.Jo2 == 1e-8 and .reference.Voc > 1.2' '$TMP/out'"
rc=$(run --json --exact-only --Jo2 1e-8 --irradiance 0)
check "dark: Voc 0, Roc = Rsc, no power point" sh -c "[ $rc -eq 0 ] && jq -e '.reference.Voc == 0 and .reference.Roc == .reference.Rsc and .reference.Pmax == null' '$TMP/out'"
rc=$(run --json --Jo2 1e-8 --cell-temperature 350 --reference)
check "with the press: conditions' figures" sh -c "[ $rc -eq 0 ] && jq -e '.conditions.Jo2 > 1e-8 and .reference.Voc > 0 and .results != null' '$TMP/out'"

# --- the curve file's Jref is the model's ---
run --curve "$TMP/one.csv" --reference >/dev/null
rc=$(run --curve "$TMP/two.csv" --reference --Jo2 1e-7)
check "curve: the same Jc, another Jref" sh -c "[ $rc -eq 0 ] && cut -d, -f2 '$TMP/one.csv' > '$TMP/a' && cut -d, -f2 '$TMP/two.csv' > '$TMP/b' \
    && cmp -s '$TMP/a' '$TMP/b' && ! cmp -s '$TMP/one.csv' '$TMP/two.csv'"

# --- outside the model: exit 1, its kind and message ---
for bad in "--Jo2 -1e-9" "--Jo2 1e-9 --n2 0" "--Jo2 1e-9 --n2 -1"; do
    # shellcheck disable=SC2086
    rc=$(run --json --exact-only $bad)
    check "outside the model: $bad: exit 1" sh -c \
        "[ $rc -eq 1 ] && jq -e '.error.kind == \"ESecondDiode\" and (.error.message | test(\"second diode\")) and .reference == null' '$TMP/out' && [ -s '$TMP/err' ]"
    # shellcheck disable=SC2086
    rc=$(run $bad)
    check "outside the model, plain: $bad: exit 1" sh -c "[ $rc -eq 1 ] && grep -q 'second diode' '$TMP/err'"
done

# --- the fit: synthetic two-diode curves made by the program's own exact points ---
LIT="--decimal-mark . --S 1 --Jo 1e-13 --Jph 0.035 --Rs 0.5 --Rsh 1000 --n 1 --T 300 --Jo2 1e-8"
VS=-0.1; i=1; while [ $i -lt 60 ]; do VS="$VS,$(echo "scale=6; -0.1 + 0.8 * $i / 59" | bc)"; i=$((i + 1)); done
# shellcheck disable=SC2086
run --json --exact-only $LIT --at-voltage "$VS" >/dev/null
jq -r '"V,I", (.at_voltage[] | "\(.V),\(.I)")' "$TMP/out" >"$TMP/lit.csv"
rc=$(run --json --fit "$TMP/lit.csv" --S 1 --T 300 --model two-diode)
check "fit, lit: exit 0, the cell back, n and n2 held" sh -c "[ $rc -eq 0 ] && jq -e \
    '.fit.model == \"two-diode\" and ((.fit.Jo2 / 1e-8 - 1) | fabs) < 1e-6 and ((.fit.Jo / 1e-13 - 1) | fabs) < 1e-6 and .fit.n == 1 and .fit.n2 == 2 and .fit.held == [\"n\", \"n2\"]' '$TMP/out'"
check "fit, lit: intervals hold the values, the comparison prefers two diodes by BIC" jq -e \
    '.fit.interval95.Jo2[0] <= .fit.Jo2 and .fit.Jo2 <= .fit.interval95.Jo2[1] and .fit.interval95.n2 == [2, 2] and .fit.comparison.criterion == "BIC" and .fit.comparison.preferred == "two-diode" and .fit.comparison.two_diode.residual_rms < .fit.comparison.single_diode.residual_rms and .reference.Voc > 0.6' "$TMP/out"
rc=$(run --fit "$TMP/lit.csv" --S 1 --T 300 --model two-diode --n2 1.8 --free-n)
check "fit, plain: n free, n2 held at 1.8, the comparison's words, field texts" sh -c "[ $rc -eq 0 ] && grep -q '^n2 1.8  (held)' '$TMP/out' \
    && grep -q '^n [0-9.e-]* *(95 %' '$TMP/out' && grep -q '^Comparison (residual RMS, Bayesian information criterion)' '$TMP/out' && grep -q -- '--Jo2 ' '$TMP/out'"
# A dark curve: Jph held at 0, the fit on the logarithm.
DARK="--decimal-mark . --S 1 --Jo 1e-13 --Jph 0 --Rs 0.5 --Rsh 1e5 --n 1 --T 300 --Jo2 1e-8"
VS=0.02; i=1; while [ $i -lt 50 ]; do VS="$VS,$(echo "scale=6; 0.02 + 0.73 * $i / 49" | bc)"; i=$((i + 1)); done
# shellcheck disable=SC2086
run --json --exact-only $DARK --at-voltage "$VS" >/dev/null
jq -r '"V,I", (.at_voltage[] | "\(.V),\(.I)")' "$TMP/out" >"$TMP/dark.csv"
rc=$(run --json --fit "$TMP/dark.csv" --S 1 --T 300 --model two-diode)
check "fit, dark: Jph 0 held, Jo2 back" sh -c "[ $rc -eq 0 ] && jq -e \
    '.fit.dark and .fit.Jph == 0 and .fit.held == [\"Jph\", \"n\", \"n2\"] and ((.fit.Jo2 / 1e-8 - 1) | fabs) < 1e-4 and .fit.weighting == \"log of the current\"' '$TMP/out'"
rc=$(run --json --fit "$TMP/lit.csv" --S 1 --T 300)
check "fit without --model: as before, no model" sh -c "[ $rc -eq 0 ] && jq -e '(.fit.model | not) and (.fit.Jo2 | not)' '$TMP/out'"
for bad in "--n2 0" "--n -1"; do
    # shellcheck disable=SC2086
    rc=$(run --json --fit "$TMP/lit.csv" --S 1 --model two-diode $bad)
    check "fit: held $bad outside the model: exit 1" sh -c "[ $rc -eq 1 ] && jq -e '.error.kind == \"EFitError\" and .fit == null' '$TMP/out'"
done
rc=$(run --fit "$TMP/lit.csv" --model two-diode --n2 abc)
check "fit: --n2 not a number: exit 2" [ "$rc" -eq 2 ]

# --- bad usage: exit 2 ---
printf 'V,I\n0,0\n0.1,1e-9\n0.2,1e-8\n' >"$TMP/m.csv"
for bad in "--n2 2" "--Jo2 abc" "--Jo2 1e-9 --n2 x" "--Jo2 1e-9 --Jo2 2e-9" \
    "--fit $TMP/m.csv --Jo2 1e-9" "--model two-diode" "--free-n" "--fit $TMP/m.csv --model three" "--fit $TMP/m.csv --free-n"; do
    # shellcheck disable=SC2086
    rc=$(run --decimal-mark . $bad)
    check "usage: $bad: exit 2" sh -c "[ $rc -eq 2 ] && grep -q 'brenvik-cli:' '$TMP/err'"
done

# --- batches: columns and --vary names Jo2, n2; each row is its single run ---
# Each case: the row's single-run options | the same as a batch row (header
# line, row line) | further options of both.  A row's JSON line is the
# single run's document with "row".
cat >"$TMP/cases" <<'EOF_CASES'
--Rs 5 --Jo2 1e-8 --n2 1.5 --cell-temperature 320|5,1e-8,1.5,320,
--Rs 5 --Jo2 1e-8 --n2 3 --cell-temperature 300|5,1e-8,,,
--Rs 5 --Jo2 0 --n2 3 --cell-temperature 300|5,,,,
--Rs 5 --Jo2 1e-8 --n2 3 --cell-temperature 300 --breakdown-factor 0.1|5,1e-8,,,0.1
--Rs 5 --Jo2 -1e-9 --n2 3 --cell-temperature 300|5,-1e-9,,,
--Rs 5 --Jo2 1e-8 --n2 0 --cell-temperature 300|5,1e-8,0,,
EOF_CASES
{ echo 'Rs,Jo2,n2,Tc,breakdown_factor'; cut -d'|' -f2 "$TMP/cases"; } >"$TMP/model.csv"
for mode in "--exact-only" "--reference" ""; do
    # shellcheck disable=SC2086
    run --decimal-mark . $mode --n2 3 --batch "$TMP/model.csv" --at-voltage 0.1 --at-current 0.004 >/dev/null
    cp "$TMP/out" "$TMP/rows.jsonl"
    k=0
    while IFS='|' read -r single row; do
        k=$((k + 1))
        # shellcheck disable=SC2086
        run --decimal-mark . --json $mode $single --at-voltage 0.1 --at-current 0.004 >/dev/null
        check "batch row $k ($row) ${mode:-press}: the single run's document" sh -c \
            "jq -S -c '. + {row: $k}' '$TMP/out' >'$TMP/single.json' && sed -n ${k}p '$TMP/rows.jsonl' | jq -S -c . | cmp -s - '$TMP/single.json'"
    done <"$TMP/cases"
done
rc=$(run --decimal-mark . --exact-only --n2 3 --batch "$TMP/model.csv" --output-csv "$TMP/model-out.csv")
check "batch: exit 1 for the rows outside the model, their kind" sh -c "[ $rc -eq 1 ] && jq -s -e \
    '[.[].error.kind] == [null, null, null, null, \"ESecondDiode\", \"ESecondDiode\"]' '$TMP/out'"
check "batch table: the second diode after the breakdown, as given and at the conditions" sh -c \
    "head -1 '$TMP/model-out.csv' | grep -q ',breakdown_error,Jo2,n2,cond_Jo2,cond_n2\$' && sed -n 2p '$TMP/model-out.csv' | grep -q ',,1e-08,1.5,[0-9.e-]*,1.5\$' \
    && sed -n 6p '$TMP/model-out.csv' | grep -q ',\"the second diode.s Jo2 must not be negative, not -1e-09 A/cm^2\",-1e-09,3,-1e-09,3\$'"
# Without the conditions: the reference columns of the model (also without
# --reference), the second diode's two columns; a text that is not a number
# fails its row with its column named.
printf 'Jo2,n2\n1e-8,\nx,\n' >"$TMP/jo2.csv"
run --decimal-mark . --exact-only --json --Jo2 1e-8 >/dev/null; cp "$TMP/out" "$TMP/one.json"
rc=$(run --decimal-mark . --batch "$TMP/jo2.csv" --output-csv "$TMP/jo2-out.csv")
check "batch, press: exit 1, the model's figures, the text's reason" sh -c "[ $rc -eq 1 ] && jq -s -e --slurpfile o '$TMP/one.json' \
    '.[0].reference == \$o[0].reference and .[1].error.kind == \"ESecondDiode\" and .[1].error.message == \"Jo2 is not a number: '\"'\"'x'\"'\"'\"' '$TMP/out'"
check "batch table, press: ref columns and the second diode last" sh -c "head -1 '$TMP/jo2-out.csv' | grep -q ',ref_Voc,.*,breakdown_error,Jo2,n2\$' \
    && sed -n 3p '$TMP/jo2-out.csv' | grep -q \",Jo2 is not a number: 'x',0,2\$\""
# --vary: all combinations, shardable; the single run's figures.
rc=$(run --decimal-mark . --exact-only --vary Jo2=1e-10:1e-8:3:log --vary n2=1.5:2:2)
check "vary Jo2 and n2: six rows, the last varying fastest" sh -c "[ $rc -eq 0 ] && jq -s -e \
    '[.[] | [.parameters.Jo2, .parameters.n2]] == [[1e-10, 1.5], [1e-10, 2], [1e-9, 1.5], [1e-9, 2], [1e-8, 1.5], [1e-8, 2]] and .[5].reference == \$o[0].reference' \
    --slurpfile o '$TMP/one.json' '$TMP/out'"
cp "$TMP/out" "$TMP/all.jsonl"
run --decimal-mark . --exact-only --vary Jo2=1e-10:1e-8:3:log --vary n2=1.5:2:2 --shard 1/2 >/dev/null; cp "$TMP/out" "$TMP/s1"
run --decimal-mark . --exact-only --vary Jo2=1e-10:1e-8:3:log --vary n2=1.5:2:2 --shard 2/2 >/dev/null
check "vary: two shards make the whole" sh -c "cat '$TMP/s1' '$TMP/out' | jq -s -c 'sort_by(.row)' >'$TMP/a' && jq -s -c . '$TMP/all.jsonl' | cmp -s - '$TMP/a'"
rc=$(run --decimal-mark . --exact-only --vary n2=1:2:2 --Jo2 1e-9)
check "vary n2 with --Jo2" sh -c "[ $rc -eq 0 ] && jq -s -e '[.[].parameters.n2] == [1, 2] and all(.parameters.Jo2 == 1e-9)' '$TMP/out'"
# --quiet: the table alone, the same as beside the JSON lines, for rows
# through the exact solver (second diode, breakdown, points).
for extra in "--Jo2 1e-8" "--breakdown-factor 0.1" "--at-voltage 0.3"; do
    for mode in "--exact-only" ""; do
        # shellcheck disable=SC2086
        run --decimal-mark . $mode --vary Rs=1:2:2 $extra --output-csv "$TMP/loud.csv" >/dev/null
        # shellcheck disable=SC2086
        rc=$(run --decimal-mark . $mode --vary Rs=1:2:2 $extra --output-csv "$TMP/quiet.csv" --quiet)
        check "quiet $extra ${mode:-press}: no JSON lines, the same table" sh -c \
            "[ $rc -eq 0 ] && [ ! -s '$TMP/out' ] && cmp -s '$TMP/loud.csv' '$TMP/quiet.csv'"
    done
done
# Bad usage: n2 without any Jo2; a second diode for shaded strings.
printf 'Rs,n2\n5,1\n' >"$TMP/n2.csv"
printf 'cell_irradiance,Jo2\n1000x2,1e-9\n' >"$TMP/strings.csv"
for bad in "--vary n2=1:2:2" "--vary Rs=1:2:2 --n2 1.5" "--batch $TMP/n2.csv" "--batch $TMP/strings.csv" \
    "--batch $TMP/jo2.csv --Jo2 x" "--cell-irradiance 1000x2 --Jo2 1e-9"; do
    # shellcheck disable=SC2086
    rc=$(run --decimal-mark . $bad)
    check "batch usage: $bad: exit 2, nothing printed" sh -c "[ $rc -eq 2 ] && grep -q 'brenvik-cli:' '$TMP/err' && [ ! -s '$TMP/out' ]"
done

finish "two-diode"

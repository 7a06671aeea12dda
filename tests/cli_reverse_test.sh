#!/bin/sh
# brenvik-cli in reverse bias: the breakdown options, the exact points at
# voltages and currents, the curve file below the sweep.
. "$(dirname "$0")/cli_lib.sh"

# The 108-cell module at 888 W/m^2 and 55 C as one cell (see reversebias_tests.cpp).
MODULE="--decimal-mark . --S 1 --Jo 4.3974285959709989e-8 --Jph 1.4083887315897464 --Rs 4.6 --Rsh 5146.8655077214236 --n 162.93503865398673 --T 328.15"
BRK="--breakdown-factor 1e-4 --breakdown-voltage -5.5 --breakdown-exp 3.28"
CELL8="--decimal-mark . --S 100 --Jo 2.36e-11 --Jph 0.08 --Rs 0.00181 --Rsh 1023 --n 1.05 --T 298.15"

# --- the figures with breakdown, and the points in the order asked ---
# shellcheck disable=SC2086
rc=$(run --json --exact-only $MODULE $BRK --at-voltage=-10,0,79.646 --at-current 1.5,0)
check "module: exit 0" [ "$rc" -eq 0 ]
check "module: breakdown echoed" jq -e '.breakdown == {"factor": 0.0001, "voltage": -5.5, "exp": 3.28}' "$TMP/out"
check "module: published Pmax, Isc, Voc within 1e-4" jq -e \
    '((.reference.Pmax / 79.723 - 1) | fabs) < 1e-4 and ((.reference.Isc / 1.4071 - 1) | fabs) < 1e-4 and ((.reference.Voc / 79.646 - 1) | fabs) < 1e-4' "$TMP/out"
check "module: points in order, each with its own value" jq -e \
    '[.at_voltage[].V] == [-10, 0, 79.646] and [.at_current[].I] == [1.5, 0] and .points_notes == {}' "$TMP/out"
check "module: I at 0 V is Isc, V at 0 A is Voc" jq -e \
    '.at_voltage[1].I == .reference.Isc and .at_current[1].V == .reference.Voc and .at_current[0].V < -5.5' "$TMP/out"

# The case iteration does not solve: 8.1 A through a cell of Isc about 8 A.
# shellcheck disable=SC2086
rc=$(run --json --exact-only $CELL8 --breakdown-factor 0.1 --breakdown-voltage -15 --breakdown-exp 3 --at-current 8.1)
check "8.1 A: a voltage in reverse bias above VBR" sh -c "[ $rc -eq 0 ] && jq -e '.at_current[0].V < 0 and .at_current[0].Vd > -15' '$TMP/out'"

# Without series resistance no current exists at V <= VBR: null with its reason.
# shellcheck disable=SC2086
rc=$(run --json --exact-only $CELL8 --Rs 0 --breakdown-factor 0.1 --breakdown-voltage -15 --at-voltage=-20,-1)
check "Rs = 0: exit 0, null below VBR with its note" sh -c "[ $rc -eq 0 ] && jq -e \
    '.at_voltage[0] == null and .at_voltage[1].I > 8 and (.points_notes[\"at_voltage[0]\"] | test(\"breakdown voltage\"))' '$TMP/out'"

# --- no breakdown: today's figures, bit for bit ---
run --json --reference >/dev/null; cp "$TMP/out" "$TMP/plain.json"
rc=$(run --json --reference --at-voltage 0.3)
check "B = 0: the press and reference as without the options" sh -c "[ $rc -eq 0 ] && jq -e --slurpfile p '$TMP/plain.json' \
    '.reference == \$p[0].reference and .results == \$p[0].results and .breakdown.factor == 0 and (.at_voltage[0].I | . > 0)' '$TMP/out'"
rc=$(run --json --exact-only --irradiance 800 --cells 3 --at-current 0)
check "conditions: the module's Voc at 0 A" sh -c "[ $rc -eq 0 ] && jq -e '.at_current[0].V == .reference.Voc' '$TMP/out'"

# --- the decimal comma: items separated by ';' ---
rc=$(run --json --exact-only --decimal-mark , --S 0,5 --at-voltage '0;0,5' --breakdown-factor 0,01)
check "decimal comma: two points" sh -c "[ $rc -eq 0 ] && jq -e '[.at_voltage[].V] == [0, 0.5] and .breakdown.factor == 0.01' '$TMP/out'"

# --- plain output ---
# shellcheck disable=SC2086
rc=$(run --exact-only $CELL8 --breakdown-factor 0.1 --breakdown-voltage -15 --at-voltage=-5 --at-current 8.1)
check "plain: the points' block" sh -c "[ $rc -eq 0 ] && grep -q '^Points (exact, breakdown factor 0.1, voltage -15 V, exponent 3.28):' '$TMP/out' \
    && grep -q '^V -5 V: I ' '$TMP/out' && grep -q '^I 8.1 A: V -' '$TMP/out'"

# --- a breakdown outside the model: exit 1, error kind and message ---
for bad in "--breakdown-factor -1" "--breakdown-voltage 0" "--breakdown-voltage 2" "--breakdown-exp -0.5"; do
    # shellcheck disable=SC2086
    rc=$(run --json --exact-only $bad)
    check "outside the model: $bad: exit 1, error, no reference" sh -c \
        "[ $rc -eq 1 ] && jq -e '.error.kind == \"EBreakdown\" and (.error.message | length > 0) and .reference == null' '$TMP/out' && [ -s '$TMP/err' ]"
    # shellcheck disable=SC2086
    rc=$(run --json $bad --reference)
    check "outside the model, with the press: $bad: exit 1" sh -c "[ $rc -eq 1 ] && jq -e '.error.kind == \"EBreakdown\"' '$TMP/out'"
done

# --- bad usage: exit 2 ---
for bad in "--at-voltage abc" "--at-voltage=" "--at-current 1,,2" "--at-voltage 1;2" "--breakdown-factor x" \
    "--curve-from -3" "--vary breakdown-factor=0:1:2 --vary breakdown-factor=1:2:2"; do
    # shellcheck disable=SC2086
    rc=$(run --decimal-mark . $bad)
    check "usage: $bad: exit 2" sh -c "[ $rc -eq 2 ] && grep -q 'brenvik-cli:' '$TMP/err'"
done

# --- the curve file from below VBR: rows down to --curve-from, Jref with breakdown ---
run --curve "$TMP/plain.csv" --reference >/dev/null
# shellcheck disable=SC2086
rc=$(run $CELL8 --breakdown-factor 0.1 --breakdown-voltage -15 --curve "$TMP/c.csv" --reference --curve-from -16)
check "curve: exit 1 is the legacy press's (9 A is beyond its scan), the file is written" [ -s "$TMP/c.csv" ]
check "curve: header, first row at -16 V with its Jref, no Jc" sh -c "head -2 '$TMP/c.csv' | tr '\n' ' ' | grep -q '^V,Jc,Jref -16,,-'"
check "curve: 1 mV apart down to the sweep, which follows unchanged" sh -c \
    "[ \$(grep -c ',,' '$TMP/c.csv') -eq 15800 ] && grep -q '^-0.201,,' '$TMP/c.csv' && grep -q '^-0.2,[^,]' '$TMP/c.csv'"
rc=$(run --curve "$TMP/b0.csv" --reference --at-voltage 0)
check "curve: without --curve-from and breakdown, as today" cmp -s "$TMP/plain.csv" "$TMP/b0.csv"

# --- batches: the breakdown per row (columns, --vary names), the table's columns ---
printf 'S,Rs,breakdown_factor,breakdown_voltage\n0.5,10,0.1,-10\n0.5,10,,\n0.5,10,x,-5\n0.5,10,-1,-5\n' >"$TMP/rows.csv"
rc=$(run --decimal-mark . --batch "$TMP/rows.csv" --exact-only --breakdown-exp 3 --output-csv "$TMP/rows-out.csv")
check "batch: exit 1 (a text that is not a number, a factor outside the model)" [ "$rc" -eq 1 ]
check "batch: each row's breakdown over the options'" jq -s -e \
    '[.[] | .breakdown] == [{"factor": 0.1, "voltage": -10, "exp": 3}, {"factor": 0, "voltage": -5.5, "exp": 3}, {"factor": 0, "voltage": -5.5, "exp": 3}, {"factor": -1, "voltage": -5, "exp": 3}]' "$TMP/out"
check "batch: the failed rows have their reason and no figures" jq -s -e \
    '[.[] | .error.kind] == [null, null, "EBreakdown", "EBreakdown"] and .[2].reference == null and (.[2].error.message | test("breakdown_factor"))' "$TMP/out"
run --decimal-mark . --exact-only --json --Rs 10 >/dev/null; cp "$TMP/out" "$TMP/single.json"
run --decimal-mark . --batch "$TMP/rows.csv" --exact-only --breakdown-exp 3 >/dev/null
check "batch: an empty breakdown cell with B = 0 is the cell without breakdown, bit for bit" jq -s -e --slurpfile s "$TMP/single.json" \
    '.[1].reference == $s[0].reference' "$TMP/out"
check "batch table: the breakdown columns last" sh -c "head -1 '$TMP/rows-out.csv' | grep -q ',ref_notes,breakdown_factor,breakdown_voltage,breakdown_exp,breakdown_error\$' \
    && grep -q '^3,.*,0,-5.5,3,breakdown_factor is not a number' '$TMP/rows-out.csv'"
rc=$(run --decimal-mark . --vary breakdown-factor=0:0.2:3 --exact-only)
check "vary: breakdown-factor gives each row its own" sh -c "[ $rc -eq 0 ] && jq -s -e '[.[] | .breakdown.factor] == [0, 0.1, 0.2] and .[0].reference.Pmax > .[2].reference.Pmax' '$TMP/out'"
run --decimal-mark . --vary Rs=1:2:2 --exact-only >/dev/null
check "vary: without breakdown no breakdown key" jq -s -e 'all(has("breakdown") | not)' "$TMP/out"

# --- batches with points: each row's at_voltage / at_current, the table's columns ---
printf 'Rs,breakdown_factor\n0,0.1\n0.00181,0.1\n0.00181,-1\n' >"$TMP/points.csv"
# shellcheck disable=SC2086
rc=$(run $CELL8 --breakdown-voltage -15 --exact-only --batch "$TMP/points.csv" --at-voltage=-20,-1 --at-current 8.1 --output-csv "$TMP/points-out.csv")
check "points batch: exit 1 (row 3 outside the model)" [ "$rc" -eq 1 ]
cp "$TMP/out" "$TMP/points.jsonl"
k=0
for row in "--Rs 0 --breakdown-factor 0.1" "--breakdown-factor 0.1" "--breakdown-factor -1"; do
    k=$((k + 1))
    sed -n ${k}p "$TMP/points.jsonl" | jq -S -c 'del(.row)' >"$TMP/row.json"
    # shellcheck disable=SC2086
    run --json $CELL8 --breakdown-voltage -15 --exact-only $row --at-voltage=-20,-1 --at-current 8.1 >/dev/null
    check "points batch row $k ($row): the single run's points and notes" sh -c "jq -S -c . '$TMP/out' | cmp -s - '$TMP/row.json'"
done
check "points table: three columns a point, in the order asked, then the notes" sh -c "head -1 '$TMP/points-out.csv' | grep -q \
    ',breakdown_error,at_voltage_1_V,at_voltage_1_I,at_voltage_1_Vd,at_voltage_2_V,at_voltage_2_I,at_voltage_2_Vd,at_current_1_I,at_current_1_V,at_current_1_Vd,points_notes\$'"
check "points table: a point that does not exist is blank with its reason" sh -c \
    "sed -n 2p '$TMP/points-out.csv' | grep -q ',,-20,,,-1,8.0011[0-9]*,-1,8.1,-11.0[0-9]*,-11.0[0-9]*,at_voltage_1: no current: without series resistance'"
check "points table: a row outside the model has its asked values only" sh -c \
    "sed -n 4p '$TMP/points-out.csv' | grep -q ',-20,,,-1,,,8.1,,,\$'"
# A decimal comma separates the items by ';'; --vary rows carry the points too.
rc=$(run --decimal-mark , --S 0,5 --exact-only --vary Rs=1:2:2 --at-voltage '0;0,5' --output-csv "$TMP/comma-out.csv")
check "points vary, decimal comma: both points on each row" sh -c "[ $rc -eq 0 ] && jq -s -e 'map([.at_voltage[].V]) == [[0, 0.5], [0, 0.5]]' '$TMP/out' \
    && sed -n 3p '$TMP/comma-out.csv' | grep -q ',0,[0-9.e-]*,[0-9.e-]*,0.5,[0-9.e-]*,[0-9.e-]*,\$'"
# Rows of shaded strings take no points (the string's are its own).
printf 'cell_irradiance\n1000x2\n' >"$TMP/strings.csv"
for bad in "--at-current 0" "--at-voltage 0"; do
    # shellcheck disable=SC2086
    rc=$(run --decimal-mark . --batch "$TMP/strings.csv" $bad)
    check "string batch $bad: exit 2, nothing printed" sh -c "[ $rc -eq 2 ] && grep -q 'shaded strings' '$TMP/err' && [ ! -s '$TMP/out' ]"
done

finish "reverse-bias"

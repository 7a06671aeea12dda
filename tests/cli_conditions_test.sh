#!/bin/sh
# brenvik-cli at operating conditions, for modules and from datasheets.
. "$(dirname "$0")/cli_lib.sh"

# A cell of a 60-cell module (156 cm^2) at 25 C.
MODULE_CELL="--S 156 --Jo 2.1e-12 --Jph 0.0606 --Rs 0.005 --Rsh 2.1 --n 1.03 --T 298.15"

rc=$(run --json --irradiance 800 --cell-temperature 323.15)
check "conditions: exit 0" [ "$rc" -eq 0 ]
check "conditions: the legacy results stay those of the fields" jq -e '.results.Voc == "0.65836523"' "$TMP/out"
check "conditions: G, Tc, cells" jq -e '.conditions | .G == 800 and .Tc == 323.15 and .cells == 1' "$TMP/out"
check "conditions: Jph and Rsh scale with G, Rs and n stay" \
    jq -e '.conditions | .Jph == 0.008 and .Rsh == 62500 and .Rs == 10 and .n == 1 and .error == null' "$TMP/out"
check "conditions: Jo climbs with temperature" jq -e '.conditions.Jo > 1e-12' "$TMP/out"
check "conditions: reference of the hot cell, Voc below the typed cell's" \
    jq -e '.reference.Voc < 0.6553 and .reference.Vmp > 0 and .reference.Imp > 0' "$TMP/out"

run --json --reference >/dev/null; cp "$TMP/out" "$TMP/typed.json"
rc=$(run --json --cell-temperature 300)
check "Tc = T alone: the typed cell's exact figures, bit for bit" \
    jq -e --slurpfile typed "$TMP/typed.json" '.conditions.G == 1000 and .reference == $typed[0].reference' "$TMP/out"

# Ns cells: voltages, power and resistances times Ns; currents and FF the cell's.
# shellcheck disable=SC2086
run --json --cells 1 --irradiance 1000 $MODULE_CELL >/dev/null; cp "$TMP/out" "$TMP/one.json"
# shellcheck disable=SC2086
rc=$(run --json --cells 60 $MODULE_CELL)
check "module: exit 1 (the legacy scan cannot hold 9 A)" [ "$rc" -eq 1 ]
check "module: cells 60" jq -e '.conditions.cells == 60' "$TMP/out"
check "module: Voc, Pmax, Roc times 60" jq -e --slurpfile one "$TMP/one.json" \
    '.reference.Voc == 60 * $one[0].reference.Voc and .reference.Pmax == 60 * $one[0].reference.Pmax and .reference.Roc == 60 * $one[0].reference.Roc' "$TMP/out"
check "module: Isc, FF, efficiency the cell's" jq -e --slurpfile one "$TMP/one.json" \
    '.reference.Isc == $one[0].reference.Isc and .reference.FF == $one[0].reference.FF and .reference.efficiency == $one[0].reference.efficiency' "$TMP/out"

rc=$(run --json --irradiance 0)
check "dark: exit 0" [ "$rc" -eq 0 ]
check "dark: Rsh infinite, said so" jq -e '.conditions.Rsh == null and (.conditions.notes.Rsh | test("infinite"))' "$TMP/out"
check "dark: Voc 0, no maximum power point" \
    jq -e '.reference.Voc == 0 and .reference.Isc == 0 and .reference.Pmax == null and (.reference_notes.Pmax | test("no power"))' "$TMP/out"

rc=$(run --json --irradiance -1)
check "G < 0: exit 1" [ "$rc" -eq 1 ]
check "G < 0: the reason, no reference" \
    jq -e '.conditions.error.kind == "EConditionsError" and (.conditions.error.message | test("must not be negative")) and .reference == null' "$TMP/out"
check "G < 0: the legacy results kept" jq -e '.results.Voc == "0.65836523"' "$TMP/out"
check "G < 0: the reason on stderr" grep -q "must not be negative" "$TMP/err"
rc=$(run --cell-temperature 0)
check "Tc = 0: exit 1 with the reason" sh -c "[ $rc -eq 1 ] && grep -q 'greater than 0 K' '$TMP/err'"

for bad in "--irradiance abc" "--cell-temperature 1e999" "--cells 0" "--cells 1.5" "--eg-ref x" \
    "--Voc 38" "--fit x.csv --irradiance 800" "--from-datasheet --Voc 38"; do
    # shellcheck disable=SC2086
    rc=$(run $bad)
    check "usage: $bad: exit 2" [ "$rc" -eq 2 ]
done

rc=$(run --decimal-mark , --irradiance 800,5)
check "decimal mark: G read with it" grep -q '^Conditions: G 800,5 W/m^2' "$TMP/out"

# The published 60-cell module.
DATASHEET="--from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 31.0 --Imp 8.71 --alpha-isc 0.005658 --beta-voc -0.13788 --cells 60 --S 156 --T 298.15"
# shellcheck disable=SC2086
rc=$(run --json $DATASHEET)
check "datasheet: exit 0" [ "$rc" -eq 0 ]
check "datasheet: the five conditions met" jq -e '[.datasheet.residuals[] | fabs <= 1e-12] | all and length == 5' "$TMP/out"
check "datasheet: the module near the published one" \
    jq -e '.datasheet.module | (.Rs / 0.297814 - 1 | fabs) < 2e-3 and (.Rsh / 125.798 - 1 | fabs) < 2e-3' "$TMP/out"
check "datasheet: reference figures of the module" \
    jq -e '[(.reference.Voc / 38.3), (.reference.Isc / 9.43), (.reference.Vmp / 31), (.reference.Imp / 8.71) | . - 1 | fabs < 1e-12] | all' "$TMP/out"
# The field texts, typed back, give the datasheet's module again.
texts=$(jq -r '.datasheet.texts | "--Jo \(.Jo) --Jph \(.Jph) --Rs \(.Rs) --Rsh \(.Rsh) --n \(.n)"' "$TMP/out")
# shellcheck disable=SC2086
rc=$(run --json --cells 60 --S 156 --T 298.15 $texts)
check "datasheet: its texts give Voc and Isc back" \
    jq -e '(.reference.Voc / 38.3 - 1 | fabs) < 1e-12 and (.reference.Isc / 9.43 - 1 | fabs) < 1e-12' "$TMP/out"

# With a decimal comma, the absent --S and --T take it too.
rc=$(run --json --decimal-mark , --from-datasheet --Voc 38,3 --Isc 9,43 --Vmp 31 --Imp 8,71 --alpha-isc 0,005658 \
    --beta-voc -0,13788 --cells 60)
check "datasheet, decimal comma, default S and T: exit 0" [ "$rc" -eq 0 ]
check "datasheet, decimal comma: texts with it" jq -e '.datasheet.texts.Rs | test("^0,")' "$TMP/out"

rc=$(run --from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 36 --Imp 9.3 --alpha-isc 0.005658 --beta-voc -0.13788 --cells 60)
check "datasheet without a physical solution: exit 1" [ "$rc" -eq 1 ]
check "datasheet without a physical solution: why" grep -q "negative series resistance" "$TMP/err"
# shellcheck disable=SC2086
rc=$(run $DATASHEET --Jo 1e-12)
check "datasheet with a parameter given: exit 2" [ "$rc" -eq 2 ]

# Rows with their own conditions.
printf 'Tc,G\n330,500\n,0\n300,-1\n330,abc\nxyz,800\n' >"$TMP/rows.csv"
rc=$(run --batch "$TMP/rows.csv" --output-csv "$TMP/table.csv")
check "batch G, Tc: exit 1 (one row's G is negative, two unreadable)" [ "$rc" -eq 1 ]
check "batch G, Tc: each row's own, null where unreadable" \
    jq -se '[.[].conditions.G] == [500, 0, -1, null, 800] and [.[].conditions.Tc] == [330, 300, 300, 330, null]' "$TMP/out"
check "batch G, Tc: the bad rows' reasons" \
    jq -se '.[2].conditions.error != null and (.[3].conditions.error.message | test("abc")) and .[0].conditions.error == null' "$TMP/out"
check "batch G, Tc: no G in the table where unreadable" grep -q '^4,.*,,330,1,' "$TMP/table.csv"
check "batch G, Tc: no Tc in the table where unreadable" grep -q '^5,.*,800,,1,' "$TMP/table.csv"
check "batch G, Tc: table columns" grep -q ',G,Tc,cells,cond_Jo,' "$TMP/table.csv"
rc=$(run --vary cell-temperature=250:350:3)
check "vary cell-temperature: Voc falls" jq -se '.[0].reference.Voc > .[1].reference.Voc and .[1].reference.Voc > .[2].reference.Voc' "$TMP/out"
rc=$(run --vary irradiance=500:1000:2)
check "vary irradiance alone translates each row" \
    jq -se '.[0].conditions.G == 500 and .[1].conditions.G == 1000 and .[0].reference.Isc < 0.51 * .[1].reference.Isc' "$TMP/out"
rc=$(run --from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 31 --Imp 8.71 --alpha-isc 0.005658 --beta-voc -0.13788)
check "datasheet without --cells: bad usage naming it" sh -c "[ $rc -eq 2 ] && grep -q -- '--cells' '$TMP/err'"
rc=$(run --vary irradiance=0:1000:3 --vary irradiance=1:2:2)
check "vary irradiance twice: exit 2" [ "$rc" -eq 2 ]

finish "conditions"

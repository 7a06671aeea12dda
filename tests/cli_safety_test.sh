#!/bin/sh
# brenvik-cli under careless or hostile use: every failure reported, nothing
# unsafe echoed to a terminal, the toolkit never sees our arguments.
. "$(dirname "$0")/cli_lib.sh"

# --decimal-mark: one character that is not otherwise part of a number.
for mark in 5 0 E e + - ' ' '"' "$(printf '\t')" "$(printf '\001')" ab 'é' ''; do
    rc=$(run --decimal-mark "$mark" --S 5e-1)
    check "decimal mark '$mark' is bad usage" [ "$rc" -eq 2 ]
    check "decimal mark '$mark': the option is named" grep -q -- '--decimal-mark' "$TMP/err"
    check "decimal mark '$mark': no results" [ ! -s "$TMP/out" ]
done
for mark in , . ';' _; do
    rc=$(run --decimal-mark "$mark" --S "0${mark}5")
    check "decimal mark '$mark' accepted" [ "$rc" -eq 0 ]
done

# Output failures are failures.
rc=$(run --plot /dev/full)
check "plot to a full device: exit 1" [ "$rc" -eq 1 ]
check "plot to a full device: message" grep -q "cannot write the plot file" "$TMP/err"
rc=$(sh -c "ulimit -f 1; exec '$CLI' --plot '$TMP/big.png'" >"$TMP/out" 2>"$TMP/err"; echo $?)
check "plot cut short by a file-size limit: exit 1" [ "$rc" -eq 1 ]
check "plot cut short: message" grep -q "cannot write the plot file" "$TMP/err"
check "plot cut short: nothing under its name" [ ! -e "$TMP/big.png" ]
rc=$(sh -c "ulimit -f 1; exec '$CLI' --curve '$TMP/cut.csv'" >"$TMP/out" 2>"$TMP/err"; echo $?)
check "curve cut short by a file-size limit: exit 1" [ "$rc" -eq 1 ]
check "curve cut short: nothing under its name" [ ! -e "$TMP/cut.csv" ]
check "outputs cut short: no temporary file left" sh -c "! ls -A '$TMP' | grep -q '^\.'"
# An existing file is replaced whole, keeping its mode; a link's target is
# the file replaced; a device is written in place.
printf 'old\n' >"$TMP/keep.csv"; chmod 640 "$TMP/keep.csv"
ln -s "$TMP/keep.csv" "$TMP/link.csv"
rc=$(run --curve "$TMP/link.csv" --reference)
check "curve through a link: exit 0" [ "$rc" -eq 0 ]
check "curve through a link: the link stays" [ -L "$TMP/link.csv" ]
check "curve through a link: target replaced" sh -c "head -1 '$TMP/keep.csv' | grep -qx 'V,Jc,Jref' && [ \$(wc -l <'$TMP/keep.csv') -eq 1001 ]"
check "replaced file keeps its mode" [ "$(stat -c %a "$TMP/keep.csv")" = 640 ]
long=$(printf '%0250d' 0).csv
rc=$(run --curve "$TMP/$long")
check "curve with a 254-byte name: written" sh -c "[ \$(wc -l <'$TMP/$long') -eq 1001 ]"
# An output file that is the file standard output or error goes to, by any
# name: the two would write over each other, so it is bad usage and nothing
# is written.  Through a pipe the curve goes to the pipe as asked.
ln -s "$TMP/both" "$TMP/both-link"
while IFS='|' read -r what redirect options; do
    : >"$TMP/both"
    eval "\"\$CLI\" $options $redirect"; rc=$?
    check "$what: bad usage" [ $rc -eq 2 ]
    check "$what: no curve, table or JSON written" sh -c "! grep -q '[0-9],\\|{\\|PNG' '$TMP/both'"
done <<'EOF2'
curve to /dev/stdout, JSON|>"$TMP/both" 2>/dev/null|--curve /dev/stdout --json
curve to stdout's file|>"$TMP/both" 2>/dev/null|--curve "$TMP/both" --json
curve through a link to stdout's file|>"$TMP/both" 2>/dev/null|--curve "$TMP/both-link"
plot to /dev/stdout|>"$TMP/both" 2>/dev/null|--plot /dev/stdout --json
study table to /dev/stdout|>"$TMP/both" 2>/dev/null|--exact-only --vary Rs=0:50:100 --output-csv /dev/stdout
curve to stderr's file|2>"$TMP/both"|--curve "$TMP/both"
EOF2
"$CLI" --curve /dev/stdout --json >"$TMP/both" 2>"$TMP/err"
check "clash: both named" grep -q -- "--curve '/dev/stdout' is the file standard output is written to" "$TMP/err"
rc=$("$CLI" --curve /dev/stdout | wc -l)
check "curve to /dev/stdout through a pipe: written" [ "$rc" -ge 1000 ]
"$CLI" >/dev/full 2>"$TMP/err"; rc=$?
check "stdout on a full device: exit 1" [ $rc -eq 1 ]
check "stdout on a full device: message" grep -q "cannot write the standard output" "$TMP/err"
"$CLI" >&- 2>"$TMP/err"; rc=$?
check "stdout closed: exit 1" [ $rc -eq 1 ]
"$CLI" --json --curve "$TMP/c.csv" >&- 2>"$TMP/err"; rc=$?
check "stdout closed: no JSON in the curve file" sh -c "! grep -q inputs '$TMP/c.csv'"
rc=$(run --curve /dev/full)
check "curve to a full device: exit 1" [ "$rc" -eq 1 ]
check "curve to a full device: message" grep -q "cannot write the curve file" "$TMP/err"
# A failed press leaves a curve of its header only, a few bytes still in
# the stream's buffer when the file's state is checked: it must be flushed first.
rc=$(run --Rs -10000 --curve /dev/full)
check "short curve to a full device: message" grep -q "cannot write the curve file" "$TMP/err"
rc=$(run --json --plot /dev/full)
check "json, failed plot write: exit 1" [ "$rc" -eq 1 ]
check "json, failed plot write: error object" jq -e '.error.kind == "EWriteError" and (.error.message | test("plot"))' "$TMP/out"
check "json, failed plot write: results kept" jq -e '.results.Voc == "0.65836523"' "$TMP/out"
rc=$(run --json --curve "$TMP/no/such/dir/c.csv")
check "json, unopenable curve file: exit 1" [ "$rc" -eq 1 ]
check "json, unopenable curve file: JSON with the error" jq -e '.error.kind == "EWriteError"' "$TMP/out"
rc=$(run --json --S 1 --plot /dev/full)
check "json, press and write both fail: the press's error" jq -e '.error.kind == "EZeroDivide"' "$TMP/out"
rc=$(run --curve "$TMP/same" --plot "$TMP/same")
check "same file for curve and plot: bad usage" [ "$rc" -eq 2 ]
rc=$(run --curve "$TMP/same" --plot "$TMP/./same")
check "same file, other spelling: bad usage" [ "$rc" -eq 2 ]

# Implausible and contradictory inputs: refused when they cannot be meant,
# said (JSON "warnings" and stderr) when the figures are beyond any cell.
DS="--from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 31.0 --Imp 8.71 --alpha-isc 0.005658 --S 243.36 --T 298.15"
printf 'V,I\n0,10\n0.2,9.9\n0.4,9.5\n0.5,8\n0.55,5\n0.6,0\n0.62,-3\n' >"$TMP/mA.csv"
printf 'Voltage (V),Current (A)\nV,mA\n0,10\n0.5,8\n0.6,0\n' >"$TMP/units.csv"
printf 'V,I\n0.1,1e-6\n0.2,3e-6\n0.3,2e-5\n0.4,3e-4\n0.5,2e-3\n0.6,1e-2\n' >"$TMP/dark.csv"
# name | options | exit status | pattern on stderr ('': none) | jq test on the JSON ('': none)
while IFS='|' read -r what options status pattern test; do
    eval "rc=\$(run --json $options)"
    check "$what: exit $status" [ "$rc" -eq "$status" ]
    if [ -n "$pattern" ]; then
        check "$what: says so" grep -q -- "$pattern" "$TMP/err"
    else
        check "$what: nothing on stderr" [ ! -s "$TMP/err" ]
    fi
    [ -n "$test" ] && check "$what: JSON" jq -e "$test" "$TMP/out"
done <<EOF2
datasheet entry twice|$DS --cells 60 --beta-voc -0.13788 --Voc 40|2|--Voc is given twice|
condition twice|--irradiance 800 --irradiance 200|2|--irradiance is given twice|
rising Voc|$DS --cells 60 --beta-voc 0.01|1|beta_voc must be below 0|.error.message | test("beta_voc")
rising Voc beyond a double|$DS --cells 60 --beta-voc 0.125|1|beta_voc must be below 0|
cells miscounted|$DS --cells 10 --beta-voc -0.13788|0|warning: n per cell, 6.193.*--cells|.warnings | length == 2 and all(test("--cells"))
currents in mA read as A|--fit "$TMP/mA.csv" --S 1|0|warning: the efficiency.*mA read as A|.warnings[0] | test("exceeds 100 %")
translated cell beyond one sun|--exact-only --Jph 0.5 --irradiance 1000|0|warning: Jph, 0.5 A/cm^2|.warnings[0] | test("--Jph")
a plausible cell|--irradiance 800|0||has("warnings") | not
units row against the header|--fit "$TMP/units.csv"|1|line 2: the units "mA" disagree with the header's "A"|.error.message | test("line 2")
dark curve above 0 V|--fit "$TMP/dark.csv"|1|(--dark fits it as a dark curve|
dark curve above 0 V, --dark|--fit "$TMP/dark.csv" --dark|0||.fit.dark
band gap alone, outside the model|--eg-ref -1|1|band gap must stay above 0 eV|.conditions.error.kind == "EConditionsError"
band gap alone|--eg-ref 1.2 --reference|0||.conditions.Eg_ref == 1.2 and .reference.Voc > 0.65
EOF2
rc=$(run --eg-ref 1.2)
check "band gap alone: the conditions block" grep -q '^Conditions: G 1000 W/m^2, Tc 300 K, 1 cell' "$TMP/out"
printf '\377\376V\000,\000I\000\n\0000\000,\0001\000\n\0000\000.\0006\000,\000-\0001\000\n\000' >"$TMP/utf16.csv"
rc=$(run --json --fit "$TMP/utf16.csv" --S 1)
check "UTF-16 file: read" jq -e '.read[0] | test("2 points")' "$TMP/out"
rc=$(run --exact-only --vary irradiance=0:1000:2 --output-csv "$TMP/cond.csv")
check "conditions table: notes column" sh -c "head -1 '$TMP/cond.csv' | grep -q ',cond_error,cond_notes\$'"
check "conditions table: a dark row says why its cells are blank" grep -q '^1,.*Rsh: infinite.*Vmp: no maximum power point' "$TMP/cond.csv"

# Texts are echoed safely on a terminal, and exactly in JSON.
rc=$(run --S "$(printf '\033]0;TITLE\007')")
check "escape sequence: exit 1" [ "$rc" -eq 1 ]
check "escape sequence: no ESC byte on stderr" sh -c "! grep -q \"$(printf '\033')\" '$TMP/err'"
check "escape sequence: shown as \\x1b" grep -qF "'\\x1b]0;TITLE\\x07'" "$TMP/err"
rc=$(run --S "$(printf 'a\302\205b')")
check "C1 control shown as \\x85" grep -qF "'a\\x85b'" "$TMP/err"
rc=$(run --S "$(printf '0.5\377')")
check "byte that is not UTF-8 shown as \\xff" grep -qF "'0.5\\xff'" "$TMP/err"
rc=$(run --json --S "$(printf '0.5\377')")
check "not UTF-8: JSON has U+FFFD" jq -e '.inputs.S == "0.5\ufffd"' "$TMP/out"
rc=$(run --json --S "$(printf '\033x')")
check "JSON keeps the exact text" jq -e '.inputs.S == "\u001bx"' "$TMP/out"

# Our arguments are never the toolkit's.
rc=$(run --S -reverse)
check "--S -reverse: the field's text" grep -qF "'-reverse'" "$TMP/err"
rc=$(run -platform xcb)
check "-platform xcb: bad usage, no abort" [ "$rc" -eq 2 ]
rc=$(run -platform nonexistent)
check "-platform nonexistent: bad usage" [ "$rc" -eq 2 ]
rc=$(env -u DISPLAY "$CLI" --plot "$TMP/p.png" >/dev/null 2>&1; echo $?)
check "a plot without a display" [ "$rc" -eq 0 ]

finish safety

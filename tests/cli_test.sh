#!/bin/sh
# brenvik-cli as a script would use it: outputs, files and exit statuses.
. "$(dirname "$0")/cli_lib.sh"

"$CLI" >"$TMP/out" 2>"$TMP/err"; rc=$?
printf 'Voc 0.65836523\nIsc 0.004999\nPmax 0.00251358\nFF 0.763735172\nefficiency 5.027161194\nRoc 14.979255479\nRsc 50009.969268534\n' >"$TMP/expected"
check "default: exit 0" [ $rc -eq 0 ]
check "default: the seven texts" cmp -s "$TMP/out" "$TMP/expected"

"$CLI" --json --plot "$TMP/p.png" --curve "$TMP/c.csv" >"$TMP/json"; rc=$?
check "json: exit 0" [ $rc -eq 0 ]
check "json: Rsc text" jq -e '.results.Rsc == "50009.969268534"' "$TMP/json"
check "json: Rsc value, 17 digits" jq -e '.figures.Rsc == 50009.969268533881' "$TMP/json"
check "json: no error" jq -e '.error == null' "$TMP/json"
check "json: the inputs as typed" jq -e '.inputs == {"S": "0.5", "Jo": "1e-13", "Jph": "10e-3", "Rs": "10", "Rsh": "50e3", "n": "1", "T": "300"}' "$TMP/json"
check "json: the units" jq -e '.units == {"Voc": "V", "Isc": "A", "Pmax": "W", "FF": "", "efficiency": "%", "Roc": "ohm", "Rsc": "ohm"}' "$TMP/json"

"$CLI" --json --Rsh 5 --n x >"$TMP/json" 2>/dev/null; rc=$?
check "json failure: exit 1" [ $rc -eq 1 ]
check "json failure: fields read before it" jq -e '.parameters == {"S": 0.5, "Jo": 1e-13, "Jph": 0.01, "Rs": 10, "Rsh": 5}' "$TMP/json"
check "json failure: the error" jq -e '.error == {"kind": "EConvertError", "message": "'"'x'"' は浮動小数点数ではありません."}' "$TMP/json"
check "json failure: no results" jq -e '.results == null' "$TMP/json"
check "plot: a PNG" sh -c "head -c 8 '$TMP/p.png' | grep -q PNG"
# The pixels, decoded: the start-up plot as the window draws it.
pixels() { convert "$1" rgb:- 2>/dev/null | sha256sum | cut -d' ' -f1; }
check "plot: the start-up pixels" [ "$(pixels "$TMP/p.png")" = 6dc04699bf762cec6d8c66df2d1aef2e6ba40e4eaa4279bf696503a744926466 ]
check "curve: header" [ "$(head -n 1 "$TMP/c.csv")" = "V,Jc" ]
check "curve: header and 1000 points" [ "$(wc -l <"$TMP/c.csv")" -eq 1001 ]
check "curve: first point" grep -qx -- '-0.2,-0.0050029992020498475' "$TMP/c.csv"

"$CLI" --Jph '' >"$TMP/out" 2>"$TMP/err"; rc=$?
check "empty field: exit 1" [ $rc -eq 1 ]
check "empty field: message" grep -qx "'' は浮動小数点数ではありません." "$TMP/err"
check "empty field: no results" [ ! -s "$TMP/out" ]

"$CLI" --S 1 --plot "$TMP/s1.png" >"$TMP/out" 2>"$TMP/err"; rc=$?
check "S = 1: exit 1" [ $rc -eq 1 ]
check "S = 1: zero divide" grep -qx "0 による浮動小数点数除算." "$TMP/err"
check "S = 1: partial plot kept" [ "$(pixels "$TMP/s1.png")" = 0fe6d4d01e63e22e6a759476c62a03d131be89777f769736ededcc84c1a8c6dd ]

# The first point cannot be plotted: the curve file gets no point either.
"$CLI" --Rs -10000 --curve "$TMP/neg.csv" >/dev/null 2>&1; rc=$?
check "Rs = -10000: exit 1" [ $rc -eq 1 ]
check "Rs = -10000: the curve file holds its header only" [ "$(cat "$TMP/neg.csv")" = "V,Jc" ]

"$CLI" --decimal-mark , --S 0,5 >"$TMP/out"; rc=$?
check "comma: exit 0" [ $rc -eq 0 ]
check "comma: Voc" grep -qx 'Voc 0,65836523' "$TMP/out"
"$CLI" --decimal-mark , >/dev/null 2>"$TMP/err"; rc=$?
check "comma: 0.5 rejected" [ $rc -eq 1 ]

"$CLI" --Rs 10000 >"$TMP/out" 2>"$TMP/err"
check "overflow reported once" [ "$(grep -c 'exp: OVERFLOW error' "$TMP/err")" -eq 1 ]

"$CLI" --bogus >/dev/null 2>&1; rc=$?
check "bad usage: exit 2" [ $rc -eq 2 ]
"$CLI" --decimal-mark ab >/dev/null 2>&1; rc=$?
check "two-character mark: exit 2" [ $rc -eq 2 ]
"$CLI" --help | grep -q -- '--Rsh' ; check "help lists the fields" [ $? -eq 0 ]
"$CLI" >/dev/null 2>"$TMP/err"; check "nothing on stderr when all goes well" [ ! -s "$TMP/err" ]

finish cli

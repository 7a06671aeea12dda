#!/bin/sh
# brenvik-cli's outputs byte for byte: each case's exit status, standard
# output, error output and written table against the recording in
# tests/data/cli-outputs/NAME.txt.  The cases reach every JSON key and
# every CSV column of batch rows (legacy presses, exact-only rows, the
# conditions, failed rows, missing figures, texts that need escaping or are
# not UTF-8), and the single runs, the datasheet and the fit beside them.
#
#   cli_outputs_test.sh CLI DATA-DIR            compare
#   cli_outputs_test.sh CLI DATA-DIR record     write the recordings anew
#                                              (only for a deliberate change)
. "$(dirname "$0")/cli_lib.sh"
DATA="$2"
MODE="${3:-check}"

# The inputs, in a folder of their own so that messages name them by a
# relative path.
mkdir -p "$TMP/in"
cd "$TMP/in" || exit 1
# A BOM; quoted cells (a comma, a doubled quote, a line break); an empty
# cell; a cell that is not UTF-8 and one with UTF-8 beyond ASCII; control
# characters, DEL, a C1 control, U+2028 and a backslash; a dark cell; a
# press whose error message is not ASCII; an exponential that overflows.
printf '\357\273\277Jph,S,Jo,Rsh,T\n' >rows.csv
printf '10e-3,0.5,1e-13,50e3,300\n' >>rows.csv
printf '"1e-2"," 1",1e-13,50e3,300\n' >>rows.csv
printf '"10e-3","0,5",1e-13,50e3,300\n' >>rows.csv
printf '"x""y","a\nb",1e-13,50e3,300\n' >>rows.csv
printf '10e-3,0.5,,50e3,300\n' >>rows.csv
printf '0,0.5,1e-13,50e3,300\n' >>rows.csv
printf '10e-3,\351t\303\251,1e-13,50e3,300\n' >>rows.csv
printf '10e-3,"\001\t\037\177\302\205\342\200\250\\/<>&",1e-13,50e3,300\n' >>rows.csv
printf '10e-3,0.5,1e-300,1e300,300\n' >>rows.csv
printf '10e-3,0.5,1e-13,50e3,1e-300\n' >>rows.csv
printf '1e300,0.5,1e-13,50e3,300\n' >>rows.csv
# Rows at their own conditions: a G that is not a number, a dark cell,
# an empty Tc (the cell's T), parameters outside the model.
printf 'G,Tc,Rs,Jo\n1000,300,10,1e-13\n800,320.5,5,1e-13\nx,300,10,1e-13\n0,300,10,1e-13\n1000,,10,1e-13\n1000,300,-1,1e-13\n1000,300,10,y\n' >conditions.csv
# Exact-only rows: a field that is not a number, parameters outside the
# model, a dark cell, a huge and a tiny value.
printf 'Rs,Jph,n\n10,10e-3,1\nz,10e-3,1\n-1,10e-3,1\n10,0,1\n1e300,10e-3,1\n10,10e-3,1e-300\n10,1e-320,1\n' >exact.csv
printf 'S,Rs\n"0,5",10\n"1,25","2,5"\n0.5,10\n' >comma.csv
"$CLI" --reference --curve model.csv >/dev/null
LC_ALL=C awk -F, 'NR == 1 { print "V,I"; next } NR % 100 == 2 { printf "%s,%.17g\n", $1, -$3 }' model.csv >measured.csv
rm model.csv
printf 'V,I\n0,1\n0.1,1\n' >few.csv
# Two-diode rows: at their own Tc, an empty cell (the option's), outside the
# model, a text that is not a number.
printf 'Rs,Jo2,n2,Tc\n5,1e-8,1.5,320\n5,,,\n5,-1e-9,,\n5,1e-8,0,\n5,x,,\n' >twodiode.csv
# Rows with points: one without series resistance (a point that does not exist), one outside the model.
printf 'Rs,breakdown_factor\n0,0.1\n0.00181,0.1\n0.00181,-1\n' >points.csv

mkdir -p "$TMP/got"
# case NAME ARGS...: runs in $TMP/in (standard input from $STDIN, default
# nothing; the locale $LOCALE, default the test's); a table written to
# table.csv is part of the recording.
case_() {
    name="$1"; shift
    rm -f table.csv
    if [ -n "${LOCALE:-}" ]; then
        LC_ALL="$LOCALE" "$CLI" "$@" <"${STDIN:-/dev/null}" >"$TMP/stdout" 2>"$TMP/stderr"
    else
        "$CLI" "$@" <"${STDIN:-/dev/null}" >"$TMP/stdout" 2>"$TMP/stderr"
    fi
    rc=$?
    {
        echo "== exit $rc"
        cat "$TMP/stdout"
        echo "== stderr"
        cat "$TMP/stderr"
        if [ -f table.csv ]; then echo "== table"; cat table.csv; fi
    } >"$TMP/got/$name.txt"
    if [ "$MODE" = record ]; then
        cp "$TMP/got/$name.txt" "$DATA/$name.txt"
    else
        check "output $name" cmp "$TMP/got/$name.txt" "$DATA/$name.txt"
    fi
}

# Exact-only studies: JSON lines alone, with the table, a shard, the
# conditions for every row and per row, a decimal comma.
case_ exact-vary --exact-only --vary Rs=0:20:3 --vary n=1:2:2
case_ exact-vary-table --exact-only --vary Rs=0:20:3 --vary n=1:2:2 --output-csv table.csv
case_ exact-shard --exact-only --vary Jo=1e-14:1e-10:5:log --shard 2/3 --output-csv table.csv
case_ exact-batch --exact-only --batch exact.csv --output-csv table.csv
case_ exact-conditions --exact-only --irradiance 800 --cell-temperature 320 --cells 3 --vary Rs=1:10:2 --output-csv table.csv
case_ exact-vary-conditions --exact-only --vary irradiance=0:1000:3 --vary cell-temperature=280:320:2 --output-csv table.csv
case_ exact-conditions-batch --exact-only --batch conditions.csv --output-csv table.csv
case_ exact-comma --exact-only --decimal-mark , --S 0,5 --vary Rs=0,5:2,5:3 --output-csv table.csv
# Legacy batches: a file (its odd texts and failures), standard input, the
# reference columns, the conditions, a shard of --vary, a decimal comma.
case_ batch --batch rows.csv --output-csv table.csv
case_ batch-reference --batch rows.csv --reference --output-csv table.csv
STDIN=rows.csv case_ batch-stdin --batch - --shard 3/4
case_ batch-conditions --batch conditions.csv --cells 2 --output-csv table.csv
case_ batch-conditions-reference --batch conditions.csv --reference --irradiance 500 --output-csv table.csv
case_ vary-shard --vary S=0.5:1:3 --vary Rs=5:10:2 --reference --shard 2/2 --output-csv table.csv
case_ batch-comma --batch comma.csv --decimal-mark , --S 0,5 --reference --output-csv table.csv
case_ exact-batch-comma --exact-only --batch comma.csv --decimal-mark , --irradiance 900,5 --output-csv table.csv
# The decimal comma of the user's locale (LOCPATH holds de_DE.UTF-8).
LOCALE=de_DE.UTF-8 case_ locale-vary --vary S=0,5:1:2 --Rs 2,5 --reference --output-csv table.csv
LOCALE=de_DE.UTF-8 case_ locale-exact-conditions --exact-only --vary Rs=0,5:2,5:2 --irradiance 800,5 --output-csv table.csv
# Single runs, the datasheet, the fit.
case_ single-json --json --reference --Rs 5
case_ single-plain --reference --Jph 0
case_ single-exact --json --exact-only --irradiance 0
case_ single-conditions --json --reference --cell-temperature 330 --cells 36
case_ datasheet-json --json --from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 31.0 --Imp 8.71 --alpha-isc 0.005658 --beta-voc -0.13788 --cells 60 --S 156 --T 298.15
case_ datasheet-plain --from-datasheet --Voc 38.3 --Isc 9.43 --Vmp 31.0 --Imp 8.71 --alpha-isc 0.005658 --beta-voc -0.13788 --cells 60
case_ fit-json --fit measured.csv --json
case_ fit-plain --fit measured.csv
case_ fit-few --fit few.csv --json
# The second diode per row (press and exact-only, a study), points per row, a
# study of a shaded string.
case_ twodiode-batch --decimal-mark . --batch twodiode.csv --n2 3 --output-csv table.csv
case_ twodiode-exact-vary --decimal-mark . --exact-only --vary Jo2=1e-10:1e-8:3:log --vary n2=1.5:2:2 --output-csv table.csv
case_ points-batch --decimal-mark . --S 100 --Jo 2.36e-11 --Jph 0.08 --Rsh 1023 --n 1.05 --T 298.15 --breakdown-voltage -15 \
    --exact-only --batch points.csv --at-voltage=-20,-1 --at-current 8.1 --output-csv table.csv
case_ points-vary-comma --decimal-mark , --S 0,5 --vary Rs=1:2:2 --at-voltage '0;0,5' --output-csv table.csv
case_ string-study --decimal-mark . --S 243 --Jo 1e-13 --Jph 0.0415 --Rs 0.0005 --Rsh 0.531 --n 1 --T 298.15 \
    --cell-irradiance 1000x5,230,1000x18 --bypass-groups 12,12 --vary 'cell-irradiance[2]=0:1000:3' --output-csv table.csv
# Bad usage: nothing written.
case_ usage-n2 --vary n2=1:2:2 --output-csv table.csv
case_ usage-study-item --cell-irradiance 1000x3,200 --vary 'cell-irradiance[3]=1:2:2' --output-csv table.csv
case_ usage-vary --exact-only --vary Rs=1:2:0 --output-csv table.csv
case_ usage-batch --batch missing.csv

[ "$MODE" = record ] && { echo "recorded in $DATA"; exit 0; }
finish "output"

#!/bin/sh
# brenvik-cli's batch runs (--batch, --vary, --output-csv), the exact
# reference figures (--reference) and the fit (--fit), end to end.
. "$(dirname "$0")/cli_lib.sh"

# A file with a BOM, quoted cells (a comma, a doubled quote, a line break),
# a bad row, and the columns in another order; Rs, Rsh, n, T are missing.
printf '\357\273\277Jph,S,Jo\n10e-3,0.5,1e-13\n"1e-2"," 1",1e-13\n"10e-3","0,5",1e-13\n"x""y","a\nb",1e-13\n10e-3,0.5,\n' >"$TMP/rows.csv"
rc=$(run --batch "$TMP/rows.csv" --output-csv "$TMP/table.csv")
check "batch: a bad row makes exit 1" [ "$rc" -eq 1 ]
check "batch: one line per row" [ "$(wc -l <"$TMP/out")" -eq 5 ]
check "batch: rows numbered in file order" sh -c "jq -s -e '[.[].row] == [1,2,3,4,5]' '$TMP/out'"
check "batch: first row as the start-up press" sh -c "sed -n 1p '$TMP/out' | jq -e '.results.Rsc == \"50009.969268534\" and .error == null'"
check "batch: missing columns keep the start-up texts" sh -c "sed -n 1p '$TMP/out' | jq -e '.inputs.Rs == \"10\" and .inputs.T == \"300\"'"
check "batch: quoted comma is the field's text" sh -c "sed -n 3p '$TMP/out' | jq -e '.inputs.S == \"0,5\" and .error.kind == \"EConvertError\"'"
check "batch: doubled quote and line break" sh -c "sed -n 4p '$TMP/out' | jq -e '.inputs.Jph == \"x\\\"y\" and .inputs.S == \"a\\nb\"'"
check "batch: an empty cell is an empty text" sh -c "sed -n 5p '$TMP/out' | jq -e '.inputs.Jo == \"\" and .error.kind == \"EConvertError\"'"
check "batch: the row after a failed one goes on" sh -c "sed -n 2p '$TMP/out' | jq -e '.error.kind == \"EZeroDivide\"'"

# Each row equals its single run (same keys and values).
i=0
while [ $i -lt 5 ]; do
    i=$((i + 1))
    sed -n "${i}p" "$TMP/out" >"$TMP/line"
    jq -j '.inputs | to_entries | map("--\(.key)\u0000\(.value)\u0000") | join("")' "$TMP/line" >"$TMP/args"
    jq -cS 'del(.row)' "$TMP/line" >"$TMP/row"
    xargs -0 "$CLI" --json <"$TMP/args" 2>/dev/null | jq -cS . >"$TMP/single"
    check "batch row $i equals its single run" cmp -s "$TMP/row" "$TMP/single"
done

# The flat table.
check "table: header" sh -c "head -1 '$TMP/table.csv' | grep -qx 'row,S,Jo,Jph,Rs,Rsh,n,T,Voc_text,Isc_text,Pmax_text,FF_text,efficiency_text,Roc_text,Rsc_text,Voc,Isc,Pmax,FF,efficiency,Roc,Rsc,error_kind,error_message'"
check "table: first row" grep -q '^1,0.5,1e-13,10e-3,10,50e3,1,300,0.65836523,.*,50009.96926853388,,$' "$TMP/table.csv"
check "table: quoted text cell" grep -q '^3,"0,5",' "$TMP/table.csv"
check "table: read back by a CSV reader" sh -c "'$CLI' --batch '$TMP/table.csv' >/dev/null 2>&1; [ \$? -eq 2 ]"

# Bad files: bad usage with the line number, nothing printed.
printf 'S,Volts\n0.5,1\n' >"$TMP/unknown.csv"
rc=$(run --batch "$TMP/unknown.csv")
check "unknown column: exit 2" [ "$rc" -eq 2 ]
check "unknown column: line and name" grep -q "line 1: unknown column 'Volts'" "$TMP/err"
check "unknown column: nothing printed" [ ! -s "$TMP/out" ]
printf 'S,n,S\n0.5,1,1\n' >"$TMP/twice.csv"
rc=$(run --batch "$TMP/twice.csv")
check "repeated column: exit 2" [ "$rc" -eq 2 ]
printf 'S,n\n0.5,1\n0.5,1\n0.5\n0.5,1\n' >"$TMP/short.csv"
rc=$(run --batch "$TMP/short.csv")
check "short row: exit 2" [ "$rc" -eq 2 ]
check "short row: its line" grep -q "line 4:" "$TMP/err"
check "short row: nothing printed" [ ! -s "$TMP/out" ]
printf 'S,n\n0.5,1\n"0.5,1\n' >"$TMP/open.csv"
rc=$(run --batch "$TMP/open.csv")
check "unclosed quote (truncated file): exit 2" [ "$rc" -eq 2 ]
check "unclosed quote: nothing printed" [ ! -s "$TMP/out" ]
rc=$(run --batch "$TMP/none.csv")
check "unreadable file: exit 2" [ "$rc" -eq 2 ]
rc=$(run --batch "$TMP")
check "a folder: exit 2" [ "$rc" -eq 2 ]
printf 'S\n0.5\n0.5\n' >"$TMP/good.csv"
rc=$(run --batch "$TMP/good.csv")
check "all rows complete: exit 0" [ "$rc" -eq 0 ]
"$CLI" --batch "$TMP/good.csv" >/dev/full 2>"$TMP/err"; rc=$?
check "batch output on a full device: exit 1" [ $rc -eq 1 ]

# The table is never the batch file, however it is spelt or linked; the
# file stays as it was.
printf 'S\n0.5\n0.6\n' >"$TMP/in.csv"
cp "$TMP/in.csv" "$TMP/in.orig"
ln "$TMP/in.csv" "$TMP/hard.csv"
ln -s "$TMP/in.csv" "$TMP/soft.csv"
for out in "$TMP/in.csv" "$TMP/./in.csv" "$TMP/hard.csv" "$TMP/soft.csv"; do
    rc=$(run --batch "$TMP/in.csv" --output-csv "$out")
    check "table $out is the batch file: exit 2" [ "$rc" -eq 2 ]
    check "table $out is the batch file: said so" grep -q "is the batch file itself" "$TMP/err"
    check "table $out is the batch file: file unchanged" cmp -s "$TMP/in.csv" "$TMP/in.orig"
done
rc=$("$CLI" --batch - --output-csv "$TMP/in.csv" <"$TMP/in.csv" >"$TMP/out" 2>"$TMP/err"; echo $?)
check "table is standard input's file: exit 2" [ "$rc" -eq 2 ]
check "table is standard input's file: file unchanged" cmp -s "$TMP/in.csv" "$TMP/in.orig"

# A pipe is read once into memory: no temporary copy, errors name what was
# given, and a file-size limit (which would cut a copy) changes nothing.
mkdir "$TMP/tmpdir"
for given in - /dev/stdin; do
    rc=$(printf 'S,Volts\n0.5,1\n' | TMPDIR="$TMP/tmpdir" "$CLI" --batch $given >"$TMP/out" 2>"$TMP/err"; echo $?)
    check "piped batch as '$given': exit 2" [ "$rc" -eq 2 ]
    check "piped batch as '$given': named so" grep -qF "brenvik-cli: $given: line 1: unknown column 'Volts'" "$TMP/err"
done
awk 'BEGIN { print "S,Rs"; for (i = 0; i < 200; i++) printf "0.5,%d\n", i }' >"$TMP/rows200.csv"
rc=$(sh -c "ulimit -f 1; cat '$TMP/rows200.csv' | TMPDIR='$TMP/tmpdir' '$CLI' --batch - 2>'$TMP/err' | wc -l >'$TMP/out'; exit 0"; echo $?)
check "piped batch under a file-size limit: every row" [ "$(cat "$TMP/out")" -eq 200 ]
check "piped batch: nothing left in the temporary folder" [ -z "$(ls -A "$TMP/tmpdir")" ]

# A line appended while the batch runs is not run: the rows are those checked.
awk 'BEGIN { print "S"; for (i = 0; i < 100; i++) print "0.5" }' >"$TMP/grow.csv"
"$CLI" --batch "$TMP/grow.csv" 2>/dev/null | { IFS= read -r first; printf '0.5\n' >>"$TMP/grow.csv"; echo "$first"; cat; } >"$TMP/out"
check "line appended during the run: not run" [ "$(wc -l <"$TMP/out")" -eq 100 ]

# Caps on the file, a line and a cell; an echo is an excerpt with the whole length.
truncate -s 1G "$TMP/sparse.csv"
for file in /dev/zero "$TMP/sparse.csv"; do
    rc=$(run --batch "$file")
    check "batch $file: exit 2" [ "$rc" -eq 2 ]
    check "batch $file: too large" grep -q "the file is larger than 64 MiB" "$TMP/err"
done
head -c 8388608 /dev/zero | tr '\0' 1 >"$TMP/cell"
{ printf 'S\n'; cat "$TMP/cell"; printf '\n'; } >"$TMP/bigcell.csv"
{ cat "$TMP/cell"; printf '\n0.5\n'; } >"$TMP/bigname.csv"
{ printf 'S\n'; head -c 100000 /dev/zero | tr '\0' ,; printf '\n'; } >"$TMP/commas.csv"
head -c 60000 /dev/zero | tr '\0' x >"$TMP/name"
{ printf 'S,'; cat "$TMP/name"; printf '\n0.5,1\n'; } >"$TMP/longname.csv"
for c in "bigcell.csv:a cell longer than 65536 bytes" "bigname.csv:a cell longer than 65536 bytes" \
         "commas.csv:line 2: more than 64 cells" "longname.csv:unknown column 'xxx.*(60000 bytes in all)'"; do
    rc=$(run --batch "$TMP/${c%%:*}")
    check "batch ${c%%:*}: exit 2" [ "$rc" -eq 2 ]
    check "batch ${c%%:*}: ${c#*:}" grep -q "${c#*:}" "$TMP/err"
    check "batch ${c%%:*}: a short message" [ "$(wc -c <"$TMP/err")" -lt 1000 ]
done

# A reader that goes away stops the run at the first failed write; an
# interrupted or failed run leaves no table, whole or partial, and no
# temporary file.
{ "$CLI" --vary Rs=0:50:100000000 --output-csv "$TMP/gone.csv" 2>"$TMP/err"; echo $? >"$TMP/rc"; } | head -n 2 >/dev/null
check "closed reader: exit 1" [ "$(cat "$TMP/rc")" -eq 1 ]
check "closed reader: stopped at once" grep -q "cannot write the standard output; stopped after row" "$TMP/err"
check "closed reader: no table" sh -c "! ls -A '$TMP' | grep -q gone.csv"
waitfor() {  # a file matching the pattern appears (up to 30 s)
    i=0
    while [ $i -lt 600 ]; do
        for f in $1; do [ -e "$f" ] && return 0; done
        sleep 0.05; i=$((i + 1))
    done
    return 1
}
for sig in TERM HUP INT; do
    # A script's background job starts with SIGINT ignored: env sets it back.
    { env --default-signal=INT "$CLI" --vary S=0.1:1:100000 --output-csv "$TMP/int.csv" 2>/dev/null &
      echo $! >"$TMP/pid"; wait $!; echo $? >"$TMP/rc"; } 2>/dev/null |
        { waitfor "$TMP/.int.csv.*"; kill -$sig "$(cat "$TMP/pid")"; cat >/dev/null; }
    check "SIG$sig: the process ends by the signal" [ "$(cat "$TMP/rc")" -gt 128 ]
    check "SIG$sig: no table, no temporary file" sh -c "! ls -A '$TMP' | grep -q int.csv"
done
# The final name turns into a folder while the table is written: the rename
# fails (exit 2), the temporary file goes.
{ "$CLI" --vary S=0.1:1:2000 --output-csv "$TMP/ren.csv" 2>"$TMP/err"; echo $? >"$TMP/rc"; } |
    { waitfor "$TMP/.ren.csv.*"; mkdir -p "$TMP/ren.csv/x"; cat >/dev/null; }
check "failed rename: exit 2" [ "$(cat "$TMP/rc")" -eq 2 ]
check "failed rename: said so" grep -q "cannot put the table file in place as '$TMP/ren.csv'" "$TMP/err"
check "failed rename: no temporary file" sh -c "! ls -A '$TMP' | grep -q '^\.ren.csv'"
# A full device, found while the rows run or only when the last bytes go out.
for rows in 200 1; do
    rc=$(run --vary S=0.1:1:$rows --output-csv /dev/full)
    check "table of $rows rows on a full device: exit 1" [ "$rc" -eq 1 ]
    check "table of $rows rows on a full device: said so" grep -q "cannot write the table file" "$TMP/err"
done
rc=$(run --vary S=0.1:1:3 --output-csv "$TMP/whole.csv")
check "a whole table in place, no temporary file" sh -c "[ \$(wc -l <'$TMP/whole.csv') -eq 4 ] && ! ls -A '$TMP' | grep -q '^\.whole'"

# --vary: values, texts, order (the first varies slowest), the decimal mark.
rc=$(run --vary Rs=0:20:3 --vary T=300:310:2 --n 1.2)
check "vary: exit 1, as T = 310 fails" [ "$rc" -eq 1 ]
check "vary: combinations in order" jq -s -e '[.[] | [.inputs.Rs, .inputs.T]] == [["0","300"],["0","310"],["10","300"],["10","310"],["20","300"],["20","310"]]' "$TMP/out"
check "vary: other fields from their options" jq -s -e 'all(.[]; .inputs.n == "1.2")' "$TMP/out"
for c in 'Jo=1e-14:1e-12:3:log:["1e-14","1e-13","1e-12"]' \
         'Jo=1e-13:1e-9:5:log:["1e-13","1e-12","1e-11","1e-10","1e-09"]' \
         'Rsh=-1e308:1e308:3:["-1e+308","0","1e+308"]' 'Rs=0:50:100000000:["0","5.00000005e-07","1.00000001e-06"]'; do
    given=${c%:*}; want=${c##*:}
    "$CLI" --vary "$given" 2>/dev/null | head -n 5 >"$TMP/out"
    check "vary $given: texts" jq -s -e "$want as \$w | [.[].inputs.${given%%=*}][0:(\$w | length)] == \$w" "$TMP/out"
done
rc=$(run --decimal-mark , --vary S=0,25:0,75:3)
check "vary with a comma: texts with the mark" jq -s -e '[.[].inputs.S] == ["0,25","0,5","0,75"] and .[1].results.Voc == "0,65836523"' "$TMP/out"
for bad in S=1:2:0 S=1:2:x S=-1:2:3:log Q=1:2:3 S=1:2 S=a:2:3 S=1:2:3:lin; do
    rc=$(run --vary "$bad")
    check "vary $bad: bad usage" [ "$rc" -eq 2 ]
done
rc=$(run --vary S=1:2:2 --batch "$TMP/good.csv")
check "vary and batch together: bad usage" [ "$rc" -eq 2 ]

# --reference: beside the legacy figures, also when the press fails.
rc=$(run --json --reference --S 1)
check "reference with a failed press" jq -e '.error.kind == "EZeroDivide" and (.reference.Voc > 0.655 and .reference.Voc < 0.656)' "$TMP/out"
rc=$(run --json --reference --Jph 0)
check "reference: no power, a reason" jq -e '.reference.Vmp == null and (.reference_notes.Vmp | length > 0)' "$TMP/out"
rc=$(run --json --reference --S x)
check "reference: not all fields read" jq -e '.reference == null' "$TMP/out"
rc=$(run --reference)
check "reference: plain block" grep -q '^Vmp 0.53' "$TMP/out"
rc=$(run --reference --curve "$TMP/c.csv")
check "reference: curve column" sh -c "head -1 '$TMP/c.csv' | grep -qx 'V,Jc,Jref' && [ \$(wc -l <'$TMP/c.csv') -eq 1001 ]"
rc=$(run --vary S=0.5:1:2 --reference --output-csv "$TMP/ref.csv")
check "reference: table columns" sh -c "head -1 '$TMP/ref.csv' | grep -q ',ref_Voc,ref_Isc,ref_Vmp,ref_Imp,ref_Pmax,ref_FF,ref_efficiency,ref_Roc,ref_Rsc,ref_notes\$'"

# --fit: a curve of the exact model comes back to its cell.
"$CLI" --reference --curve "$TMP/model.csv" >/dev/null
LC_ALL=C awk -F, 'NR == 1 { print "V,I"; next } NR % 10 == 2 { printf "%s,%.17g\n", $1, -$3 }' "$TMP/model.csv" >"$TMP/measured.csv"
rc=$(run --fit "$TMP/measured.csv" --json)
check "fit: exit 0" [ "$rc" -eq 0 ]
check "fit: photocurrent positive detected" jq -e '.fit.convention == "photocurrent positive"' "$TMP/out"
check "fit: parameters recovered" jq -e '(.fit.Rs - 10 | fabs) < 1e-6 and (.fit.n - 1 | fabs) < 1e-9 and (.fit.Jo / 1e-13 - 1 | fabs) < 1e-6' "$TMP/out"
check "fit: intervals and texts" jq -e '(.fit.interval95.Rs | length) == 2 and ((.fit.texts.n | tonumber) == .fit.n)' "$TMP/out"
check "fit: reference figures" jq -e '.reference.Voc > 0.655 and .error == null' "$TMP/out"
rc=$(run --fit "$TMP/measured.csv")
check "fit: readable report" grep -q '^Field texts: --Jo ' "$TMP/out"
printf 'V,I\n0,1\n0.1,1\n' >"$TMP/few.csv"
rc=$(run --fit "$TMP/few.csv" --json)
check "fit: too few points, exit 1" [ "$rc" -eq 1 ]
check "fit: too few points, said why" jq -e '.error.kind == "EFitError" and (.error.message | test("points"))' "$TMP/out"
printf 'V,I\n0,1\n0.1,x\n' >"$TMP/nan.csv"
rc=$(run --fit "$TMP/nan.csv")
check "fit: a cell that is not a number names its line" grep -q "line 3" "$TMP/err"
rc=$(run --fit "$TMP/none.csv")
check "fit: unreadable file, exit 2" [ "$rc" -eq 2 ]
# The same curve as users have it: a byte-order mark; ';' with a decimal
# comma, units and a preamble; extra columns named by --columns.
printf '\357\273\277' >"$TMP/bom.csv" && cat "$TMP/measured.csv" >>"$TMP/bom.csv"
rc=$(run --fit "$TMP/bom.csv" --json)
check "fit: a byte-order mark is skipped" sh -c "[ $rc -eq 0 ] && jq -e '(.fit.Rs - 10 | fabs) < 1e-6' '$TMP/out'"
{ printf 'Instrument X\r\nT;I [mA];V [mV]\r\n'; LC_ALL=C awk -F, 'NR > 1 { printf "1;%.17g;%.17g\r\n", 1000 * $2, 1000 * $1 }' "$TMP/measured.csv" | tr . ,; } >"$TMP/semi.csv"
rc=$(run --fit "$TMP/semi.csv" --columns 'V,I' --json)
check "fit: ';', decimal comma, units, preamble, --columns" sh -c "[ $rc -eq 0 ] && jq -e '(.fit.Rs - 10 | fabs) < 1e-5 and (.read | join(\" \") | test(\"decimal comma.*1 rows of preamble\"))' '$TMP/out'"
rc=$(run --fit "$TMP/semi.csv" --columns 'V,I' --decimal-mark , --json)
check "fit: with a decimal comma, the absent --S and --T take it too" \
    sh -c "[ $rc -eq 0 ] && jq -e '(.fit.Rs - 10 | fabs) < 1e-5 and (.fit.texts.n | test(\",\"))' '$TMP/out'"
rc=$(run --fit "$TMP/measured.csv" --dark --json)
check "fit: --dark on a lit curve says why, exit 1" sh -c "[ $rc -eq 1 ] && jq -e '.error.message | test(\"not a dark curve\")' '$TMP/out'"
rc=$(run --fit "$TMP/measured.csv" --columns V)
check "fit: bad --columns, exit 2" [ "$rc" -eq 2 ]
rc=$(run --dark)
check "fit: --dark without --fit, exit 2" [ "$rc" -eq 2 ]

# Rows over several chunks, the last one partial (2048 exact-only rows a
# chunk, 64 presses): each row once, in order, in both outputs.
for study in "--exact-only --vary Rs=0:50:4100" "--vary Rs=0:50:130"; do
    n=${study##*:}
    # shellcheck disable=SC2086
    rc=$(run $study --output-csv "$TMP/chunks.csv")
    check "chunks $study: rows 1 to $n in order" sh -c "jq -s -e '[.[].row] == [range(1; $n + 1)]' '$TMP/out'"
    check "chunks $study: the table's rows 1 to $n" sh -c "tail -n +2 '$TMP/chunks.csv' | cut -d, -f1 | awk '\$1 != NR { exit 1 } END { exit NR != $n }'"
done

# --quiet: the table alone, the same table; a failed row still exit 1.
for study in "--exact-only --vary Rs=0:20:3" "--exact-only --vary Rs=-1:1:3" "--batch $TMP/rows.csv --reference"; do
    rm -f "$TMP/loud.csv" "$TMP/quiet.csv"
    # shellcheck disable=SC2086
    rc=$(run $study --output-csv "$TMP/loud.csv")
    # shellcheck disable=SC2086
    quiet=$(run $study --output-csv "$TMP/quiet.csv" --quiet)
    check "quiet $study: same exit status" [ "$rc" -eq "$quiet" ]
    check "quiet $study: nothing on standard output" [ ! -s "$TMP/out" ]
    check "quiet $study: the same table" cmp -s "$TMP/loud.csv" "$TMP/quiet.csv"
done
rc=$(run --vary S=0.5:1:2 --quiet)
check "quiet without a table: exit 2" [ "$rc" -eq 2 ]
check "quiet without a table: nothing written" [ ! -s "$TMP/out" ]
rc=$(run --vary S=0.5:1:2 --output-csv "$TMP/q.csv" --quiet --json)
check "quiet with --json: exit 2" [ "$rc" -eq 2 ]

finish batch

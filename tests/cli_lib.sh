# What the brenvik-cli checks share (sourced): the program as $CLI, a scratch
# folder $TMP, `check NAME CONDITION...`, `run ARGS...` (exit status out,
# outputs in $TMP/out and $TMP/err) and `finish WHAT`.
set -u
CLI="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fails=0
check() {  # name, condition...
    name="$1"; shift
    if "$@" >/dev/null 2>&1; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}
run() { "$CLI" "$@" >"$TMP/out" 2>"$TMP/err"; echo $?; }
finish() {
    if [ $fails -eq 0 ]; then echo "all $1 checks passed"; exit 0; fi
    echo "$fails $1 checks failed"; exit 1
}

#!/bin/sh
# The window program without a display: one clear line on stderr and exit
# status 1, never an abort.  Other platforms are left to the toolkit.
set -u
APP="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
LINE="no display: set DISPLAY, or use brenvik-cli"
fails=0

# A local display number no X server listens on (socket file or abstract).
n=917
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do
    n=$((n + 1))
done

# name | DISPLAY | WAYLAND_DISPLAY | QT_QPA_PLATFORM ("-" = unset)
while IFS='|' read -r name display wayland platform; do
    [ -n "$name" ] || continue
    (
        setvar() { if [ "$2" = "-" ]; then unset "$1"; else export "$1=$2"; fi; }
        setvar DISPLAY "$display"
        setvar WAYLAND_DISPLAY "$wayland"
        setvar QT_QPA_PLATFORM "$platform"
        exec timeout 20 "$APP"
    ) >"$TMP/out" 2>"$TMP/err"
    rc=$?
    if [ $rc -eq 1 ] && [ "$(cat "$TMP/err")" = "$LINE" ] && [ ! -s "$TMP/out" ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: status $rc, stderr:"; cat "$TMP/err"
        fails=$((fails + 1))
    fi
done <<CASES
nothing set|-|-|-
empty DISPLAY and WAYLAND_DISPLAY|||-
DISPLAY with no server behind it|:$n|-|-
DISPLAY unix:N.S with no server|unix:$n.0|-|-
xcb asked for, no DISPLAY|-|wayland-0|xcb
wayland then xcb, neither set|-|-|wayland;xcb
xcb with options, no server|:$n|-|xcb:nograb
CASES

# Another platform is the toolkit's business: no such line (the window
# runs until the timeout ends it).
timeout 3 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$APP" >/dev/null 2>"$TMP/err"
if grep -q "no display" "$TMP/err"; then
    echo "FAIL offscreen platform refused"; fails=$((fails + 1))
else
    echo "ok   offscreen platform left to the toolkit"
fi

[ $fails -eq 0 ] && echo "all no-display checks passed" && exit 0
echo "$fails no-display checks failed"; exit 1

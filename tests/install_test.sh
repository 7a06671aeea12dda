#!/bin/sh
# `cmake --install` into a scratch prefix gives the programs, the desktop
# entry and the icon.
set -eu
BUILD_DIR="$1"
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
for f in bin/brenvik bin/brenvik-cli share/applications/brenvik.desktop share/pixmaps/brenvik.xpm; do
    [ -e "$PREFIX/$f" ] || { echo "missing $f"; exit 1; }
done
[ -x "$PREFIX/bin/brenvik" ] && [ -x "$PREFIX/bin/brenvik-cli" ]
# The analysis window's module, where the installed program looks for it.
[ -e "$PREFIX/lib/brenvik/brenvik-analysis.so" ] || { echo "missing lib/brenvik/brenvik-analysis.so"; exit 1; }
grep -qx 'Exec=brenvik' "$PREFIX/share/applications/brenvik.desktop"
grep -qx 'Categories=Education;Science;' "$PREFIX/share/applications/brenvik.desktop"
QT_QPA_PLATFORM=offscreen "$PREFIX/bin/brenvik-cli" | grep -qx 'Rsc 50009.969268534'
echo "install ok"

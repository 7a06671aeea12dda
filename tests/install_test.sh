#!/bin/sh
# `cmake --install` into a scratch prefix gives the programs, the desktop
# entry, the AppStream metadata, the icons, the manual pages and the
# copyright; the manual page of brenvik-cli names every option it takes.
set -eu
BUILD_DIR="$1"
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
APP_ID=io.github.brenvik.Brenvik
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
for f in bin/brenvik bin/brenvik-cli share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
         share/pixmaps/brenvik.xpm share/man/man1/brenvik.1.gz share/man/man1/brenvik-cli.1.gz \
         share/doc/brenvik/copyright share/doc/brenvik/changelog.gz; do
    [ -e "$PREFIX/$f" ] || { echo "missing $f"; exit 1; }
done
if command -v convert >/dev/null 2>&1; then
    for size in 32 48 64 128; do
        [ -e "$PREFIX/share/icons/hicolor/${size}x${size}/apps/brenvik.png" ] || { echo "missing ${size}x${size} icon"; exit 1; }
    done
fi
[ -x "$PREFIX/bin/brenvik" ] && [ -x "$PREFIX/bin/brenvik-cli" ]
# The analysis window's module, where the installed program looks for it.
[ -n "$(find "$PREFIX/lib" -path '*/brenvik/brenvik-analysis.so' 2>/dev/null)" ] || { echo "missing the analysis module"; exit 1; }
grep -qx 'Exec=brenvik' "$PREFIX/share/applications/$APP_ID.desktop"
grep -qx 'Categories=Education;Science;' "$PREFIX/share/applications/$APP_ID.desktop"
QT_QPA_PLATFORM=offscreen "$PREFIX/bin/brenvik-cli" | grep -qx 'Rsc 50009.969268534'

# Each option of --help in the roff source of the page, where a dash is
# written \-.
page=$(gzip -dc "$PREFIX/share/man/man1/brenvik-cli.1.gz" | sed 's/\\-/-/g')
options=$(QT_QPA_PLATFORM=offscreen "$PREFIX/bin/brenvik-cli" --help | grep '^ *-' | sed 's/^ *//; s/  .*//' |
          grep -oE -- '-{1,2}[A-Za-z][A-Za-z-]*' | sort -u)
[ -n "$options" ]
for opt in $options; do
    printf '%s\n' "$page" | grep -q -- "$opt\([^A-Za-z-]\|$\)" || { echo "brenvik-cli.1 lacks $opt"; exit 1; }
done
# And each option the page names anywhere is one --help lists.
paged=$(printf '%s\n' "$page" | grep -oE -- '--[A-Za-z][A-Za-z-]*' | sort -u)
[ -n "$paged" ]
for opt in $paged; do
    printf '%s\n' "$options" | grep -qx -- "$opt" || { echo "brenvik-cli.1 names $opt, which --help does not"; exit 1; }
done
echo "install ok"

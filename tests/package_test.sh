#!/bin/sh
# The Debian package, made with CPack from the build tree into a scratch
# folder (the build's own package and staging tree are left alone): its
# control fields and file list, the icons, then desktop-file-validate,
# appstreamcli and lintian on what it holds.  Exit 77 (skipped) where a
# tool is missing.
set -eu
BUILD_DIR="$1"
APP_ID=io.github.brenvik.Brenvik
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing (scripts/install-deps installs it)"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "package: $*"; exit 1; }

cpack -G DEB -B "$WORK/out" --config "$BUILD_DIR/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack failed"; }
set -- "$WORK"/out/brenvik_*_amd64.deb
[ -f "$1" ] || fail "no brenvik_<version>_amd64.deb in $(ls "$WORK/out")"
DEB="$1"

# Control fields: the libraries from dpkg-shlibdeps, the font by name.
[ "$(dpkg-deb -f "$DEB" Package)" = brenvik ] || fail "package name"
[ "$(dpkg-deb -f "$DEB" Architecture)" = amd64 ] || fail "architecture"
depends=$(dpkg-deb -f "$DEB" Depends)
for dep in fonts-ipafont-gothic libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$dep\( \|$\)" || fail "Depends lacks $dep: $depends"
done

# The file list: every expected path, owned by root, nothing outside /usr.
dpkg-deb -c "$DEB" >"$WORK/list"
awk '{print $6}' "$WORK/list" | sed 's|^\./|/|; s|/$||' >"$WORK/paths"
for f in /usr/bin/brenvik /usr/bin/brenvik-cli \
         /usr/share/applications/$APP_ID.desktop /usr/share/metainfo/$APP_ID.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/brenvik.png /usr/share/icons/hicolor/48x48/apps/brenvik.png \
         /usr/share/icons/hicolor/64x64/apps/brenvik.png /usr/share/icons/hicolor/128x128/apps/brenvik.png \
         /usr/share/pixmaps/brenvik.xpm \
         /usr/share/man/man1/brenvik.1.gz /usr/share/man/man1/brenvik-cli.1.gz \
         /usr/share/doc/brenvik/copyright /usr/share/doc/brenvik/changelog.gz; do
    grep -qx "$f" "$WORK/paths" || fail "missing $f"
done
grep -v '^/usr\(/\|$\)' "$WORK/paths" | grep -v '^$' && fail "files outside /usr"
awk '$2 != "root/root"' "$WORK/list" | grep . && fail "files not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/brenvik-cli$' "$WORK/list" || fail "brenvik-cli is not 0755"

# The icons: the pixel art scaled without smoothing keeps its palette (7
# colours and the transparent one) and its transparent corner.
dpkg-deb -x "$DEB" "$WORK/root"
for size in 32 48 64 128; do
    png="$WORK/root/usr/share/icons/hicolor/${size}x${size}/apps/brenvik.png"
    got=$(convert "$png" -format '%w %h %k %[fx:p{0,0}.a]' info:)
    w=${got%% *}; rest=${got#* }; h=${rest%% *}; rest=${rest#* }; colours=${rest%% *}; alpha=${rest#* }
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}: size ${w}x${h}"
    [ "$colours" -le 8 ] || fail "icon ${size}: $colours colours, smoothed"
    [ "$alpha" = 0 ] || fail "icon ${size}: corner not transparent"
done

# The validators: no errors, no warnings (desktop-file-validate's hints
# are allowed).
desktop-file-validate "$WORK/root/usr/share/applications/$APP_ID.desktop" >"$WORK/desktop.log" 2>&1 ||
    { cat "$WORK/desktop.log"; fail "desktop-file-validate failed"; }
grep -E ': (error|warning): ' "$WORK/desktop.log" && fail "desktop-file-validate complains"
# validate-tree also checks the metadata against the desktop entry it names.
appstreamcli validate-tree --no-net "$WORK/root" >"$WORK/as.log" 2>&1 ||
    { cat "$WORK/as.log"; fail "appstreamcli validate-tree failed"; }
lintian --fail-on error,warning --tag-display-limit 0 "$DEB" >"$WORK/lintian.log" 2>&1 ||
    { cat "$WORK/lintian.log"; fail "lintian failed"; }
cat "$WORK/lintian.log"

# The packaged program runs.
QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/brenvik-cli" | grep -qx 'Rsc 50009.969268534' || fail "packaged brenvik-cli"
echo "package ok: $(basename "$DEB")"

#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it without installing anything:
# the files it holds, its metadata, and the unpacked program's --version and --help.
#   check_package.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
debs=("$tmp"/out/turfclash_*.deb)
[ -f "${debs[0]}" ] || fail "no turfclash_*.deb in $(ls "$tmp/out")"
deb="${debs[0]}"

# What the package holds, as dpkg-deb lists it.
dpkg-deb -c "$deb" >"$tmp/contents"
for f in "./usr/bin/turfclash" "./usr/lib/turfclash/libturfclash_sound.so" \
         "./usr/share/turfclash/TURFCLASH Rules.txt" "./usr/share/applications/turfclash.desktop" \
         "./usr/share/icons/hicolor/128x128/apps/turfclash.png" "./usr/share/man/man6/turfclash.6.gz"; do
    awk -v f="$f" 'substr($0, length($0) - length(f) + 1) == f { found = 1 } END { exit !found }' \
        "$tmp/contents" || fail "missing $f"
done
[ "$(dpkg-deb -f "$deb" Package)" = turfclash ] || fail "wrong package name"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries: $(dpkg-deb -f "$deb" Depends)"

# The unpacked files, run from where they lie.
dpkg-deb -x "$deb" "$tmp/root"
root="$tmp/root/usr"
version="$("$root/bin/turfclash" --version)" || fail "--version failed"
[[ "$version" =~ ^turfclash\ [0-9]+\.[0-9]+ ]] || fail "--version printed \"$version\""
"$root/bin/turfclash" --help | grep -q "^Usage: turfclash" || fail "--help printed no usage"
set +e; "$root/bin/turfclash" --version extra >/dev/null 2>&1; status=$?; set -e
[ "$status" -eq 2 ] || fail "--version with an extra word exited $status, not 2"
grep -q '^Exec=.*/usr/bin/turfclash' "$root/share/applications/turfclash.desktop" \
    || fail "the desktop entry does not start /usr/bin/turfclash"
grep -q '/usr/share/turfclash/TURFCLASH Rules.txt' "$root/share/applications/turfclash.desktop" \
    || fail "the desktop entry does not copy the installed rule book"
gzip -dc "$root/share/man/man6/turfclash.6.gz" | grep -q '^\.TH TURFCLASH 6' || fail "no manual page"
if command -v man >/dev/null; then
    man -l "$root/share/man/man6/turfclash.6.gz" 2>/dev/null | grep -q -- "--check" \
        || fail "the manual page does not render"
fi
echo "package: $(basename "$deb") ok, $(wc -l <"$tmp/contents") entries"

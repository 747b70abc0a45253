#!/bin/bash
# make install and make uninstall, run on this build tree into a temporary
# DESTDIR: they honour PREFIX and DESTDIR, the installed yarx runs and man
# shows the installed page without a warning, and uninstall removes exactly
# what its installation put there, leaving other files and installations.
#
#   check_install.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$(cd "$2" && pwd)
# Not the jobserver or the level of a make that runs the tests.
unset MAKEFLAGS MAKELEVEL MFLAGS

tmp=$(mktemp -d)
records=$build/installed$tmp
trap 'rm -rf "$tmp" "$records"; rmdir -p "${records%/*}" 2>/dev/null || true' EXIT
stage=$tmp/stage

fail() { echo "FAIL: $*"; exit 1; }
# The Makefile's own targets, on this build tree, without rebuilding it.
run_make() { make --no-print-directory -C "$src" -o release RELEASE="$build" "$@" > "$tmp/make.log" 2>&1 ||
    { cat "$tmp/make.log"; return 1; }; }
files_under() { (cd "$1" && find . ! -type d | sort); }

root=$stage/opt/yarx
mkdir -p "$root/bin"
echo 'another package' > "$root/bin/other-tool"

run_make install DESTDIR="$stage" PREFIX=/opt/yarx || fail "make install"
# yarx, its documents, and every companion program built here with its page.
files=(bin/yarx share/man/man1/yarx.1 share/doc/yarx/guide.md share/doc/yarx/errors.md)
for tool in "$build"/tools/*/yarx-*; do
    [ -f "$tool" ] && [ -x "$tool" ] || continue
    name=$(basename "$tool")
    files+=("bin/$name" "share/man/man1/$name.1")
done
for file in "${files[@]}"; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$stage/opt" ] || fail "installed outside DESTDIR/PREFIX"

[ "$("$root/bin/yarx" --version)" = "$("$build/yarx" --version)" ] || fail "installed yarx --version"
printf '\tld\ta,1\n' > "$tmp/prog.z"
(cd "$tmp" && "$root/bin/yarx" prog.z) || fail "installed yarx does not assemble"
[ "$(od -An -tx1 "$tmp/prog.bin")" = " 3e 01" ] || fail "installed yarx wrote $(od -An -tx1 "$tmp/prog.bin")"

if command -v man >/dev/null; then
    MANWIDTH=80 LC_ALL=C man -l "$root/share/man/man1/yarx.1" > "$tmp/page" 2> "$tmp/warnings" ||
        fail "man -l failed"
    [ ! -s "$tmp/warnings" ] || { cat "$tmp/warnings"; fail "man -l warns"; }
    grep -q 'two-pass Z80 macro cross-assembler' "$tmp/page" || fail "man -l shows no NAME line"
else
    echo "man not installed: the installed page is not shown"
fi

# A second installation elsewhere is left alone by the first's uninstall.
run_make install DESTDIR="$stage" PREFIX=/usr/local || fail "second make install"
run_make uninstall DESTDIR="$stage" PREFIX=/opt/yarx || fail "make uninstall"
[ "$(files_under "$root")" = "./bin/other-tool" ] || fail "left behind: $(files_under "$root")"
[ ! -e "$root/share/doc/yarx" ] || fail "share/doc/yarx left behind"
[ -x "$stage/usr/local/bin/yarx" ] || fail "uninstall removed the other installation"

run_make uninstall DESTDIR="$stage" PREFIX=/usr/local || fail "second make uninstall"
[ -z "$(files_under "$stage/usr/local")" ] || fail "left behind: $(files_under "$stage/usr/local")"
[ ! -e "$stage/usr/local/share/doc/yarx" ] || fail "share/doc/yarx left behind"

# Nothing recorded for a destination: uninstall refuses and says why.
if make --no-print-directory -C "$src" RELEASE="$build" uninstall DESTDIR="$stage" PREFIX=/usr/local \
    > "$tmp/make.log" 2>&1; then
    fail "uninstall without install succeeded"
fi
grep -q 'No installation recorded' "$tmp/make.log" || fail "uninstall without install: no reason given"
echo "install and uninstall under DESTDIR and PREFIX: ok"

#!/bin/bash
# The Debian package: built by package/deb.sh from this build tree, it holds
# every program the install rules install, each with its manual page, and
# the copyright file; lintian finds no error or warning in it; dpkg installs it into a
# scratch root (never the real one), where yarx runs, and removes it again
# leaving nothing behind.  Skipped (77) without dpkg-deb and dpkg-shlibdeps.
#
#   check_deb.sh SOURCE_DIR BUILD_DIR
set -u
src=$1
build=$2
source "$src/tests/lib.sh"
need_tool dpkg-deb
need_tool dpkg-shlibdeps
make_work_dir

deb=$(bash "$src/package/deb.sh" "$src" "$build" "$work/out") || fail "deb.sh: $deb"
[ -f "$deb" ] || fail "no package written"
dpkg-deb --info "$deb" > "$work/info" || fail "dpkg-deb --info"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' > "$work/contents"
grep -q '^ Package: yarx$' "$work/info" || fail "the package is not named yarx"
grep -q '^ Depends: .*libc6' "$work/info" || fail "no dependency on libc6: $(grep Depends "$work/info")"

# Every installed program, and its page, from the build tree's own install.
DESTDIR="$work/install" cmake --install "$build" --prefix /usr --component Unspecified > /dev/null
for program in $(ls "$work/install/usr/bin"); do
    grep -qx "usr/bin/$program" "$work/contents" || fail "$program is not in the package"
    grep -qx "usr/share/man/man1/$program.1.gz" "$work/contents" || fail "no manual page for $program"
done
for file in usr/bin/yarx usr/share/man/man1/yarx.1.gz usr/share/doc/yarx/copyright \
        usr/share/doc/yarx/changelog.gz usr/share/doc/yarx/guide.md; do
    grep -qx "$file" "$work/contents" || fail "$file is not in the package"
done

if command -v lintian > /dev/null; then
    lintian "$deb" > "$work/lintian" 2>&1
    grep '^[EW]:' "$work/lintian" && fail "lintian reports errors or warnings"
else
    echo "lintian not installed: not checked"
fi

# A scratch root with an empty dpkg database. Its dependencies (libc6...)
# are the host's, so they are not installed there: --force-depends.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
scratch_dpkg() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends \
    "$@"; }
scratch_dpkg -i "$deb" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ "$("$root/usr/bin/yarx" --version)" = "yarx $(sed -n 's/^project(yarx VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
    fail "the installed yarx --version says '$("$root/usr/bin/yarx" --version)'"
printf '\tld\ta,1\n' > "$work/prog.z"
(cd "$work" && "$root/usr/bin/yarx" prog.z) && [ "$(od -An -tx1 "$work/prog.bin")" = " 3e 01" ] ||
    fail "the installed yarx does not assemble"
scratch_dpkg -r yarx > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg*')
[ -z "$left" ] || fail "left after removal: $left"
[ -z "$(ls "$root/var/lib/dpkg/info" | grep '^yarx\.')" ] ||
    fail "dpkg keeps files of yarx: $(ls "$root/var/lib/dpkg/info")"
status=$(dpkg-query --root="$root" -W -f '${db:Status-Abbrev}' yarx 2> /dev/null)
[ -z "$status" ] || [ "$status" = "un " ] || fail "yarx is left in the state '$status'"
echo "$(basename "$deb"): $(wc -l < "$work/contents") entries, lintian clean, installs and removes cleanly"

#!/bin/bash
# contrib/make/yarx.mk with the real yarx-deps, on two programs: the .d
# files hold the rules for nested includes, an edit of an include assembles
# its program again, plain make still builds `all`, and a removed include
# does not stop make (-MP). Skipped (77) without make.
#   check_make_rules.sh YARX_DEPS YARX SOURCE_DIR
set -u
deps=$(realpath "$1") yarx=$(realpath "$2") root=$(realpath "$3")
command -v make >/dev/null || { echo "make not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run_make() { make --no-print-directory YARX="$yarx" YARX_DEPS="$deps" "$@" > make.log 2>&1; }
bytes() { od -An -tx1 "$1" | tr -d ' \n'; }

printf 'include %s/contrib/make/yarx.mk\nall: one.bin two.bin\n' "$root" > Makefile
mkdir inc
printf '\tinclude\tinc/a.z\n\tdefb\tvalue\n' > one.z
printf '\tinclude\tinc/b.z\n' > inc/a.z
printf 'value\tequ\t5\n' > inc/b.z
printf '\tinclude\tinc/c.z\n\tdefb\tother\n' > two.z
printf 'other\tequ\t1\n' > inc/c.z

run_make || fail "first build: $(cat make.log)"
[[ $(bytes one.bin)$(bytes two.bin) == 0501 ]] || fail "objects hold $(bytes one.bin) $(bytes two.bin)"
[[ $(head -n 1 one.d) == 'one.bin one.lst: one.z inc/a.z inc/b.z' ]] || fail "one.d: $(cat one.d)"
[[ $(head -n 1 two.d) == 'two.bin two.lst: two.z inc/c.z' ]] || fail "two.d: $(cat two.d)"
run_make && grep -q 'Nothing to be done\|is up to date' make.log || fail "second build not up to date"

# With the .d files read, plain make still means all: an edit of the
# second program's include assembles it again.
sleep 1
printf 'other\tequ\t2\n' > inc/c.z
run_make || fail "build after editing inc/c.z: $(cat make.log)"
[[ $(bytes two.bin) == 02 ]] || fail "an edit of inc/c.z did not assemble two.z again"
grep -q 'one.z' make.log && fail "one.z assembled again for an edit of inc/c.z"

sleep 1
printf 'value\tequ\t7\n' > inc/b.z
run_make || fail "build after editing inc/b.z: $(cat make.log)"
[[ $(bytes one.bin) == 07 ]] || fail "an edit of the nested inc/b.z did not assemble one.z again"

sleep 1
rm inc/a.z inc/b.z
printf '\tdefb\t9\n' > one.z
run_make || fail "a removed include stops make: $(cat make.log)"
[[ $(bytes one.bin) == 09 ]] || fail "one.bin after its includes went: $(bytes one.bin)"
[[ $(cat one.d) == 'one.bin one.lst: one.z' ]] || fail "one.d at the end: $(cat one.d)"

((failures == 0)) && echo "yarx.mk and yarx-deps: dependencies followed"
((failures == 0))

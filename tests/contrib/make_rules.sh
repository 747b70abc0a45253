#!/bin/bash
# contrib/make/yarx.mk on a small project: a good build, a build with a
# line error and one with a fatal error (neither may leave an object that
# make would take as up to date), Intel hex, and the dependency rule with
# and without a dependency lister.  Usage: make_rules.sh YARX SOURCE_DIR
set -u
yarx=$1
root=$2
source "$root/tests/lib.sh"
need_tool make
make_work_dir
cd "$work" || exit 1

run_make() { make --no-print-directory YARX="$yarx" YARX_DEPS="$deps" "$@" > make.log 2>&1; }

cat > Makefile <<EOF2
include $root/contrib/make/yarx.mk
all: prog.bin
EOF2
mkdir inc
cat > prog.z <<'SRC'
	org	100h
	include	inc/defs.z
	ld	a,value
	ret
	end
SRC
echo 'value	equ	5' > inc/defs.z
good=$(printf '\076\005\311' | od -An -tx1)

# Without a dependency lister: the source alone.
deps=/nonexistent/yarx-deps
run_make || fail "good build: $(cat make.log)"
[ "$(od -An -tx1 prog.bin)" = "$good" ] || fail "prog.bin holds $(od -An -tx1 prog.bin)"
[ -f prog.lst ] || fail "no listing"
ls ./*.d >/dev/null 2>&1 && fail "a .d file without yarx-deps"
run_make && grep -q 'Nothing to be done\|is up to date' make.log || fail "second build not up to date"

# The rules alone, without a Makefile of the project's.
rm prog.bin
make -f "$root/contrib/make/yarx.mk" YARX="$yarx" YARX_DEPS="$deps" prog.bin > make.log 2>&1 ||
    fail "make -f yarx.mk prog.bin: $(cat make.log)"
[ "$(od -An -tx1 prog.bin)" = "$good" ] || fail "make -f: prog.bin holds $(od -An -tx1 prog.bin)"

# A line error: make fails and the old object is gone.
sleep 1
printf '\torg\t100h\n\tinclude\tinc/defs.z\n\tld\ta,missing\n\tret\n' > prog.z
run_make && fail "build with an error succeeded"
grep -q 'prog.z:3: Undeclared error' make.log || fail "no error message: $(cat make.log)"
[ -e prog.bin ] && fail "stale prog.bin left after a line error"
run_make && fail "the failed build counts as up to date the second time"

# A fatal error (a missing include): no empty or partial object either.
printf '\torg\t100h\n\tinclude\tinc/nothere.z\n' > prog.z
run_make && fail "build with a fatal error succeeded"
grep -q "Cannot open include file \`inc/nothere.z'" make.log || fail "no fatal message: $(cat make.log)"
[ -e prog.bin ] && fail "object left after a fatal error"

# Intel hex through %.hex.
printf '\torg\t100h\n\tinclude\tinc/defs.z\n\tld\ta,value\n\tret\n\tend\t100h\n' > prog.z
run_make prog.hex || fail "hex build: $(cat make.log)"
[ "$(cat prog.hex)" = $':030100003E05C9F0\n:00010001FE' ] || fail "prog.hex: $(cat prog.hex)"

# With a dependency lister (a stand-in printing the lister's rule format):
# the .d file is written, read back, and an edit of the include rebuilds.
cat > fake-deps <<'SH'
#!/bin/bash
# yarx-deps [-o OBJECT] [-MP] SOURCE, for prog.z including inc/defs.z
obj=${2%.*}
echo "$2 $obj.lst: $4 inc/defs.z"
[ "$3" = -MP ] && printf '\ninc/defs.z:\n'
exit 0
SH
chmod +x fake-deps
deps=$work/fake-deps
rm -f prog.bin
run_make || fail "build with yarx-deps: $(cat make.log)"
[ -f prog.d ] || fail "no prog.d"
grep -q '^prog.bin prog.lst: prog.z inc/defs.z$' prog.d || fail "prog.d: $(cat prog.d)"
run_make && grep -q 'Nothing to be done\|is up to date' make.log || fail "not up to date after the .d build"
sleep 1
echo 'value	equ	7' > inc/defs.z
run_make || fail "rebuild after the include changed: $(cat make.log)"
grep -q "$yarx" make.log || fail "an edit of the include did not assemble prog.z again"
[ "$(od -An -tx1 prog.bin)" = "$(printf '\076\007\311' | od -An -tx1)" ] || fail "prog.bin not rebuilt"
rm inc/defs.z
printf '\torg\t100h\n\tret\n' > prog.z
run_make || fail "a deleted include stops make: $(cat make.log)"
echo "make rules: good, line error, fatal error, hex and dependency builds as expected"

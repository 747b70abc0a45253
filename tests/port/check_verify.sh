#!/bin/bash
# yarx-port --verify: conversions made wrong on purpose (a program of one
# peer converted in the other's dialect) must be caught, with the first
# differing address, the original line and the converted line, through
# include files in other directories and macro calls; right ones pass; and
# a peer that fails, is missing or is not known is an error.
# usage: check_verify.sh YARX_PORT
set -u
port=$(realpath "$1")
for tool in pasmo z80asm; do
    command -v $tool >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS COMMAND...: the status, and standard error as in ./want.
expect() {
    local want=$1
    shift
    "$@" >out.txt 2>err.txt
    local status=$?
    [[ $status == "$want" ]] || fail "$*: status $status, expected $want"
    diff -u want err.txt >diff.txt || fail "$*: messages:"$'\n'"$(cat diff.txt)"
}

# pasmo's true is -1: read in z80asm's dialect the byte is 1.
printf '\torg 8000h\n\tnop\nstart:\tld b,2\n\tld a,1 = 1\t; true\n\tret\n' >true.asm
cat >want <<'OUT'
yarx-port: --verify: the images differ at address 8004h (byte 4): pasmo 0FFh, yarx 01h
true.asm:4: original:  	ld a,1 = 1	; true
true.z:5: converted: 	ld	a,1	; true
OUT
expect 1 "$port" --verify pasmo -o true.z true.asm
echo "yarx-port: --verify: pasmo and yarx make the same 6 bytes" >want
expect 0 "$port" --pasmo --verify pasmo -o true.z true.asm

# Standard output carries the converted text alone, as without --verify.
"$port" --pasmo true.asm >plain.txt 2>/dev/null
"$port" --pasmo --verify pasmo true.asm >verified.txt 2>/dev/null
cmp -s plain.txt verified.txt || fail "--verify changed standard output"

# z80asm reads escapes in single quotes, pasmo does not: the difference is
# in an include file in another directory, named as the user finds it.
mkdir -p src/lib
printf '\torg 100h\n\tnop\n\tinclude "lib/part.asm"\n\tret\n' >src/main.asm
printf '; data\npart:\tdb '"'"'B\\0'"'"', "A"\n' >src/lib/part.asm
cat >want <<'OUT'
yarx-port: --verify: the images differ at address 0102h (byte 2): z80asm 00h, yarx 5Ch
src/lib/part.asm:2: original:  part:	db 'B\0', "A"
out/lib/part.asm:3: converted: part:	defb	'B\0','A'
OUT
expect 1 "$port" --pasmo --verify z80asm -d out src/main.asm
cat >want <<'OUT'
yarx-port: --verify: the images differ at address 0102h (byte 2): z80asm 00h, yarx 5Ch
src/lib/part.asm:2: original:  part:	db 'B\0', "A"
src/lib/part.asm (converted):3: converted: part:	defb	'B\0','A'
OUT
expect 1 "$port" --pasmo --verify z80asm src/main.asm
echo "yarx-port: --verify: z80asm and yarx make the same 5 bytes" >want
expect 0 "$port" --verify z80asm -d out2 src/main.asm

# A difference made inside a macro body: the line of the call.
printf 'two macro\n\tld a,2 > 1\n\tendm\n\tnop\n\ttwo\n' >macro.asm
cat >want <<'OUT'
yarx-port: --verify: the images differ at address 0002h (byte 2): pasmo 0FFh, yarx 01h
macro.asm:5: original:  	two
macro.z:6: converted: 	two
OUT
expect 1 "$port" --verify pasmo -o macro.z macro.asm

# The peer fails, is not installed, or is not one --verify knows.
printf '\tmov a,b\n' >bad.asm
"$port" --verify pasmo -o bad.z bad.asm >/dev/null 2>err.txt
[[ $? == 1 ]] && grep -q '^yarx-port: --verify: not run, as lines of the program were refused$' err.txt ||
    fail "refused lines: $(cat err.txt)"
# (z80asm reads a single-quoted item after the first of a db as one character.)
printf '\tdb "A", '"'"'BC'"'"'\n' >peerbad.asm
"$port" --verify z80asm -o peerbad.z peerbad.asm >/dev/null 2>err.txt
[[ $? == 1 ]] && grep -q '^yarx-port: --verify: z80asm failed on peerbad.asm (status 1):$' err.txt ||
    fail "a peer that fails: $(cat err.txt)"
echo "yarx-port: --verify: cannot run pasmo (No such file or directory)" >want
expect 1 env PATH=/nonexistent "$port" --pasmo --verify pasmo -o true.z true.asm
"$port" --verify as true.asm 2>err.txt; [[ $? == 1 ]] || fail "--verify as: status 1"
grep -q '^yarx-port: option --verify needs pasmo or z80asm (see yarx-port --help)$' err.txt || fail "--verify as: $(cat err.txt)"
"$port" --verify pasmo true.asm macro.asm 2>/dev/null; [[ $? == 1 ]] || fail "two sources: status 1"
echo "$failures failures"
((failures == 0))

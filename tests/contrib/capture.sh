#!/bin/bash
# Writes small sources into DIR and collects yarx's standard error from
# them in DIR/yarx.err: line errors in a file and in an include, warnings,
# a statement error, the source line under -S, and fatal errors with and
# without a file name.  Usage: capture.sh YARX DIR
set -u
yarx=$1
dir=$2
mkdir -p "$dir"
cd "$dir" || exit 1

cat > prog.z <<'SRC'
; line errors, warnings and a statement error
	org	100h
	ld	a,missing	; Undeclared (and an -O hint: the value is 0)
	ld	a,300		; Value
	jp	next		; -O hint: a jr would do
next:	ld	a,b,c		; statement error, Format
	include	inc.z
	end
SRC
cat > inc.z <<'SRC'
	defb	1
	jr	faraway		; Undeclared, in the included file
SRC
printf '\tinclude\tnothere.z\n' > noinc.z
printf '\tinclude\tself.z\n' > self.z

{
    "$yarx" -O -S prog.z
    "$yarx" noinc.z
    "$yarx" self.z
    "$yarx" nosuch.z
} > yarx.out 2> yarx.err
exit 0

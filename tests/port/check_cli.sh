#!/bin/bash
# yarx-port's command line: --help, --version, usage errors, -o, -d with
# include files in other directories, the report, and the manual page.
# usage: check_cli.sh YARX_PORT YARX MANPAGE
set -u
port=$1 yarx=$2 manpage=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$port" --help | grep -q '^usage: yarx-port \[-o OUT | -d OUTDIR\] \[--report\]' || fail "--help"
[[ $("$port" --version) == "yarx-port "* ]] || fail "--version"
"$port" 2>/dev/null; [[ $? == 1 ]] || fail "no source: status 1"
"$port" -x a.asm 2>/dev/null; [[ $? == 1 ]] || fail "unknown option: status 1"
"$port" -o a -d b a.asm 2>/dev/null; [[ $? == 1 ]] || fail "-o with -d: status 1"
"$port" -o a x.asm y.asm 2>/dev/null; [[ $? == 1 ]] || fail "-o with two sources: status 1"
msg=$("$port" "$work/none.asm" 2>&1); [[ $? == 1 && $msg == *"none.asm: cannot read the file (No such file or directory)" ]] || fail "missing source: $msg"

# A program in two directories: src/main.asm includes ../lib/util.asm,
# which includes a file beside itself, as the peers resolve names.
mkdir -p "$work/p/src" "$work/p/lib"
printf '\torg $8000\n\tcall util\n\tinclude "../lib/util.asm"\n' >"$work/p/src/main.asm"
printf 'util:\tld a,$01\n\tinclude "more.asm"\n\tret\n' >"$work/p/lib/util.asm"
printf 'text:\tinc a\n\tjr text\n' >"$work/p/lib/more.asm"
cd "$work/p/src" || exit 1
pasmo=""
command -v pasmo >/dev/null && pasmo=yes
"$port" --report -d "$work/out" main.asm >"$work/report" || fail "-d: status $?"
[[ -f $work/out/src/main.asm && -f $work/out/lib/util.asm && -f $work/out/lib/more.asm ]] ||
    fail "-d did not write the tree: $(cd "$work/out" && find . -type f)"
grep -q $'^\tinclude\t../lib/util.asm$' "$work/out/src/main.asm" || fail "include line in main.asm"
grep -q $'^\tinclude\t../lib/more.asm$' "$work/out/lib/util.asm" || fail "include line in util.asm (relative to main.asm's directory)"
grep -q '^ *3  include$' "$work/report" || grep -q '^ *2  include$' "$work/report" || fail "report: $(cat "$work/report")"
(cd "$work/out/src" && "$yarx" main.asm >/dev/null 2>&1) || fail "yarx on the converted tree"
if [[ -n $pasmo ]]; then
    pasmo -I ../lib --bin main.asm "$work/peer.bin" >/dev/null 2>&1 || fail "pasmo"
    cmp -s "$work/peer.bin" "$work/out/src/main.bin" || fail "images differ"
fi
# -I: an include file found in a search directory.
mkdir -p "$work/inc" "$work/q"
printf 'seven:\tequ 7\n' >"$work/inc/defs.asm"
printf '\tinclude "defs.asm"\n\tld a,seven\n' >"$work/q/main.asm"
(cd "$work/q" && "$port" -I "$work/inc" -d "$work/qout" main.asm) || fail "-I: status $?"
[[ -n $(find "$work/qout" -name defs.asm) ]] || fail "-I: the include file was not converted"
(cd "$work/q" && "$port" main.asm >/dev/null 2>&1); [[ $? == 1 ]] || fail "without -I: status 1"
# -o writes one file; the report then goes to standard output.
"$port" --report -o "$work/one.z" main.asm >"$work/stdout" || fail "-o: status $?"
grep -q $'^\tinclude\t../lib/util.asm$' "$work/one.z" || fail "-o include line"
grep -q 'numbers$' "$work/stdout" || fail "-o: report not on stdout"
# Standard output: the text, and the report on standard error.
"$port" --report main.asm >"$work/text" 2>"$work/err" || fail "stdout: status $?"
grep -q $'^\torg\t8000h$' "$work/text" || fail "stdout text"
grep -q 'numbers$' "$work/err" || fail "stdout: report not on stderr"
# The output never overwrites a source.
"$port" -o main.asm main.asm 2>/dev/null; [[ $? == 1 ]] || fail "-o onto the source"
grep -q 'org \$8000' main.asm || fail "the source was overwritten"
# Nor an included file: -d onto the tree itself, and -o onto an include.
(cd "$work/p" && "$port" -d . src/main.asm 2>/dev/null); [[ $? == 1 ]] || fail "-d onto the sources"
"$port" -o ../lib/util.asm main.asm 2>/dev/null; [[ $? == 1 ]] || fail "-o onto an include file"
grep -q 'include "more.asm"' ../lib/util.asm || fail "an include file was overwritten"
# A failed write to standard output is an error.
if [[ -w /dev/full ]]; then
    "$port" main.asm >/dev/full 2>/dev/null; [[ $? == 1 ]] || fail "write to /dev/full: status 1"
fi

# The manual page: clean under groff and mandoc.
if command -v groff >/dev/null; then
    out=$(groff -ww -z -man "$manpage" 2>&1); [[ -z $out ]] || fail "groff: $out"
fi
if command -v mandoc >/dev/null; then
    out=$(mandoc -T lint "$manpage" 2>&1); [[ -z $out ]] || fail "mandoc: $out"
fi
echo "$failures failures"
((failures == 0))

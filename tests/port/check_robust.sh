#!/bin/bash
# yarx-port on hostile file names and inputs: names the file system
# refuses, devices and FIFOs as sources and includes, expressions deep
# enough to exhaust the stack, standard output that cannot be written or
# that is an input, and outputs that cannot be written whole.
# Each must give a one-line message naming the file and status 1, never an
# abort, a crash or a run that does not end.
# usage: check_robust.sh YARX_PORT
set -u
port=$(realpath "$1")
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS MESSAGE-PATTERN COMMAND...: the status, and a message on
# standard error that is one line matching the pattern.
expect() {
    local want=$1 pattern=$2
    shift 2
    timeout 20 "$@" >out.txt 2>err.txt
    local status=$?
    local err
    err=$(cat err.txt)
    [[ $status == "$want" ]] || { fail "$*: status $status, expected $want: $err"; return; }
    [[ $err == $pattern ]] || fail "$*: message '$err', expected '$pattern'"
    [[ $(wc -l <err.txt) -le 1 ]] || fail "$*: more than one line: $err"
}

long=$(printf 'n%.0s' $(seq 300))
ln -s loop loop
mkfifo fifo
printf '\tnop\n' >ok.asm
mkdir locked
printf '\tnop\n' >locked/inner.asm
chmod 000 locked

# Names given on the command line.
expect 1 "yarx-port: an empty file name" "$port" ""
expect 1 "loop: cannot read the file (Too many levels of symbolic links)" "$port" loop
expect 1 "$long: cannot read the file (File name too long)" "$port" "$long"
expect 1 "fifo: cannot read the file (not a regular file)" "$port" fifo
expect 1 "/dev/zero: cannot read the file (not a regular file)" "$port" /dev/zero
expect 1 ".: cannot read the file (not a regular file)" "$port" .
expect 1 "yarx-port: option -o needs a file name (see yarx-port --help)" "$port" -o "" ok.asm
expect 1 "yarx-port: option -d needs a file name (see yarx-port --help)" "$port" -d "" ok.asm
expect 1 "loop: cannot write the file" "$port" -o loop ok.asm
expect 1 "$long: cannot write the file" "$port" -o "$long" ok.asm

# The same names as include files: refused lines, the others converted.
for name in loop "$long" fifo /dev/zero /dev/null; do
    printf '\tinclude "%s"\n\tnop\n' "$name" >inc.asm
    expect 1 "inc.asm:1: cannot convert: cannot read the include file $name: *" "$port" inc.asm
    grep -q $'^\tnop$' out.txt || fail "include $name: the next line was not converted"
done
printf '\tincbin "/dev/zero"\n' >bin.asm
expect 1 "bin.asm:1: cannot convert: cannot read /dev/zero (not a regular file)" "$port" bin.asm

# A directory that may not be searched (as root, from an unprivileged user).
as_user=()
if [[ $(id -u) == 0 ]]; then
    if command -v setpriv >/dev/null; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod 755 "$work"
    else
        as_user=(skip)
    fi
fi
if [[ ${as_user[0]:-} != skip ]]; then
    cp ok.asm "$work/open.asm" && chmod 644 "$work/open.asm"
    printf '\tinclude "locked/inner.asm"\n' >lockinc.asm
    chmod 644 lockinc.asm
    expect 1 "locked/inner.asm: cannot read the file (Permission denied)" \
        "${as_user[@]}" "$port" locked/inner.asm
    expect 1 "lockinc.asm:1: cannot convert: cannot read the include file locked/inner.asm: Permission denied" \
        "${as_user[@]}" "$port" lockinc.asm
fi

# Deep expressions: refused beyond the bound, converted just below it.
deep() { python3 -c "import sys; n=int(sys.argv[2]); k=sys.argv[1]
e = {'parens': '('*n + '1' + ')'*n, 'sum': '+'.join(['1']*n), 'minus': '-'*n + '1',
     'product': '*'.join(['1']*n)}[k]
print('\tdefw ' + e)" "$1" "$2" >deep.asm; }
for shape in parens sum minus product; do
    for n in 18000 19400; do
        deep $shape $n
        expect 1 "deep.asm:1: cannot convert: an expression nested more than 1000 deep" "$port" deep.asm
    done
    deep $shape 990
    expect 0 "" "$port" deep.asm
done

# Numbers beyond 32 bits in arithmetic (a fuzz finding: a signed overflow).
printf '\tld hl,(!99999999999*99999999999==99999999999)\n\tdw 99999999999*99999999999\n' >big.asm
expect 0 "" "$port" big.asm
expect 0 "" "$port" --pasmo big.asm

# Nested repeats multiply (a fuzz finding: 4096 cubed lines): the first
# that would write out too many lines is refused whole.
printf '\trept 4096\n\trept 4096\n\trept 4096\n\tnop\n\tendr\n\tendr\n\tendr\n\tnop\n' >rept.asm
expect 1 "rept.asm:2: cannot convert: repeats that write out more than 100000 lines" "$port" rept.asm
grep -q $'^\tnop$' out.txt || fail "the line after the refused repeats was not converted"
printf '\trept 300\n\trept 300\n\tnop\n\tendr\n\tendr\n' >rept.asm
expect 0 "" "$port" rept.asm
[[ $(grep -c $'^\tnop$' out.txt) == 90000 ]] || fail "rept 300 of rept 300: $(grep -c $'^\tnop$' out.txt) nops"

# Standard output that cannot be written: the text, and the report with -o,
# to a full device of the test's own (never the system's /dev/full).
full=""
if mknod "$work/full" c 1 7 2>/dev/null; then
    full=$work/full
elif [[ -c /dev/full && -w /dev/full ]]; then
    full=/dev/full
fi
if [[ -n $full ]]; then
    for report in "" --report; do
        timeout 20 "$port" $report ${report:+-o conv.z} ok.asm >"$full" 2>err.txt
        status=$?
        want="yarx-port: cannot write ${report:+the report }to standard output"
        [[ $status == 1 && $(cat err.txt) == "$want" ]] ||
            fail "${report:-text} to /dev/full: status $status: $(cat err.txt)"
    done
fi
# Standard output that is one of the files read (a shell's >> or 1<>):
# refused before anything is written, the file kept.
printf '\tinclude "ok.asm"\n' >main.asm
for source in ok.asm main.asm; do
    timeout 20 "$port" "$source" >>ok.asm 2>err.txt
    status=$?
    [[ $status == 1 && $(cat err.txt) == "ok.asm: standard output would overwrite this input" ]] ||
        fail "$source >> ok.asm: status $status: $(cat err.txt)"
    [[ $(cat ok.asm) == $'\tnop' ]] || fail "$source >> ok.asm: ok.asm changed"
done
timeout 20 "$port" --report -o conv.z ok.asm 1<>ok.asm 2>err.txt
[[ $? == 1 && $(cat ok.asm) == $'\tnop' ]] || fail "--report 1<> ok.asm: $(cat err.txt)"

# A conversion that cannot be written whole (past the file size limit)
# keeps the old output and leaves no new file beside it.
yes $'\tnop' | head -n 20000 >big.asm
echo old >big.z
(trap '' XFSZ && ulimit -f 8 && timeout 20 "$port" -o big.z big.asm 2>err.txt)
status=$?
[[ $status == 1 && $(cat err.txt) == "big.z: cannot write the file" ]] ||
    fail "-o big.z past the size limit: status $status: $(cat err.txt)"
[[ $(cat big.z) == old ]] || fail "a failed conversion changed the old output"
[[ -z $(find . -name '.big.z.*') ]] || fail "a failed conversion left a new file"

echo "$failures failures"
((failures == 0))

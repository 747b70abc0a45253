#!/bin/bash
# yarx-cpm end to end: programs assembled by yarx that use the command
# line, the console and the file functions print what they should and
# leave the right files; the error paths end with a message naming the
# function and the address, status 1.
# Usage: check.sh YARX_CPM YARX TESTS_DIR
set -u
cpm=$1
yarx=$2
dir=$3
source "$dir/../../../tests/lib.sh"
make_work_dir
cd "$work" || exit 1
failures=0
failed() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME: run.out must be NAME.out with CR LF line ends.
expect() {
    sed 's/$/\r/' "$dir/$1.out" > expect.out
    cmp -s expect.out run.out || { failed "$1 printed:"; diff <(od -c expect.out) <(od -c run.out); }
}
for prog in copy random console; do
    cp "$dir/$prog.z" . && "$yarx" "$prog.z" 2> yarx.err || { cat yarx.err; exit 1; }
done

# copy: 300 bytes in a lower-case file become OUT.DAT, three records, the
# last padded with ^Z.
head -c 300 /dev/urandom > in.dat
"$cpm" --max-steps 1000000 copy.bin in.dat out.dat > run.out 2> err || failed "copy: $(cat err)"
expect copy
[ "$(wc -c < OUT.DAT)" -eq 384 ] || failed "OUT.DAT has $(wc -c < OUT.DAT) bytes, not 384"
cmp -s <(head -c 300 OUT.DAT) in.dat || failed "OUT.DAT does not start with in.dat"
[ "$(tail -c 84 OUT.DAT | tr -d '\032' | wc -c)" -eq 0 ] || failed "the last record is not padded with ^Z"
"$cpm" copy.bin missing.dat out.dat > run.out || failed "copy of a missing file: status $?"
grep -q "copy failed" run.out || failed "open of a missing file did not fail"

# random: random records with a hole, size, rename, search, delete.
rm -f ./*.dat ./*.DAT
touch other.dat Z.DAT
"$cpm" --max-steps 1000000 random.bin > run.out 2> err || failed "random: $(cat err)"
expect random
[ -e NEW.DAT ] || [ -e RAND.DAT ] && failed "random left $(ls ./*.DAT)"
[ -e other.dat ] && [ -e Z.DAT ] || failed "random removed another file"

# console: the tail, the FCBs, the version, a line cut to its buffer, the
# characters up to the end of the input, the status there.
printf 'hello world, too long\nab\n' |
    "$cpm" --max-steps 1000000 console.bin a.txt b:x*.y extra > run.out 2> err || failed "console: $(cat err)"
expect console

# --trace: each instruction with its address, and the BDOS calls.
"$cpm" --trace copy.bin missing.dat x > /dev/null 2> trace.txt
grep -q '^0100  216C00    LD HL,#006C$' trace.txt || failed "trace: $(head -2 trace.txt)"
grep -q '^FE06  BDOS 15 (open file)' trace.txt || failed "trace shows no BDOS call"

# Programs that end badly: check NAME SOURCE MESSAGE [OPTIONS]: status 1 and
# the message on standard error.
check() {
    local name=$1 source=$2 message=$3
    shift 3
    printf '%b' "$source" > bad.z
    "$yarx" bad.z 2> yarx.err || { failed "$name: yarx: $(cat yarx.err)"; return; }
    "$cpm" "$@" bad.bin > out 2> err < /dev/null
    local status=$?
    if [ $status -ne 1 ] || ! grep -qF "$message" err; then
        failed "$name: status $status, stderr '$(cat err)'; expected 1 and '$message'"
    fi
}
check "unimplemented BDOS" '\torg\t100h\n\tnop\n\tld\tc,7\n\tcall\t5\n\tret\n' \
    "bad.bin: BDOS function 7 (get I/O byte) is not implemented (called at 0103h)"
check "unimplemented BIOS" '\torg\t100h\n\tld\thl,(1)\n\tld\tde,12\n\tadd\thl,de\n\tjp\t(hl)\n' \
    "BIOS function 5 (LIST) is not implemented"
check "step limit" '\torg\t100h\n\tnop\nloop:\tjr\tloop\n' \
    "still running at 0101h after 1000 steps" --max-steps 1000
check "step limit through BDOS calls" '\torg\t100h\nloop:\tld\tc,11\n\tcall\t5\n\tjr\tloop\n' \
    "still running at 0105h after 3 steps" --max-steps 3
check "HALT" '\torg\t100h\n\thalt\n' "HALT at 0100h"
check "BDOS 9 without a dollar" '\torg\t100h\n\tld\tc,9\n\tld\tde,200h\n\tcall\t5\n\tret\n' "no '\$'"
check "drive B:" '\torg\t100h\n\tld\tc,14\n\tld\te,1\n\tcall\t5\n\tret\n' "there is no drive B:"
check "too big" '\torg\t100h\n\tdefs\t0fe00h\n' "does not fit below the BDOS at FE00h"
# A program that keeps a count in B across BDOS calls works on no CP/M.
printf '\torg\t100h\n\tld\tb,3\nloop:\tld\te,2ah\n\tld\tc,2\n\tcall\t5\n\tdjnz\tloop\n\tret\n' > keep.z
"$yarx" keep.z && "$cpm" --max-steps 100000 keep.bin > out 2> /dev/null
[ "$(cat out)" != '***' ] || failed "B kept across BDOS calls"

# The ways to end: a jump to 0, a return, BDOS function 0, all status 0.
for end in '\tjp\t0' '\tret' '\tld\tc,0\n\tcall\t5\n\thalt'; do
    printf "\torg\t100h\n$end\n" > end.z
    "$yarx" end.z && "$cpm" --max-steps 100 end.bin || failed "'$end' did not end with status 0"
done

# The command line: a missing or unreadable program, bad options, and
# options after the program belong to the program.
for args in "" "--max-steps" "--max-steps 0 x.bin" "--max-steps 12x x.bin" "--frob x.bin" \
        "nothere.bin" "."; do
    "$cpm" $args > out 2> err && failed "yarx-cpm $args: status 0"
    [ "$(wc -l < err)" -eq 1 ] && grep -q '^yarx-cpm: ' err || failed "yarx-cpm $args: '$(cat err)'"
done
printf '\torg\t100h\n\tld\ta,(81h)\n\tld\te,a\n\tld\tc,2\n\tcall\t5\n\tld\ta,(82h)\n\tld\te,a\n\tld\tc,2\n\tcall\t5\n\tret\n' > opt.z
"$yarx" opt.z && "$cpm" opt.bin --help > out 2> err || failed "PROGRAM --help: $(cat err)"
[ "$(cat out)" = " -" ] || failed "the program's own --help: printed '$(cat out)'"

[ $failures -eq 0 ] && echo "yarx-cpm: every case as expected"
exit $((failures > 0))

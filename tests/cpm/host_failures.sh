#!/bin/bash
# The Z80 host must fail loudly, never pass quietly, when a program goes
# wrong: a loop that never ends, a BDOS or firmware function it does not
# emulate, a ROM call, a HALT, a damaged AMSDOS header.
# Usage: host_failures.sh YARX HOST   (HOST empty: skipped)
set -u
yarx=$1
host=$2
source "$(dirname "$0")/../lib.sh"
need_host "$host"
make_work_dir
cd "$work" || exit 1

failures=0
# check NAME STATUS MESSAGE HOST-OPTIONS...: run prog.bin, expect the status
# and a message containing MESSAGE on standard error.
check() {
    local name=$1 want=$2 message=$3
    shift 3
    "$host" "$@" > out 2> err
    local status=$?
    if [ $status -ne "$want" ] || ! grep -qF "$message" err; then
        echo "$name: status $status, stderr: $(cat err); expected $want and '$message'"
        failures=$((failures + 1))
    fi
}
assemble() {
    printf '%b' "$2" > prog.z
    "$yarx" $1 prog.z 2> yarx.err || { echo "yarx: $(cat yarx.err)"; exit 1; }
}

assemble "" '\torg\t100h\nloop:\tjr\tloop\n'
check "endless loop" 2 "after 1000 instructions" --steps 1000 prog.bin
assemble "" '\torg\t100h\n\tld\tc,1\n\tcall\t5\n\tret\n'
check "BDOS function 1" 2 "BDOS function 1 is not emulated" prog.bin
assemble "" '\torg\t100h\n\tld\tc,9\n\tld\tde,200h\n\tcall\t5\n\tret\n'
check "BDOS 9 without a dollar" 2 "no '\$'" prog.bin
assemble "" '\torg\t100h\n\thalt\n'
check "HALT" 2 "HALT at 0100h" prog.bin
assemble "" '\torg\t8000h\n\tcall\t0d6bh\n\tret\n'
check "Spectrum ROM call" 2 "ROM at 0D6Bh" --spectrum prog.bin
# A program that keeps a count in B across BDOS calls works on no CP/M.
assemble "" '\torg\t100h\n\tld\tb,3\nloop:\tld\te,2ah\n\tld\tc,2\n\tcall\t5\n\tdjnz\tloop\n\tret\n'
"$host" --steps 100000 prog.bin > out 2> /dev/null
[ "$(cat out)" != '***' ] || { echo "B kept across BDOS calls"; failures=$((failures + 1)); }
assemble -A '\torg\t4000h\n\tcall\t0bb18h\n\tret\n'
check "CPC firmware call" 2 "firmware call BB18h" --amsdos prog.bin
printf '\001' | dd of=prog.bin bs=1 seek=30 conv=notrunc 2> /dev/null
check "AMSDOS checksum" 1 "bad AMSDOS header checksum" --amsdos prog.bin
assemble -A '\torg\t4000h\n\tret\n\tdefs\t200\n'
head -c 200 prog.bin > short.bin
check "AMSDOS file cut short" 1 "shorter than the header says" --amsdos short.bin

[ $failures -eq 0 ] && echo "Z80 host: every failure reported"
exit $((failures > 0))

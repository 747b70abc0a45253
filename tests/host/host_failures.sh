#!/bin/bash
# The Z80 host must fail loudly, never pass quietly, when a program goes
# wrong: a loop that never ends, a firmware function it does not emulate, a
# ROM call, a HALT, a damaged AMSDOS header; and without a machine named it
# runs nothing.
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

assemble "" '\torg\t8000h\nloop:\tjr\tloop\n'
check "endless loop" 2 "after 1000 instructions" --spectrum --steps 1000 prog.bin
assemble "" '\torg\t8000h\n\thalt\n'
check "HALT" 2 "HALT at 8000h" --spectrum prog.bin
assemble "" '\torg\t8000h\n\tcall\t0d6bh\n\tret\n'
check "Spectrum ROM call" 2 "ROM at 0D6Bh" --spectrum prog.bin
check "no machine" 1 "usage" prog.bin
# A key loop: no key is down until --key-after reads have been made.
assemble "" '\torg\t8000h\nwait:\txor\ta\n\tin\ta,(0feh)\n\tcpl\n\tand\t1fh\n\tjr\tz,wait\n\tret\n'
check "no key" 2 "after 5000 instructions" --spectrum --steps 5000 prog.bin
"$host" --spectrum --key-after 3 --steps 100 prog.bin 2> err ||
    { echo "a key after 3 reads: the loop did not end: $(cat err)"; failures=$((failures + 1)); }
assemble -A '\torg\t4000h\n\tcall\t0bb18h\n\tret\n'
check "CPC firmware call" 2 "firmware call BB18h" --amsdos prog.bin
printf '\001' | dd of=prog.bin bs=1 seek=30 conv=notrunc 2> /dev/null
check "AMSDOS checksum" 1 "bad AMSDOS header checksum" --amsdos prog.bin
assemble -A '\torg\t4000h\n\tret\n\tdefs\t200\n'
head -c 200 prog.bin > short.bin
check "AMSDOS file cut short" 1 "shorter than the header says" --amsdos short.bin

[ $failures -eq 0 ] && echo "Z80 host: every failure reported"
exit $((failures > 0))

#!/bin/bash
# examples/cpchello.z assembled with -A: the 128-byte AMSDOS header checked
# field by field against the raw image of the same source, then (when the
# Z80 host is built) the file loaded by its header and run with the
# firmware's TXT OUTPUT.  Usage: cpchello.sh YARX HOST SOURCE_DIR
set -u
yarx=$1
host=$2
root=$3
source "$root/tests/lib.sh"
work_on_examples cpchello.z

"$yarx" -o raw.bin -l cpchello.z > /dev/null 2> yarx.err && [ ! -s yarx.err ] || fail "yarx: $(cat yarx.err)"
"$yarx" -A cpchello.z 2> yarx.err && [ ! -s yarx.err ] || fail "yarx -A: $(cat yarx.err)"
"$yarx" -A -o other.bin -l cpchello.z > /dev/null || fail "yarx -A -o other.bin"

mapfile -t h < <(od -An -v -tu1 -w1 -N 128 cpchello.bin)
word() { echo $((h[$1] + 256 * h[$1 + 1])); }
text() { od -An -c -j "$1" -N "$2" cpchello.bin | tr -d ' '; }
zeros() { for ((i = $1; i < $1 + $2; i++)); do [ "${h[i]}" -eq 0 ] || fail "header byte $i is ${h[i]}, not 0"; done; }
length=$(wc -c < raw.bin)

[ "${h[0]}" -eq 0 ] || fail "user number ${h[0]}"
[ "$(text 1 8)" = FILENAME ] || fail "file name '$(text 1 8)'"
[ "$(text 9 3)" = BIN ] || fail "extension '$(text 9 3)'"
zeros 12 6
[ "${h[18]}" -eq 2 ] || fail "file type ${h[18]}, not 2 (binary)"
zeros 19 2
[ "$(word 21)" -eq $((0x4000)) ] || fail "load address $(word 21)"
zeros 23 1
[ "$(word 24)" -eq "$length" ] || fail "length $(word 24), the raw image has $length bytes"
[ "$(word 26)" -eq $((0x4000)) ] || fail "entry address $(word 26)"
zeros 28 36
[ "$(word 64)" -eq "$length" ] && [ "${h[66]}" -eq 0 ] || fail "second length field"
sum=0
for ((i = 0; i < 67; i++)); do sum=$((sum + h[i])); done
[ "$(word 67)" -eq $((sum % 65536)) ] || fail "checksum $(word 67), the bytes 0-66 sum to $sum"
zeros 69 59

# The data: the raw image, then one 1Ah byte since the length is not a
# multiple of 128.
((length % 128)) || fail "the example's length became a multiple of 128: update this test"
cmp -s <(tail -c +129 cpchello.bin | head -c "$length") raw.bin || fail "data differ from the raw image"
[ "$(tail -c +$((129 + length)) cpchello.bin | od -An -tx1 | tr -d ' ')" = 1a ] ||
    fail "not one 1Ah byte after the data"
# The header's name is fixed, whatever the object file is called.
cmp -s cpchello.bin other.bin || fail "the header changes with the object file's name"

if [ -n "$host" ]; then
    "$host" --amsdos cpchello.bin > run.out || fail "cpchello.bin did not return"
    [ "$(cat run.out)" = $'Hello from yarx on the Amstrad CPC!\r' ] || fail "printed: $(cat -A run.out)"
    echo "cpchello.bin: header, data and run as expected"
else
    echo "cpchello.bin: header and data as expected (not run: z80ex not found)"
fi

#!/bin/bash
# examples/zxscreen.z on a 48K Spectrum memory map: it must wait for a key
# and then return, set a blue border, and leave on the screen exactly the eight colour bands and
# the diagonal line, checked against the Spectrum's screen layout computed
# here; then its tape, made by yarx-tap, must carry exactly that code.
# Usage: zxscreen.sh YARX HOST SOURCE_DIR YARX_TAP   (HOST empty: skipped)
set -u
yarx=$1
host=$2
root=$3
yarx_tap=$4
source "$root/tests/lib.sh"
need_host "$host"
work_on_examples zxscreen.z

"$yarx" zxscreen.z 2> yarx.err || fail "yarx: $(cat yarx.err)"
[ -s yarx.err ] && fail "yarx: $(cat yarx.err)"
grep -q '^ *[0-9]*:	8000  ' zxscreen.lst || fail "the code does not start at 8000h"
# The picture stays: with no key pressed the program never returns; with a
# key pressed it does (the first reads see no key: it waits for a release
# before it waits for a key).
"$host" --spectrum --steps 2000000 zxscreen.bin 2> run.err &&
    fail "zxscreen.bin returned with no key pressed"
grep -q "still running" run.err || fail "zxscreen.bin without a key: $(cat run.err)"
"$host" --spectrum --key-after 100 --dump 4000 1b00 screen.bin --ports ports.txt zxscreen.bin ||
    fail "zxscreen.bin did not return after a key"

# The border: one OUT to the ULA (port FEh, any high byte) with blue, 1.
[ "$(cut -c3- ports.txt)" = "FE 01" ] || fail "port writes: $(cat ports.txt)"

mapfile -t screen < <(od -An -v -tu1 -w1 screen.bin)
[ ${#screen[@]} -eq 6912 ] || fail "screen dump of ${#screen[@]} bytes"

# Attributes from 1800h in the dump: PAPER*8+INK, the band's paper being
# the column / 4, white ink on papers 0-3 and black on 4-7.
for ((row = 0; row < 24; row++)); do
    for ((col = 0; col < 32; col++)); do
        paper=$((col / 4))
        want=$((paper * 8 + (paper < 4 ? 7 : 0)))
        got=${screen[0x1800 + row * 32 + col]}
        [ "$got" -eq $want ] || fail "attribute row $row column $col is $got, expected $want"
    done
done

# Pixels: bit 7 - x%8 of byte 010 y7y6 y2y1y0 | y5y4y3 x7..x3 for x = y + 32,
# and nothing else set.
set_bits=0
for ((i = 0; i < 6144; i++)); do
    b=${screen[i]}
    while ((b)); do ((set_bits += b & 1, b >>= 1)); done
done
[ $set_bits -eq 192 ] || fail "$set_bits pixels set, expected the 192 of the line"
for ((y = 0; y < 192; y++)); do
    x=$((y + 32))
    offset=$((((y & 0xC0) << 5) | ((y & 7) << 8) | ((y & 0x38) << 2) | (x >> 3)))
    ((screen[offset] & (0x80 >> (x & 7)))) || fail "pixel ($x,$y) not set (byte $offset)"
done

# The tape: the BASIC loader's two blocks (21 and 40 bytes with their
# lengths), the CODE header for 32768, then the code after the flag byte.
"$yarx_tap" --loader --org 8000h zxscreen.bin zxscreen.tap || fail "yarx-tap"
size=$(wc -c < zxscreen.bin)
[ "$(od -An -tx1 -j 75 -N 4 zxscreen.tap | tr -d ' ')" = "$(printf '%02x%02x0080' \
    $((size & 255)) $((size >> 8)))" ] || fail "the CODE header does not say $size bytes at 32768"
tail -c +86 zxscreen.tap | head -c "$size" | cmp -s - zxscreen.bin ||
    fail "the tape's CODE block is not zxscreen.bin"
if command -v tzxlist > /dev/null; then
    tzxlist zxscreen.tap | grep -q "Bytes: \"zxscreen  \" CODE  32768, $size" ||
        fail "tzxlist: $(tzxlist zxscreen.tap)"
fi
echo "zxscreen.bin: border, 768 attributes and the 192 pixels of the line as expected; zxscreen.tap carries it"

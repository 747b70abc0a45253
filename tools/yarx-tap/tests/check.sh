#!/bin/bash
# yarx-tap end to end: every byte of two small tapes, the address forms,
# and the refusals.
#   check.sh YARX_TAP YARX TESTS_DIR
set -u
tool=$(realpath "$1") yarx=$(realpath "$2") cases=$(realpath "$3")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$cases"/prog.z "$dir" && cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n' | tr a-f A-F; }
expected_hex() { grep -v '^#' "$1" | tr -d ' \n'; }

"$yarx" -l prog.z > /dev/null || fail "yarx prog.z"

# Every byte, with and without the loader.
while IFS='|' read -r args expect; do
    rm -f prog.tap
    # shellcheck disable=SC2086
    "$tool" $args prog.bin prog.tap || fail "$args: status $?"
    [[ $(hex_of prog.tap) == "$(expected_hex "$cases/$expect")" ]] ||
        fail "$args: prog.tap differs from $expect: $(hex_of prog.tap)"
done <<'TABLE'
--org 8000h --name test|expect.code.bytes
--loader --org 32768 --name test|expect.loader.bytes
TABLE

# Every way of writing 8000h gives the same tape.
"$tool" --org 8000h --name test prog.bin want.tap
for org in 32768 8000h 8000H '&8000' 0x8000 0X8000 100000o 1000000000000000b 32768d; do
    "$tool" --org "$org" --name test prog.bin got.tap && cmp -s got.tap want.tap ||
        fail "--org $org does not give 8000h"
done
# The last byte may sit at 65535; the default name is the image's, cut to 10.
cp prog.bin abcdefghijkl.bin
"$tool" --org 65533 abcdefghijkl.bin top.tap || fail "3 bytes at 65533 refused"
[[ $(head -c 14 top.tap | tail -c 10) == abcdefghij ]] || fail "default name"

# The largest image a block holds: its length field is 65535 (FFFFh), the
# header's length 65533 (FDFFh).
head -c 65533 /dev/zero > largest.bin
"$tool" --org 0 --name x largest.bin largest.tap || fail "65533 bytes refused"
[[ $(od -An -tx1 -j 14 -N 2 largest.tap | tr -d ' ') == fdff ]] || fail "header length of 65533"
[[ $(od -An -tx1 -j 21 -N 2 largest.tap | tr -d ' ') == ffff ]] || fail "block length of 65533"
[[ $(wc -c < largest.tap) == $((21 + 2 + 65535)) ]] || fail "size of the largest tape"

# Refusals: status 1, a message naming the file or the option, no tape.
: > empty.bin
head -c 65534 /dev/zero > over1.bin
head -c 65536 /dev/zero > over3.bin
truncate -s 3G huge.bin
mkdir folder
while IFS='|' read -r args message; do
    rm -f out.tap
    # shellcheck disable=SC2086
    "$tool" $args 2> err
    status=$?
    [[ $status == 1 ]] || fail "$args: status $status, expected 1"
    [[ -e out.tap ]] && fail "$args: out.tap written"
    [[ $(cat err) == "$message" ]] || fail "$args: message '$(cat err)', expected '$message'"
done <<'TABLE'
--org 65534 prog.bin out.tap|yarx-tap: prog.bin: 3 bytes from 65534 go past 65535
--org 10000h prog.bin out.tap|yarx-tap: bad address `10000h' (see yarx-tap --help)
--org 65536 prog.bin out.tap|yarx-tap: bad address `65536' (see yarx-tap --help)
--org 0x prog.bin out.tap|yarx-tap: bad address `0x' (see yarx-tap --help)
--org 12g4 prog.bin out.tap|yarx-tap: bad address `12g4' (see yarx-tap --help)
--org -1 prog.bin out.tap|yarx-tap: bad address `-1' (see yarx-tap --help)
--org 8000h -x prog.bin out.tap|yarx-tap: unknown option `-x' (see yarx-tap --help)
prog.bin out.tap|yarx-tap: option --org is required (see yarx-tap --help)
--org 8000h prog.bin|yarx-tap: an image and a tape file expected (see yarx-tap --help)
--org 8000h --name abcdefghijk prog.bin out.tap|yarx-tap: name `abcdefghijk' longer than 10 characters (see yarx-tap --help)
--org 8000h missing.bin out.tap|yarx-tap: missing.bin: cannot open image
--org 8000h folder out.tap|yarx-tap: folder: cannot open image
--org 8000h empty.bin out.tap|yarx-tap: empty.bin: image is empty
--org 8000h prog.bin prog.bin|yarx-tap: prog.bin: the tape file would overwrite the image
--org 8000h prog.bin folder/none/out.tap|yarx-tap: folder/none/out.tap: cannot create tape file
--org 0 over1.bin out.tap|yarx-tap: over1.bin: image larger than 65533 bytes, the most a tape block holds
--org 0 over3.bin out.tap|yarx-tap: over3.bin: image larger than 65533 bytes, the most a tape block holds
--org 0 huge.bin out.tap|yarx-tap: huge.bin: image larger than 65533 bytes, the most a tape block holds
--org 0 /dev/zero out.tap|yarx-tap: /dev/zero: image larger than 65533 bytes, the most a tape block holds
TABLE
[[ $(hex_of prog.bin) == 010203 ]] || fail "the image was changed"

# A failed write removes nothing it did not create: a private full device
# stays a device, and an existing tape keeps its name.
if mknod full c 1 7 2> /dev/null; then
    "$tool" --org 0 prog.bin full 2> err
    status=$?
    [[ $status == 1 ]] || fail "tape to a full device: status $status"
    [[ $(cat err) == "yarx-tap: full: cannot write tape file" ]] ||
        fail "tape to a full device: message '$(cat err)'"
    [[ -c full ]] || fail "the full device was removed"
else
    echo "mknod not permitted: the full-device case skipped"
fi

"$tool" --version | grep -q '^yarx-tap [0-9]' || fail "--version"
"$tool" --help | grep -q '^usage: yarx-tap' || fail "--help"

((failures == 0)) && echo "yarx-tap: all checks passed"
((failures == 0))

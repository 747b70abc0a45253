#!/bin/bash
# Fuse's tzxlist (Debian fuse-emulator-utils) reads the tapes yarx-tap
# writes: the blocks in order, with their names, lengths and checksums.
# Reports itself skipped (77) when tzxlist is not installed.
#   check_tzxlist.sh YARX_TAP YARX
set -u
tool=$(realpath "$1") yarx=$(realpath "$2")
command -v tzxlist >/dev/null || { echo "tzxlist not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Sets the border red and returns to BASIC.
printf '\torg\t8000h\n\tld\ta,2\n\tout\t(0feh),a\n\tret\n' > border.z
"$yarx" -l border.z > /dev/null || fail "yarx border.z"

# tzxlist's lines for each tape, in order (fixed-strings, one a line).
check() {
    local tape=$1 listing
    shift
    listing=$(tzxlist "$tape") || { fail "tzxlist $tape: status $?"; return; }
    local at=0 line
    for line in "$@"; do
        # each expected line must come after the previous one
        local rest
        rest=$(printf '%s\n' "$listing" | tail -n +$((at + 1)) | grep -n -F -m 1 -- "$line") ||
            { fail "$tape: no '$line' in order"; echo "$listing"; return; }
        at=$((at + ${rest%%:*}))
    done
}

"$tool" --loader --org 8000h border.bin border.tap || fail "yarx-tap --loader"
check border.tap \
    'Block #0' 'Program: "border    " LINE 10' 'Length: 36, includes variable length: 0' \
    '(PASS)' \
    'Block #1' 'Datablock length: 36' '(PASS)' \
    'Block #2' 'Bytes: "border    " CODE  32768, 5' '(PASS)' \
    'Block #3' 'Datablock length: 5' '(PASS)'
[[ $(tzxlist border.tap | grep -c 'Block #') == 4 ]] || fail "border.tap: not 4 blocks"
tzxlist border.tap | grep -q FAIL && fail "border.tap: a checksum fails"

"$tool" --name 'Top code' --org 65530 border.bin top.tap || fail "yarx-tap --name"
check top.tap 'Block #0' 'Bytes: "Top code  " CODE  65530, 5' '(PASS)' \
    'Block #1' 'Datablock length: 5' '(PASS)'
[[ $(tzxlist top.tap | grep -c 'Block #') == 2 ]] || fail "top.tap: not 2 blocks"
tzxlist top.tap | grep -q FAIL && fail "top.tap: a checksum fails"

# The largest block: 65533 bytes of data, the checksum passes.
head -c 65533 /dev/urandom > largest.bin
"$tool" --org 0 --name largest largest.bin largest.tap || fail "yarx-tap largest.bin"
check largest.tap 'Block #0' 'Bytes: "largest   " CODE  0, 65533' '(PASS)' \
    'Block #1' 'Datablock length: 65533' '(PASS)'
tzxlist largest.tap | grep -q FAIL && fail "largest.tap: a checksum fails"

((failures == 0)) && echo "tzxlist reads every block"
((failures == 0))

#!/bin/bash
# Outputs are replaced whole or not at all: a reader of the old file keeps
# reading it whole, two runs at once leave one complete object, a run killed
# in pass 2 leaves the previous object, a failed tape leaves the old tape;
# permissions, symlinks and the in-place writing of devices, FIFOs and
# files in a directory where nothing can be created are kept.
#   replaced_whole.sh YARX YARX_TAP
tap=$(realpath "$2")
source "$(dirname "$0")/common.sh"
trap 'chattr -i "$work/locked" 2> /dev/null; rm -rf "$work"' EXIT
# No new file may be left beside the outputs.
no_leftovers() {  # what
    local left
    left=$(find . -name '.*.??????' | head -3)
    [ -z "$left" ] || fail "$1: left $left"
}

printf '\tdefb\t1,2,3\n\twsym\tprog.sym\n' > prog.z
"$yarx" prog.z > /dev/null
cp prog.bin new.bin && cp prog.lst new.lst && cp prog.sym new.sym
"$tap" --org 0 prog.bin prog.tap && cp prog.tap new.tap

# Files held open by a reader keep their old bytes; the names get the new ones.
for f in prog.bin prog.lst prog.sym prog.tap; do echo "old $f" > "$f"; done
exec 3< prog.bin 4< prog.lst 5< prog.sym 6< prog.tap
"$yarx" prog.z > /dev/null || fail "yarx prog.z: status $?"
"$tap" --org 0 prog.bin prog.tap || fail "yarx-tap: status $?"
fd=3
for f in prog.bin prog.lst prog.sym prog.tap; do
    [ "$(cat <&$fd)" = "old $f" ] || fail "$f: a reader of the old file saw it change"
    cmp -s "$f" "new.${f#prog.}" || fail "$f: not the new output"
    fd=$((fd + 1))
done
exec 3<&- 4<&- 5<&- 6<&-
no_leftovers "a normal run"

# Two runs writing the same object at once: one whole object or the other.
# (800,000 bytes each: a dozen writes, where the runs used to interleave.)
yes $'\tdefb\t1,2,3,4,5,6,7,8' | head -n 100000 > one.z
sed 's/1,2/9,9/' one.z > two.z
"$yarx" -l -o one.want one.z > /dev/null && "$yarx" -l -o two.want two.z > /dev/null
mixed=0
for ((try = 0; try < 10; ++try)); do
    "$yarx" -l -o both.bin one.z > /dev/null &
    "$yarx" -l -o both.bin two.z > /dev/null
    wait
    cmp -s both.bin one.want || cmp -s both.bin two.want || mixed=$((mixed + 1))
done
[ $mixed = 0 ] || fail "two runs at once mixed their objects $mixed times in 10"
no_leftovers "two runs at once"

# A run killed in pass 2 (by SIGPIPE, when the reader of its listing goes
# away) leaves the previous object as it was.
cp one.want killed.bin
mkfifo listing.fifo
head -c 1 listing.fifo > /dev/null &
"$yarx" -x listing.fifo -o killed.bin one.z > /dev/null 2>&1
status=$?
wait
[ $status = 141 ] || fail "the run writing to a closed FIFO: status $status, not SIGPIPE"
cmp -s killed.bin one.want || fail "a run killed in pass 2 changed the previous object"
[ -p listing.fifo ] || fail "the FIFO is no longer a FIFO"
find . -name '.killed.bin.*' -delete

# A failed write (past the file size limit): the tape keeps its old bytes and
# no new file is left; yarx's object holds what was written, as before.
head -c 20000 /dev/zero > image.bin
cp new.tap limited.tap
(trap '' XFSZ && ulimit -f 8 && "$tap" --org 0 image.bin limited.tap 2> err)
status=$?
[ $status = 1 ] || fail "yarx-tap past the size limit: status $status"
[ "$(cat err)" = "yarx-tap: limited.tap: cannot write tape file" ] || fail "yarx-tap: '$(cat err)'"
cmp -s limited.tap new.tap || fail "a failed tape changed the old one"
(trap '' XFSZ && ulimit -f 8 && "$yarx" -l -o limited.bin one.z > /dev/null 2> err)
status=$?
[ $status = 1 ] && [ "$(cat err)" = "Cannot write binary file \`limited.bin'" ] ||
    fail "yarx past the size limit: status $status, '$(cat err)'"
[ "$(wc -c < limited.bin)" = 8192 ] || fail "the failed object holds $(wc -c < limited.bin) bytes"
no_leftovers "a failed write"

# Permissions and owner stay; a new file gets 0666 less the umask; a symlink
# is followed and stays a link.
cp prog.bin mode.bin && chmod 640 mode.bin
"$tap" --org 0 prog.bin mode.bin && [ "$(stat -c %a mode.bin)" = 640 ] ||
    fail "the mode of a replaced file: $(stat -c %a mode.bin)"
(umask 027 && "$yarx" -l -o fresh.bin prog.z > /dev/null)
[ "$(stat -c %a fresh.bin)" = 640 ] || fail "a new file with umask 027: $(stat -c %a fresh.bin)"
mkdir real && echo old > real/target.bin && ln -s real/target.bin link.bin
ln -s nowhere.bin dangling.bin
"$yarx" -l -o link.bin prog.z > /dev/null && "$yarx" -l -o dangling.bin prog.z > /dev/null
[ -L link.bin ] && cmp -s real/target.bin new.bin || fail "an object through a symlink"
[ -L dangling.bin ] && cmp -s nowhere.bin new.bin || fail "an object through a dangling symlink"

# /dev/stdout on a pipe is written in place, as any device or FIFO.
"$yarx" -l -e -o /dev/stdout prog.z 2> err | cat > piped.bin
cmp -s piped.bin new.bin || fail "an object to /dev/stdout on a pipe: '$(cat err)'"

# Where no file can be made (an immutable directory), an existing file is
# written in place; a missing one cannot be created.
mkdir locked && cp prog.z locked/ && echo old > locked/prog.bin && echo old > locked/prog.sym
if chattr +i locked 2> /dev/null; then
    (cd locked && "$yarx" -l prog.z > /dev/null) || fail "in place: status $?"
    cmp -s locked/prog.bin new.bin && cmp -s locked/prog.sym new.sym ||
        fail "an object or symbol file in an immutable directory not written"
    (cd locked && "$yarx" -l -o other.bin prog.z > /dev/null 2> ../err)
    [ "$(cat err)" = "Cannot create binary file \`other.bin'" ] || fail "locked: '$(cat err)'"
    chattr -i locked
else
    echo "chattr not permitted: writing in place where nothing can be created not checked"
fi

finish "outputs replaced whole; permissions, symlinks and in-place writing kept"

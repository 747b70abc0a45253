#!/bin/bash
# Only regular files are read as sources: a FIFO or a device named as the
# source, an include or a read file is a file that cannot be opened, at once
# (a FIFO with no writer must not hold the run up). A symbol file FIFO with
# no writer reads as an empty file, as /dev/null does.
source "$(dirname "$0")/common.sh"

mkfifo pipe.z
check() {  # message args...
    local message=$1
    shift
    timeout 10 "$yarx" "$@" > /dev/null 2> stderr
    local status=$?
    [ $status = 1 ] || fail "$*: status $status"
    grep -qF "$message" stderr || fail "$*: no message \"$message\": $(cat stderr)"
}

check "Cannot open source file \`pipe.z'" -b -l pipe.z
for name in pipe.z /dev/zero; do
    printf '\tinclude\t%s\n' "$name" > inc.z
    check "Cannot open include file \`$name'" -b -l inc.z
    printf '\tread\t%s\n' "$name" > rd.z
    check "Cannot open include file \`$name'" -b -l rd.z
done
printf '\trsym\tpipe.z\n' > rsym.z
timeout 10 "$yarx" -b -l rsym.z > /dev/null 2>&1
status=$?
printf '\trsym\t/dev/null\n' > null.z
"$yarx" -b -l null.z > /dev/null 2>&1
[ $status = $? ] || fail "rsym of a FIFO: status $status, not that of /dev/null"
finish "FIFOs and devices are refused as inputs"

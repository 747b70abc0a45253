#!/bin/bash
# A listing or error report on standard output that cannot be written (a
# full device) ends the run with "Cannot write list file `-'" and status 1;
# a closed pipe ends yarx as it ends cat (SIGPIPE, or its error when the
# signal is ignored).
source "$(dirname "$0")/common.sh"
[ -w /dev/full ] || { echo "/dev/full not available: skipped"; exit 77; }

printf '\tdefb\t1\n' > prog.z
message="Cannot write list file \`-'"
# options | expected status | expected stderr (nothing reaches stdout with -l -e)
while IFS='|' read -r options status text; do
    "$yarx" $options prog.z > /dev/full 2> stderr
    got=$?
    [ "$got" = "$status" ] || fail "'$options' > /dev/full: status $got"
    [ "$(cat stderr)" = "$text" ] || fail "'$options' > /dev/full: stderr '$(cat stderr)'"
done <<TABLE
-x -|1|$message
-l|1|$message
-x - -d -s|1|$message
-l -e|0|
TABLE

# A listing far larger than a pipe holds, read by a reader that quits.
for ((i = 0; i < 3000; ++i)); do printf '\tdefb\t1,2,3,4,5,6,7,8\n'; done > big.z
"$yarx" -x - big.z 2> yarx.stderr | head -c 1 > /dev/null
yarx_status=${PIPESTATUS[0]}
"$yarx" -x - big.z 2> /dev/null > listing
cat listing 2> /dev/null | head -c 1 > /dev/null
cat_status=${PIPESTATUS[0]}
if [ "$cat_status" = 141 ]; then
    [ "$yarx_status" = 141 ] || fail "closed pipe: status $yarx_status, not SIGPIPE as cat"
else
    [ "$yarx_status" = 1 ] && [ "$(cat yarx.stderr)" = "$message" ] ||
        fail "closed pipe with SIGPIPE ignored: status $yarx_status, '$(cat yarx.stderr)'"
fi

finish "standard output errors reported; closed pipe as for cat"

#!/bin/bash
# Assembles examples/NAME.z (with the other examples beside it, for its
# includes) and runs it under yarx-cpm; its output must be
# tests/cpm/NAME.out, each line ended by CR LF as CP/M programs write.
# Usage: run_cpm.sh YARX YARX_CPM SOURCE_DIR NAME   (YARX_CPM empty: skipped)
set -u
yarx=$1
host=$2
root=$3
source "$root/tests/lib.sh"
need_host "$host"
name=$4
work_on_examples $(cd "$root/examples" && echo *.z)

"$yarx" "$name.z" 2> yarx.err
status=$?
if [ $status -ne 0 ] || [ -s yarx.err ]; then
    echo "yarx $name.z: status $status"
    cat yarx.err
    exit 1
fi
"$host" --max-steps 10000000 "$name.bin" > run.out < /dev/null
status=$?
[ $status -eq 0 ] || { echo "$name.bin did not end (yarx-cpm status $status)"; exit 1; }
sed 's/$/\r/' "$root/tests/cpm/$name.out" > expect.out
if ! cmp -s expect.out run.out; then
    echo "$name.bin printed (- expected, + printed):"
    diff -u <(od -c expect.out) <(od -c run.out)
    exit 1
fi
echo "$name.bin printed $(wc -l < run.out) lines as expected"

#!/bin/bash
# Assembles the benchmark generator's 20,000-line program (fixed seed) and
# compares the object, the listing, a paged listing (dates masked) and the
# Intel hex with the digests in expected.sha256.
#
#     check.sh YARX GENERATOR
set -euo pipefail
yarx=$1
generator=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v python3 >/dev/null || { echo "python3 not found: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$generator" 20000 "$work" --seed 1
cd "$work"
"$yarx" prog.z >/dev/null
"$yarx" -l -h prog.z >/dev/null
"$yarx" -d -b -x paged.lst prog.z >/dev/null
status=0
for file in prog.bin prog.lst paged.lst prog.hex; do
    actual=$(sed -E 's/^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9]{2}:[0-9]{2} [0-9]{4}/DATE/' "$file" |
        sha256sum | cut -d' ' -f1)
    expected=$(sed -n "s/^$file //p" "$here/expected.sha256")
    if [[ $actual != "$expected" ]]; then
        echo "$file: digest $actual, expected $expected"
        status=1
    fi
done
exit $status

#!/bin/bash
# The Intel hex output, converted by srecord's srec_cat, equals the raw image.
# Reports itself skipped (77) when srec_cat is not installed.
set -eu
yarx=$1
source=$2
command -v srec_cat >/dev/null || { echo "srec_cat not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$source" "$dir/prog.z"
cd "$dir"
"$yarx" -l prog.z
"$yarx" -l -h prog.z
srec_cat prog.hex -intel -o converted.bin -binary
cmp prog.bin converted.bin
echo "hex and raw image agree ($(wc -c < prog.bin) bytes)"

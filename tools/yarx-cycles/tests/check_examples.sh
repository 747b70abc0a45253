#!/bin/bash
# yarx-cycles on each program of examples/: its text output against
# examples/NAME.out, and its JSON, read back by python, holding the same
# statements, blocks and totals as the text.
#   check_examples.sh YARX_CYCLES SOURCE_DIR
set -u
tool=$(realpath "$1")
root=$2
here=$(dirname "$(realpath "$0")")
source "$root/tests/lib.sh"
need_tool python3
mapfile -t examples < <(cd "$root/examples" && ls)
work_on_examples "${examples[@]}"

failures=0
for expected in "$here"/examples/*.out; do
    name=$(basename "$expected" .out)
    "$tool" "$name.z" > "$name.out" 2> "$name.err" || { cat "$name.err"; fail "$name.z: status $?"; }
    if ! diff -u "$expected" "$name.out"; then
        echo "FAIL $name.z: the output differs from examples/$name.out"
        failures=$((failures + 1))
    fi
    for machine in z80 msx cpc; do
        if ! "$tool" --machine $machine "$name.z" > "$name.$machine.txt" ||
            ! "$tool" --json --machine $machine "$name.z" > "$name.$machine.json"; then
            fail "$name.z --machine $machine"
        fi
        python3 "$here/same_timing.py" "$name.$machine.txt" "$name.$machine.json" ||
            failures=$((failures + 1))
    done
done
((failures == 0)) || fail "$failures differences"
outs=("$here"/examples/*.out)
echo "yarx-cycles: ${#outs[@]} examples as expected, text and JSON agree"

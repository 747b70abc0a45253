#!/bin/bash
# Every fixture, example and the generated program (bench/snapshot.py) give
# the same outputs, messages and status with and without the fast path.
#
#     same_outputs.sh YARX GRAMMAR_ONLY REPO
set -euo pipefail
command -v python3 >/dev/null || { echo "python3 not found: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$3/bench/snapshot.py" "$1" "$3" >"$work/fast.txt"
python3 "$3/bench/snapshot.py" "$2" "$3" >"$work/grammar.txt"
diff "$work/grammar.txt" "$work/fast.txt"
echo "$(wc -l <"$work/fast.txt") outputs: the same with and without the fast path"

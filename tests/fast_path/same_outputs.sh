#!/bin/bash
# Every fixture, example and the generated program (bench/snapshot.py) give
# the same outputs, messages and status with and without the fast path, and
# the fixtures, the run-record cases and the generated program the same
# run-record events.
#
#     same_outputs.sh YARX GRAMMAR_ONLY EVENT_LOG REPO
set -euo pipefail
command -v python3 >/dev/null || { echo "python3 not found: skipped"; exit 77; }
repo=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$repo/bench/snapshot.py" "$1" "$repo" >"$work/fast.txt"
python3 "$repo/bench/snapshot.py" "$2" "$repo" >"$work/grammar.txt"
diff "$work/grammar.txt" "$work/fast.txt"
echo "$(wc -l <"$work/fast.txt") outputs: the same with and without the fast path"
python3 "$repo/bench/generate.py" 20000 "$work/generated/program"
python3 "$repo/tests/fast_path/differential.py" "$1" "$2" "$3" --cases "$repo/tests/fixtures" \
    "$repo/tests/unit/run_record" "$work/generated"

#!/bin/bash
# The VS Code problem matchers of contrib/vscode/tasks.json against real
# yarx output, applied with node's regular expressions (those VS Code uses).
# A fatal message without a file name cannot be placed by a problem matcher
# (VS Code needs a file), so those lines of expect.qf are left out here.
# Usage: vscode_matcher.sh YARX SOURCE_DIR
set -u
yarx=$1
root=$2
source "$root/tests/lib.sh"
need_tool node

make_work_dir
bash "$root/tests/contrib/capture.sh" "$yarx" "$work" || exit 1

grep -v '^|' "$root/tests/contrib/expect.qf" > "$work/expect"
node "$root/tests/contrib/apply_matcher.js" "$root/contrib/vscode/tasks.json" \
    "$work/yarx.err" > "$work/problems" || exit 1
if ! diff -u "$work/expect" "$work/problems"; then
    echo "problems differ from expect.qf (- expected, + matcher)"
    exit 1
fi
echo "VS Code matcher: $(wc -l < "$work/problems") problems as expected"

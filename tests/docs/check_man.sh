#!/bin/bash
# The manual page formats without a warning (groff -ww and mandoc's lint,
# whichever are installed; skipped with 77 when neither is), and it has an
# entry for every option that yarx --help lists.
set -u
yarx=$1
page=$2

status=0
checked=0
if command -v groff >/dev/null; then
    checked=1
    out=$(groff -ww -z -man "$page" 2>&1) || status=1
    [ -z "$out" ] || { printf 'groff:\n%s\n' "$out"; status=1; }
fi
if command -v mandoc >/dev/null; then
    checked=1
    out=$(mandoc -T lint "$page" 2>&1) || status=1
    [ -z "$out" ] || { printf 'mandoc:\n%s\n' "$out"; status=1; }
fi
[ "$checked" = 1 ] || { echo "neither groff nor mandoc installed: skipped"; exit 77; }

options=$("$yarx" --help | sed -n 's/^ *\(--*[A-Za-z][A-Za-z-]*\) .*/\1/p')
[ -n "$options" ] || { echo "no options found in yarx --help"; exit 1; }
# An entry is a .TP paragraph whose tag is the option.
tags=$(awk 'previous == ".TP" && /^\.BI? / { print $2 } { previous = $1 }' "$page" | sed 's/\\-/-/g')
for option in $options; do
    grep -qxF -- "$option" <<< "$tags" || { echo "$page: no entry for $option"; status=1; }
done
echo "$(wc -w <<< "$options") options, lint $([ $status = 0 ] && echo clean || echo failed)"
exit $status

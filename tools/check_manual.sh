#!/bin/bash
# A manual page must format without a warning under groff and pass mandoc's
# lint. Reports itself skipped (77) when either tool is missing.
set -u
page=$1
command -v groff >/dev/null && command -v mandoc >/dev/null ||
    { echo "groff or mandoc not installed: skipped"; exit 77; }
status=0
out=$(groff -ww -z -man "$page" 2>&1)
[[ -z $out ]] || { echo "groff -ww -z -man $page:"; echo "$out"; status=1; }
out=$(mandoc -T lint -W style "$page" 2>&1)
[[ -z $out ]] || { echo "mandoc -T lint $page:"; echo "$out"; status=1; }
exit $status

# Shared by the scripts here: yarx from $1, a private work directory as the
# current directory, and fail/finish to count and report failures.
set -u
yarx=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Ends the script: the summary when nothing failed, else status 1.
finish() {
    [ $failures = 0 ] && echo "$1"
    [ $failures = 0 ]
    exit
}

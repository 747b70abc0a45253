# Shared by the contrib test scripts (sourced, not run).

# Skip the test (ctest's status 77) when an outside tool is missing.
need_tool() {
    command -v "$1" >/dev/null 2>&1 || { echo "$1 not found: skipped"; exit 77; }
}

# A fresh temporary directory in $work, removed when the script ends.
make_work_dir() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# The names of yarx's keyword table, one a line, into file $2 ($1: the
# source tree).
read_keywords() {
    sed -n 's/^ *{"\([a-z]*\)",.*/\1/p' "$1/src/source/keywords.cpp" > "$2"
    [ "$(wc -l < "$2")" -gt 100 ] || { echo "keyword table not read"; exit 1; }
}

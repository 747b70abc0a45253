# Shared by the test scripts of tests/*/ (sourced, not run).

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

# Skip the test when the Z80 host ($1, empty when z80ex was not found) is
# not built.
need_host() {
    [ -n "$1" ] || { echo "no Z80 host (z80ex not found): skipped"; exit 77; }
}

# A work directory ($work, the current directory from now on) holding the
# named files of examples/ ($root: the source tree).
work_on_examples() {
    make_work_dir
    for file in "$@"; do cp "$root/examples/$file" "$work"/ || exit 1; done
    cd "$work" || exit 1
}

# End the test as failed, with a message.
fail() {
    echo "FAIL: $*"
    exit 1
}

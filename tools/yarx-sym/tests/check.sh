#!/bin/bash
# yarx-sym end to end: a symbol file written by yarx, converted to every
# form; the equ form assembled back; bad files and command lines refused.
#   check.sh YARX_SYM YARX TESTS_DIR
set -u
tool=$(realpath "$1") yarx=$(realpath "$2") cases=$(realpath "$3")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$cases"/*.z "$dir" && cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$yarx" prog.z || fail "yarx prog.z"

for format in equ json noice map; do
    "$tool" -f "$format" prog.sym > out.$format 2> err || fail "-f $format: status $?"
    cmp -s out.$format "$cases/expect.$format" || {
        fail "-f $format differs from expect.$format"
        diff "$cases/expect.$format" out.$format
    }
    [[ -s err ]] && fail "-f $format wrote to stderr: $(cat err)"
done
"$tool" prog.sym > out.default && cmp -s out.default "$cases/expect.equ" ||
    fail "the default form is not the equ form"

# The equ form is a source: every value assembles back.
cp out.equ prog.equ
"$yarx" -l use.z > /dev/null || fail "yarx use.z"
want=$(tr -d ' \n' < "$cases/expect.use.bytes")
got=$(od -An -v -tx1 use.bin | tr -d ' \n' | tr a-f A-F)
[[ $got == "$want" ]] || fail "use.bin is $got, expected $want"

# Bad input: status 1, one line naming the file, nothing on stdout.
head -c 20 prog.sym > short.sym
head -c 100 prog.sym > cut.sym
mkdir folder.sym
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    "$tool" $args > out 2> err
    status=$?
    [[ $status == 1 ]] || fail "$args: status $status, expected 1"
    [[ -s out ]] && fail "$args: wrote to stdout"
    [[ $(cat err) == "$message" ]] || fail "$args: message '$(cat err)', expected '$message'"
done <<'TABLE'
missing.sym|yarx-sym: missing.sym: cannot open symbol file
folder.sym|yarx-sym: folder.sym: cannot open symbol file
prog.z|yarx-sym: prog.z: not a symbol file
short.sym|yarx-sym: short.sym: not a symbol file
cut.sym|yarx-sym: cut.sym: truncated symbol file
-f bogus prog.sym|yarx-sym: unknown format `bogus' (see yarx-sym --help)
-f|yarx-sym: option -f needs a format (see yarx-sym --help)
prog.sym prog.sym|yarx-sym: one symbol file expected (see yarx-sym --help)
TABLE

"$tool" --version | grep -q '^yarx-sym [0-9]' || fail "--version"
"$tool" --help | grep -q '^usage: yarx-sym' || fail "--help"

((failures == 0)) && echo "yarx-sym: all checks passed"
((failures == 0))

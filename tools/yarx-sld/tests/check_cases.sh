#!/bin/bash
# yarx-sld end to end: each folder of cases/ is a program with the SLD file
# it must give; bad command lines and outputs are refused.
#   check_cases.sh YARX_SLD CASES_DIR YARX
# A case folder holds prog.z (and its include files) and:
#   args          the arguments, split at blanks (default: prog.z)
#   setup         bash commands run first ($YARX names yarx)
#   sld           the SLD file's name (default: prog.sld)
#   expect.sld    the SLD file; without it, the run must leave the SLD
#                 file as it was before (absent, or as the case holds it)
#   expect.stderr standard error (default: empty)
#   expect.exit   exit status (default 0)
set -u
tool=$(realpath "$1") cases=$(realpath "$2") YARX=$(realpath "$3")
export YARX
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for case_dir in "$cases"/*/; do
    name=$(basename "$case_dir")
    work=$(mktemp -d)
    cp -r "$case_dir". "$work"
    (
        cd "$work" || exit 125
        if [[ -f setup ]]; then bash setup || exit 125; fi
        cp -p "$(cat sld 2>/dev/null || echo prog.sld)" .before 2>/dev/null
        args=prog.z
        [[ -f args ]] && args=$(cat args)
        # shellcheck disable=SC2086
        "$tool" $args > .stdout 2> .stderr
    )
    status=$?
    want=0
    [[ -f $case_dir/expect.exit ]] && want=$(cat "$case_dir/expect.exit")
    [[ $status == "$want" ]] || fail "$name: status $status, expected $want"
    [[ -s $work/.stdout ]] && fail "$name: wrote to standard output"
    expected_stderr=$case_dir/expect.stderr
    [[ -f $expected_stderr ]] || expected_stderr=/dev/null
    cmp -s "$expected_stderr" "$work/.stderr" || fail "$name: stderr differs:
$(diff "$expected_stderr" "$work/.stderr")"
    sld=$work/$(cat "$case_dir/sld" 2>/dev/null || echo prog.sld)
    if [[ -f $case_dir/expect.sld ]]; then
        cmp -s "$case_dir/expect.sld" "$sld" || fail "$name: the SLD file differs:
$(diff "$case_dir/expect.sld" "$sld" 2>&1)"
    elif [[ -f $work/.before ]]; then
        cmp -s "$work/.before" "$sld" || fail "$name: the SLD file there before was changed"
    else
        [[ -e $sld ]] && fail "$name: an SLD file was written"
    fi
    rm -rf "$work"
done

# Bad command lines and outputs: status 1, one line, no SLD file written.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '\tnop\n' > prog.z
printf '\tinclude\tprog.z\n' > main.z
printf '\tinclude\tinc.z\n' > uses.z
printf '\tnop\n' > inc.z
mkdir folder.sld
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    "$tool" $args > out 2> err
    status=$?
    [[ $status == 1 ]] || fail "$args: status $status, expected 1"
    [[ -s out ]] && fail "$args: wrote to stdout"
    [[ $(cat err) == "$message" ]] || fail "$args: message '$(cat err)', expected '$message'"
done <<'TABLE'
|yarx-sld: one source file expected (see yarx-sld --help)
prog.z prog.z|yarx-sld: one source file expected (see yarx-sld --help)
-o|yarx-sld: option -o needs a file name (see yarx-sld --help)
--macro-lines|yarx-sld: option --macro-lines needs call or body (see yarx-sld --help)
--macro-lines both prog.z|yarx-sld: unknown --macro-lines `both' (see yarx-sld --help)
-x prog.z|yarx-sld: unknown option `-x' (see yarx-sld --help)
-o prog.z prog.z|yarx-sld: prog.z: the SLD file would overwrite a source file
-o inc.z uses.z|yarx-sld: inc.z: the SLD file would overwrite a source file
-o folder.sld prog.z|yarx-sld: folder.sld: cannot create SLD file
missing.z|Cannot open source file `missing.z'
TABLE
# A full device: the write fails and is reported (where the machine has one;
# creating a file in /dev in its place would be wrong).
if [[ -c /dev/full ]]; then
    "$tool" -o /dev/full prog.z > out 2> err && fail "-o /dev/full: status 0"
    [[ $(cat err) == "yarx-sld: /dev/full: cannot write SLD file" ]] ||
        fail "-o /dev/full: message '$(cat err)'"
fi
[[ $(cat prog.z) == $'\tnop' && $(cat inc.z) == $'\tnop' ]] || fail "a source file was written over"
written=$(find . -maxdepth 1 -type f -name '*.sld')
[[ -n $written ]] && fail "an SLD file was written: $written"

# A main source whose name an SLD record cannot hold: refused, no SLD file.
for bad in 'a|b' $'a\nb'; do
    cp prog.z "$bad.z"
    "$tool" "$bad.z" > out 2> err && fail "${bad@Q}.z: status 0"
    [[ $(cat err) == "yarx-sld: $bad.z: an SLD file cannot name a file whose name holds \`|' or a line break" ]] ||
        fail "${bad@Q}.z: message '$(cat err)'"
    [[ -e $bad.sld ]] && fail "${bad@Q}.z: an SLD file was written"
done

# Without an extension the source gets .z, and the SLD file is named after it.
"$tool" prog && [[ -f prog.sld ]] || fail "yarx-sld prog: no prog.sld"
"$tool" --version | grep -q '^yarx-sld [0-9]' || fail "--version"
"$tool" --help | grep -q '^usage: yarx-sld' || fail "--help"

((failures == 0)) && echo "yarx-sld: all cases and checks passed"
((failures == 0))

#!/bin/bash
# Runs a companion tool over case folders, as the assembler's fixtures run:
#   run_cases.sh TOOL YARX CASES_DIR
# Each folder below CASES_DIR holding a prog.z is a case, copied into a
# fresh temporary folder and run there:
#   setup          optional: bash commands run first ($YARX names yarx)
#   args           the tool's arguments, split at blanks (default: prog.z)
#   expect.stdout  standard output, exact
#   expect.stderr  standard error, exact
#   expect.exit    exit status (default 0)
set -u
tool=$(realpath "$1")
YARX=$(realpath "$2")
export YARX
root=$(realpath "$3")
failures=0 count=0
while IFS= read -r case_dir; do
    name=${case_dir#"$root"/}
    count=$((count + 1))
    work=$(mktemp -d)
    cp -r "$case_dir"/. "$work"
    (
        cd "$work" || exit 125
        if [[ -f setup ]]; then bash setup || exit 125; fi
        args=prog.z
        [[ -f args ]] && args=$(cat args)
        # shellcheck disable=SC2086
        "$tool" $args > "$work/.stdout" 2> "$work/.stderr"
    )
    status=$?
    want=0
    [[ -f $case_dir/expect.exit ]] && want=$(cat "$case_dir/expect.exit")
    bad=
    [[ $status == "$want" ]] || bad+=" status $status (expected $want)"
    for stream in stdout stderr; do
        expected=$case_dir/expect.$stream
        if [[ -f $expected ]] && ! cmp -s "$expected" "$work/.$stream"; then
            bad+=" $stream differs:"$'\n'"$(diff "$expected" "$work/.$stream")"
        fi
    done
    if [[ -n $bad ]]; then
        echo "FAIL $name:$bad"
        failures=$((failures + 1))
    fi
    rm -rf "$work"
done < <(find "$root" -name prog.z -printf '%h\n' | sort)
echo "$((count - failures)) of $count cases passed"
((count > 0 && failures == 0))

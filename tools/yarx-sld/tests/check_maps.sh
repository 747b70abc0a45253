#!/bin/bash
# The DeZog check: DeZog's own SLD reader (sld-map, from the oracles beside
# the project) loads the SLD file of every case and every example, with no
# warning, and maps each instruction, line and label as yarx's listing has
# them (dezog_check.js). Skipped without node or DeZog's reader.
#   check_maps.sh YARX YARX_SLD SOURCE_DIR DEZOG_DIR
set -u
yarx=$(realpath "$1") tool=$(realpath "$2") root=$(realpath "$3")
here=$root/tools/yarx-sld/tests
source "$root/tests/lib.sh"
need_tool node
oracle=$4
[[ -x $oracle/sld-map ]] || { echo "DeZog's reader not found at $oracle: skipped"; exit 77; }
make_work_dir
failures=0

# check NAME DIR SLD ARGS...: in DIR, a copy of the program, yarx-sld run
# with ARGS (the source last) writes SLD.
check() {
    local name=$1 dir=$2 sld=$3
    shift 3
    local source=${*: -1} body=()
    [[ $* == *"--macro-lines body"* ]] && body=(--macro-lines body)
    (
        cd "$dir" || exit 1
        "$yarx" -L -m -x prog.lst "$source" > /dev/null || { echo "yarx $source failed"; exit 1; }
        "$tool" "$@" 2> sld.err || { cat sld.err; exit 1; }
        "$oracle/sld-map" "$sld" > map.json || { echo "DeZog refuses it:"; cat map.json; exit 1; }
        node "$here/dezog_check.js" "${body[@]}" "$source" prog.lst map.json
    ) > "$work/out" 2>&1
    local status=$?
    printf '%-26s %s\n' "$name" "$(head -1 "$work/out")"
    ((status == 0)) || { tail -n +2 "$work/out"; failures=$((failures + 1)); }
}

# Every case with an SLD file, as check_cases.sh runs it (its setup, its
# arguments, its SLD file's name).
export YARX=$yarx
for case_dir in "$here"/cases/*/ "$here/run/"; do
    [[ -f $case_dir/expect.sld || $case_dir == */run/ ]] || continue
    name=$(basename "$case_dir")
    mkdir "$work/$name" && cp -r "$case_dir". "$work/$name"/
    if [[ -f $case_dir/setup ]]; then
        (cd "$work/$name" && bash setup) || { echo "FAIL: $name: setup"; failures=$((failures + 1)); }
    fi
    args=prog.z
    [[ -f $case_dir/args ]] && args=$(cat "$case_dir/args")
    sld=$(cat "$case_dir/sld" 2>/dev/null || echo prog.sld)
    # shellcheck disable=SC2086
    check "$name" "$work/$name" "$sld" $args
done

mkdir "$work/examples" && cp "$root"/examples/*.z "$work/examples"/
for example in hello count table zxscreen cpchello; do
    check "examples/$example.z" "$work/examples" "$example.sld" "$example.z"
done
# Stepping through the bodies: the examples' macros, nested and in include files.
for example in count table; do
    check "examples/$example.z (body)" "$work/examples" "$example.sld" --macro-lines body "$example.z"
done

# The comment records become DeZog's watchpoints, assertions and logpoints.
node "$here/dezog_comments.js" "$oracle" "$work/keywords/prog.sld" > "$work/comments"
diff "$here/cases/keywords/expect.dezog" "$work/comments" ||
    { echo "FAIL: keywords: DeZog's watchpoints, assertions and logpoints differ"; failures=$((failures + 1)); }
# The Spectrum example loads as well for zsim's 48K Spectrum memory model.
node "$here/dezog_comments.js" "$oracle" "$work/examples/zxscreen.sld" --zx48k > "$work/comments"
[[ -s $work/comments ]] &&
    { echo "FAIL: zxscreen.sld for ZX48K:"; cat "$work/comments"; failures=$((failures + 1)); }
((failures == 0))

#!/bin/bash
# The execution check: programs run, and every address an instruction
# started at is one the SLD file maps to a source line, through a T record
# (dezog_check.js, which also checks the maps). The CP/M examples run under
# yarx-cpm, the others in the Z80 host (both z80ex), run/prog.z on DeZog's
# own CPU (zsim-run). Where DeZog's reader is absent, the SLD file's records
# are read plainly.
#   check_runs.sh YARX YARX_SLD SOURCE_DIR DEZOG_DIR HOST CPM   (empty: no z80ex)
set -u
yarx=$(realpath "$1") tool=$(realpath "$2") root=$(realpath "$3") host=${5:+$(realpath "$5")}
cpm=${6:+$(realpath "$6")}
here=$root/tools/yarx-sld/tests
source "$root/tests/lib.sh"
need_tool node
oracle=$4
[[ -x $oracle/sld-map ]] || oracle=
[[ -n $host || -n $oracle ]] || { echo "neither the Z80 host nor DeZog's CPU: skipped"; exit 77; }
make_work_dir
failures=0

# run NAME SOURCE TRACER...: assembles SOURCE (yarx options first), runs
# the TRACER command, which writes the file trace, and checks.
run() {
    local name=$1 options=$2 source=$3
    shift 3
    (
        # shellcheck disable=SC2086
        "$yarx" $options -L -m -x prog.lst "$source" > /dev/null || exit 1
        "$tool" -o prog.sld "$source" || exit 1
        "$@" > run.out 2>&1
        status=$?
        [[ $status == 0 ]] || { echo "the run failed ($status)"; cat run.out; exit 1; }
        if [[ -n $oracle ]]; then
            "$oracle/sld-map" prog.sld > map.json || { cat map.json; exit 1; }
            node "$here/dezog_check.js" "$source" prog.lst map.json trace
        else
            node "$here/dezog_check.js" "$source" prog.lst --sld prog.sld trace
        fi
    ) > "$work/out" 2>&1
    local status=$?
    printf '%-22s %s\n' "$name" "$(head -1 "$work/out")"
    ((status == 0)) || { tail -n +2 "$work/out"; failures=$((failures + 1)); }
}

cd "$work" || exit 1
cp "$root"/examples/*.z "$here/run/prog.z" .
if [[ -n $oracle ]]; then
    # zsim-run stops at the halt (status 0), or after the steps (status 3).
    run "run/prog.z (zsim)" "" prog.z \
        bash -c "'$oracle/zsim-run' prog.bin --org 100h --start 100h --steps 1000 > trace"
else
    echo "DeZog's CPU not found: run/prog.z not run; the SLD files are read plainly"
fi
# The addresses instructions started at, one a line: the first column of the
# host's trace; of yarx-cpm's trace, the program's own (from 0100h, below its
# BDOS at FE00h).
host_trace() {
    "$host" --trace steps "$@" && awk '{ print $1 }' steps | sort -u > trace
}
cpm_trace() {
    "$cpm" --trace "$1" 2> steps < /dev/null &&
        awk '/^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]  / && $1 >= "0100" && $1 < "FE00" { print $1 }' steps |
        sort -u > trace
}
if [[ -n $cpm ]]; then
    for example in hello count table; do
        run "examples/$example.z" "" "$example.z" cpm_trace "$example.bin"
    done
fi
if [[ -n $host ]]; then
    run "examples/zxscreen.z" "" zxscreen.z host_trace --spectrum --key-after 100 zxscreen.bin
    run "examples/cpchello.z" -A cpchello.z host_trace --amsdos cpchello.bin
else
    echo "no Z80 host (z80ex not found): the examples are not run"
fi
((failures == 0))

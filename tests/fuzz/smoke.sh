#!/bin/bash
# The fuzz smoke run: every libFuzzer target over its seed corpus for 60
# seconds, side by side; any report (crash, sanitizer error, leak, timeout)
# fails it.
#   smoke.sh build <source dir> <tree>   build a clang fuzz tree, then run
#   smoke.sh run <tests/fuzz> <target>...
# Reports itself skipped (77) when clang++ is not installed.
set -u
seconds=${FUZZ_SECONDS:-60}
targets=(yarx_fuzz yarx_fuzz_statements yarx_fuzz_sym yarx_fuzz_tap)

case $1 in
build)
    source=$2 tree=$3
    command -v clang++ > /dev/null || {
        echo "clang++ not installed: fuzz smoke run skipped"
        exit 77
    }
    mkdir -p "$tree"
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o "$tree/probe" - 2> /dev/null || {
        echo "clang++ cannot link libFuzzer targets (libclang-rt-dev missing): skipped"
        exit 77
    }
    cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DYARX_FUZZ=ON -DYARX_SANITIZE=ON > "$tree.log" 2>&1 &&
        cmake --build "$tree" --target "${targets[@]}" >> "$tree.log" 2>&1 || {
        cat "$tree.log"
        echo "the fuzz tree did not build"
        exit 1
    }
    exec bash "$0" run "$source/tests/fuzz" "${targets[@]/#/$tree/}"
    ;;
run)
    dir=$2
    shift 2
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    status=0
    pids=()
    for target in "$@"; do
        name=$(basename "$target")
        mkdir "$work/$name"
        # The dictionary is the assembler's words, for the targets that read sources.
        dict=()
        [[ $name == yarx_fuzz || $name == yarx_fuzz_statements ]] && dict=(-dict="$dir/yarx.dict")
        # New inputs go to the scratch directory, never into the seed corpus.
        "$target" -max_total_time=$seconds -error_exitcode=1 -timeout_exitcode=1 -timeout=20 \
            -rss_limit_mb=2048 -close_fd_mask=3 "${dict[@]}" \
            -artifact_prefix="$work/$name/" "$work/$name" "$dir/corpus/$name" \
            > "$work/$name.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        target=${@:i+1:1}
        name=$(basename "$target")
        if ! wait "${pids[$i]}"; then
            status=1
            tail -60 "$work/$name.log"
            echo "$name: a fuzz report (inputs above; the artifact was in $work/$name)"
        else
            grep -E '^#[0-9]+.*DONE' "$work/$name.log" | tail -1 | sed "s|^|$name: |"
        fi
    done
    exit $status
    ;;
esac
echo "usage: smoke.sh build <source> <tree> | run <tests/fuzz> <target>..."
exit 2

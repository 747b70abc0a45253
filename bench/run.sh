#!/bin/bash
# The benchmark, in two tables.
#
# Real-sized programs, as a make loop or an editor assembles them: the
# per-run time of `yarx -l` on a generated program of 300 and one of 4,000
# lines and on the largest example, beside Debian's z80asm on the generated
# ones (when installed; its object bytes must be yarx's), with `true` and
# `cat` of the source as the floors of starting a process and of reading
# the file.
#
# Large programs: yarx on generated programs of 100,000 and 1,000,000 lines,
# beside GNU as for the Z80 (binutils-z80) on the same programs, when it is
# installed. Prints a table of medians (hyperfine), lines per second, peak
# memory (/usr/bin/time -v), growth from 100k to 1M lines and the ratio to
# GNU as measured in the same run. The outputs of the timed runs are checked
# against bench/expected.sha256, and on the 100k program (one section for
# GNU as) the object bytes of both assemblers are compared. Last, the
# language server's diagnostics latency on a 5,000-line program
# (lsp_latency.py; yarx-lsp is looked for beside yarx in the build tree,
# or named by BENCH_LSP).
#
#     bench/run.sh YARX WORKDIR
#
# BENCH_RUNS sets the runs per command on large programs (5), BENCH_SMALL_RUNS
# on real-sized ones (200); BENCH_FLOOR names a C file to time as well,
# built with cc -O2 and run as `floor SOURCE [LISTING]`.
set -euo pipefail

yarx=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
runs=${BENCH_RUNS:-5}
sizes=(100000 1000000)
small_runs=${BENCH_SMALL_RUNS:-200}
gnu_as=$(command -v z80-unknown-coff-as || command -v z80-unknown-elf-as || true)
z80asm=$(command -v z80asm || true)

for tool in hyperfine python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "bench: /usr/bin/time is needed (Debian package time)" >&2; exit 1; }

mkdir -p "$work"
work=$(realpath "$work")
results=$work/results.txt
: >"$results"

# Listing page headers carry the date: it is masked before the digest.
digest() {
    sed -E 's/^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9]{2}:[0-9]{2} [0-9]{4}/DATE/' "$1" |
        sha256sum | cut -d' ' -f1
}

# name, lines, command...: median seconds (hyperfine) and peak KiB.
measure() {
    local name=$1 lines=$2
    shift 2
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null
    local median
    median=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/t.json")
    local peak
    peak=$( (/usr/bin/time -v "$@" >/dev/null) 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): //p')
    echo "$name $lines $median $peak" >>"$results"
}

# commands...: one hyperfine run over the commands; prints each command's
# median in ms.
small_medians() {
    hyperfine -N --style none --warmup 20 --runs "$small_runs" --export-json "$work/s.json" "$@" >/dev/null
    python3 -c 'import json,sys; print(" ".join("%.2f" % (r["median"] * 1000) for r in json.load(open(sys.argv[1]))["results"]))' \
        "$work/s.json"
}

status=0
small=$work/small.txt
: >"$small"
for lines in 300 4000; do
    dir=$work/small$lines
    python3 "$here/generate.py" "$lines" "$dir" --z80asm
    cd "$dir"
    echo "bench: timing $lines lines, $small_runs runs" >&2
    if [[ -n $z80asm ]]; then
        "$yarx" -l prog.z >/dev/null
        "$z80asm" -o z80asm.bin prog.asm >/dev/null
        if ! cmp -s z80asm.bin prog.bin; then
            echo "bench: $lines lines: z80asm and yarx disagree on the object bytes" >&2
            status=1
        fi
        read -r y z t c < <(small_medians "$yarx -l prog.z" "$z80asm -o z80asm.bin prog.asm" true "cat prog.z")
    else
        read -r y t c < <(small_medians "$yarx -l prog.z" true "cat prog.z")
        z=n/a
    fi
    echo "generated $lines $y $z $t $c" >>"$small"
    cd - >/dev/null
done
# The largest example: a real program, in yarx's syntax only.
read -r example_lines example_file < <(wc -l "$here"/../examples/*.z | grep -v ' total$' | sort -n | tail -1)
dir=$work/example
mkdir -p "$dir"
cp "$here"/../examples/*.z "$dir"
cd "$dir"
name=$(basename "$example_file")
echo "bench: timing examples/$name, $small_runs runs" >&2
read -r y t c < <(small_medians "$yarx -l $name" true "cat $name")
echo "examples/$name $example_lines $y n/a $t $c" >>"$small"
cd - >/dev/null

python3 - "$small" <<'EOF'
import sys
print("| program (lines) | yarx -l (ms) | z80asm (ms) | yarx / z80asm | true (ms) | cat (ms) |")
print("|---|---|---|---|---|---|")
for line in open(sys.argv[1]):
    name, lines, y, z, t, c = line.split()
    ratio = "%.2f" % (float(y) / float(z)) if z != "n/a" else "n/a"
    print("| %s (%s) | %s | %s | %s | %s | %s |" % (name, format(int(lines), ","), y, z, ratio, t, c))
print()
EOF

for lines in "${sizes[@]}"; do
    dir=$work/$lines
    echo "bench: generating $lines lines" >&2
    python3 "$here/generate.py" "$lines" "$dir" --gnu
    cd "$dir"
    echo "bench: timing $lines lines" >&2
    measure "yarx -l" "$lines" "$yarx" -l prog.z
    cp prog.bin unlisted.bin
    measure "yarx (listing)" "$lines" "$yarx" prog.z
    measure "yarx -l -h" "$lines" "$yarx" -l -h prog.z
    if [[ -n $gnu_as ]]; then
        measure "GNU as" "$lines" "$gnu_as" -o prog.o prog.s
        objcopy=${gnu_as%as}objcopy
        if [[ $lines == 100000 && -x $objcopy ]]; then
            # GNU as's image starts at 0, yarx's at the first org (100h).
            "$objcopy" -O binary prog.o gnu.bin
            if ! tail -c +257 gnu.bin | cmp -s - unlisted.bin; then
                echo "bench: $lines lines: GNU as and yarx disagree on the object bytes" >&2
                status=1
            fi
        fi
    fi
    if [[ -n ${BENCH_FLOOR:-} ]]; then
        cc -O2 -o "$work/floor" "$BENCH_FLOOR"
        measure "floor" "$lines" "$work/floor" prog.z
        measure "floor (listing)" "$lines" "$work/floor" prog.z floor.lst
    fi
    for file in unlisted.bin prog.bin prog.lst prog.hex; do
        expected=$(sed -n "s/^$lines $file //p" "$here/expected.sha256")
        actual=$(digest "$file")
        if [[ $actual != "$expected" ]]; then
            echo "bench: $lines lines: $file differs from the recorded output" >&2
            status=1
        fi
    done
    echo "$lines $(wc -c <prog.z)" >>"$work/sizes.txt"
    cd - >/dev/null
done

python3 - "$results" "$work/sizes.txt" <<'EOF'
import sys
rows = {}
for line in open(sys.argv[1]):
    *name, lines, median, peak = line.split()
    rows.setdefault(" ".join(name), {})[int(lines)] = (float(median), int(peak))
sizes = {int(a): int(b) for a, b in (l.split() for l in open(sys.argv[2]))}
small, large = 100000, 1000000
gnu = rows.get("GNU as", {}).get(large)
print("| command | 100k lines (s) | 1M lines (s) | 1M lines/s | peak memory 1M (MiB) | growth 100k→1M | ratio to GNU as (1M) |")
print("|---|---|---|---|---|---|---|")
for name, by_size in rows.items():
    t1, _ = by_size[small]
    t2, peak = by_size[large]
    ratio = "%.3f" % (t2 / gnu[0]) if gnu else "n/a"
    print("| %s | %.3f | %.3f | %s | %.1f | %.1f x | %s |" % (
        name, t1, t2, format(int(large / t2), ","), peak / 1024, t2 / t1, ratio))
print()
print("1M-line source: %.1f MiB" % (sizes[large] / 1048576))
EOF
if [[ $status != 0 ]]; then
    echo "bench: the outputs differ from the recorded ones" >&2
fi

lsp=${BENCH_LSP:-$(dirname "$yarx")/tools/yarx-lsp/yarx-lsp}
if [[ -x $lsp ]]; then
    python3 "$here/generate.py" 5000 "$work/lsp"
    python3 "$here/lsp_latency.py" "$lsp" "$work/lsp" || status=1
else
    echo "bench: $lsp not built: no language server latency" >&2
fi
exit $status

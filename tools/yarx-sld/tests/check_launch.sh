#!/bin/bash
# The VS Code recipe: the guide shows the files of contrib/vscode/ and the
# program of run/; each configuration of launch.json, after its task has
# run in a fresh workspace, finds its SLD file and image, starts where the
# program's first instruction is, and (with DeZog's reader) its SLD file
# loads with no warning for its memory model.
#   check_launch.sh YARX YARX_SLD SOURCE_DIR DEZOG_DIR
set -u
yarx=$(realpath "$1") tool=$(realpath "$2") root=$(realpath "$3") oracle=$4
here=$root/tools/yarx-sld/tests
source "$root/tests/lib.sh"
need_tool node
[[ -x $oracle/sld-map ]] || oracle=
make_work_dir
failures=0
complain() { echo "FAIL: $*"; failures=$((failures + 1)); }

# block NAME: the guide's fenced block for the file NAME in its debugging section.
block() {
    awk -v name="$1" '/^## / { section = /Debugging in VS Code/ }
        section && $0 ~ "^```[a-z]+ file=" name "$" { inside = 1; next }
        inside && /^```$/ { exit } inside' "$root/docs/guide.md"
}
block launch.json | cmp -s - "$root/contrib/vscode/launch.json" ||
    complain "the guide's launch.json is not contrib/vscode/launch.json"
block prog.z | cmp -s - "$here/run/prog.z" || complain "the guide's prog.z is not run/prog.z"
block tasks.json > "$work/guide_tasks.json"
node -e '
    const fs = require("fs");
    const guide = JSON.parse(fs.readFileSync(process.argv[1], "utf8")).tasks;
    const contrib = JSON.parse(fs.readFileSync(process.argv[2], "utf8")).tasks;
    for (const task of guide) {
        const twin = contrib.find((t) => t.label === task.label);
        if (JSON.stringify(twin) !== JSON.stringify(task)) {
            console.log(`task "${task.label}" differs from contrib/vscode/tasks.json`);
            process.exitCode = 1;
        }
    }' "$work/guide_tasks.json" "$root/contrib/vscode/tasks.json" || failures=$((failures + 1))

mkdir "$work/bin" "$work/workspace"
ln -s "$yarx" "$work/bin/yarx"
ln -s "$tool" "$work/bin/yarx-sld"
cp "$root/examples/zxscreen.z" "$here/run/prog.z" "$work/workspace"/
node "$here/launch_steps.js" "$root/contrib/vscode/launch.json" "$root/contrib/vscode/tasks.json" \
    > "$work/steps" || failures=$((failures + 1))
while IFS=$'\t' read -r command sld image start exec model; do
    (cd "$work/workspace" && PATH="$work/bin:$PATH" bash -c "$command") > "$work/out" 2>&1 ||
        { complain "$command: $(cat "$work/out")"; continue; }
    [[ -s $work/workspace/$image ]] || { complain "$command wrote no $image"; continue; }
    [[ -f $work/workspace/$sld ]] || { complain "$command wrote no $sld"; continue; }
    first=$(awk -F'|' '$7 == "T" { print $6; exit }' "$work/workspace/$sld")
    ((start == exec && exec == first)) ||
        complain "$sld: image at $start, started at $exec, first instruction at $first"
    if [[ -n $oracle ]]; then
        option=
        [[ $model == ZX48K ]] && option=--zx48k
        node "$here/dezog_comments.js" "$oracle" "$work/workspace/$sld" $option | grep '^issue' &&
            complain "$sld: DeZog reports an issue for $model"
    fi
    echo "$sld: $image at $start for $model"
done < "$work/steps"
[[ -n $oracle ]] || echo "DeZog's reader not found: the SLD files were not loaded"
((failures == 0))

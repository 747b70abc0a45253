#!/bin/bash
# The "cycles of current file" task of contrib/vscode/tasks.json, run as VS
# Code runs it: its command and arguments with the editor's variables filled
# in (the file, its folder, each machine its input offers), in the file's
# folder, with yarx-cycles on the PATH.
#   check_vscode_task.sh YARX_CYCLES SOURCE_DIR
set -u
tool=$(realpath "$1")
root=$2
source "$root/tests/lib.sh"
need_tool node
make_work_dir
mkdir "$work/bin" "$work/project"
ln -s "$tool" "$work/bin/yarx-cycles"
printf 'loop:\tdjnz\tloop\n' > "$work/project/prog.z"

# One command line a machine, each word on a line of its own, machines
# separated by an empty line.
node - "$root/contrib/vscode/tasks.json" "$work/project/prog.z" > "$work/commands" <<'JS' || exit 1
const fs = require("fs"), path = require("path");
const [file, source] = process.argv.slice(2);
const tasks = JSON.parse(fs.readFileSync(file, "utf8"));
const task = tasks.tasks.find((t) => t.command === "yarx-cycles");
if (!task) throw new Error("no task runs yarx-cycles");
const input = tasks.inputs.find((i) => i.id === "yarxMachine");
for (const machine of input.options) {
  const fill = (word) => word.replace("${fileBasename}", path.basename(source))
      .replace("${fileDirname}", path.dirname(source)).replace("${input:yarxMachine}", machine);
  console.log(fill(task.options.cwd));
  for (const word of [task.command, ...task.args]) console.log(fill(word));
  console.log("");
}
JS

declare -A want=([z80]="13/8" [msx]="14/9" [cpc]="4/3")
runs=0
while IFS= read -r cwd; do
    words=()
    while IFS= read -r word && [[ -n $word ]]; do words+=("$word"); done
    machine=${words[2]}
    output=$(cd "$cwd" && PATH="$work/bin:$PATH" "${words[@]}") || fail "${words[*]}"
    line=$(head -n 1 <<< "$output")
    [[ $line == "prog.z:1	0000	2	${want[$machine]}	loop:	djnz	loop" ]] ||
        fail "--machine $machine: $line"
    runs=$((runs + 1))
done < "$work/commands"
[[ $runs == 3 ]] || fail "$runs machines run, expected 3"
echo "VS Code cycles task: 3 machines timed"

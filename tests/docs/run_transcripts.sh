#!/bin/bash
# Runs the examples of a Markdown document and checks that they show what
# the document shows.
#
#   run_transcripts.sh YARX DOC.md [TOOL...]
#
# The sessions find yarx and each TOOL (a companion program's path) on PATH.
# Two kinds of fenced block take part; every other block is left alone:
#
#   ```asm file=NAME     the block is written to the file NAME
#   ```console           a terminal session: each line starting with "$ " is
#                        a command, run with bash in the section's directory
#                        (standard error goes with standard output); the lines
#                        after it are its output, and a line "[N]" after the
#                        output shows a nonzero exit status N
#   ```console needs=T   a session that runs the tool T: skipped when T is not
#                        among the TOOLs (it is not built without its library)
#
# Every heading starts a new, empty directory, so each section stands alone
# and files only carry from a block to the blocks after it in its section.
# Blanks (and a CR) at the end of a line are not compared. On a mismatch the difference
# is printed with the document's line number.
set -u
yarx=$1
doc=$2
shift 2
# The sessions run make as a user would, not as part of a make that runs the tests.
unset MAKEFLAGS MAKELEVEL MFLAGS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/blocks"
ln -s "$(readlink -f "$yarx")" "$work/bin/yarx"
for tool in "$@"; do ln -s "$(readlink -f "$tool")" "$work/bin/$(basename "$tool")"; done

# Split the document: one file per block, and an index line
# "id<TAB>section<TAB>kind<TAB>line<TAB>name" for each block that takes part
# (name: the file of a file block, the tool a session needs).
awk -v out="$work/blocks" '
    function flush() { close(out "/" id) }
    !in_block && /^#/ { ++section; next }
    !in_block && /^```/ {
        in_block = 1; kind = ""; name = ""
        info = substr($0, 4)
        words = split(info, word, " ")
        if (word[1] == "console") {
            kind = "console"
            for (i = 2; i <= words; ++i)
                if (word[i] ~ /^needs=./) name = substr(word[i], 7)
        } else {
            for (i = 2; i <= words; ++i)
                if (word[i] ~ /^file=./) { kind = "file"; name = substr(word[i], 6) }
        }
        if (kind != "") {
            id = sprintf("%04d", ++blocks)
            printf "%s\t%d\t%s\t%d\t%s\n", id, section, kind, NR + 1, name > (out "/index")
            printf "" > (out "/" id)
        }
        next
    }
    in_block && /^```$/ { if (kind != "") flush(); in_block = 0; next }
    in_block && kind != "" { print > (out "/" id) }
' "$doc"

if [ ! -s "$work/blocks/index" ]; then
    echo "$doc: no examples found"
    exit 1
fi

failures=0
sessions=0
skipped=0
commands=0
while IFS=$'\t' read -r id section kind line name; do
    dir="$work/section-$section"
    mkdir -p "$dir"
    block="$work/blocks/$id"
    if [ "$kind" = file ]; then
        cp "$block" "$dir/$name"
        continue
    fi
    if [ -n "$name" ] && [ ! -e "$work/bin/$name" ]; then
        skipped=$((skipped + 1))
        continue
    fi
    sessions=$((sessions + 1))
    actual="$work/actual"
    : > "$actual"
    while IFS= read -r text; do
        case $text in
        '$ '*)
            commands=$((commands + 1))
            printf '%s\n' "$text" >> "$actual"
            (cd "$dir" && PATH="$work/bin:$PATH" LC_ALL=C timeout 60 bash -c "${text#\$ }") \
                > "$work/output" 2>&1 < /dev/null
            status=$?
            cat "$work/output" >> "$actual"
            [ -s "$work/output" ] && [ "$(tail -c 1 "$work/output" | od -An -c | tr -d ' ')" != '\n' ] &&
                echo >> "$actual"
            [ "$status" -ne 0 ] && echo "[$status]" >> "$actual"
            ;;
        esac
    done < "$block"
    if ! diff -u --label "$doc:$line (shown)" --label "$doc:$line (run)" \
        <(sed 's/[ \t\r]*$//' "$block") <(sed 's/[ \t\r]*$//' "$actual"); then
        echo "$doc:$line: the session above differs from the document"
        failures=$((failures + 1))
    fi
done < "$work/blocks/index"

echo "$doc: $sessions sessions, $commands commands, $failures differing" \
    "($skipped skipped: their tool is not built)"
[ "$failures" -eq 0 ]

#!/bin/bash
# The vim syntax file: every keyword of yarx's keyword table gets a
# highlight group, and numbers, strings, ?parameters, comments and labels
# get theirs (samples.txt).  Usage: vim_syntax.sh SOURCE_DIR
set -u
root=$1
source "$root/tests/lib.sh"
need_tool vim
make_work_dir

# The keywords, from the assembler's own table.
read_keywords "$root" "$work/keywords"

# A source: one keyword a line, then the samples; beside it the column
# to check on each line (the keyword, or the sample's "at" text).
sed 's/^/\t/' "$work/keywords" > "$work/all.z"
sed 's/.*/2/' "$work/keywords" > "$work/columns"
grep -v '^#' "$root/tests/contrib/samples.txt" |
    while IFS=$'\t' read -r text _ _ at; do
        text=${text//\\t/$'\t'}
        if [[ $text == ^* ]]; then line=${text#^} column=1; else line=$'\tdefb\t'$text column=7; fi
        if [ -n "$at" ]; then
            [[ $line == *"$at"* ]] || { echo "'$text': no '$at' in the line" >&2; exit 1; }
            prefix=${line%%"$at"*}
            column=$((${#prefix} + 1))
        fi
        printf '%s\n' "$line" >> "$work/all.z"
        echo "$column" >> "$work/columns"
    done

# The file type (from ftdetect), then the group at each line's column.
cat > "$work/groups.vim" <<'VIM'
syntax on
edit all.z
let out = [&filetype]
let columns = readfile('columns')
for n in range(1, line('$'))
  call add(out, synIDattr(synID(n, str2nr(columns[n - 1]), 1), 'name'))
endfor
call writefile(out, 'groups.txt')
qall!
VIM
(cd "$work" && vim -es -u NONE -i NONE -N --cmd "set rtp^=$root/contrib/vim" \
    --cmd 'filetype on' -S groups.vim) || { echo "vim failed"; exit 1; }
[ "$(head -1 "$work/groups.txt")" = yarx ] || { echo "ftdetect: a .z file is not filetype yarx"; exit 1; }

nkw=$(wc -l < "$work/keywords")
paste "$work/keywords" <(sed -n "2,$((nkw + 1))p" "$work/groups.txt") |
    while IFS=$'\t' read -r kw group; do
        [ -n "$group" ] || echo "keyword '$kw' has no highlight group"
    done > "$work/failures"
paste -d $'\x1f' <(grep -v '^#' "$root/tests/contrib/samples.txt") \
    <(tail -n +"$((nkw + 2))" "$work/groups.txt") |
    while IFS=$'\x1f' read -r sample got; do
        IFS=$'\t' read -r text want _ <<< "$sample"
        [ "$got" = "$want" ] || echo "'$text': group '$got', expected '$want'"
    done >> "$work/failures"
[ -s "$work/failures" ] && { cat "$work/failures"; exit 1; }
echo "vim syntax: $nkw keywords and $(grep -vc '^#' "$root/tests/contrib/samples.txt") samples highlighted"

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

# A source: one keyword a line, then the samples.
{
    sed 's/^/\t/' "$work/keywords"
    grep -v '^#' "$root/tests/contrib/samples.txt" | cut -f1 |
        sed -e '/^\^/!s/^/\tdefb\t/' -e 's/^\^//'
} > "$work/all.z"

# The file type (from ftdetect), then the group at each line's first word.
cat > "$work/groups.vim" <<'VIM'
syntax on
edit all.z
let out = [&filetype]
for n in range(1, line('$'))
  let text = getline(n)
  let col = text =~ '^\tdefb\t' ? 7 : (text =~ '^\t' ? 2 : 1)
  call add(out, synIDattr(synID(n, col, 1), 'name'))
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
grep -v '^#' "$root/tests/contrib/samples.txt" | paste - <(tail -n +"$((nkw + 2))" "$work/groups.txt") |
    while IFS=$'\t' read -r text want _ got; do
        [ "$got" = "$want" ] || echo "'$text': group '$got', expected '$want'"
    done >> "$work/failures"
[ -s "$work/failures" ] && { cat "$work/failures"; exit 1; }
echo "vim syntax: $nkw keywords and $(grep -vc '^#' "$root/tests/contrib/samples.txt") samples highlighted"

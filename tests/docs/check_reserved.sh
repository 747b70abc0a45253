#!/bin/bash
# The guide's table of reserved words lists exactly the words of yarx's
# keyword table: none missing, none that is not reserved.
# Usage: check_reserved.sh SOURCE_DIR
set -u
root=$1
source "$root/tests/lib.sh"
make_work_dir
read_keywords "$root" "$work/keywords"
sort -u "$work/keywords" > "$work/reserved"

# The words in backquotes on the table's rows (the lines starting with "| "
# under the heading "### Reserved words", up to the next heading).
sed -n '/^### Reserved words$/,/^#/{/^| [a-z]/p}' "$root/docs/guide.md" |
    grep -o '`[^`]*`' | tr -d '`' | sort -u > "$work/listed"
[ -s "$work/listed" ] || fail "no table under '### Reserved words' in docs/guide.md"

missing=$(comm -23 "$work/reserved" "$work/listed" | tr '\n' ' ')
extra=$(comm -13 "$work/reserved" "$work/listed" | tr '\n' ' ')
[ -z "$missing" ] || fail "reserved but not in the guide's table: $missing"
[ -z "$extra" ] || fail "in the guide's table but not reserved: $extra"
echo "the guide's table lists the $(wc -l < "$work/reserved") reserved words"

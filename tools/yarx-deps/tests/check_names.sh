#!/bin/bash
# File names in the rule as make reads them: make itself lists the
# prerequisites it read, word by word, and a name make cannot read gives a
# message, status 1 and no rule. Skipped (77) without make.
#   check_names.sh YARX_DEPS
set -u
deps=$(realpath "$1")
command -v make > /dev/null || { echo "make not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

names=('c:x.z' 'a b.z' 'h#.z' 'd$.z' 'st*r.z' 'q?.z' 'br[k].z' 'p|p.z' 'pc%.z'
    '~t.z' 'a(b.z' 'r,s.z' 'back\slash.z')
: > prog.z
for name in "${names[@]}"; do
    printf '; %s\n' "$name" > "$name"
    printf "\tinclude\t'%s'\n" "${name//\\//}" >> prog.z
done
mkdir back && cp 'back\slash.z' back/slash.z
names[${#names[@]} - 1]=back/slash.z
# A '%' in a target would make the rule a pattern rule. make lists the
# prerequisites it read; once the includes are gone, the empty rules of -MP
# still let it go on.
"$deps" -MP -o 'o%b:j.bin' prog.z > rule.d || fail "status $? for awkward names"
printf '%s\n' '-include rule.d' 'o\%b\:j.bin:' '	$(info $^)' > Makefile
make -s 'o%b:j.bin' > got 2> make.err || fail "make: $(cat make.err)"
(IFS=' ' && echo "prog.z ${names[*]}") > want
cmp -s got want || fail "make read the prerequisites as: $(diff want got)"
for name in "${names[@]}"; do rm -- "$name"; done
make -s 'o%b:j.bin' > /dev/null 2> make.err || fail "make without the includes: $(cat make.err)"

# Names make cannot read: no rule, one line naming the file.
while IFS='|' read -r include shown; do
    printf '\tinclude\t%s\n' "$include" > bad.z
    touch "${include//\'/}"
    "$deps" bad.z > out 2> err
    status=$?
    [[ $status == 1 ]] || fail "$include: status $status"
    [[ -s out ]] && fail "$include: a rule was printed"
    [[ $(cat err) == "yarx-deps: $shown: make cannot read this name in a rule" ]] ||
        fail "$include: message '$(cat err)'"
done <<'TABLE'
'semi;colon.z'|semi;colon.z
'equal=sign.z'|equal=sign.z
'arch(ive).z)'|arch(ive).z)
'tab	x.z'|tab	x.z
TABLE
printf '\tdefb\t1\n' > $'new\nline.z'
"$deps" $'new\nline.z' > out 2> err
[[ $? == 1 && ! -s out ]] || fail "newline in the source name: a rule or status 0"
[[ $(cat err) == 'yarx-deps: new\nline.bin: make cannot read this name in a rule' ]] ||
    fail "newline in the source name: message '$(cat err)'"

((failures == 0)) && echo "make reads every name; the names it cannot read are refused"
((failures == 0))

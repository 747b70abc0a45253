#!/bin/bash
# No output overwrites a file the run reads. Every output (object, listing,
# symbol file) over every kind of input (source, include, read, rsym), named
# as read, through ./ and through a hard link: the run ends with the output's
# message and status 1, and the input is left byte for byte as it was.
# Outputs that are no inputs are still truncated as before.
source "$(dirname "$0")/common.sh"

# A symbol file for rsym to read, written by an earlier run.
mkdir seed && (cd seed && printf 'one\tequ\t1\n\twsym\tone.sym\n' > s.z && "$yarx" -b -l s.z > /dev/null) ||
    fail "could not write the seed symbol file"

# in.z is the input of each kind; prog.z reads it (the source kind is in.z itself).
prepare() {  # kind output name
    rm -rf case && mkdir case && cd case
    if [ "$1" = rsym ]; then cp ../seed/one.sym in.z; else printf 'one\tequ\t1\n' > in.z; fi
    [ "$3" = link.z ] && ln in.z link.z
    local wsym=""
    [ "$2" = symbol ] && wsym=$(printf '\twsym\t%s\n' "$3")
    case $1 in
    source) printf 'one\tequ\t1\n\tdefw\tone\n%s\n' "$wsym" > in.z ;;
    include | read | rsym) printf '\t%s\tin.z\n\tdefw\tone\n%s\n' "$1" "$wsym" > prog.z ;;
    esac
    cp in.z ../in.orig
    cd ..
}

for kind in source include read rsym; do
    for output in object listing symbol; do
        for name in in.z ./in.z link.z; do
            prepare "$kind" "$output" "$name"
            source=prog.z
            [ "$kind" = source ] && source=in.z
            case $output in
            object) args=(-o "$name" "$source") message="Cannot create binary file \`$name'" ;;
            listing) args=(-x "$name" "$source") message="Cannot create list file \`$name'" ;;
            symbol) args=("$source") message="Cannot create symbol file \`$name'" ;;
            esac
            what="$output over $kind as $name"
            (cd case && "$yarx" "${args[@]}" > ../stdout 2> ../stderr)
            status=$?
            [ "$status" = 1 ] || fail "$what: status $status"
            [ "$(cat stderr)" = "$message" ] || fail "$what: stderr '$(cat stderr)'"
            cmp -s case/in.z in.orig || fail "$what: the input was changed"
        done
    done
done

# Standard output opened on an input (1<> writes in place, >> appends): the
# listing on standard output, or the report of -l, is refused the same way.
for kind in source include read rsym; do
    for options in "-x -" "-l"; do
        prepare "$kind" listing none
        source=prog.z
        [ "$kind" = source ] && source=in.z
        what="standard output ($options) over $kind"
        # shellcheck disable=SC2086
        (cd case && "$yarx" $options "$source" 1<> in.z 2> ../stderr)
        status=$?
        [ "$status" = 1 ] || fail "$what: status $status"
        [ "$(cat stderr)" = "Cannot create list file \`-'" ] || fail "$what: stderr '$(cat stderr)'"
        cmp -s case/in.z in.orig || fail "$what: the input was changed"
    done
done

# Outputs that already exist and are no inputs: replaced whole, after a
# normal run (raw, hex, AMSDOS) and after a fatal error in pass 1.
stale() {
    head -c 5000 /dev/zero | tr '\0' 'x' > "$1"
}
printf '\tdefb\t1,2,3\n' > ok.z
printf '\tdefb\t1\n\tinclude\tmissing.z\n' > bad.z
for options in "" "-h" "-A"; do
    ext=bin
    [ "$options" = -h ] && ext=hex
    mkdir -p fresh && cp ok.z fresh/ && (cd fresh && "$yarx" $options ok.z > /dev/null)
    stale "ok.$ext" && stale ok.lst
    "$yarx" $options ok.z > /dev/null
    cmp -s "ok.$ext" "fresh/ok.$ext" || fail "stale object with '$options' not replaced whole"
    cmp -s ok.lst fresh/ok.lst || fail "stale listing with '$options' not replaced whole"
    rm -rf fresh

    stale "bad.$ext" && stale bad.lst
    "$yarx" $options bad.z > /dev/null 2>&1
    size=0
    [ "$options" = -A ] && size=128
    [ "$(wc -c < "bad.$ext")" = $size ] || fail "failed run with '$options': object not emptied"
    [ "$(cat bad.lst)" = "" ] && [ "$(wc -c < bad.lst)" = 1 ] ||
        fail "failed run with '$options': listing is not the line read so far"
done

finish "every input intact, every output replaced whole"

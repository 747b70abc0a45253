#!/bin/bash
# Every program over the same hostile cases: missing, unreadable, directory,
# symlink-loop, empty-named, 300-byte-named, empty, binary and huge inputs;
# a bad option; the output on a full device
# (a private device node, never the system's), or naming the input through a
# hard link or a symlink; standard output a closed pipe; --help and
# --version to a full device.
#   run.sh BUILD_DIR PROGRAMS_TABLE
# A refused case gives status 1 and one line on standard error (naming the
# file when the input is at fault); a case that may be a good run (empty,
# binary, huge input; a closed pipe) gives 0, or 1 with a message, or dies
# of SIGPIPE on the pipe. Every case leaves the input as it was, leaves the
# device a device, leaves no new file of an output behind, and ends in no
# crash and no sanitizer report.
set -u
build=$(realpath "$1")
table=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 runs=0 gaps=0 skipped=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

program_path() {
    if [[ $1 == yarx ]]; then echo "$build/yarx"; else echo "$build/tools/$1/$1"; fi
}

# The good inputs, one of each kind, made by yarx itself where it can.
seeds=$work/seeds
mkdir "$seeds" && cd "$seeds" || exit 1
printf '\torg\t8000h\nstart:\tld\ta,1\n\tret\n\twsym\tseed.sym\n' > seed.z
"$(program_path yarx)" -l seed.z > /dev/null || fail "yarx cannot make the seeds"
cp seed.z in.z && cp seed.bin in.bin && cp seed.sym in.sym
printf '\torg\t100h\n\tld\tde,msg\n\tld\tc,9\n\tcall\t5\n\tret\nmsg:\tdefb\t"hi$"\n' > com.z
"$(program_path yarx)" -l -o in.com com.z > /dev/null || fail "yarx cannot make the CP/M seed"
printf '\torg 8000h\nstart: ld a,1\n\tret\n' > in.asm
# Bytes 0..255, then 16 MiB of them.
for ((i = 0; i < 256; ++i)); do printf "\\$(printf %03o $i)"; done > pattern
for ((i = 0; i < 256; ++i)); do cat pattern; done > binary
for ((i = 0; i < 256; ++i)); do cat binary; done > huge
can_mknod=1
mknod probe c 1 7 2> /dev/null || can_mknod=0
rm -f probe
# Root reads any file: it runs the unreadable case as nobody, when it can.
as_user=()
unreadable_works=1
if [[ $(id -u) == 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_user[@]}" true 2> /dev/null || unreadable_works=0
    chmod 755 "$work"
fi

cases=(missing unreadable directory loop noname longname empty binary huge option full hardlink
    symlink pipe help version)

# Runs one case of one call in a fresh directory; sets status, and the
# files err (standard error) and input (the name the input had, if any).
# kind: the refusal or the possible good run the case expects.
run_case() {  # program kind args case
    local program=$1 kind=$2 args=$3 case=$4
    local dir=$work/run
    rm -rf "$dir" && mkdir "$dir" && cd "$dir" || exit 1
    cp "$seeds/in.$kind" "in.$kind"
    local in=in.$kind target="" extra=()
    case $case in
    missing) in=missing.$kind ;;
    unreadable) chmod 000 "$in" ;;
    directory) in=folder.$kind && mkdir "$in" ;;
    loop) in=loop.$kind && ln -s "$in" "$in" ;;
    noname) in="" ;;
    longname) in=$(printf 'n%.0s' {1..300}).$kind ;;
    empty) : > "$in" ;;
    binary) cp "$seeds/binary" "$in" ;;
    huge) cp "$seeds/huge" "$in" ;;
    option) extra=(--no-such-option) ;;
    full | help | version) mknod full c 1 7 && target=full ;;
    hardlink) ln "$in" "link.$kind" && target=link.$kind ;;
    symlink) ln -s "$in" "sym.$kind" && target=sym.$kind ;;
    esac
    [[ $case == help || $case == version ]] && extra=("--$case")
    # The output case's target is the named output, or else standard output
    # (opened for appending, as >> opens it, when it names the input).
    local out=out.$kind stdout=stdout append=""
    if [[ -n $target && $case != help && $case != version ]]; then
        if [[ $args == *'{out}'* ]]; then out=$target; else stdout=$target append=1; fi
    elif [[ -n $target ]]; then
        stdout=$target
    fi
    [[ $stdout == full ]] && append=
    cp -p "$in" input.orig 2> /dev/null
    # Split first, so that an empty name stays a word of its own.
    local words=() word
    read -r -a words <<< "$args"
    for word in "${!words[@]}"; do
        case ${words[$word]} in
        '{in}') words[$word]=$in ;;
        '{out}') words[$word]=$out ;;
        esac
    done
    local path runner=()
    path=$(program_path "$program")
    if [[ $case == unreadable && ${#as_user[@]} -gt 0 ]]; then
        runner=("${as_user[@]}")
        chmod 1777 "$dir"
    fi
    if [[ $case == pipe ]]; then
        { sleep 0.3; "$path" "${extra[@]}" "${words[@]}" 2> err; } | true
        status=${PIPESTATUS[0]}
    elif [[ -n $append ]]; then
        timeout 120 "${runner[@]}" "$path" "${extra[@]}" "${words[@]}" >> "$stdout" 2> err
        status=$?
    else
        timeout 120 "${runner[@]}" "$path" "${extra[@]}" "${words[@]}" > "$stdout" 2> err
        status=$?
    fi
    input=$in
}

# Whether the outcome of one case is sound; prints what is wrong.
judge() {  # case
    local case=$1 lines
    lines=$(wc -l < err)
    if grep -q 'Sanitizer\|runtime error:' err; then
        echo "a sanitizer report: $(head -3 err)"
        return
    fi
    if [[ -e input.orig ]] && ! cmp -s input.orig "$input"; then
        echo "the input was changed"
        return
    fi
    if [[ -e full && ! -c full ]]; then
        echo "the device node is no longer a device"
        return
    fi
    # Only a killed run may leave the new file of an output behind.
    if [[ $status != 141 && -n $(find . -name '.*.??????') ]]; then
        echo "left $(find . -name '.*.??????' | head -3)"
        return
    fi
    case $case in
    empty | binary | huge | pipe)
        [[ $status == 0 || ($case == pipe && $status == 141) ]] && return
        if [[ $status != 1 ]]; then
            echo "status $status"
        elif ! [[ -s err ]]; then
            echo "status 1 without a message"
        fi
        ;;
    *)
        if [[ $status != 1 ]]; then
            echo "status $status, not 1: $(head -c 300 err)"
        elif [[ $lines != 1 ]]; then
            echo "$lines lines on standard error, not 1: $(head -c 300 err)"
        elif [[ $case =~ ^(missing|unreadable|directory|loop|longname)$ ]] && ! grep -qF "$input" err; then
            echo "the message does not name $input: $(cat err)"
        fi
        ;;
    esac
}

calls=0
while IFS='|' read -r program kind args known; do
    program=$(echo $program) kind=$(echo $kind) args=$(echo $args)
    [[ -z $program || $program == \#* ]] && continue
    calls=$((calls + 1))
    if [[ ! -x $(program_path "$program") ]]; then
        # yarx-cpm is built only where its Z80 library is installed.
        if [[ $program == yarx-cpm ]]; then
            echo "$program: not built, skipped"
        else
            fail "$program: not built at $(program_path "$program")"
        fi
        continue
    fi
    for case in "${cases[@]}"; do
        if [[ $case == unreadable && $unreadable_works == 0 ]] ||
            [[ $case =~ ^(full|help|version)$ && $can_mknod == 0 ]]; then
            skipped=$((skipped + 1))
            continue
        fi
        runs=$((runs + 1))
        run_case "$program" "$kind" "$args" "$case"
        problem=$(judge "$case")
        what="$program $args: $case"
        if [[ " $known " == *" $case "* ]]; then
            if [[ -n $problem ]]; then
                echo "known gap: $what: $problem"
                gaps=$((gaps + 1))
            else
                fail "$what: passes now; take it off the known gaps"
            fi
        elif [[ -n $problem ]]; then
            fail "$what: $problem"
        fi
    done
done < "$table"

((skipped > 0)) && echo "$skipped runs skipped (no user to run the unreadable case, or mknod not permitted)"
echo "$calls calls x ${#cases[@]} cases: $runs runs, $failures failed, $gaps known gaps"
((failures == 0 && calls > 0))

#!/bin/bash
# Runs the table of conversions (conversions.txt) or of refusals
# (refusals.txt) through yarx-port.
#
# A case is a block of lines up to a blank line:
#   ## REWRITE: what the case shows    the rewrite that must fire (conversions;
#                                      "same" for text that stays as it is)
#   flags: --pasmo                     options for yarx-port (optional)
#   prelude: no                        no prelude before the input (optional)
#   peer: pasmo | z80asm               assemble the input with this peer ...
#   bytes: 3E FF                       ... or expect these bytes
#   file: NAME TEXT                    an extra file beside the source (\t, \n escapes)
#   in: LINE                           the peer source, one line each
#   out: LINE                          conversions: the expected yarx lines
#   err: MESSAGE                       refusals: the expected stderr
# Bytes are compared from yarx's image of the converted source, assembled
# after a prelude ("org 8000h", "start:", "value equ 5") that emits nothing;
# "prelude: no" leaves it out, for what must come before any label.
#
# The directive table (directives.txt) holds one case per directive,
# operator or number form of a peer's manual: "## ROW: the entry"; a case
# with err: lines is a refusal, and the peer must assemble its input (the
# entry is real); one without is converted, its bytes checked by the peer.
#
# usage: check_table.sh conversions|refusals|directives TABLE YARX_PORT YARX
set -u
mode=$1 table=$2 port=$3 yarx=$4
if [[ $mode != refusals ]]; then
    for tool in pasmo z80asm; do
        command -v $tool >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
    done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 cases=0
declare -A covered

fail() {
    echo "FAIL (line $start): $*"
    failures=$((failures + 1))
}

unescape() { printf '%b' "${1//\\t/\\t}"; }

run_case() {
    local dir=$work/case$cases
    mkdir -p "$dir"
    cd "$dir" || return
    : >case.asm
    for l in "${ins[@]}"; do unescape "$l" >>case.asm; echo >>case.asm; done
    for f in "${files[@]}"; do
        unescape "${f#* }" >"${f%% *}"; echo >>"${f%% *}"
    done
    if [[ $mode == refusals || $mode == directives || $prelude == no ]]; then
        cp case.asm prog.asm
    else
        { printf '\torg 8000h\nstart:\nvalue: equ 5\n'; cat case.asm; } >prog.asm
    fi
    # shellcheck disable=SC2086
    "$port" $flags --report prog.asm >converted.z 2>stderr.txt
    local status=$?
    if [[ $mode == directives ]]; then
        directive_case "$status"
        return
    fi
    if [[ $mode == refusals ]]; then
        [[ $status == 1 ]] || fail "status $status, expected 1"
        local want
        want=$(printf '%s\n' "${errs[@]}")
        local got
        got=$(grep -v '^ *[0-9]*  [a-z-]*$' stderr.txt)
        [[ $got == "$want" ]] || fail "stderr:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
        # The refused lines stay in the output as ;PORT: comments.
        grep -q '^;PORT: ' converted.z || fail "no ;PORT: line in the output"
        return
    fi
    [[ $status == 0 ]] || fail "status $status: $(cat stderr.txt)"
    local want got
    want=$(for l in "${outs[@]}"; do unescape "$l"; echo; done)
    if [[ $prelude == no ]]; then
        got=$(tail -n +2 converted.z)
    else
        got=$(sed '1,/^value\tequ\t5$/d' converted.z)
    fi
    [[ $got == "$want" ]] || fail "converted:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
    local count
    count=$(awk -v r="$rewrite" '$2 == r { print $1 }' stderr.txt)
    if [[ $rewrite != same ]]; then
        [[ ${count:-0} -gt 0 ]] || fail "the rewrite $rewrite did not fire"
        covered[$rewrite]=1
    fi
    # The bytes: the converted source assembled by yarx ...
    # shellcheck disable=SC2086
    "$port" $flags -o prog.z prog.asm 2>/dev/null || fail "prelude conversion failed"
    "$yarx" prog.z >/dev/null 2>yarx.err || fail "yarx: $(cat yarx.err)"
    [[ -s yarx.err ]] && fail "yarx: $(cat yarx.err)"
    local ours theirs
    ours=$(od -An -tx1 -v prog.bin 2>/dev/null | tr -d ' \n' | tr a-f A-F)
    if [[ -n $bytes ]]; then
        theirs=$(echo "$bytes" | tr -d ' ' | tr a-f A-F)
    elif [[ $peer == pasmo ]]; then
        pasmo --bin prog.asm peer.bin >peer.out 2>&1 || fail "pasmo: $(cat peer.out)"
        theirs=$(od -An -tx1 -v peer.bin 2>/dev/null | tr -d ' \n' | tr a-f A-F)
    elif [[ $peer == z80asm ]]; then
        z80asm -o peer.bin prog.asm >peer.out 2>&1 || fail "z80asm: $(cat peer.out)"
        theirs=$(od -An -tx1 -v peer.bin 2>/dev/null | tr -d ' \n' | tr a-f A-F)
    else
        fail "no peer and no bytes"
        return
    fi
    [[ $ours == "$theirs" ]] || fail "bytes $ours, the peer's $theirs"
}

# The peer's image of prog.asm in peer.bin: its status.
peer_image() {
    if [[ $peer == pasmo ]]; then
        pasmo $peer_flags --bin prog.asm peer.bin >peer.out 2>&1
    else
        z80asm -o peer.bin prog.asm >peer.out 2>&1
    fi
}

converted_rows=0 refused_rows=0
directive_case() {
    local status=$1
    [[ $peer == pasmo || $peer == z80asm ]] || { fail "no peer"; return; }
    local peer_flags=""
    [[ $flags == *--alocal* ]] && peer_flags=--alocal
    if ((${#errs[@]} > 0)); then
        refused_rows=$((refused_rows + 1))
        [[ $status == 1 ]] || fail "status $status, expected a refusal"
        local want got
        want=$(printf '%s\n' "${errs[@]}")
        got=$(grep -v '^ *[0-9]*  [a-z-]*$' stderr.txt)
        [[ $got == "$want" ]] || fail "stderr:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
        peer_image || fail "$peer does not take it, so it is no case: $(cat peer.out)"
        return
    fi
    converted_rows=$((converted_rows + 1))
    [[ $status == 0 ]] || { fail "status $status: $(cat stderr.txt)"; return; }
    if ((${#outs[@]} > 0)); then
        local want got
        want=$(for l in "${outs[@]}"; do unescape "$l"; echo; done)
        got=$(tail -n +2 converted.z)
        [[ $got == "$want" ]] || fail "converted:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
    fi
    # shellcheck disable=SC2086
    "$port" $flags -o prog.z prog.asm 2>/dev/null
    # yarx may warn (sll is non-standard); the bytes decide.
    "$yarx" prog.z >/dev/null 2>yarx.err || fail "yarx: $(cat yarx.err)"
    peer_image || { fail "$peer: $(cat peer.out)"; return; }
    local ours theirs
    ours=$(od -An -tx1 -v prog.bin 2>/dev/null | tr -d ' \n')
    theirs=$(od -An -tx1 -v peer.bin 2>/dev/null | tr -d ' \n')
    [[ $ours == "$theirs" ]] || fail "bytes $ours, the peer's $theirs"
}

start=0 lineno=0
reset() { rewrite="" flags="" prelude="" peer="" bytes="" ins=() outs=() errs=() files=(); }
reset
while IFS= read -r line || [[ -n $line ]]; do
    lineno=$((lineno + 1))
    if [[ -z $line ]]; then
        if ((${#ins[@]} > 0)); then
            cases=$((cases + 1))
            run_case
        fi
        reset
        continue
    fi
    [[ ${#ins[@]} == 0 && -z $rewrite ]] && start=$lineno
    case $line in
    "## "*) rewrite=${line#\#\# }; rewrite=${rewrite%%:*} ;;
    "#"*) ;;
    "flags: "*) flags=${line#flags: } ;;
    "prelude: "*) prelude=${line#prelude: } ;;
    "peer: "*) peer=${line#peer: } ;;
    "bytes: "*) bytes=${line#bytes: } ;;
    "file: "*) files+=("${line#file: }") ;;
    "in: "*) ins+=("${line#in: }") ;;
    "out: "*) outs+=("${line#out: }") ;;
    "out:") outs+=("") ;;
    "err: "*) errs+=("${line#err: }") ;;
    *) echo "bad table line $lineno: $line"; exit 1 ;;
    esac
done <"$table"
if ((${#ins[@]} > 0)); then cases=$((cases + 1)); run_case; fi

if [[ $mode == directives ]]; then
    echo "$cases rows: $converted_rows converted, $refused_rows refused"
fi
if [[ $mode == conversions ]]; then
    # Every rewrite yarx-port knows has a case.
    cd "$work" || exit 1
    echo >empty.asm
    while read -r _ name; do
        [[ -n ${covered[$name]:-} ]] || { echo "FAIL: no case for the rewrite $name"; failures=$((failures + 1)); }
    done < <("$port" --report empty.asm 2>&1 >/dev/null)
fi
echo "$cases cases, $failures failures"
((failures == 0))

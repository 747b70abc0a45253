#!/bin/bash
# The language server over the hostile cases that fit a program whose input
# is a protocol stream on standard input: empty, binary and huge input, a
# header announcing a body larger than any, a bad option, --help, --version
# and replies to a full device (a private device node), and standard output
# a closed pipe. Each ends in status 1 and one line on standard error, with
# no crash, no sanitizer report and no hang.
#   lsp.sh YARX_LSP
set -u
lsp=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for ((i = 0; i < 256; ++i)); do printf "\\$(printf %03o $i)"; done > pattern
for ((i = 0; i < 256; ++i)); do cat pattern; done > binary
for ((i = 0; i < 256; ++i)); do cat binary; done > huge
: > empty
printf 'Content-Length: 999999999999\r\n\r\n{}' > toolong
printf 'Content-Length: 52\r\n\r\n{"jsonrpc":"2.0","id":1,"method":"shutdown"}        ' > request
full=""
if mknod full c 1 7 2> /dev/null; then full=full; fi

# check NAME EXPECTED-MESSAGE-PATTERN COMMAND...: status 1, one stderr line.
check() {
    local name=$1 pattern=$2
    shift 2
    timeout 60 "$@" 2> err
    local status=$?
    if grep -q 'Sanitizer\|runtime error:' err; then
        fail "$name: a sanitizer report: $(head -3 err)"
    elif [[ $status != 1 ]]; then
        fail "$name: status $status: $(cat err)"
    elif [[ $(wc -l < err) != 1 || $(cat err) != $pattern ]]; then
        fail "$name: '$(cat err)', expected '$pattern'"
    fi
}

ended="yarx-lsp: standard input ended before exit"
check empty "$ended" "$lsp" < empty > out
check binary "$ended" "$lsp" < binary > out
check huge "$ended" "$lsp" < huge > out
check "body too long" "$ended" "$lsp" < toolong > out
check option "yarx-lsp: unknown argument --no-such-option (see yarx-lsp --help)" \
    "$lsp" --no-such-option < empty > out
if [[ -n $full ]]; then
    check "--help full" "yarx-lsp: standard output: write error" "$lsp" --help > full
    check "--version full" "yarx-lsp: standard output: write error" "$lsp" --version > full
    check "replies full" "yarx-lsp: cannot write to standard output" "$lsp" < request > full
else
    echo "no private device node: the full-device cases are not run"
fi
# A closed pipe: the reply cannot be written; SIGPIPE or status 1.
{ sleep 0.3; timeout 60 "$lsp" < request 2> err; echo $? > status; } | true
status=$(cat status)
[[ $status == 1 || $status == 141 ]] || fail "closed pipe: status $status: $(cat err)"
grep -q 'Sanitizer\|runtime error:' err && fail "closed pipe: a sanitizer report"

echo "$failures failures"
((failures == 0))

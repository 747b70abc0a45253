#!/bin/bash
# The language server over the hostile cases that fit a program whose input
# is a protocol stream on standard input: empty, binary and huge input, a
# header announcing a body larger than any, a bad option, --help, --version
# and replies to a full device (a private device node), and standard output
# a closed pipe each end in status 1 and one line on standard error; main
# programs that are no regular file end in a normal session. None may crash,
# hang or draw a sanitizer report.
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
# Main programs that are no regular file (a directory, a device, a FIFO):
# assembled as yarx would, with an error, and the session ends normally.
message() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
mkfifo fifo.z && mkdir dir.z
# The pause lets the server settle and publish before the session ends.
{
    message '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file://'"$work"'","capabilities":{},"initializationOptions":{"yarx":{"main":["dir.z","/dev/zero","fifo.z","/dev/"]}}}}'
    message '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    sleep 1
    message '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
    message '{"jsonrpc":"2.0","method":"exit"}'
} | timeout 60 "$lsp" > out 2> err
status=${PIPESTATUS[1]}
[[ $status == 0 ]] || fail "mains that are no regular file: status $status: $(cat err)"
grep -q 'Sanitizer\|runtime error:' err && fail "mains that are no regular file: a sanitizer report"
grep -q 'publishDiagnostics' out || fail "mains that are no regular file: no diagnostics published"

# A closed pipe: the reply cannot be written; SIGPIPE or status 1.
{ sleep 0.3; timeout 60 "$lsp" < request 2> err; echo $? > status; } | true
status=$(cat status)
[[ $status == 1 || $status == 141 ]] || fail "closed pipe: status $status: $(cat err)"
grep -q 'Sanitizer\|runtime error:' err && fail "closed pipe: a sanitizer report"

echo "$failures failures"
((failures == 0))

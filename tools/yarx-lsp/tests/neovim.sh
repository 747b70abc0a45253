#!/bin/bash
# A smoke test in real neovim (0.7, vim.lsp.start_client) with the
# configuration of contrib/neovim: a program with an error in an include;
# one diagnostic, one definition, one hover.
# Skipped (77) without nvim.
#   neovim.sh YARX_LSP
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/lib.sh"
need_tool nvim
make_work_dir
mkdir "$work/case" "$work/home"
printf '\tinclude "inc.z"\n\tld hl,value\n' > "$work/case/prog.z"
printf 'value\tequ 3\n\tld a,\n' > "$work/case/inc.z"
export YARX_LSP=$1 CASE_DIR=$work/case RESULT=$work/result
export CONFIG=$here/../../../contrib/neovim/yarx.lua
# A private home: no user configuration, no shada or swap files left behind.
HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_DATA_HOME=$work/home XDG_STATE_HOME=$work/home \
    timeout 60 nvim --headless --clean -n -i NONE -c "luafile $here/neovim.lua" > "$work/nvim.log" 2>&1
status=$?
expected="diagnostic inc.z:2 E Expression error
definition inc.z:1:0
hover \`value\`: equ 0003h (3) defined at inc.z:1
stopped"
if [[ $status != 0 || ! -f $work/result || $(cat "$work/result") != "$expected" ]]; then
    echo "nvim status $status; expected:"
    echo "$expected"
    echo "got:"
    cat "$work/result" 2>/dev/null
    cat "$work/nvim.log"
    exit 1
fi
cat "$work/result"

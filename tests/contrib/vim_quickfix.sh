#!/bin/bash
# The vim compiler plugin against real yarx output: vim reads the captured
# standard error with :cfile and writes its quickfix list (file, line, type,
# text) for comparison with expect.qf.  Usage: vim_quickfix.sh YARX SOURCE_DIR
set -u
yarx=$1
root=$2
source "$root/tests/lib.sh"
need_tool vim

make_work_dir
bash "$root/tests/contrib/capture.sh" "$yarx" "$work" || exit 1
cd "$work" || exit 1

cat > dump.vim <<'VIM'
compiler yarx
cfile yarx.err
let out = []
for e in getqflist()
  if e.valid
    call add(out, printf('%s|%d|%s|%s', bufname(e.bufnr), e.lnum, toupper(e.type), e.text))
  endif
endfor
call writefile(out, 'qf.txt')
qall!
VIM
vim -es -u NONE -i NONE -N --cmd "set rtp^=$root/contrib/vim" -S dump.vim
status=$?
if [ $status -ne 0 ] || [ ! -f qf.txt ]; then
    echo "vim failed (status $status)"
    exit 1
fi
if ! diff -u "$root/tests/contrib/expect.qf" qf.txt; then
    echo "quickfix list differs from expect.qf (- expected, + vim)"
    exit 1
fi

# :make runs makeprg (yarx, its arguments, the current file) and fills the
# same list: the two -O hints and the five line errors of prog.z.
cat > make.vim <<'VIM'
let &l:makeprg = substitute(&l:makeprg, '^yarx', escape($YARX, ' \'), '')
silent make -O
let n = len(filter(getqflist(), 'v:val.valid'))
call writefile([string(n), &l:makeprg], 'make.txt')
qall!
VIM
YARX=$yarx vim -es -u NONE -i NONE -N --cmd "set rtp^=$root/contrib/vim" \
    -c 'compiler yarx' -S make.vim prog.z
read -r count < make.txt
if [ "$count" != 7 ]; then
    echo ":make on prog.z gave $count valid entries, expected 7"
    cat make.txt
    exit 1
fi
# Through make in another directory (make -C), with contrib/make/yarx.mk:
# the errorformat follows make's "Entering directory" to name the file.
mkdir sub
printf '\torg\t100h\n\tld\ta,missing\n' > sub/prog.z
printf 'include %s/contrib/make/yarx.mk\nall: prog.bin\n' "$root" > sub/Makefile
make -C sub YARX="$yarx" > make.err 2>&1 && { echo "make on a bad source succeeded"; exit 1; }
vim -es -u NONE -i NONE -N --cmd "set rtp^=$root/contrib/vim" -c 'compiler yarx' \
    -c 'cfile make.err' \
    -c 'call writefile(map(filter(getqflist(), "v:val.valid"), "bufname(v:val.bufnr) . \"|\" . v:val.lnum . \"|\" . v:val.text"), "qf-make.txt")' \
    -c 'qall!'
if [ "$(cat qf-make.txt)" != "$work/sub/prog.z|2|Undeclared error" ]; then
    echo "make -C output gave: $(cat qf-make.txt)"
    cat make.err
    exit 1
fi

echo "vim quickfix: $(wc -l < qf.txt) entries as expected; :make gives $count"

" Vim compiler file
" Compiler:	yarx, a Z80 macro cross-assembler
"
" Install: copy contrib/vim/ into ~/.vim (or add it to 'runtimepath'), then
" in a yarx source give  :compiler yarx  and  :make  (extra :make arguments
" are yarx options: :make -h).  To build through a Makefile instead, keep
" this errorformat and  :setlocal makeprg=make.
"
" yarx writes to standard error:
"   prog.z:12: Undeclared error            a line error (error F, ...)
"   prog.z:4: warning: Could replace ...   a warning
"   Cannot open include file `defs.z'      a fatal error naming a file
"   Too many nested includes               a fatal error without a file
"   statement error                        the syntax error of a line; its
"                                          "Format error" with file and line
"                                          follows, so it is dropped here

if exists("current_compiler")
  finish
endif
let current_compiler = "yarx"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=yarx\ $*\ %:S

" Order matters: make's own failure line ("make: *** [...] Error 1") is
" dropped first, warnings come before errors, and the fixed fatal texts
" before the final pattern that drops every other line (listing text under
" -x -, the source line under -S, make's commands).
CompilerSet errorformat=
      \%-G%.%#:\ ***\ %.%#,
      \%W%f:%l:\ warning:\ %m,
      \%E%f:%l:\ %m,
      \%-Gstatement\ error,
      \%-GARGPSEUDO\ error,
      \%+ECannot\ %.%#\ `%f',
      \%+Eline\ buffer\ overflow,
      \%+Eemit\ buffer\ overflow,
      \%+Estring\ buffer\ overflow,
      \%+ESymbol\ too\ long,
      \%+Eitem\ table\ overflow,
      \%+EToo\ many\ nested\ includes,
      \%+EToo\ many\ ifs,
      \%+EToo\ many\ ifs!,
      \%+EToo\ many\ parameters,
      \%+EMacro\ expansion\ level,
      \%+Efile\ bad,
      \%+Ecan't\ happen\ -\ %.%#,
      \%+EUnknown\ option\ or\ missing\ argument,
      \%+EMissing\\,\ extra\ or\ mispositioned\ argument,
      \%+Emio:\ out\ of\ memory,
      \%+Eout\ of\ memory,
      \%+Ebad\ macro\ read,
      \%D%*\\a[%*\\d]:\ Entering\ directory\ %*[`']%f',
      \%X%*\\a[%*\\d]:\ Leaving\ directory\ %*[`']%f',
      \%D%*\\a:\ Entering\ directory\ %*[`']%f',
      \%X%*\\a:\ Leaving\ directory\ %*[`']%f',
      \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save

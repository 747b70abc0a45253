" Vim syntax file
" Language:	yarx Z80 assembler source (.z)
"
" Names are case-insensitive; one statement per line; ';' starts a comment.

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syntax case ignore

" Instructions. and, or and xor are mnemonics after a single tab and
" operators elsewhere; they are shown as mnemonics.
syntax keyword yarxMnemonic adc add and bit call ccf cmp cp cpd cpdr cpi cpir cpl
syntax keyword yarxMnemonic daa dec di djnz ei ex exx halt im in inc ind indr ini
syntax keyword yarxMnemonic inir jmp jp jr ld ldd lddr ldi ldir neg nop or otdr otir
syntax keyword yarxMnemonic out outd outi pop push res ret reti retn rl rla rlc rlca
syntax keyword yarxMnemonic rld rr rra rrc rrca rrd rst sbc scf set sla sll sra srl
syntax keyword yarxMnemonic sub xor

" Registers and condition codes (c is both; it is shown as a register).
" af is a match, not a keyword: a keyword would win over the match of af'
" and leave its quote to start a string.
syntax keyword yarxRegister a b c d e h l f i r bc de hl sp ix iy
syntax match   yarxRegister "\<af\>'\="
syntax keyword yarxCondition nz z nc po pe p m nv v

" Directives: data, location, conditionals, macros, files, listing controls.
syntax keyword yarxDirective org equ defl min max phase dephase end
syntax keyword yarxDirective defb db defm ascii byte text defw dw word
syntax keyword yarxDirective defs ds block rmem
syntax keyword yarxConditional if else endif
syntax keyword yarxMacro macro endm
syntax keyword yarxInclude include read rsym wsym nextgroup=yarxFileName skipwhite
syntax keyword yarxInclude title

" The word after include, read, rsym and wsym is a file name, read up to a
" blank or a comma; a quoted name is a string.
syntax match yarxFileName contained "[^ \t,;'][^ \t,]*"
syntax keyword yarxListing list nolist eject space elist flist glist mlist

" Word operators (the others are + - * / | ^ and [ ] for grouping).
syntax keyword yarxOperator mod shl shr not

" Numbers. A '$' inside a number is ignored (0ff$ffh).  Hex needs a leading
" digit and the suffix h, or the prefix &; binary ends in b, octal in o or q,
" decimal may end in d.  ($ alone is the location counter.)
" A number ends where no letter, digit, '_' or '$' follows ('$' is no word
" character, so \> would end 1$000b after the 1).
syntax match yarxNumber "\<\d[0-9a-f$]*h[0-9a-z_$]\@!"
syntax match yarxNumber "&[0-9a-f$]\+[0-9a-z_$]\@!"
syntax match yarxNumber "\<[01][01$]*b[0-9a-z_$]\@!"
syntax match yarxNumber "\<[0-7][0-7$]*[oq][0-9a-z_$]\@!"
syntax match yarxNumber "\<\d[0-9$]*d\=[0-9a-z_$]\@!"
syntax match yarxLocation "\$\ze\%([^0-9a-z_]\|$\)"

" Strings and character constants; a doubled quote stands for one quote.
syntax region yarxString start=+'+ skip=+''+ end=+'+ end=+$+ oneline
syntax region yarxString start=+"+ skip=+""+ end=+"+ end=+$+ oneline

" Labels: name: anywhere a statement starts, or .name at the start of a line.
syntax match yarxLabel "^\s*[a-z_?@][a-z0-9_&$]*:"
syntax match yarxLabel "^\.[a-z_?@][a-z0-9_&$]*"

" ?names: macro parameters that invent a fresh label for each expansion.
syntax match yarxParameter "?[a-z0-9_&$]\+"

syntax match yarxComment ";.*$" contains=yarxTodo
syntax keyword yarxTodo contained TODO FIXME XXX NOTE

highlight default link yarxMnemonic    Statement
highlight default link yarxRegister    Identifier
highlight default link yarxCondition   Type
highlight default link yarxDirective   PreProc
highlight default link yarxConditional PreCondit
highlight default link yarxMacro       Macro
highlight default link yarxInclude     Include
highlight default link yarxFileName    String
highlight default link yarxListing     PreProc
highlight default link yarxOperator    Operator
highlight default link yarxNumber      Number
highlight default link yarxLocation    Special
highlight default link yarxString      String
highlight default link yarxLabel       Label
highlight default link yarxParameter   Special
highlight default link yarxComment     Comment
highlight default link yarxTodo        Todo

let b:current_syntax = "yarx"

let &cpo = s:cpo_save
unlet s:cpo_save

/* The grammar of the source language: one statement per line.
 *
 * Actions are one-line calls into the subsystems that own the behaviour.
 * Rules appear in the order of their numbers; other files refer to them.
 *
 * FRAGILE: the mid-rule markers (arg_on, arg_off, quote_on, quote_off,
 * macro_call_start) switch the lexer. Each is reduced without a lookahead
 * right after the symbol in front of it is shifted, so its switch governs
 * the very next token. Rule 22 takes over the lookahead while it skips a
 * macro definition in pass 2. Tests in tests/fixtures fail if either
 * timing moves by one token.
 */
%code requires {
#include "core/assembler.hpp"
}

%code top {
// The parse stack lives on the C stack: a fatal error unwinds through
// yyparse as an exception, and heap-grown stacks would then leak.
#define YYSTACK_USE_ALLOCA 1
}

%code {
#include "directives/conditionals.hpp"
#include "directives/data.hpp"
#include "directives/macros.hpp"
#include "directives/symbol_files.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/run_record.hpp"
#include "parser/encoding.hpp"
#include "parser/expressions.hpp"
#include "parser/fast_path.hpp"
#include "parser/statements.hpp"
#include "source/lexer.hpp"

// The grammar's token numbers are the lexer's.
constexpr bool same_token(int grammar, int lexer) { return grammar == lexer; }
static_assert(same_token(GRAMMAR_TK_STRING, TK_STRING) && same_token(GRAMMAR_TK_NUMBER, TK_NUMBER) &&
              same_token(GRAMMAR_TK_MACRO_ARG, TK_MACRO_ARG) &&
              same_token(GRAMMAR_TK_TWO_CHAR, TK_TWO_CHAR) && GRAMMAR_UNARY == 324);

namespace {

// `recovering`: the parser is recovering from a syntax error, and must see
// every token until it has shifted three (then the statement fast path may
// take lines again).
int parser_token(SemanticValue* value, Assembler& as, bool recovering) {
    if (as.newline_lost) return 0;  // ends this parse; parse_source resumes after the line
    if (as.resume_newline) {
        as.resume_newline = false;
        as.skip_empty_statement = true;
        as.fast_path.line_start = true;
        return '\n';
    }
    int token = statement_token(as, recovering);
    *value = as.token_value;
    return token;
}

// yyparse's call of the lexer, where bison's YYRECOVERING() is in scope.
#define yylex(value, as) parser_token(value, as, YYRECOVERING())

// A syntax error prints nothing itself; the recovery rules report it. The
// run record notes where it happened.
void yyerror(Assembler& as, const char*) { note_syntax_error(as); }

}  // namespace
}

%define api.pure full
%define api.token.prefix {GRAMMAR_}
%define api.value.type {SemanticValue}
%parse-param {Assembler& as}
%lex-param {Assembler& as}
%expect 0  /* 130 shift/reduce conflicts, all resolved by the precedence table */

/* WARNING: the order fixes the token numbers 258..323 (see assembler.hpp). */
%token <text> TK_STRING
%token <item> TK_IMPLIED TK_ALU_CARRY TK_ADD TK_ALU TK_BIT_OP TK_CALL TK_INC_DEC TK_DJNZ
%token <item> TK_EX TK_IM TK_PHASE TK_DEPHASE TK_IN TK_JP TK_JR TK_LD TK_OUT TK_STACK
%token <item> TK_RET TK_SHIFT_ROT TK_RST TK_REG8 TK_REG_A TK_REG_C TK_RP TK_REG_HL
%token <item> TK_INDEX_REG TK_REG_AF TK_REG_SP TK_MISCREG TK_REG_F TK_COND TK_JR_COND
%token <value> TK_NUMBER
%token <item> TK_UNDECLARED TK_END TK_ORG TK_DEFB TK_DEFS TK_DEFW TK_EQU TK_DEFL
%token <item> TK_LABEL TK_EQUATED TK_WAS_EQUATED TK_SET_BY_DEFL TK_MULTI_DEFINED
%token <item> TK_MOD TK_SHL TK_SHR TK_NOT TK_IF TK_ELSE TK_ENDIF TK_ARGPSEUDO TK_LIST
%token <item> TK_MIN_MAX TK_MACRO TK_MACRO_NAME TK_OLD_MACRO_NAME
%token <text> TK_MACRO_ARG
%token <item> TK_ENDM TK_MACRO_PARAM
%token <value> TK_ONE_CHAR TK_TWO_CHAR
%token UNARY

%left '|' '^'
%left '&'
%precedence TK_NOT
%left '+' '-'
%left '*' '/' TK_MOD TK_SHL TK_SHR
%precedence UNARY

%type <value> expr indirect_expr imm16
%type <value> reg plain_reg mem_reg evenreg stack_pair pair_bc_de_sp pair_bc_de_hl_sp mar
%type <value> condition jr_condition
%type <item> symbol label_part

/* Error recovery discards a lookahead '\n' when the state on top keeps
 * taking the error token (inside an open bracket, or where a second
 * expression is still expected); the line has ended all the same. */
%destructor { as.newline_lost = true; } '\n'

%%

program
    : statements
    | error                     { fatal(as, "file bad"); }
    ;

statements
    : statement
    | statements statement
    | statements error          { statement_error(as, yychar); yyclearin; yyerrok; }
    ;

statement
    : label_part '\n'                           { list_label_line(as, $1); }
    | label_part operation '\n'                 { list_statement(as, as.location_counter); }
    | symbol TK_EQU expr '\n'                   { do_equ(as, $1, $3); }
    | symbol TK_DEFL expr '\n'                  { do_defl(as, $1, $3); }
    | symbol TK_MIN_MAX expr ',' expr '\n'      { do_min_max(as, $1, $2->value, $3, $5); }
    | TK_IF expr '\n'                           { do_if(as, $2); }
    | TK_ELSE '\n'                              { do_else(as); }
    | TK_ENDIF '\n'                             { do_endif(as); }
    | label_part TK_END '\n'                    { do_end(as); }
    | label_part TK_END expr '\n'               { do_end_entry(as, $3); }
    | label_part TK_DEFS expr '\n'              { do_defs(as, $3); }
    | TK_ARGPSEUDO arg_on TK_MACRO_ARG arg_off '\n' { do_argpseudo(as, $1->value); }
    | TK_ARGPSEUDO arg_on '\n' arg_off          { argpseudo_error(as); }
    | TK_LIST '\n'                              { list_control(as, $1->value, 1); }
    | TK_LIST expr '\n'                         { list_control(as, $1->value, $2); }
    | TK_UNDECLARED TK_MACRO param_list '\n'    { define_macro(as, $1); }
      /* Reads the rest of the definition itself; its result is the new lookahead. */
    | TK_OLD_MACRO_NAME TK_MACRO    { yychar = skip_macro_definition(as, $1); yylval = as.token_value; }
    | label_part TK_MACRO_NAME macro_call_start arg_list '\n' { macro_call(as, $2); }
    ;

label_part
    : %empty                    { $$ = nullptr; }
    | '.' symbol                { define_statement_label(as, $2); $$ = $2; }
    | symbol ':'                { define_statement_label(as, $1); $$ = $1; }
    ;

operation
    : TK_IMPLIED                            { encode_implied(as, $1->value); }
    | TK_JP expr                            { emit_jump(as, $1->value, $2); }
    | TK_CALL expr                          { encode_call(as, $2); }
    | TK_RST expr                           { encode_rst(as, $2); }
    | TK_ADD expr                           { encode_alu_immediate(as, $1->value, $2, true); }
    | TK_ADD TK_REG_A ',' expr              { encode_alu_immediate(as, $1->value, $4, false); }
    | TK_ALU_CARRY expr                     { encode_alu_immediate(as, $1->value, $2, true); }
    | TK_ALU_CARRY TK_REG_A ',' expr        { encode_alu_immediate(as, $1->value, $4, false); }
    | TK_ALU expr                           { encode_alu_immediate(as, $1->value, $2, false); }
    | TK_ALU TK_REG_A ',' expr              { encode_alu_immediate(as, $1->value, $4, true); }
    | TK_ADD reg                            { encode_alu_register(as, $1->value, $2, true); }
    | TK_ADD TK_REG_A ',' reg               { encode_alu_register(as, $1->value, $4, false); }
    | TK_ALU_CARRY reg                      { encode_alu_register(as, $1->value, $2, true); }
    | TK_ALU_CARRY TK_REG_A ',' reg         { encode_alu_register(as, $1->value, $4, false); }
    | TK_ALU reg                            { encode_alu_register(as, $1->value, $2, false); }
    | TK_ALU TK_REG_A ',' reg               { encode_alu_register(as, $1->value, $4, true); }
    | TK_SHIFT_ROT reg                      { encode_shift(as, $1->value, $2); }
    | TK_INC_DEC reg                        { encode_inc_dec(as, $1->value, $2); }
    | TK_ALU_CARRY TK_REG_HL ',' pair_bc_de_hl_sp { encode_adc_sbc_pair(as, $1->value, $4); }
    | TK_ADD mar ',' pair_bc_de_sp          { emit_add_pair(as, $2, $4); }
    | TK_ADD mar ',' mar                    { encode_add_mar_mar(as, $2, $4); }
    | TK_INC_DEC evenreg                    { encode_inc_dec_pair(as, $1->value, $2); }
    | TK_STACK stack_pair                   { encode_stack(as, $1->value, $2); }
    | TK_BIT_OP expr ',' reg                { encode_bit(as, $1->value, $2, $4); }
    | TK_JP condition ',' expr              { emit_jump(as, $1->value - 1 + $2, $4); }
    | TK_JP '(' mar ')'                     { encode_jp_indirect(as, $3); }
    | TK_CALL condition ',' expr            { encode_call_cc(as, $2, $4); }
    | TK_JR expr                            { emit_relative(as, 0x18, $2); }
    | TK_JR jr_condition ',' expr           { emit_relative(as, $1->value + $2, $4); }
    | TK_DJNZ expr                          { emit_relative(as, $1->value, $2); }
    | TK_RET                                { encode_ret(as); }
    | TK_RET condition                      { encode_ret_cc(as, $2); }
    | TK_LD reg ',' reg                     { encode_ld_reg_reg(as, $2, $4); }
    | TK_LD reg ',' expr                    { encode_ld_reg_immediate(as, $2, $4); }
    | TK_LD reg ',' '(' TK_RP ')'           { encode_ld_reg_rp(as, $2, $5->value); }
    | TK_LD reg ',' indirect_expr           { encode_ld_reg_indirect(as, $2, $4); }
    | TK_LD '(' TK_RP ')' ',' TK_REG_A      { encode_ld_rp_a(as, $3->value); }
    | TK_LD indirect_expr ',' TK_REG_A      { encode_ld_indirect_a(as, $2); }
    | TK_LD reg ',' TK_MISCREG              { encode_ld_reg_misc(as, $2, $4->value); }
    | TK_LD TK_MISCREG ',' TK_REG_A         { encode_ld_misc_a(as, $2->value); }
    | TK_LD evenreg ',' imm16               { encode_ld_pair_immediate(as, $2, $4); }
    | TK_LD evenreg ',' indirect_expr       { encode_ld_pair_indirect(as, $2, $4); }
    | TK_LD indirect_expr ',' evenreg       { encode_ld_indirect_pair(as, $2, $4); }
    | TK_LD evenreg ',' mar                 { encode_ld_pair_mar(as, $2, $4); }
    | TK_EX TK_RP ',' TK_REG_HL             { encode_ex_pair_hl(as, $2->value); }
    | TK_EX TK_REG_AF ',' TK_REG_AF quote_on '\'' quote_off { encode_ex_af(as); }
    | TK_EX '(' TK_REG_SP ')' ',' mar       { encode_ex_sp(as, $6); }
    | TK_IN plain_reg ',' indirect_expr     { encode_in_port(as, $2, $4); }
    | TK_IN plain_reg ',' '(' TK_REG_C ')'  { encode_in_c(as, $2); }
    | TK_IN TK_REG_F ',' '(' TK_REG_C ')'   { encode_in_f_c(as); }
    | TK_OUT indirect_expr ',' TK_REG_A     { encode_out_port(as, $2); }
    | TK_OUT '(' TK_REG_C ')' ',' plain_reg { encode_out_c(as, $6); }
    | TK_IM expr                            { encode_im(as, $2); }
    | TK_PHASE expr                         { do_phase(as, $2); }
    | TK_DEPHASE                            { do_dephase(as); }
    | TK_ORG expr                           { do_org(as, $2); }
    | TK_DEFB db_list
    | TK_DEFW dw_list
    | TK_ENDM
    ;

param_list
    : %empty
    | param
    | param_list ',' param
    ;

param
    : TK_UNDECLARED             { define_param(as, $1); }
    ;

arg_list
    : %empty
    | arg
    | arg_list ',' arg
    ;

arg
    : TK_MACRO_ARG              { macro_argument(as); }
    ;

reg
    : plain_reg
    | mem_reg
    ;

plain_reg
    : TK_REG8                   { $$ = $1->value; }
    | TK_REG_A                  { $$ = $1->value; }
    | TK_REG_C                  { $$ = $1->value; }
    ;

mem_reg
    : '(' TK_REG_HL ')'             { $$ = 6; }
    | '(' TK_INDEX_REG expr ')'     { $$ = ($2->value & 0xFF00) | 6; as.displacement = $3; }
    | '(' TK_INDEX_REG ')'          { $$ = ($2->value & 0xFF00) | 6; as.displacement = 0; }
    ;

evenreg
    : pair_bc_de_sp
    | mar
    ;

stack_pair
    : TK_RP                     { $$ = $1->value; }
    | TK_REG_AF                 { $$ = $1->value; }
    | mar
    ;

pair_bc_de_sp
    : TK_RP                     { $$ = $1->value; }
    | TK_REG_SP                 { $$ = $1->value; }
    ;

pair_bc_de_hl_sp
    : pair_bc_de_sp
    | TK_REG_HL                 { $$ = $1->value; }
    ;

mar
    : TK_REG_HL                 { $$ = $1->value; }
    | TK_INDEX_REG              { $$ = $1->value; }
    ;

condition
    : jr_condition
    | TK_COND                   { $$ = $1->value; }
    ;

jr_condition
    : TK_JR_COND                { $$ = $1->value; }
    | TK_REG_C                  { $$ = 0x18; }  /* c as a condition */
    ;

db_list
    : db_item
    | db_list ',' db_item
    ;

db_item
    : TK_TWO_CHAR               { statement_db_two_char(as, $1); }
    | TK_STRING                 { statement_db_string(as, $1); }
    | expr                      { statement_db_expression(as, $1); }
    ;

dw_list
    : dw_item
    | dw_list ',' dw_item
    ;

dw_item
    : expr                      { statement_dw_expression(as, $1); }
    ;

imm16
    : expr
    | TK_TWO_CHAR
    ;

indirect_expr
    : '(' expr ')'              { $$ = $2; }
    ;

expr
    : error                     { $$ = expression_error(as); }
    | TK_LABEL                  { $$ = statement_symbol_value(as, $1); }
    | TK_NUMBER
    | TK_ONE_CHAR
    | TK_EQUATED                { $$ = statement_symbol_value(as, $1); }
    | TK_WAS_EQUATED            { $$ = statement_symbol_value(as, $1); }
    | TK_SET_BY_DEFL            { $$ = statement_symbol_value(as, $1); }
    | '$'                       { $$ = as.location_counter; }
    | TK_UNDECLARED             { $$ = statement_symbol_value(as, $1); }
    | TK_MULTI_DEFINED          { $$ = statement_symbol_value(as, $1); }
    | expr '+' expr             { $$ = add_values($1, $3); }
    | expr '-' expr             { $$ = subtract_values($1, $3); }
    | expr '/' expr             { $$ = divide_values(as, $1, $3); }
    | expr '*' expr             { $$ = multiply_values($1, $3); }
    | expr TK_MOD expr          { $$ = mod_values(as, $1, $3); }
    | expr '&' expr             { $$ = $1 & $3; }
    | expr '|' expr             { $$ = $1 | $3; }
    | expr '^' expr             { $$ = $1 ^ $3; }
    | expr TK_SHL expr          { $$ = shl_value($1, $3); }
    | expr TK_SHR expr          { $$ = shr_value($1, $3); }
    | '[' expr ']'              { $$ = $2; }
    | TK_NOT expr               { $$ = ~$2; }
    | '+' expr %prec UNARY      { $$ = $2; }
    | '-' expr %prec UNARY      { $$ = negate_value($2); }
    ;

symbol
    : TK_UNDECLARED
    | TK_LABEL
    | TK_MULTI_DEFINED
    | TK_EQUATED
    | TK_WAS_EQUATED
    | TK_SET_BY_DEFL
    ;

/* A macro call's frame; argument mode on until the call's '\n' (macro_call). */
macro_call_start
    : %empty                    { macro_call_start(as); }
    ;

/* Sets the lexer's argument mode: the next token comes from getarg.
 * arg_off, after the argument, switches it back. */
arg_on
    : %empty                    { as.macro_arg_mode = 1; }
    ;

arg_off
    : %empty                    { as.macro_arg_mode = 0; }
    ;

/* Lets the quote of af' through as a token; quote_off, right after that
 * quote, switches it back (and the statement error action does too). */
quote_on
    : %empty                    { as.quote_token = 1; }
    ;

quote_off
    : %empty                    { as.quote_token = 0; }
    ;

%%

// A parse that gives up (recovery met the end of the input, or discarded the
// '\n' of a line with an open bracket) has the line it stopped on reported
// as a statement error; after a lost '\n' parsing resumes with the next line.
int parse_source(Assembler& as) {
    start_statement_tokens(as);
    for (;;) {
        int result = yyparse(as);
        if (result == 0) return 0;
        end_abandoned_statement(as);
        if (!as.newline_lost) return result;
        as.newline_lost = false;
        as.resume_newline = true;
    }
}

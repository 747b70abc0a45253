#!/usr/bin/env python3
"""Every instruction form yarx encodes, as cases for the timing tests.

    forms.py cases     one case a line: outcome, setup, instruction (tab-separated)
    forms.py program   the cases as one program that a Z80 runs from 0100h to a halt

Every form of every instruction rule is listed with each register, pair,
condition and operation it takes. A conditional or repeating form comes twice,
once with a setup that makes it jump or repeat ("taken") and once with one that
makes it fall through ("not"); every other form is "fixed". In the program
each case starts from the same registers (the reset macro), runs its setup and
then its instruction on a line of its own; `next` in a case stands for the
address after the instruction. Memory operands point into 8000h-9FFFh, far
from the code, and the restarts return at once.
"""
import sys

REG8 = ["b", "c", "d", "e", "h", "l", "a"]
MEMORY = ["(hl)", "(ix+5)", "(iy-3)", "(ix)"]
OPERANDS = REG8 + MEMORY
ALU = ["add", "adc", "sub", "sbc", "and", "xor", "or", "cp", "cmp"]
WITH_A = {"add", "adc", "sbc"}  # the standard form names a; the others do not
SHIFTS = ["rlc", "rrc", "rl", "rr", "sla", "sra", "sll", "srl"]
IMPLIED = ["nop", "rlca", "rrca", "rla", "rra", "daa", "cpl", "scf", "ccf", "exx",
           "di", "ei", "neg", "rrd", "rld", "ldi", "cpi", "ini", "outi", "ldd",
           "cpd", "ind", "outd"]

# A setup under which a condition holds, and one under which it does not.
# xor a leaves Z, no carry, parity even and plus; or with 80h leaves NZ,
# no carry, parity odd and minus.
ZERO = "xor a"
MINUS = "ld a,80h;or a"
CARRY = "scf"
CONDITIONS = {
    "nz": (MINUS, ZERO), "z": (ZERO, MINUS), "nc": (ZERO, CARRY), "c": (CARRY, ZERO),
    "po": (MINUS, ZERO), "pe": (ZERO, MINUS), "p": (ZERO, MINUS), "m": (MINUS, ZERO),
    "nv": (MINUS, ZERO), "v": (ZERO, MINUS),
}
JR_CONDITIONS = ["nz", "z", "nc", "c"]
RETURN = "ld hl,next;push hl"  # a return address on the stack

# The repeating block instructions: a count that repeats and one that ends.
REPEATS = {
    "ldir": ("ld bc,2", "ld bc,1"), "lddr": ("ld bc,2", "ld bc,1"),
    "inir": ("ld b,2", "ld b,1"), "indr": ("ld b,2", "ld b,1"),
    "otir": ("ld b,2", "ld b,1"), "otdr": ("ld b,2", "ld b,1"),
}
# cpir and cpdr search 9000h (zero, never written): a = 55h does not match, a = 0 does.
SEARCHES = {
    "cpir": ("ld hl,9000h;ld bc,2;ld a,55h", ["ld hl,9000h;ld bc,1;ld a,55h",
                                              "ld hl,9000h;ld bc,2;xor a"]),
    "cpdr": ("ld hl,9000h;ld bc,2;ld a,55h", ["ld hl,9000h;ld bc,1;ld a,55h",
                                              "ld hl,9000h;ld bc,2;xor a"]),
}


def fixed(instruction, setup=""):
    return [("fixed", setup, instruction)]


def both(instruction, taken, not_taken):
    return [("taken", taken, instruction), ("not", not_taken, instruction)]


def loads():
    cases = []
    for dest in OPERANDS:
        for source in OPERANDS:
            if dest in MEMORY and source in MEMORY:
                continue  # two memory operands: an error
            cases += fixed(f"ld {dest},{source}")
        cases += fixed(f"ld {dest},12h")
    cases += fixed("ld a,-1") + fixed("ld (ix+127),0") + fixed("ld (iy-128),0")
    for pair in ["bc", "de"]:
        cases += fixed(f"ld a,({pair})") + fixed(f"ld ({pair}),a")
    cases += fixed("ld a,(8800h)") + fixed("ld (8800h),a")
    for misc in ["i", "r"]:
        cases += fixed(f"ld a,{misc}") + fixed(f"ld {misc},a")
    for pair in ["bc", "de", "hl", "sp", "ix", "iy"]:
        cases += fixed(f"ld {pair},8400h") + fixed(f"ld {pair},(8800h)")
        cases += fixed(f"ld (8800h),{pair}")
    cases += fixed("ld hl,'ab'")
    for mar in ["hl", "ix", "iy"]:
        cases += fixed(f"ld sp,{mar}")
    return cases


def exchanges_and_stack():
    cases = fixed("ex de,hl") + fixed("ex af,af'")
    for mar in ["hl", "ix", "iy"]:
        cases += fixed(f"ex (sp),{mar}")
    for pair in ["bc", "de", "hl", "af", "ix", "iy"]:
        cases += fixed(f"push {pair}") + fixed(f"pop {pair}")
    return cases


def arithmetic():
    cases = []
    for op in ALU:
        standard, other = (f"{op} a,", f"{op} ") if op in WITH_A else (f"{op} ", f"{op} a,")
        for prefix in [standard, other]:
            cases += fixed(f"{prefix}12h")
            for operand in OPERANDS:
                cases += fixed(f"{prefix}{operand}")
    for op in ["inc", "dec"]:
        for operand in OPERANDS:
            cases += fixed(f"{op} {operand}")
        for pair in ["bc", "de", "hl", "sp", "ix", "iy"]:
            cases += fixed(f"{op} {pair}")
    for op in ["adc", "sbc"]:
        for pair in ["bc", "de", "hl", "sp"]:
            cases += fixed(f"{op} hl,{pair}")
    for mar in ["hl", "ix", "iy"]:
        for pair in ["bc", "de", "sp", mar]:
            cases += fixed(f"add {mar},{pair}")
    return cases


def shifts_and_bits():
    cases = []
    for op in SHIFTS:
        for operand in OPERANDS:
            cases += fixed(f"{op} {operand}")
    for op in ["bit", "res", "set"]:
        for bit in range(8):
            for operand in OPERANDS:
                cases += fixed(f"{op} {bit},{operand}")
    return cases


def jumps():
    cases = fixed("jp next") + fixed("jmp next") + fixed("jr next") + fixed("call next")
    cases += fixed("jp (hl)", "ld hl,next") + fixed("jp (ix)", "ld ix,next")
    cases += fixed("jp (iy)", "ld iy,next")
    for cc, (holds, fails) in CONDITIONS.items():
        cases += both(f"jp {cc},next", holds, fails)
        cases += both(f"call {cc},next", holds, fails)
        cases += both(f"ret {cc}", f"{RETURN};{holds}", f"{RETURN};{fails}")
    for cc in JR_CONDITIONS:
        holds, fails = CONDITIONS[cc]
        cases += both(f"jr {cc},next", holds, fails)
    cases += both("djnz next", "ld b,2", "ld b,1")
    cases += fixed("ret", RETURN) + fixed("retn", RETURN) + fixed("reti", RETURN)
    for n in list(range(8)) + list(range(8, 64, 8)):
        cases += fixed(f"rst {n}")
    return cases


def input_output_and_control():
    cases = fixed("in a,(12h)") + fixed("out (12h),a") + fixed("in f,(c)")
    for reg in REG8:
        cases += fixed(f"in {reg},(c)") + fixed(f"out (c),{reg}")
    for mode in range(3):
        cases += fixed(f"im {mode}")
    for instruction in IMPLIED:
        cases += fixed(instruction)
    for instruction, (repeat, end) in REPEATS.items():
        cases += both(instruction, repeat, end)
    for instruction, (repeat, ends) in SEARCHES.items():
        cases += both(instruction, repeat, ends[0]) + [("not", ends[1], instruction)]
    return cases


def cases():
    # halt ends the program's run, so it comes last.
    return (loads() + exchanges_and_stack() + arithmetic() + shifts_and_bits() + jumps() +
            input_output_and_control() + fixed("halt"))


PROLOGUE = """\
; Every instruction form, one case a line (made by tests/cycles/forms.py).
""" + "".join(f"\torg {n * 8}\n\tret\n" for n in range(8)) + """\
\torg 100h
reset\tmacro
\tld sp,0F000h
\tld hl,8000h
\tld de,8100h
\tld bc,8400h
\tld ix,8200h
\tld iy,8300h
\txor a
\tendm
"""


def program(all_cases):
    """The program's text, and the line number of each case's instruction."""
    lines = PROLOGUE.splitlines()
    instruction_lines = []
    for number, (_, setup, instruction) in enumerate(all_cases, 1):
        lines.append("\treset")
        for step in filter(None, setup.split(";")):
            lines.append(f"\t{step.replace('next', f'n{number}')}")
        lines.append(f"\t{instruction.replace('next', f'n{number}')}")
        instruction_lines.append(len(lines))
        lines.append(f"n{number}:")
    return "".join(line + "\n" for line in lines), instruction_lines


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("cases", "program"):
        sys.exit("usage: forms.py cases|program")
    all_cases = cases()
    if sys.argv[1] == "cases":
        for outcome, setup, instruction in all_cases:
            print(f"{outcome}\t{setup}\t{instruction}")
    else:
        sys.stdout.write(program(all_cases)[0])


if __name__ == "__main__":
    main()

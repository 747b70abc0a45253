#!/usr/bin/env python3
"""Writes a deterministic Z80 program of about N lines for the benchmark.

    generate.py LINES DIR [--gnu] [--z80asm] [--seed SEED]

DIR receives prog.z and its include file defs.z in yarx's syntax; with
--gnu, prog.s and defs.s: the same program in the syntax of GNU as for the
Z80 (binutils-z80); with --z80asm, prog.asm and defs.asm: the same program
for Debian's z80asm, whose object bytes are yarx's. Both are for timing
yarx beside those assemblers.

The mix is that of a real program: every instruction group, labels used
before they are defined, equ and defl, macros with parameters (one with a
local label), if/else, an include, defb/defw/defs with strings, comments and
blank lines. The item table holds under 2000 names, so the labels form a
fixed pool spread over the program and the macro with a local label (which
invents a name per call) is called a bounded number of times.
"""
import argparse
import os
import random
import re

REG8 = ["a", "b", "c", "d", "e", "h", "l"]
RP = ["bc", "de", "hl"]
STACK = ["bc", "de", "hl", "af", "ix", "iy"]
COND = ["nz", "z", "nc", "c", "po", "pe", "p", "m"]
JR_COND = ["nz", "z", "nc", "c"]
ALU = ["add\ta,", "adc\ta,", "sub\t", "sbc\ta,", "and\t", "xor\t", "or\t", "cp\t"]
SHIFT = ["rlc", "rrc", "rl", "rr", "sla", "sra", "srl"]
IMPLIED = ["nop", "ccf", "scf", "cpl", "daa", "exx", "rla", "rra", "rlca", "rrca",
           "neg", "ldi", "ldir", "ldd", "lddr", "cpi", "cpir", "cpd", "cpdr",
           "ini", "outi", "rld", "rrd", "di", "ei", "halt"]
WORDS = ["loop", "next", "ready", "buffer", "count", "value", "again", "table",
         "screen", "player", "score", "sprite", "timer", "input", "output"]
COMMENTS = ["advance the pointer", "save the counter", "next entry",
            "clear the carry first", "high byte of the address", "restore",
            "wait for the device", "table of offsets", "check the flag"]


class Program:
    """Emits each line in yarx syntax, GNU as syntax and z80asm syntax."""

    def __init__(self, rng, gnu):
        self.rng = rng
        self.gnu = gnu
        self.z = []
        self.s = []
        self.a = []
        self.step = 0  # z80asm has no defl: step N is the equate stepN

    def line(self, z, s=None, a=None):
        self.z.append(z)
        if self.gnu:
            self.s.append(gnu_labels(z if s is None else s))
        self.a.append(z80asm_form(z) if a is None else a)


# z80asm: a colon after every label and quotes around an include's name.
Z80ASM_EQU = re.compile(r"^(\w+)\tequ\t")


def z80asm_form(text):
    text = Z80ASM_EQU.sub(r"\1:\tequ\t", text)
    return text.replace("include\tdefs.z", "include\t'defs.asm'")


# z80asm 1.8 takes macros of one parameter only: one macro per register
# pair and per count stands for the two-parameter macros.
def z80asm_macros():
    lines = []
    for rgp in ("bc", "de"):
        lines += ["set%s:\tmacro\tvl" % rgp, "\tld\t%s,vl" % rgp, "\tadd\thl,%s" % rgp, "\tendm"]
    for cnt in range(1, 9):
        lines += ["fillb%d:\tmacro\tval" % cnt, "\tld\tb,%d" % cnt, ".lp:\tld\t(hl),val",
                  "\tinc\thl", "\tdjnz\t.lp", "\tendm"]
    return lines


# The code passes 64 KiB: yarx keeps 16 bits of an address, GNU as wants
# that said, so a label's value is masked there.
LABEL_PLUS = re.compile(r"\b(lbl\d+)\+2\b")
LABEL_REF = re.compile(r"\b(lbl\d+)\b(?![:+])")


def gnu_labels(text):
    text = LABEL_PLUS.sub(r"(\1+2)&0xffff", text)
    return LABEL_REF.sub(r"\1&0xffff", text)


def number(rng, limit):
    """A number in one of the radixes both assemblers read."""
    value = rng.randrange(limit)
    form = rng.randrange(3)
    if form == 0:
        return str(value), str(value)
    if form == 1:
        text = "0%xh" % value
        return text, text
    text = "%xh" % value
    if not text[0].isdigit():
        text = "0" + text
    return text, text


def instruction(p, rng, label_ref):
    """One instruction line (yarx, gnu); label_ref() names a label."""
    kind = rng.randrange(30)
    r = rng.choice(REG8)
    r2 = rng.choice(REG8)
    if kind < 5:
        return "\tld\t%s,%s" % (r, r2), None
    if kind == 5:
        z, s = number(rng, 256)
        return "\tld\t%s,%s" % (r, z), "\tld\t%s,%s" % (r, s)
    if kind == 6:
        rp = rng.choice(RP + ["sp", "ix", "iy"])
        name = label_ref()
        return "\tld\t%s,%s" % (rp, name), None
    if kind == 7:
        d = rng.randrange(-128, 128)
        reg = rng.choice(["ix", "iy"])
        op = "\tld\t%s,(%s%+d)" % (r, reg, d) if rng.randrange(2) else "\tld\t(%s%+d),%s" % (reg, d, r)
        return op, None
    if kind == 8:
        return rng.choice(["\tld\ta,(hl)", "\tld\t(hl),a", "\tld\ta,(de)", "\tld\t(bc),a",
                           "\tld\t(hl),%s" % r, "\tld\t%s,(hl)" % r]), None
    if kind == 9:
        name = label_ref()
        return rng.choice(["\tld\ta,(%s)" % name, "\tld\t(%s),a" % name,
                           "\tld\thl,(%s)" % name, "\tld\t(%s),hl" % name,
                           "\tld\tde,(%s+2)" % name]), None
    if kind < 14:
        alu = rng.choice(ALU)
        form = rng.randrange(4)
        if form == 0:
            return "\t%s%s" % (alu, r), None
        if form == 1:
            z, s = number(rng, 256)
            return "\t%s%s" % (alu, z), "\t%s%s" % (alu, s)
        if form == 2:
            return "\t%s(hl)" % alu, None
        return "\t%s(ix%+d)" % (alu, rng.randrange(-128, 128)), None
    if kind == 14:
        op = rng.choice(["inc", "dec"])
        return "\t%s\t%s" % (op, rng.choice(REG8 + RP + ["sp", "ix", "(hl)"])), None
    if kind == 15:
        reg = rng.choice(STACK)
        return "\tpush\t%s" % reg, None
    if kind == 16:
        return "\tpop\t%s" % rng.choice(STACK), None
    if kind == 17:
        cond = rng.choice(COND + [""])
        target = label_ref()
        return ("\tjp\t%s,%s" % (cond, target) if cond else "\tjp\t%s" % target), None
    if kind == 18:
        cond = rng.choice(COND + [""])
        target = label_ref()
        return ("\tcall\t%s,%s" % (cond, target) if cond else "\tcall\t%s" % target), None
    if kind == 19:
        cond = rng.choice(JR_COND + [""])
        off = rng.choice(["+2", "+4", "-2", "+0"])
        return ("\tjr\t%s,$%s" % (cond, off) if cond else "\tjr\t$%s" % off), None
    if kind == 20:
        return "\tret\t%s" % rng.choice(COND) if rng.randrange(2) else "\tret", None
    if kind == 21:
        op = rng.choice(["bit", "set", "res"])
        target = rng.choice(REG8 + ["(hl)", "(ix+3)", "(iy-4)"])
        return "\t%s\t%d,%s" % (op, rng.randrange(8), target), None
    if kind == 22:
        return "\t%s\t%s" % (rng.choice(SHIFT), rng.choice(REG8 + ["(hl)"])), None
    if kind == 23:
        return rng.choice(["\tex\tde,hl", "\tex\taf,af'", "\tex\t(sp),hl", "\tex\t(sp),ix"]), None
    if kind == 24:
        if rng.randrange(2):
            z, s = number(rng, 256)
            return "\tin\ta,(%s)" % z, "\tin\ta,(%s)" % s
        return "\tout\t(c),%s" % r, None
    if kind == 25:
        return rng.choice(["\tim\t1", "\tim\t2", "\trst\t38h", "\trst\t8", "\tdjnz\t$"]), None
    if kind == 26:
        return "\tadd\thl,%s" % rng.choice(RP + ["sp"]), None
    if kind == 27:
        return "\tsbc\thl,%s" % rng.choice(RP), None
    return "\t%s" % rng.choice(IMPLIED), None


def generate(lines, seed, gnu):
    rng = random.Random(seed)
    p = Program(rng, gnu)
    labels = max(8, min(1500, lines // 60))
    local_calls = max(4, min(250, lines // 400))
    if_blocks = max(4, min(900, lines // 200))  # pass 1 records at most 1024 outcomes
    defined = [0]  # labels defined so far

    def label_ref():
        # Half of the references go to labels not yet defined (while some are).
        if defined[0] == 0 or (defined[0] < labels and rng.randrange(2)):
            return "lbl%d" % rng.randrange(defined[0], labels)
        return "lbl%d" % rng.randrange(defined[0])

    p.line("; generated benchmark program: %d lines, seed %d" % (lines, seed))
    p.line("\tinclude\tdefs.z", "\t.include\t\"defs.s\"")
    p.line("")
    p.line("; store value into a register pair and add it to hl")
    p.line("setpair\tmacro\trgp, vl", "\t.macro\tsetpair rgp, vl", "")
    p.line("\tld\trgp,vl", "\tld\t\\rgp,\\vl", "")
    p.line("\tadd\thl,rgp", "\tadd\thl,\\rgp", "")
    p.line("\tendm", "\t.endm", "")
    p.line("; fill cnt bytes at hl with val (the loop label is local)")
    p.line("fillb\tmacro\tval, cnt, ?lp", "\t.macro\tfillb val, cnt", "")
    p.line("\tld\tb,cnt", "\tld\tb,\\cnt", "")
    p.line("?lp:\tld\t(hl),val", "lp\\@:\tld\t(hl),\\val", "")
    p.line("\tinc\thl", None, "")
    p.line("\tdjnz\t?lp", "\tdjnz\tlp\\@", "")
    p.line("\tendm", "\t.endm", "")
    p.a += z80asm_macros()
    p.line("")
    p.line("\torg\t100h")
    p.line("step\tdefl\t0", "step\t.defl\t0", "step0:\tequ\t0")

    inc_z = ["; included constants", "fancy\tequ\t1", "port\tequ\t0feh",
             "size\tequ\t40h", "base\tequ\t8000h", "mask\tequ\tsize-1"]
    inc_s = ["; included constants", "fancy\t.equ\t1", "port\t.equ\t0feh",
             "size\t.equ\t40h", "base\t.equ\t8000h", "mask\t.equ\tsize-1"]

    body = lines - len(p.z) - 1
    label_every = max(1, body // labels)
    local_every = max(1, body // local_calls)
    count = 0
    calls = 0
    ifs = 0
    if_every = max(1, body // if_blocks)
    while count < body:
        if count % label_every == 0 and defined[0] < labels:
            p.line("lbl%d:" % defined[0])
            defined[0] += 1
            count += 1
            continue
        if count % local_every == 1 and calls < local_calls:
            z, s = number(rng, 256)
            n = rng.randrange(1, 9)
            p.line("\tfillb\t%s, %d" % (z, n), "\tfillb\t%s, %d" % (s, n), "\tfillb%d\t%s" % (n, z))
            calls += 1
            count += 1
            continue
        if gnu and count and count % 100000 == 0:
            # A COFF section holds at most 65535 relocations.
            p.s.append('\t.section\t.text%d,"x"' % (count // 100000))
        if count % if_every == 2 and ifs < if_blocks and body - count > 6:
            p.line("\tif\tfancy", "\t.if\tfancy")
            p.line("\tld\ta,port", "\tld\ta,port")
            p.line("\tout\t(port),a")
            p.line("\telse", "\t.else")
            p.line("\tld\ta,size", "\tld\ta,size")
            p.line("\tendif", "\t.endif")
            ifs += 1
            count += 6
            continue
        roll = rng.randrange(100)
        if roll < 80:
            z, s = instruction(p, rng, label_ref)
            if rng.randrange(8) == 0:
                comment = "\t; " + rng.choice(COMMENTS)
                z += comment
                s = (s or z[: -len(comment)]) + comment
            p.line(z, s)
            count += 1
        elif roll < 84:
            p.line("")
            count += 1
        elif roll < 87:
            p.line("; " + rng.choice(COMMENTS))
            count += 1
        elif roll < 90:
            rgp = rng.choice(["bc", "de"])
            vl = label_ref()
            p.line("\tsetpair\t%s, %s" % (rgp, vl), None, "\tset%s\t%s" % (rgp, vl))
            count += 1
        elif roll < 93:
            kind = rng.randrange(4)
            if kind == 0:
                text = "%s %s" % (rng.choice(WORDS), rng.choice(WORDS))
                p.line("\tdefb\t\"%s\",0" % text, "\t.db\t\"%s\",0" % text)
            elif kind == 1:
                z, s = number(rng, 256)
                n = rng.randrange(256)
                p.line("\tdefb\t%s,%d,mask" % (z, n), "\t.db\t%s,%d,mask" % (s, n))
            elif kind == 2:
                ref = label_ref()
                n = rng.randrange(64)
                p.line("\tdefw\t%s,base+%d" % (ref, n), "\t.dw\t%s,base+%d" % (ref, n))
            else:
                n = rng.randrange(1, 5)
                p.line("\tdefs\t%d" % n, "\t.ds\t%d" % n)
            count += 1
        elif roll < 95:
            p.step += 1
            p.line("step\tdefl\tstep+1", "step\t.defl\tstep+1",
                   "step%d:\tequ\tstep%d+1" % (p.step, p.step - 1))
            count += 1
        else:
            p.line("\tld\tbc,step*2+size", "\tld\tbc,step*2+size",
                   "\tld\tbc,step%d*2+size" % p.step)
            count += 1
    while defined[0] < labels:  # every label referenced gets defined
        p.line("lbl%d:" % defined[0])
        defined[0] += 1
    p.line("\tend", "\t.end")
    return p, inc_z, inc_s


def write(path, lines):
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines))
        out.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lines", type=int)
    parser.add_argument("dir")
    parser.add_argument("--gnu", action="store_true", help="also write prog.s and defs.s for GNU as")
    parser.add_argument("--z80asm", action="store_true", help="also write prog.asm and defs.asm for z80asm")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    p, inc_z, inc_s = generate(args.lines, args.seed, args.gnu)
    os.makedirs(args.dir, exist_ok=True)
    write(os.path.join(args.dir, "prog.z"), p.z)
    write(os.path.join(args.dir, "defs.z"), inc_z)
    if args.gnu:
        write(os.path.join(args.dir, "prog.s"), p.s)
        write(os.path.join(args.dir, "defs.s"), inc_s)
    if args.z80asm:
        write(os.path.join(args.dir, "prog.asm"), p.a)
        write(os.path.join(args.dir, "defs.asm"), [z80asm_form(line) for line in inc_z])


if __name__ == "__main__":
    main()

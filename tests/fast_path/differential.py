#!/usr/bin/env python3
"""Differential test of the statement fast path: random programs, assembled
by yarx and by the same assembler with the fast path off, must give the same
object, listing, standard output, standard error and exit status, and the
same run-record events (yarx_event_log with and without --grammar-only).

    differential.py YARX GRAMMAR_ONLY EVENT_LOG [--programs N] [--seed S]
    differential.py YARX GRAMMAR_ONLY EVENT_LOG --cases DIR...

With --cases, every folder below the DIRs that holds a prog.z (and an
optional args file, as the fixtures have) is assembled instead, and its
events are compared.

The lines are plain statements of every operation form, with operands drawn
from every class (so most combinations are wrong), mixed with what the fast
path hands to the parser: macro definitions and calls, conditionals, strings,
other operators, brackets left open, bad numbers, long names, stray tokens,
labels defined twice or used on their own line, lines without a newline.
"""
import argparse
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

OPS = ["nop", "halt", "exx", "ldir", "neg", "ld", "ld", "ld", "add", "adc", "sub", "sbc",
       "and", "or", "xor", "cp", "inc", "dec", "push", "pop", "jp", "jp", "jr", "call",
       "ret", "djnz", "rst", "im", "ex", "in", "out", "bit", "set", "res", "rlc", "rl",
       "sla", "srl", "org", "defb", "defw", "defs", "phase", "dephase", "cmp", "jmp"]
REGS = ["a", "b", "c", "d", "e", "h", "l", "bc", "de", "hl", "sp", "ix", "iy", "af",
        "i", "r", "f", "nz", "z", "nc", "po", "pe", "p", "m"]
BRACKETS = ["(hl)", "(ix)", "(iy)", "(ix+5)", "(iy-3)", "(ix+lbl1)", "(ix 2)", "(bc)", "(de)",
            "(c)", "(sp)", "(lbl0)", "(5)", "(0feh)", "(lbl2+1)", "(hl+1)", "(", "(ix+",
            "(af)", "(a)"]
ATOMS = ["0", "1", "7", "255", "256", "-1", "-128", "0ffh", "1234h", "12q", "101b", "65535",
         "65536", "1q9", "&", "&1f", "'x'", "'ab'", "''", "'abc'", "\"str\"", "$", "$+2", "$-1",
         "lbl0", "lbl1", "lbl3", "later", "cst", "var", "-lbl0", "+5", "--3", "- + 2",
         "lbl0+1", "lbl1-lbl0", "cst-2+lbl3", "x*2", "[1+2]", "not 5", "5 mod 3", "8/0",
         "1 shl 2", "lbl0&0ffh", "lbl1|1", "5^3", "a_very_long_symbol_name_of_more_than_forty_chars",
         "undefined_one", "+", "-", ","]
DATE = re.compile(rb"^(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9]\d \d\d:\d\d \d{4}", re.M)
LABELS = ["lbl0", "lbl1", "lbl2", "lbl3", "later", "cst", "var", "mac",
          "another_very_long_label_name_over_forty_characters"]


def operand(rng):
    roll = rng.randrange(10)
    if roll < 4:
        return rng.choice(REGS)
    if roll < 6:
        return rng.choice(BRACKETS)
    return rng.choice(ATOMS)


def blank(rng):
    return rng.choice(["\t", "\t", "\t", " ", "  ", "\t\t"])


def statement(rng):
    """One line's text, without its newline."""
    roll = rng.randrange(100)
    label = ""
    if rng.randrange(4) == 0:
        name = rng.choice(LABELS)
        label = rng.choice([name + ":", name + ":", "." + name, name + " :", name])
    if roll < 55:
        op = rng.choice(OPS)
        count = rng.choice([0, 1, 1, 2, 2, 2, 3])
        if op in ("defb", "defw"):
            count = rng.randrange(0, 6)
        if op == "ex" and rng.randrange(3) == 0:
            return label + blank(rng) + rng.choice(["ex\taf,af'", "ex\taf,af", "ex af , af'", "ex\taf,af' x"])
        text = label + blank(rng) + op
        if count:
            text += blank(rng) + ",".join(operand(rng) for _ in range(count))
    elif roll < 62:
        text = rng.choice(LABELS[4:7]) + blank(rng) + rng.choice(["equ", "defl"]) + blank(rng) + rng.choice(ATOMS)
    elif roll < 68:
        text = label
    elif roll < 72:
        text = label + blank(rng) + "mac" + blank(rng) + ",".join(operand(rng) for _ in range(rng.randrange(3)))
    elif roll < 76:
        text = blank(rng) + rng.choice(["if\t1", "if\t0", "if\tlater", "else", "endif", "if"])
    elif roll < 80:
        text = rng.choice(["", ";", "; a comment", "\t; indented comment"])
    elif roll < 84:
        text = label + blank(rng) + rng.choice(["defb\t\"hello\",0", "defb\t'it''s',1", "defb\t\"ab", "defw\t'ab'",
                                                     "defb\t'ab',\"cde\",'x',lbl0,\"\"", "defb\t1,\"xyz\" 2", "defb\t\"q\",",
                                                     "defb\t\"" + "s" * 120 + "\",\"" + "t" * 70 + "\""])
    elif roll < 88:
        text = label + blank(rng) + " ".join(operand(rng) for _ in range(rng.randrange(1, 4)))
    elif roll < 90:
        text = blank(rng) + rng.choice(["list", "nolist", "eject", "title x", "end"])
    elif roll < 91:  # a line too long for the line buffer: fatal where it overflows
        text = label + blank(rng) + rng.choice(["ld\t(hl),(hl)", "ld\ta,0", "nop", "ld\ta,b", "jp\tlbl0"])
        text += "\t;" + "x" * rng.randrange(180, 230)
    else:
        text = label + blank(rng) + rng.choice(OPS) + blank(rng) + operand(rng) + rng.choice(
            [" ;c", ",", ")", " )", " x", "\t; comment"])
    return text


def program(rng):
    lines = []
    if rng.randrange(3):
        lines += ["mac\tmacro\tp1,p2", "\tld\tp1,p2", "p1:\tnop", "\tendm"]
    for _ in range(rng.randrange(1, 40)):
        lines.append(statement(rng))
    text = "\n".join(lines)
    return text + ("\n" if rng.randrange(6) else "")


def run(binary, work, args, keep=("prog.z",)):
    for name in os.listdir(work):
        if name not in keep:
            os.remove(os.path.join(work, name))
    result = subprocess.run(binary + args, cwd=work, capture_output=True, timeout=60)
    outputs = {"stdout": DATE.sub(b"DATE", result.stdout), "stderr": result.stderr, "exit": result.returncode}
    for name in sorted(os.listdir(work)):
        if name not in keep:
            with open(os.path.join(work, name), "rb") as f:
                outputs[name] = DATE.sub(b"DATE", f.read())  # listing page headers
    return outputs


def events(event_log, work, args, keep, grammar_only):
    """The event log of one run, with the outputs of that run."""
    log = os.path.join(os.path.dirname(work), "events.log")
    outputs = run([event_log, log] + (["--grammar-only"] if grammar_only else []), work, args, keep)
    with open(log, "rb") as f:
        outputs["events"] = f.read()
    return outputs


def report(what, fast, slow, text):
    differing = sorted(k for k in set(fast) | set(slow) if fast.get(k) != slow.get(k))
    print("%s differs in %s:\n%s\n" % (what, ", ".join(differing), text))


def compare_cases(args):
    failures = 0
    count = 0
    for root in args.cases:
        for folder, _, files in sorted(os.walk(root)):
            if "prog.z" not in files:
                continue
            count += 1
            arguments = ["prog.z"]
            if "args" in files:
                with open(os.path.join(folder, "args")) as f:
                    arguments = shlex.split(f.read())
            with tempfile.TemporaryDirectory() as top:
                work = os.path.join(top, "case")
                shutil.copytree(folder, work, ignore=shutil.ignore_patterns("expect.*", "args"))
                keep = tuple(os.listdir(work))
                fast = events(args.event_log, work, arguments, keep, False)
                slow = events(args.event_log, work, arguments, keep, True)
            if fast != slow:
                failures += 1
                report(folder, fast, slow, "")
    if failures:
        sys.exit(1)
    print("%d cases: the same events with and without the fast path" % count)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("yarx")
    parser.add_argument("grammar_only")
    parser.add_argument("event_log")
    parser.add_argument("--cases", nargs="+")
    parser.add_argument("--programs", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    args.yarx, args.grammar_only = os.path.abspath(args.yarx), os.path.abspath(args.grammar_only)
    args.event_log = os.path.abspath(args.event_log)
    if args.cases:
        compare_cases(args)
        return
    rng = random.Random(args.seed)
    option_sets = [[], ["-O", "-f", "-m", "-t"], ["-z", "-S", "-h"]]
    failures = 0
    with tempfile.TemporaryDirectory() as top:
        work = os.path.join(top, "case")
        os.mkdir(work)
        for number in range(args.programs):
            text = program(rng)
            options = option_sets[number % len(option_sets)] + ["prog.z"]
            with open(os.path.join(work, "prog.z"), "w", newline="\n") as f:
                f.write(text)
            runs = [(run([args.yarx], work, options), run([args.grammar_only], work, options)),
                    (events(args.event_log, work, options, ("prog.z",), False),
                     events(args.event_log, work, options, ("prog.z",), True))]
            for fast, slow in runs:
                if fast != slow:
                    failures += 1
                    report("program %d (%s)" % (number, " ".join(options)), fast, slow, text)
            if failures >= 5:
                break
    if failures:
        sys.exit(1)
    print("%d programs: the same outputs and events with and without the fast path" % args.programs)


if __name__ == "__main__":
    main()

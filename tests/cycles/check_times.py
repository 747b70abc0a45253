#!/usr/bin/env python3
"""The cycle table against the instructions yarx assembles and two Z80 cores.

    check_times.py YARX CYCLE_TIMES DIR forms
        every form of forms.py, assembled by yarx: each must have a time
    check_times.py YARX CYCLE_TIMES DIR z80ex Z80_HOST
        the forms run in the z80ex host: T-states and M1 cycles of each case
    check_times.py YARX CYCLE_TIMES DIR dezog ZSIM_RUN
        the forms run by DeZog's CPU: T-states of each case
    check_times.py YARX CYCLE_TIMES DIR cpc CPC_TABLE
        the CPC column against the cited table, a line per case
    check_times.py YARX CYCLE_TIMES DIR objdump OBJDUMP
        every opcode, decoded by binutils' objdump and assembled by yarx: each
        form yarx encodes has a time and is in forms.py, and forms.py has no other

DIR is a scratch folder. Prints each disagreement and a summary; exit
status 0 when all agree, 1 when one does not.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forms  # noqa: E402
import space  # noqa: E402

LISTED = re.compile(r"^\s*(\d+):\t([0-9A-F]{4})  ([0-9A-F]*) *\t")
REFUSED = re.compile(r"^prog\.z:(\d+): (?!warning)")  # an error on a line


def assemble(yarx, folder, source):
    """Assembles source in folder; gives line number -> (address, hex bytes)."""
    result, listed = run_yarx(yarx, folder, source)
    if result.returncode != 0:
        sys.exit(f"yarx failed on the cases:\n{result.stdout}{result.stderr}")
    return listed


def run_yarx(yarx, folder, source):
    """yarx's run on source in folder, and its listing: line -> (address, hex bytes)."""
    with open(os.path.join(folder, "prog.z"), "w") as out:
        out.write(source)
    result = subprocess.run([yarx, "-x", "prog.lst", "prog.z"], cwd=folder,
                            capture_output=True, text=True)
    listed = {}
    with open(os.path.join(folder, "prog.lst")) as listing:
        for line in listing:
            match = LISTED.match(line)
            if match:
                listed[int(match[1])] = (int(match[2], 16), match[3])
    return result, listed


def table_times(cycle_times, hex_bytes):
    """The table's times of each instruction: (z80, msx, cpc, m1) or None."""
    result = subprocess.run([cycle_times], input="".join(h + "\n" for h in hex_bytes),
                            capture_output=True, text=True, check=True)
    times = []
    for line in result.stdout.splitlines():
        if line == "-":
            times.append(None)
            continue
        z80, msx, cpc, m1 = line.split()
        times.append(tuple(tuple(map(int, t.split("/"))) for t in (z80, msx, cpc)) + (int(m1),))
    return times


def program_cases(yarx, cycle_times, folder):
    """The forms as run: each case with its address, bytes and table time."""
    cases = forms.cases()
    text, lines = forms.program(cases)
    listed = assemble(yarx, folder, text)
    found = [listed.get(line, (None, "")) for line in lines]
    times = table_times(cycle_times, [hex_bytes for _, hex_bytes in found])
    return [(case, address, hex_bytes, time)
            for case, (address, hex_bytes), time in zip(cases, found, times)]


def expected(outcome, cycles):
    return cycles[1] if outcome == "not" else cycles[0]


def check_forms(run):
    failures = [f"no time for {case[2]} ({hex_bytes or 'no bytes'})"
                for case, _, hex_bytes, time in run if time is None]
    forms_count = len({case[2] for case, *_ in run})
    return failures, f"{forms_count} forms, each with a time"


def trace_steps(lines, cumulative):
    """(address, T-states, M1 cycles or None) per traced instruction."""
    steps, before = [], 0
    for line in lines:
        fields = line.split()
        t_states = int(fields[1])
        if cumulative:
            t_states, before = t_states - before, t_states
        steps.append((int(fields[0], 16), t_states, int(fields[2]) if len(fields) > 2 else None))
    return steps


def check_core(run, steps, core):
    """Each case's first step at its address, in order, against the table."""
    failures, position, checked = [], 0, 0
    for (outcome, setup, instruction), address, _, time in run:
        while position < len(steps) and steps[position][0] != address:
            position += 1
        if position == len(steps):
            failures.append(f"{instruction} ({outcome}) at {address:04X}: never run")
            break
        _, t_states, m1 = steps[position]
        position += 1
        checked += 1
        want = expected(outcome, time[0])
        if t_states != want:
            failures.append(f"{instruction} ({outcome}, {setup}): {core} {t_states} T-states, "
                            f"table {want}")
        if m1 is not None and m1 != time[3]:
            failures.append(f"{instruction}: {core} {m1} M1 cycles, table {time[3]}")
    forms_count = len({case[2] for case, *_ in run})
    return failures, f"{forms_count} forms in {checked} cases agree with {core}"


def run_z80ex(host, folder):
    trace = os.path.join(folder, "prog.trace")
    subprocess.run([host, "--bare", "--steps", "100000", "--trace", trace, "prog.bin"],
                   cwd=folder, check=True)
    with open(trace) as lines:
        return trace_steps(lines, cumulative=False)


def run_dezog(zsim_run, folder):
    result = subprocess.run(["node", zsim_run, "prog.bin", "--org", "0", "--start", "0x100",
                             "--steps", "100000"], cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"zsim-run failed ({result.returncode}): {result.stderr}")
    return trace_steps(result.stdout.splitlines(), cumulative=True)


SOURCES = ("instrtim", "cpcwiki", "mdl", "caprice32")


def checked_by(field, nops):
    """The sources of a CPC line's last field ("instrtim+mdl", "caprice32, mdl 5"
    or "unchecked"), and MDL's number where it differs; None if malformed."""
    sources, _, dissent = (part.strip() for part in field.partition(","))
    if sources == "unchecked" and not dissent:
        return [], None
    names = sources.split("+")
    if not all(name in SOURCES for name in names) or len(set(names)) != len(names):
        return None
    if not dissent:
        return names, None
    other = dissent.removeprefix("mdl ")
    if "mdl" in names or other == dissent or other == nops:
        return None
    return names, other


def check_cpc(yarx, cycle_times, folder, table_file):
    """CPC_TABLE lines: `group | the source's row | instruction | NOPs | checked`."""
    rows, sources = [], []
    with open(table_file) as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                row = [field.strip() for field in line.split("|")]
                by = checked_by(row[4], row[3]) if len(row) == 5 else None
                if by is None:
                    sys.exit(f"{table_file}: not `group | row | instruction | NOPs | "
                             f"SOURCE+SOURCE[, mdl N]` (sources: {', '.join(SOURCES)}; "
                             f"or unchecked): {line.strip()}")
                rows.append(row)
                sources.append(by)
    source = "\torg 8000h\n" + "".join(f"\t{row[2]}\n" for row in rows)
    listed = assemble(yarx, folder, source)
    times = table_times(cycle_times, [listed[number + 2][1] for number in range(len(rows))])
    failures = []
    for (group, mnemonic, instruction, nops, _), time in zip(rows, times):
        want = tuple(map(int, nops.split("/"))) * (1 if "/" in nops else 2)
        if time is None or time[2] != want:
            got = "none" if time is None else "/".join(map(str, time[2]))
            failures.append(f"{group}: {mnemonic} ({instruction}): source {nops}, table {got}")
    groups = len({row[0] for row in rows})
    kinds = ", ".join(f"{name} {sum(name in names for names, _ in sources)}"
                      for name in SOURCES)
    differs = sum(other is not None for _, other in sources)
    unchecked = sum(not names for names, _ in sources)
    return failures, (f"{len(rows)} CPC cases in {groups} groups agree with their sources "
                      f"({kinds}; MDL differs on {differs}; {unchecked} unchecked)")


def check_space(yarx, cycle_times, folder, objdump):
    """Every opcode objdump decodes, in yarx's syntax, against yarx and the table."""
    read = space.decode(objdump, folder)
    instructions = [entry for entry in read if not entry[3].startswith("defb")]
    lines, source = [], []
    for _, address, _, text in instructions:
        source += [f"\torg 0{address:X}h", f"\t{space.yarx_text(text)}"]
        lines.append(len(source))
    work = os.path.join(folder, "space")
    os.makedirs(work, exist_ok=True)
    result, listed = run_yarx(yarx, work, "".join(line + "\n" for line in source))
    refused_lines = {int(match[1]) for match in map(REFUSED.match, result.stderr.splitlines())
                     if match}
    failures, encoded, other, refused = [], [], [], set()
    forms_of = {}  # a form's key -> whether yarx encodes it, per operand set
    for (slot, address, hex_bytes, text), line in zip(instructions, lines):
        key = space.form_key(hex_bytes)
        source_line = space.yarx_text(text)
        if line in refused_lines:
            refused.add(key)
            forms_of.setdefault(key, {})[slot.operands] = False
            continue
        forms_of.setdefault(key, {})[slot.operands] = True
        got = listed.get(line, (address, ""))[1]
        if got == hex_bytes:
            encoded.append((source_line, got, key))
        elif got and space.same_instruction(objdump, work, address, got, text):
            other.append((source_line, got, hex_bytes))  # another opcode, the same instruction
        else:
            failures.append(f"`{source_line}`, read by objdump in {hex_bytes}: yarx encodes "
                            f"{got or 'no bytes'}, which objdump reads otherwise")
    for key, sets in sorted(forms_of.items()):
        if len(set(sets.values())) > 1:
            failures.append(f"{key}: yarx encodes it with one operand set and not the other")
    timed = encoded + [(line, got, None) for line, got, _ in other]
    for (source_line, got, _), time in zip(timed, table_times(cycle_times, [t[1] for t in timed])):
        if time is None:
            failures.append(f"no time for `{source_line}` ({got})")
    forms_found = {key for *_, key in encoded}
    forms_listed = {space.form_key(hex_bytes): case[2]
                    for case, _, hex_bytes, _ in program_cases(yarx, cycle_times, folder)
                    if hex_bytes}
    for key, instruction in sorted(forms_listed.items()):
        if key not in forms_found:
            failures.append(f"forms.py's `{instruction}` ({key}) is not a form yarx encodes "
                            "in the decoded space")
    for key in sorted(forms_found - forms_listed.keys()):
        failures.append(f"`{next(l for l, _, k in encoded if k == key)}` ({key}) is a form "
                        "yarx encodes that forms.py lacks")
    opcodes = len(read) // len(space.OPERAND_SETS)
    decoded = {space.form_key(entry[2]) for entry in instructions}
    summary = (f"{opcodes} opcodes, each with {len(space.OPERAND_SETS)} operand sets: "
               f"{len(decoded)} decoded by objdump, {opcodes - len(decoded)} not instructions; "
               f"yarx encodes {len(forms_found)} to the same bytes (each with a time and in "
               f"forms.py), {len({space.form_key(h) for *_, h in other})} as another opcode of "
               f"the same instruction, and refuses {len(refused)}")
    return failures, summary


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    yarx, cycle_times, folder = (os.path.abspath(path) for path in sys.argv[1:4])
    mode = sys.argv[4]
    os.makedirs(folder, exist_ok=True)
    if mode == "cpc":
        failures, summary = check_cpc(yarx, cycle_times, folder, sys.argv[5])
    elif mode == "objdump":
        failures, summary = check_space(yarx, cycle_times, folder, sys.argv[5])
    else:
        run = program_cases(yarx, cycle_times, folder)
        if mode == "forms":
            failures, summary = check_forms(run)
        elif mode == "z80ex":
            failures, summary = check_core(run, run_z80ex(os.path.abspath(sys.argv[5]), folder), "z80ex")
        elif mode == "dezog":
            failures, summary = check_core(run, run_dezog(os.path.abspath(sys.argv[5]), folder), "DeZog")
        else:
            sys.exit(__doc__)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} disagreements" if failures else summary)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

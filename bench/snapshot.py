#!/usr/bin/env python3
"""Digests of everything yarx writes for the fixtures, the examples and a
generated program, to show that a change keeps every output byte.

    snapshot.py YARX REPO > digests.txt

Each case runs in a fresh temporary directory: every fixture with its own
arguments, every example and a generated 20,000-line program, the last two
also with -h. One line per output: case, file (or stdout, stderr, exit) and
the SHA-256 of its bytes, with listing page-header dates masked. Compare two
runs with diff.
"""
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

DATE = re.compile(rb"^(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9]\d \d\d:\d\d \d{4}", re.M)


def mask(data):
    return DATE.sub(b"DATE", data)


def run_case(yarx, name, source_dir, args, out):
    with tempfile.TemporaryDirectory() as work:
        for entry in os.listdir(source_dir):
            if entry.startswith("expect.") or entry == "args":
                continue
            path = os.path.join(source_dir, entry)
            if os.path.isfile(path):
                shutil.copy(path, work)
        before = {f: open(os.path.join(work, f), "rb").read() for f in os.listdir(work)}
        result = subprocess.run([yarx] + args, cwd=work, capture_output=True)
        for stream, data in (("stdout", result.stdout), ("stderr", result.stderr)):
            out.append("%s %s %s" % (name, stream, hashlib.sha256(mask(data)).hexdigest()))
        out.append("%s exit %d" % (name, result.returncode))
        for f in sorted(os.listdir(work)):
            data = open(os.path.join(work, f), "rb").read()
            if before.get(f) != data:
                out.append("%s %s %s" % (name, f, hashlib.sha256(mask(data)).hexdigest()))


def main():
    yarx, repo = os.path.abspath(sys.argv[1]), sys.argv[2]
    out = []
    fixtures = os.path.join(repo, "tests", "fixtures")
    for area in sorted(os.listdir(fixtures)):
        for case in sorted(os.listdir(os.path.join(fixtures, area))):
            case_dir = os.path.join(fixtures, area, case)
            args_file = os.path.join(case_dir, "args")
            args = shlex.split(open(args_file).read()) if os.path.exists(args_file) else ["prog.z"]
            run_case(yarx, "%s/%s" % (area, case), case_dir, args, out)
    examples = os.path.join(repo, "examples")
    for example in sorted(os.listdir(examples)):
        if example.endswith(".z"):
            run_case(yarx, "examples/" + example, examples, [example], out)
            run_case(yarx, "examples/" + example + "/-h", examples, ["-h", example], out)
    with tempfile.TemporaryDirectory() as gen:
        subprocess.run([sys.executable, os.path.join(repo, "bench", "generate.py"), "20000", gen], check=True)
        run_case(yarx, "generated", gen, ["prog.z"], out)
        run_case(yarx, "generated/-h", gen, ["-h", "prog.z"], out)
    print("\n".join(out))


if __name__ == "__main__":
    main()

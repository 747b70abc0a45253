#!/usr/bin/env python3
"""same_timing.py TEXT JSON: yarx-cycles's text and JSON outputs of one run
tell the same statements, blocks and totals."""
import json
import re
import sys

text_path, json_path = sys.argv[1:3]
document = json.load(open(json_path, encoding="utf-8"))
lines = open(text_path, encoding="utf-8", errors="replace").read().splitlines()

statements, blocks, total = [], [], None
for line in lines:
    if line.startswith("block "):
        match = re.fullmatch(r"block (.+): (\d+)(?: to (\d+))? (T-states|NOPs)", line)
        blocks.append((match[1], int(match[2]), int(match[3] or match[2])))
    elif line.startswith("total: "):
        match = re.fullmatch(r"total: (\d+)(?: to (\d+))? (T-states|NOPs)", line)
        total = (int(match[1]), int(match[2] or match[1]))
    else:
        place, address, size, cycles, _ = line.split("\t", 4)
        file, number = place.rsplit(":", 1)
        cycles = [int(c) for c in cycles.split("/")] if cycles else None
        statements.append((file, int(number), int(address, 16), int(size), cycles))

problems = []
from_json = [(s["file"], s["line"], s["address"], s["size"], s.get("cycles"))
             for s in document["statements"]]
if from_json != statements:
    problems.append("the statements differ")
if any(("cycles" in s) != ("m1" in s) for s in document["statements"]):
    problems.append("m1 without cycles, or cycles without m1")
if [(b["label"], b["min"], b["max"]) for b in document["blocks"]] != blocks:
    problems.append("the blocks differ")
if (document["total"]["min"], document["total"]["max"]) != total:
    problems.append("the totals differ")
timed = [s for s in document["statements"] if "cycles" in s]
if (sum(min(s["cycles"]) for s in timed), sum(max(s["cycles"]) for s in timed)) != total:
    problems.append("the total is not the sum of the statements")
for problem in problems:
    print(f"{json_path}: {problem}")
sys.exit(1 if problems else 0)

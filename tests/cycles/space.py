"""The whole Z80 instruction space, decoded by GNU objdump, as yarx lines.

Every opcode of every prefix group (unprefixed, CB, ED, DD and FD, DD CB d
and FD CB d) gets a 4-byte slot of its own: prefix, opcode, then example
operand bytes. objdump (binutils-z80) decodes all slots at once; the
instruction at the start of each slot, written in yarx's syntax, is one line
for yarx to assemble. The operand bytes are each a one-byte instruction on
their own, so what objdump makes of a slot's rest never runs into the next
slot. Each opcode is laid twice, with two operand sets: one negative
(n = FBh, nn = 12FBh, d and e = -5) and one positive (n = 34h, nn = 5634h,
d and e = +52); an n after a d is the set's second byte (12h, 56h).
"""
import collections
import os
import re
import subprocess
import sys

BASE = 0x1000  # the slots' address, so that a relative jump's target is never below 0
OPERAND_SETS = [(0xFB, 0x12), (0x34, 0x56)]
PAD = 0x12  # fills a slot after the two operand bytes: ld (de),a
PREFIX_GROUPS = [(), (0xCB,), (0xED,), (0xDD,), (0xFD,), (0xDD, 0xCB), (0xFD, 0xCB)]

LINE = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f ]+?)\s*\t(.*)$")
HEX = re.compile(r"\b0x([0-9a-f]+)\b")
# binutils' mnemonics that yarx spells otherwise: its sli is yarx's sll.
MNEMONICS = {"sli": "sll"}


Slot = collections.namedtuple("Slot", "prefix opcode operands code")


def slot_bytes(prefix, opcode, operands):
    first, second = operands
    if len(prefix) == 2:  # DD CB d op: the displacement comes before the opcode
        return bytes(prefix + (first, opcode))
    return bytes((prefix + (opcode, first, second, PAD, PAD))[:4])


def slots():
    """Every slot, in address order."""
    laid = []
    for operands in OPERAND_SETS:
        for prefix in PREFIX_GROUPS:
            for opcode in range(256):
                if not prefix and opcode in (0xCB, 0xED, 0xDD, 0xFD):
                    continue  # the prefixes: each has its group
                if prefix in ((0xDD,), (0xFD,)) and opcode == 0xCB:
                    continue  # DD CB and FD CB are groups of their own
                laid.append(Slot(prefix, opcode, operands, slot_bytes(prefix, opcode, operands)))
    return laid


def disassemble(objdump, path, address):
    """objdump's reading of the file loaded at address: {address: (hex bytes, text)}."""
    result = subprocess.run([objdump, "-D", "-b", "binary", "-m", "z80",
                             f"--adjust-vma={address:#x}", path],
                            capture_output=True, text=True, check=True)
    decoded = {}
    for line in result.stdout.splitlines():
        match = LINE.match(line)
        if match:
            decoded[int(match[1], 16)] = (match[2].replace(" ", "").upper(), match[3].strip())
    return decoded


def decode(objdump, folder):
    """Every slot with objdump's reading of it: (slot, address, hex bytes, text)."""
    laid = slots()
    path = os.path.join(folder, "space.bin")
    with open(path, "wb") as out:
        out.write(b"".join(slot.code for slot in laid))
    decoded = disassemble(objdump, path, BASE)
    read = []
    for number, slot in enumerate(laid):
        address = BASE + 4 * number
        hex_bytes, text = decoded.get(address, ("", ""))
        if not hex_bytes or not slot.code.hex().upper().startswith(hex_bytes):
            sys.exit(f"objdump did not read the slot {slot.code.hex()} at {address:04X} on its own")
        read.append((slot, address, hex_bytes, text))
    return read


def same_instruction(objdump, folder, address, hex_bytes, text):
    """Whether objdump reads hex_bytes at address as the one instruction text."""
    path = os.path.join(folder, "other.bin")
    with open(path, "wb") as out:
        out.write(bytes.fromhex(hex_bytes))
    return list(disassemble(objdump, path, address).values()) == [(hex_bytes, text)]


def yarx_text(text):
    """objdump's text in yarx's syntax: 0x12fb is 012FBh, sli is sll."""
    text = HEX.sub(lambda match: f"0{match[1].upper()}h", text)
    mnemonic, _, operands = text.partition(" ")
    return f"{MNEMONICS.get(mnemonic, mnemonic)} {operands}".strip()


def form_key(hex_bytes):
    """An instruction's form: its prefix and opcode bytes and its length."""
    code = bytes.fromhex(hex_bytes)
    if len(code) == 4 and code[0] in (0xDD, 0xFD) and code[1] == 0xCB:
        return f"{code[0]:02X}CB..{code[3]:02X}"
    opcode = code[:2] if code[0] in (0xCB, 0xED, 0xDD, 0xFD) and len(code) > 1 else code[:1]
    return opcode.hex().upper() + ".." * (len(code) - len(opcode))

"""make_dictionary.py WORD_LIST BASE: writes the dictionary set BASE.d, BASE.i, BASE.s and BASE.app.

The format is described in spell/main_dictionary.h. Every word is a group of its own, so no prefixes are shared.
"""
import re
import struct
import sys
from pathlib import Path

ALPHABET = "abcdefghijklmnopqrstuvwxyz'"
CODES = 28
SEPARATOR = 255
LAST_LETTER = 224
FIRST_CODE_AFTER_BREAK = ALPHABET.index("n") + 1
LARGEST_CELL = 0xFFFF


def read_words(path):
    lines = Path(path).read_text(encoding="utf-8").splitlines()
    return {line.lower() for line in lines if re.fullmatch(r"[A-Za-z][A-Za-z']*", line)}


def encode_cell(tails):
    """Gives the cell's bytes and its break."""
    halves = [bytearray(), bytearray()]
    for tail in sorted(tails):
        halves[tail[0] >= FIRST_CODE_AFTER_BREAK] += bytes([SEPARATOR, *tail[:-1], LAST_LETTER + tail[-1]])
    return halves[0] + halves[1], len(halves[0])


def main(word_list, base):
    words = read_words(word_list)
    cells = [[] for _ in range(CODES * CODES)]
    for word in words:
        if len(word) > 2:
            first, second, *tail = (ALPHABET.index(letter) + 1 for letter in word)
            cells[(first - 1) * CODES + second].append(tail)

    data, offsets, sizes, breaks = bytearray(), [], [], []
    for number, tails in enumerate(cells):
        cell, split = encode_cell(tails)
        if len(cell) > LARGEST_CELL:
            sys.exit(f"cell {number} needs {len(cell)} bytes; the index can describe {LARGEST_CELL}")
        offsets.append(len(data))
        sizes.append(len(cell))
        breaks.append(split)
        data += cell

    count = len(cells)
    Path(base).parent.mkdir(parents=True, exist_ok=True)
    Path(base + ".d").write_bytes(data)
    Path(base + ".i").write_bytes(struct.pack(f"<{count}I{count}H{count}H", *offsets, *sizes, *breaks))
    Path(base + ".s").write_text("," + "".join(word + "," for word in sorted(words) if len(word) <= 2))
    Path(base + ".app").write_text("")


if __name__ == "__main__":
    main(*sys.argv[1:])

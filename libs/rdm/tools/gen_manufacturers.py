#!/usr/bin/env python3
"""Turns the ESTA manufacturer ID list (data/esta-manufacturers.tsv) into the
built-in table of veltrix::rdm::manufacturers.

Input: a header line "id<TAB>name", then one row per manufacturer: four hex
digits, a tab, the registered name (UTF-8, kept byte for byte). Rows must be
sorted by ID with no ID twice; anything else stops the build with a message
naming the line.

Usage: gen_manufacturers.py <input.tsv> <output.cpp>
"""

import sys


def fail(path, line_no, why):
    sys.exit(f"{path}:{line_no}: {why}")


def c_literal(raw: bytes) -> str:
    # Octal escapes end after three digits, so they never swallow the
    # character that follows (unlike \x escapes).
    out = []
    for b in raw:
        if b in (0x22, 0x5C) or b < 0x20 or b >= 0x7F:
            out.append("\\%03o" % b)
        else:
            out.append(chr(b))
    return '"' + "".join(out) + '"'


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_manufacturers.py <input.tsv> <output.cpp>")
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, "rb") as f:
        lines = f.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if not lines or lines[0].rstrip(b"\r") != b"id\tname":
        fail(src, 1, 'expected the header line "id<TAB>name"')

    rows = []
    for no, line in enumerate(lines[1:], start=2):
        if line.endswith(b"\r"):
            fail(src, no, "carriage return in row")
        parts = line.split(b"\t")
        if len(parts) != 2:
            fail(src, no, "expected two tab-separated columns")
        ident, name = parts
        if len(ident) != 4 or any(c not in b"0123456789abcdefABCDEF" for c in ident):
            fail(src, no, f"manufacturer ID {ident!r} is not four hex digits")
        try:
            name.decode("utf-8")
        except UnicodeDecodeError:
            fail(src, no, "name is not valid UTF-8")
        if not name:
            fail(src, no, "empty name")
        value = int(ident, 16)
        if rows and value <= rows[-1][0]:
            fail(src, no, f"ID {value:04X} is not above the previous row's {rows[-1][0]:04X}")
        rows.append((value, name))

    out = [
        "// Generated from data/esta-manufacturers.tsv by libs/rdm/tools/gen_manufacturers.py.",
        "// Do not edit: change the data file instead.",
        '#include "veltrix/rdm/manufacturers.hpp"',
        "",
        "namespace veltrix::rdm::manufacturers {",
        "namespace {",
        f"constexpr Entry kEntries[{len(rows)}] = {{",
    ]
    for value, name in rows:
        out.append(f"    {{0x{value:04X}, {c_literal(name)}}},")
    out += [
        "};",
        "}  // namespace",
        "",
        "std::span<const Entry> table() { return kEntries; }",
        "",
        "}  // namespace veltrix::rdm::manufacturers",
        "",
    ]
    text = "\n".join(out)
    try:
        with open(dst, "r", encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(dst, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

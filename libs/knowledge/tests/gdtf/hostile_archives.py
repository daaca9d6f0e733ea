#!/usr/bin/env python3
"""Writes GDTF archives that a reader must refuse (or read) safely into the
folder given as the only argument. The GDTF tests run it."""
import os
import struct
import sys
import zipfile

out = sys.argv[1]
MIB = 1 << 20
DOC = ('<?xml version="1.0" encoding="UTF-8"?>\n<GDTF DataVersion="1.2">'
       '<FixtureType Name="{name}" Manufacturer="Test"><DMXModes>'
       '<DMXMode Name="M"><DMXChannels><DMXChannel Offset="1"/></DMXChannels></DMXMode>'
       '</DMXModes></FixtureType></GDTF>\n')


def path(name):
    return os.path.join(out, name)


def write(name, entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path(name), "w", method) as z:
        for entry, data in entries:
            z.writestr(entry, data)


def patch(name, fn):
    """Rewrites the headers of the archive's last entry through fn(bytes, local, central)."""
    with open(path(name), "rb") as f:
        data = bytearray(f.read())
    local = data.rfind(b"PK\x03\x04")
    central = data.rfind(b"PK\x01\x02")
    fn(data, local, central)
    with open(path(name), "wb") as f:
        f.write(data)


def set_sizes(uncompressed):
    def fn(data, local, central):
        struct.pack_into("<I", data, local + 22, uncompressed)
        struct.pack_into("<I", data, central + 24, uncompressed)
    return fn


def set_encrypted(data, local, central):
    for at in (local + 6, central + 8):
        flags = struct.unpack_from("<H", data, at)[0]
        struct.pack_into("<H", data, at, flags | 1)


# Readable: the description in a folder, in capitals; two descriptions.
write("nested.gdtf", [("Data/readme.txt", "x"), ("Data/DESCRIPTION.XML", DOC.format(name="Nested"))])
write("two.gdtf", [("description.xml", DOC.format(name="First")),
                   ("other/description.xml", DOC.format(name="Second"))])
# Too many entries; a directory past 4 MiB under the entry limit.
write("many.gdtf", [(f"f{i}", "") for i in range(10000)] + [("description.xml", DOC.format(name="Many"))],
      zipfile.ZIP_STORED)
write("bigdir.gdtf", [(f"{i:05d}" + "n" * 480, "") for i in range(9000)]
      + [("description.xml", DOC.format(name="Big"))], zipfile.ZIP_STORED)
# Declared at 17 MiB; a bomb that says what it inflates to; one that lies.
write("declared.gdtf", [("description.xml", DOC.format(name="Declared"))])
patch("declared.gdtf", set_sizes(17 * MIB))
bomb = DOC.format(name="Bomb").replace("</GDTF>", "<!--" + " " * (17 * MIB) + "--></GDTF>")
write("bomb.gdtf", [("description.xml", bomb)])
write("lying.gdtf", [("description.xml", bomb)])
patch("lying.gdtf", set_sizes(1000))
# No description; an encrypted one; not UTF-8; cut short; not an archive.
write("nodesc.gdtf", [("model.3ds", "x")])
write("encrypted.gdtf", [("description.xml", DOC.format(name="Secret"))], zipfile.ZIP_STORED)
patch("encrypted.gdtf", set_encrypted)
write("latin1.gdtf", [("description.xml", DOC.format(name="Caf\xe9").encode("latin-1"))])
with open(path("nested.gdtf"), "rb") as f:
    whole = f.read()
with open(path("truncated.gdtf"), "wb") as f:
    f.write(whole[: len(whole) // 2])
with open(path("text.gdtf"), "w") as f:
    f.write("just some notes\n")

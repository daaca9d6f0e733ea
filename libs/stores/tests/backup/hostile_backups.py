#!/usr/bin/env python3
"""Writes backup archives that a restore must plan safely into the folder
given as the first argument; with "many" as the second, only the two
archives of 200,000 and 200,001 names. The backup tests run it."""
import json
import os
import struct
import sys
import time
import zipfile

out = sys.argv[1]
MIB = 1 << 20
MANIFEST = {"format": 1, "app_version": "0.14.0", "created_unix_ms": 1, "platform": "linux",
            "counts": {"captures": 0, "manufacturer_pids": 0, "gdtf": 0}}


class RawName(zipfile.ZipInfo):
    """An entry whose stored name is exactly these bytes, flagged as not UTF-8."""

    def __init__(self, raw):
        super().__init__(raw.decode("cp437"))
        self.raw = raw

    def _encodeFilenameFlags(self):
        return self.raw, self.flag_bits & ~0x800


def path(name):
    return os.path.join(out, name)


def manifest(**changes):
    m = dict(MANIFEST)
    m.update(changes)
    return json.dumps(m)


def write(name, entries, manifest_text=None):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        if manifest_text is not None:
            z.writestr("backup.json", manifest_text)
        for entry, data in entries:
            info = entry if isinstance(entry, zipfile.ZipInfo) else zipfile.ZipInfo(entry)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def add_empty_entries(z, names):
    """Empty stored entries, written as ZipFile.writestr writes them (the
    same local headers and, at close, the same directory) without its work
    for each one: for archives of hundreds of thousands of names."""
    moment = time.localtime(time.time())[:6]
    for name in names:
        info = zipfile.ZipInfo(name, date_time=moment)
        info.compress_type = zipfile.ZIP_STORED
        info.external_attr = 0o600 << 16
        info.file_size = info.compress_size = info.CRC = 0
        info.header_offset = z.fp.tell()
        z.fp.write(info.FileHeader(False))
        z.filelist.append(info)
        z.NameToInfo[info.filename] = info
    z.start_dir = z.fp.tell()


if len(sys.argv) > 2 and sys.argv[2] == "many":
    for count in (200000, 200001):
        with zipfile.ZipFile(path("many-%d.zip" % count), "w", zipfile.ZIP_STORED) as z:
            z.writestr("backup.json", manifest())
            add_empty_entries(z, ("captures/u/%d.json" % i for i in range(count - 1)))
    sys.exit(0)

link = zipfile.ZipInfo("captures/u/link.json")
link.external_attr = 0o120777 << 16
big = b"\0" * (16 * MIB + 1)
import warnings
warnings.simplefilter("ignore")  # zipfile warns of the duplicate name, which is the point
write("hostile.zip", [
    ("../x", b"x"),
    ("/abs.json", b"x"),
    ("captures//a.json", b"x"),
    ("captures/u /a.json", b"x"),
    ("captures/CON/a.json", b"x"),
    ("captures/u/a:b.json", b"x"),
    ("captures/u/a\\b.json", b"x"),
    ("captures/u/soft\u00adhyphen.json", b"x"),
    ("credentials/x", b"x"),
    ("Credentials/y", b"x"),
    ("gdtf/b.GDTF", b"x"),
    ("gdtf/sub/a.gdtf", b"x"),
    ("gdtf/a.gdtf", b"gdtf"),
    ("captures/simulator/u/a.json", b"{}"),
    ("captures/simulator/a.json", b"{}"),
    (link, b"/etc/passwd"),
    ("captures/u/dup.json", b"first"),
    ("captures/u/dup.json", b"second"),
    ("captures/u/A.json", b"x"),
    ("captures/u/a.json", b"x"),
    ("captures/u/\u00e9.json", b"x"),
    ("captures/u/e\u0301.json", b"x"),
    (RawName(b"captures/u/\x82t\x82.json"), b"cp437"),
    ("captures/u/\u00e9t\u00e9.json", b"utf-8"),
    ("captures/u/big.json", big),
    ("gdtf/big.gdtf", big),
    ("captures/templates/x.json", b"{}"),
    ("manufacturer-pids/acme.json", b"{}"),
    ("captures/dir/", b""),
    ("captures/u2", b"x"),
    ("captures/u2/a.json", b"{}"),
], manifest())

# An entry that inflates far past the 10 bytes it declares.
write("bomb.zip", [("captures/u/bomb.json", b"\0" * 100000)], manifest())
with open(path("bomb.zip"), "rb") as f:
    data = bytearray(f.read())
local = data.rfind(b"PK\x03\x04")
central = data.rfind(b"PK\x01\x02")
struct.pack_into("<I", data, local + 22, 10)
struct.pack_into("<I", data, central + 24, 10)
with open(path("bomb.zip"), "wb") as f:
    f.write(data)

write("newer.zip", [], '{"format": 5000000000, "junk": true}')
write("newer-array.zip", [], '[2]')
no_counts = dict(MANIFEST)
del no_counts["counts"]
write("no-counts.zip", [], json.dumps(no_counts))
write("twice.zip", [], '{"format":1,"platform":"a","platform":"b"}')
write("bad-reason.zip", [], manifest(skipped=[{"path": "p", "reason": "x"}]))
write("no-manifest.zip", [("captures/u/a.json", b"{}")])
write("big-manifest.zip", [], manifest(app_version="x" * MIB))
with open(path("not-a-zip.zip"), "wb") as f:
    f.write(b"just text\n")

#!/usr/bin/env python3
"""Reads the resources of a Windows program file (PE32+): the version
information and the manifest, as the Explorer's Properties -> Details and the
loader see them.

  pe_resources.py FILE version    KEY=VALUE lines: FileVersion and
                                  ProductVersion from the fixed part (four
                                  numbers), then every string of the table
  pe_resources.py FILE manifest   the manifest's text
"""
import struct
import sys

RT_VERSION = 16
RT_MANIFEST = 24


def resources(data):
    """{type id: [bytes of each resource of that type]}"""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        spans.append((rva, max(size, raw_size), raw))

    def offset_of(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit("address %#x is in no section" % rva)

    base = offset_of(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for type_id, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                at = offset_of(rva)
                found.setdefault(type_id, []).append(data[at:at + size])
    return found


def version_block(blob, at=0):
    """(key, value bytes, children, end) of one VS_VERSIONINFO-style block."""
    length, value_length, kind = struct.unpack_from("<HHH", blob, at)
    end = at + length
    key_end = at + 6
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = blob[value_at:value_at + value_bytes]
    children = []
    child = (value_at + value_bytes + 3) & ~3
    while child < end:
        block = version_block(blob, child)
        children.append(block)
        child = (block[3] + 3) & ~3
    return key, value, children, end


def version_lines(blob):
    key, value, children, _ = version_block(blob)
    assert key == "VS_VERSION_INFO", key
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", value, 0)
    assert signature == 0xFEEF04BD, hex(signature)
    four = lambda ms, ls: "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    lines = ["fixed FileVersion=" + four(file_ms, file_ls),
             "fixed ProductVersion=" + four(product_ms, product_ls)]
    for name, _, tables, _ in children:
        if name != "StringFileInfo":
            continue
        for _, _, strings, _ in tables:
            for string_key, string_value, _, _ in strings:
                lines.append("%s=%s" % (string_key, string_value.decode("utf-16-le").rstrip("\0")))
    return lines


def main():
    path, what = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        found = resources(f.read())
    if what == "version":
        for blob in found.get(RT_VERSION, []):
            print("\n".join(version_lines(blob)))
    elif what == "manifest":
        for blob in found.get(RT_MANIFEST, []):
            print(blob.decode("utf-8"))
    else:
        raise SystemExit("usage: pe_resources.py FILE version|manifest")


main()

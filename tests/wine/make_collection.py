#!/usr/bin/env python3
"""Joins TrueType fonts into one font collection (.ttc), as Windows ships its
Japanese faces: make_collection.py OUT.ttc FONT.ttf...

Each font keeps its bytes; its table offsets become offsets into the
collection file."""
import struct
import sys


def main(out_path, font_paths):
    fonts = [open(path, "rb").read() for path in font_paths]
    header_length = 12 + 4 * len(fonts)
    body = bytearray()
    offsets = []
    for data in fonts:
        while (header_length + len(body)) % 4:
            body += b"\0"
        base = header_length + len(body)
        offsets.append(base)
        font = bytearray(data)
        (tables,) = struct.unpack(">H", font[4:6])
        for i in range(tables):
            record = 12 + 16 * i
            (offset,) = struct.unpack(">I", font[record + 8 : record + 12])
            struct.pack_into(">I", font, record + 8, offset + base)
        body += font
    header = b"ttcf" + struct.pack(">HHI", 1, 0, len(fonts))
    header += b"".join(struct.pack(">I", offset) for offset in offsets)
    with open(out_path, "wb") as out:
        out.write(header + body)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])

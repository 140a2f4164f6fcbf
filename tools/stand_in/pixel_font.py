"""A generated TrueType font, of letters and digits three squares wide and five high."""

import struct

# One octal digit for each row, from the top.
SHAPES = dict(
    zip(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
        """25755 65656 34443 65556 74647 74644 34553 55755 72227 11152 55655 44447 57755 65555 25552 65644 25563 65655
        34216 72222 55557 55552 55775 55255 55222 71247 75557 26227 71747 71317 55711 74717 74757 71222 75757 75717
        """.split(),
    )
)
FIRST, LAST = 0x20, 0x7E
CELL = 128
EM, ADVANCE, ASCENT, DESCENT = 8 * CELL, 4 * CELL, 6 * CELL, 2 * CELL
BOX = (0, 0, 3 * CELL, 5 * CELL)


def pixel_font(family, chinese_family):
    glyphs = [b"", *(outline(SHAPES.get(chr(code).upper(), "")) for code in range(FIRST, LAST + 1))]
    offsets = [sum(map(len, glyphs[:index])) for index in range(len(glyphs) + 1)]
    lines = words(ASCENT, -DESCENT, 0)
    return assemble(
        {
            # Regular weight; Latin and simplified Chinese code pages.
            b"OS/2": words(1, ADVANCE, 400, 5) + bytes(34) + struct.pack(">4I4s", 1, 0, 0, 0, b"NONE")
            + words(0x40, FIRST, LAST) + lines + words(ASCENT, DESCENT) + struct.pack(">2I", 1 | 1 << 18, 0),
            # One range of characters, and the one that ends the list.
            b"cmap": words(0, 1, 3, 1, 0, 12, 4, 32, 0, 4, 4, 1, 0, LAST, -1, 0, FIRST, -1, 1 - FIRST, 1, 0, 0),
            b"glyf": b"".join(glyphs),
            b"head": struct.pack(">4I", 1 << 16, 1 << 16, 0, 0x5F0F3CF5) + words(1, EM) + bytes(16)
            + words(*BOX, 0, 8, 2, 1, 0),
            b"hhea": words(1, 0) + lines + words(ADVANCE, 0, CELL, BOX[2], 1, *[0] * 7, len(glyphs)),
            b"hmtx": words(ADVANCE, 0) * len(glyphs),
            b"loca": struct.pack(f">{len(offsets)}I", *offsets),
            b"maxp": words(1, 0, len(glyphs), 60, 15, 0, 0, 2) + bytes(16),
            b"name": names(family, chinese_family),
            b"post": words(3, 0) + bytes(28),
        }
    )  # fmt: skip


def words(*values):
    return struct.pack(f">{len(values)}H", *(value & 0xFFFF for value in values))


def outline(shape):
    cells = [(x, 4 - row) for row, bits in enumerate(shape) for x in range(3) if int(bits) & 4 >> x]
    if not cells:
        return b""
    points = [((x + dx) * CELL, (y + dy) * CELL) for x, y in cells for dx, dy in ((0, 0), (0, 1), (1, 1), (1, 0))]
    steps = (words(*(b - a for a, b in zip((0, *axis), axis))) for axis in zip(*points))
    return words(len(cells), *BOX, *range(3, len(points), 4), 0) + b"\1" * len(points) + b"".join(steps)


def names(family, chinese_family):
    records, strings = [], b""
    for language, name in ((1033, family), (2052, chinese_family)):
        for number, text in enumerate((name, "Regular", family, name, "Version 1.0", family.replace(" ", "")), 1):
            encoded = text.encode("utf-16-be")
            records.append(words(3, 1, language, number, len(encoded), len(strings)))
            strings += encoded
    return words(0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def assemble(tables):
    directory, body = words(1, 0, len(tables), 128, 3, 16 * len(tables) - 128), b""
    for tag, table in tables.items():
        padded = table + bytes(-len(table) % 4)
        checksum = sum(struct.unpack(f">{len(padded) // 4}I", padded)) & 0xFFFFFFFF
        directory += struct.pack(">4s3I", tag, checksum, 12 + 16 * len(tables) + len(body), len(table))
        body += padded
    return directory + body

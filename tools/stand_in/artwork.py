"""Generated pictures."""

import struct
import zlib
from functools import partial

# The colours at the top and at the bottom.
SCENES = {"dusk": ((40, 24, 92), (255, 140, 90))}


def thumbnail(scene):
    """What makes the scene's picture for a card."""
    return partial(picture, scene, 376, 240)


def picture(scene, width=1280, height=720):
    top, bottom = SCENES[scene]
    rows = (bytes(a + (b - a) * y // height for a, b in zip(top, bottom)) * width for y in range(height))
    chunks = {
        b"IHDR": struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0),
        b"IDAT": zlib.compress(b"".join(b"\0" + row for row in rows)),
        b"IEND": b"",
    }
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))
        for name, data in chunks.items()
    )

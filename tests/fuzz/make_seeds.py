#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
"""Writes the seed corpora of the fuzz targets (corpus/<target>/): small
sound and nearly sound pictures of every BMP header variant and PNG colour
type, the same pictures with the bar target's two leading bytes, and texts
for the text fitting target. Run from anywhere; the files are checked in, so
this is only needed to change them. Optional argument: a folder of the
demonstration's artwork (build/normal/artwork), whose skin strip and
watermark are added to the bar target's corpus."""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def bmp(header_size, bits, compression, width=2, height=2, masks=(), palette=(), pixels=None):
    info = struct.pack("<I", header_size)
    if header_size == 12:
        info += struct.pack("<HHHH", width, height & 0xFFFF, 1, bits)
    else:
        info += struct.pack("<iiHHIIiiII", width, height, 1, bits, compression, 0, 2835, 2835,
                            len(palette), 0)
        for m in masks:
            info += struct.pack("<I", m)
        if header_size > 40:
            info = info.ljust(header_size, b"\0")
    entry = 3 if header_size == 12 else 4
    pal = b"".join(struct.pack("<I", c)[:entry] for c in palette)
    stride = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = bytes((i * 37 + 11) & 0xFF for i in range(stride * abs(height)))
    offset = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pal + pixels


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, color_type, rows, extra=(), interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    for c in extra:
        out += c
    return out + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def pictures():
    out = {}
    for hs in (12, 40, 52, 56, 108, 124):
        for bits in (1, 4, 8, 16, 24, 32):
            pal = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF] if bits <= 8 else []
            if hs == 12 and bits <= 8:
                pal = pal + [0] * ((1 << bits) - len(pal))
            out["bmp_%d_%d_rgb.bmp" % (hs, bits)] = bmp(hs, bits, 0, palette=pal)
            if bits in (16, 32) and hs != 12:
                m3 = (0xF800, 0x07E0, 0x001F) if bits == 16 else (0xFF0000, 0xFF00, 0xFF)
                m4 = (0x0F00, 0x00F0, 0x000F, 0xF000) if bits == 16 else (0xFF0000, 0xFF00, 0xFF, 0xFF000000)
                held = 3 if hs == 40 else min((hs - 40) // 4, 4)
                out["bmp_%d_%d_bitfields.bmp" % (hs, bits)] = bmp(hs, bits, 3, masks=m3[:held] if hs != 40 else m3)
                out["bmp_%d_%d_alphabitfields.bmp" % (hs, bits)] = bmp(hs, bits, 6, masks=m4[:held] if hs != 40 else m4)
    out["bmp_topdown.bmp"] = bmp(40, 24, 0, width=3, height=-2)
    rgb = b"".join(b"\0" + bytes((x * 80 + y * 40) & 0xFF for x in range(6)) for y in range(2))
    out["png_rgb.png"] = png(2, 2, 8, 2, rgb)
    out["png_grey.png"] = png(3, 2, 8, 0, b"\0\x00\x80\xff\0\x10\x20\x30")
    out["png_grey1.png"] = png(8, 1, 1, 0, b"\0\xa5")
    out["png_grey_alpha.png"] = png(2, 1, 8, 4, b"\0\x80\x40\xff\x00")
    out["png_rgba.png"] = png(2, 1, 8, 6, b"\0\xff\0\0\x80\0\0\xff\xff")
    out["png_rgb16.png"] = png(1, 1, 16, 2, b"\0\xff\xff\x80\x00\x00\x10")
    out["png_palette_trns.png"] = png(
        4, 1, 2, 3, b"\0\x1b", extra=(chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff"),
                                      chunk(b"tRNS", b"\x00\x80")))
    # Adam7: the seven passes' rows one after the other, empty passes left out.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    data = b""
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, 9, dx))
        ys = list(range(y0, 9, dy))
        if not xs or not ys:
            continue
        for y in ys:
            data += b"\0" + b"".join(bytes(((x + y) * 30 & 0xFF, x * 20 & 0xFF, y * 20 & 0xFF)) for x in xs)
    out["png_interlaced.png"] = png(9, 9, 8, 2, data, interlace=1)
    return out


def main():
    pics = pictures()
    for name, data in pics.items():
        put(os.path.join(HERE, "corpus", "picture", name), data)
    # The bar target: width byte, flags byte, picture.
    bar_seeds = {
        "skin_218.bin": (109, 0x01 | 0x08, pics["bmp_40_24_rgb.bmp"]),
        "watermark_218.bin": (109, 0x02 | 0x08, pics["png_rgba.png"]),
        "picture_160.bin": (80, 0x04, pics["png_rgb.png"]),
        "all_narrow.bin": (12, 0x3F, pics["bmp_108_32_bitfields.bmp"]),
        "all_wide.bin": (250, 0x37, pics["png_palette_trns.png"]),
        "tall_picture.bin": (109, 0x24, bmp(40, 24, 0, width=10, height=60)),
        "wide_picture.bin": (109, 0x07, bmp(40, 24, 0, width=300, height=1)),
    }
    if len(sys.argv) > 1:
        for name, flags in (("blue_skin.png", 0x09), ("blue_bg.png", 0x0E)):
            with open(os.path.join(sys.argv[1], name), "rb") as f:
                bar_seeds["art_" + name + ".bin"] = (109, flags, f.read())
    for name, (width, flags, data) in bar_seeds.items():
        put(os.path.join(HERE, "corpus", "bar_pictures", name), bytes((width, flags)) + data)
    # The text target: encoding byte, 16-bit width, text.
    texts = [
        (0, 70, b"alpha beta gamma"),
        (0, 30, b"gamma"),
        (0, 33, b"gamma delta"),
        (0, 40, b"alpha  "),
        (0, 0, b"one two three"),
        (0, -5, b""),
        (0, 59, b"alpha beta"),
        (0, 120, b"Tabs\tand\r\nnew lines stay in their words \x81\x8d\x90"),
        (1, 40, "Grüße aus Köln, naïve café".encode()),
        (1, 13, "日本語のテキスト 한국어".encode()),
        (1, 25, b"invalid \xc3 \xe2\x82 \xf0\x9f\x98 \xff\xfe ends"),
        (1, 60, "emoji 😀 and marks e\u0301\u0302".encode()),
        (1, -1, "\u00e9".encode()),
        (0, 32767, b"x" * 200),
    ]
    for i, (enc, width, text) in enumerate(texts):
        put(os.path.join(HERE, "corpus", "text_fit", "text_%02d.bin" % i),
            bytes((enc,)) + struct.pack("<h", width) + text)

    api_seeds()
    utf8_seeds()
    skin_seeds()
    state_seeds()
    content_seeds()


def api_seeds():
    """The api target: a head byte (bit 0 UTF-8, bit 1 animations), then
    operations (their byte % 26) with their arguments."""
    import random
    add_group, add_item, add_check, add_line, add_progress, add_picture = 0, 4, 5, 6, 7, 8
    seeds = {
        "groups_and_items.bin": bytes([2, add_group, 5]) + b"Tasks" + bytes([1, add_item, 0, 4])
        + b"Open" + bytes([0, 1, 0, add_check, 0, 5]) + b"Check" + bytes([0, 3, 1, 1, 0])
        + bytes([add_line, 0, 1, 4]) + b"line" + bytes([1, 12, 0, 23, 7, 23, 7]),
        "scale_and_limits.bin": bytes([0, add_group, 1, 65, 0, add_progress, 0, 7, 5, 2, 6])
        + bytes([15, 5, 18, 9, 19, 5, 15, 3, 16, 1, 17, 0, 1, 26 * 0 + 12, 0, 23, 7]),
        "updates_and_keys.bin": bytes([3, 20, add_group, 2, 0xC3, 0xA9, 0, add_item, 0, 2, 0x41, 0x42, 0, 13, 0])
        + bytes([20, 21, 0, 0, 21, 2, 0, 21, 9, 0, 21, 16, 0, 23, 3]),
        "free_from_click.bin": bytes([0, add_group, 1, 0x47, 0, add_item, 0, 1, 0x58, 0, 13, 0])
        + bytes([22, 1, 20, 14, 22, 1, 20, 14, 23, 2]),
        "accessible.bin": bytes([2, add_group, 1, 0x41, 0, add_check, 0, 1, 0x42, 0, 1, 1, 1, 0])
        + bytes([24, 0, 1, 1, 0, 24, 0, 0, 0, 12, 0, 24, 0, 0, 1]),
    }
    rng = random.Random(18)
    for i in range(6):
        seeds["random_%02d.bin" % i] = bytes(rng.randrange(256) for _ in range(160))
    for name, data in seeds.items():
        put(os.path.join(HERE, "corpus", "api", name), data)


def utf8_seeds():
    """The UTF-8 target: the scale byte, the width / 2, then zero-separated
    texts (group, item, check box, line, ...)."""
    texts = [
        (0, 109, ["Tâches", "Öffnen", "Prüfen", "Eine Zeile mit Wörtern, die umbrechen"]),
        (4, 60, ["日本語", "開く", "確認", "長い行のテキストを折り返します"]),
        (2, 40, ["x" * 300, "y" * 200, "😀" * 50, "e\u0301" * 40]),
        (1, 120, ["\u05e2\u05d1\u05e8\u05d9\u05ea", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "mixed עברית text", "ok"]),
    ]
    for i, (scale, width, parts) in enumerate(texts):
        data = bytes((scale, width)) + b"\0".join(p.encode() for p in parts)
        put(os.path.join(HERE, "corpus", "utf8_bar", "utf8_%02d.bin" % i), data)
    put(os.path.join(HERE, "corpus", "utf8_bar", "invalid.bin"),
        bytes((3, 80)) + b"bad \xc3 \xe2\x82 \xf0\x9f\x98 \xff\xfe\0\xed\xa0\x80\0\xc0\xaf\0ok")


def skin_seeds():
    """The skin loader target: a 268 x 49 strip in PNG and BMP, a picture of
    another size, a header that declares a huge picture, and non-pictures."""
    rows = [bytes([0]) + bytes([0x80, 0x90, 0xA0]) * 268 for _ in range(49)]
    put(os.path.join(HERE, "corpus", "skin_file", "strip.png"), png(268, 49, 8, 2, b"".join(rows)))
    put(os.path.join(HERE, "corpus", "skin_file", "strip.bmp"),
        bmp(40, 24, 0, 268, 49))
    put(os.path.join(HERE, "corpus", "skin_file", "small.bmp"), bmp(40, 24, 0, 4, 3))
    huge = png(1, 1, 8, 2, b"\0\0\0\0")[:33]
    huge = huge[:16] + struct.pack(">II", 6000, 6000) + huge[24:]
    put(os.path.join(HERE, "corpus", "skin_file", "huge_header.png"), huge)
    put(os.path.join(HERE, "corpus", "skin_file", "text.bin"), b"not a picture")
    put(os.path.join(HERE, "corpus", "skin_file", "empty.bin"), b"")



def state_seeds():
    """The state target: the options byte (bit 0 animations, 1 scale 2, 2
    exclusive, 3 a refusing handler, 4 the body only), then a saved pane
    state: "KyPS", version 1, the groups (key, open), the scroll position,
    the focus, and the CRC-32 of all that, LEB128 numbers."""
    def leb(n):
        out = b""
        while True:
            b = n & 0x7F
            n >>= 7
            out += bytes((b | (0x80 if n else 0),))
            if not n:
                return out

    def key(k):
        return leb(len(k)) + k

    def body(groups, scroll, focus):
        out = leb(len(groups)) + b"".join(key(k) + bytes((o,)) for k, o in groups) + leb(scroll)
        if focus is None:
            out += b"\0"
        elif focus[0] == 1:
            out += b"\1" + key(focus[1])
        else:
            out += b"\2" + key(focus[1]) + leb(focus[2])
        return out

    def whole(b, version=1):
        head = b"KyPS" + bytes((version,)) + b
        return head + struct.pack("<I", zlib.crc32(head))

    sound = body([(b"files", 0), (b"places", 1), (b"details", 0)], 40, (2, b"places", 1))
    seeds = {
        "sound.bin": bytes((0,)) + whole(sound),
        "sound_animated_exclusive.bin": bytes((5,)) + whole(sound),
        "sound_scaled_refusing.bin": bytes((10,)) + whole(sound),
        "header_focus.bin": bytes((0,)) + whole(body([(b"files", 1), (b"nothing", 0)], 0, (1, b"details"))),
        "no_groups.bin": bytes((0,)) + whole(body([], 100000, None)),
        "far_item.bin": bytes((0,)) + whole(body([(b"details", 1)], 3, (2, b"details", 1 << 40))),
        "body_only.bin": bytes((16,)) + sound,
        "body_only_huge_count.bin": bytes((16,)) + leb(1 << 62) + b"\1a\1",
        "newer.bin": bytes((0,)) + whole(sound, version=9),
        "bad_check.bin": bytes((0,)) + whole(sound)[:-1] + b"\0",
        "cut.bin": bytes((0,)) + whole(sound)[:12],
        "trailing.bin": bytes((0,)) + whole(sound) + b"x",
        "not_a_state.bin": bytes((0,)) + b"not a state",
        "empty.bin": b"",
    }
    for name, data in seeds.items():
        put(os.path.join(HERE, "corpus", "state", name), data)


def content_seeds():
    """The content target: a task pane's content text (UTF-8), one group or
    item a line, attributes after semicolons."""
    seeds = {
        "sample.txt": "group: File Tasks; special; icon=theme:folder; tip=What to do\n"
        "link: Rename this file; id=1; icon=theme:edit-rename; tip=Gives it a new name\n"
        "check: Show hidden files; id=3; checked\n"
        "line: report.txt; bold\n"
        "line: Text document, 12 KB; color=#606060\n"
        "picture: :/pictures/photo.png\n"
        "progress: value=40; min=0; max=100; height=12\n"
        "group: Details; collapsed; whatsthis=More\n"
        "link: Disabled; disabled; hidden\n"
        "check: Sunken; sunken; disabled\n",
        "escapes.txt": "# a comment\ngroup: A \\; B \\\\ C\nline: x\\;y; nowrap; bold\n"
        "link: \u00c9l\u00e9ments \u65e5\u672c; id=-7\n",
        "odd.txt": "link: before any group\ngroup:\n: no kind\nwhat: no\n;;;\n"
        "progress: value=500; min=10; max=5\nprogress: height=-4\n"
        "link: L; id=x; icon=\ncheck: C; checked=no; frobnicate\n"
        "picture: /dev/zero\npicture: /nonexistent.png\ngroup: G; watermark=/dev/null\n",
        "empty.txt": "",
    }
    for name, text in seeds.items():
        put(os.path.join(HERE, "corpus", "content", name), text.encode())

if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""An independent reader and writer of BMP files for the BMP tests, on PIL.

bmp_pil.py read IN.bmp OUT.txt [IN.bmp OUT.txt ...]
    OUT gets "width height" and then the colour 0xRRGGBB of every pixel in
    decimal, top row first.
bmp_pil.py write IN.txt OUT.bmp [IN.txt OUT.bmp ...]
    IN holds "depth width height", the number of palette entries and the
    entries (0xRRGGBB), then every pixel, top row first: an index at 1, 4
    and 8 bits (at 1 bit the palette is PIL's black and white), 0xRRGGBB at
    24 bits.
"""
import struct
import sys

from PIL import Image


def read(src, dst):
    with Image.open(src) as im:
        rgb = im.convert("RGB")
    w, h = rgb.size
    values = [(r << 16) | (g << 8) | b for (r, g, b) in rgb.getdata()]
    with open(dst, "w") as out:
        out.write(f"{w} {h}\n{' '.join(map(str, values))}\n")


def flat_rgb(colours):
    return [(c >> s) & 255 for c in colours for s in (16, 8, 0)]


def indexed(w, h, colours, pixels):
    im = Image.new("P", (w, h))
    im.putpalette(flat_rgb(colours))
    im.putdata(pixels)
    return im


def write_4bit(dst, w, h, colours, pixels):
    # PIL saves no 4-bit BMP: the header is packed here, the rows by PIL.
    im = indexed(w, h, colours, pixels)
    stride = ((w + 1) // 2 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(h)):
        row = im.crop((0, y, w, y + 1)).tobytes("raw", "P;4")
        rows += row + b"\0" * (stride - len(row))
    offset = 14 + 40 + 4 * len(colours)
    with open(dst, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset))
        out.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(rows), 0, 0, len(colours), 0))
        for c in colours:
            out.write(struct.pack("<BBBB", c & 255, (c >> 8) & 255, (c >> 16) & 255, 0))
        out.write(rows)
    with Image.open(dst) as back:
        assert list(back.convert("RGB").getdata()) == list(im.convert("RGB").getdata())


def write(src, dst):
    numbers = [int(t) for t in open(src).read().split()]
    depth, w, h, n = numbers[:4]
    colours = numbers[4:4 + n]
    pixels = numbers[4 + n:]
    assert len(pixels) == w * h
    if depth == 1:
        im = Image.new("1", (w, h))
        im.putdata([255 if p else 0 for p in pixels])
        im.save(dst, "BMP")
    elif depth == 4:
        write_4bit(dst, w, h, colours, pixels)
    elif depth == 8:
        indexed(w, h, colours, pixels).save(dst, "BMP")
    elif depth == 24:
        im = Image.new("RGB", (w, h))
        im.putdata([((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels])
        im.save(dst, "BMP")
    else:
        raise SystemExit(f"no depth {depth}")


def main():
    command, files = sys.argv[1], sys.argv[2:]
    action = {"read": read, "write": write}[command]
    for k in range(0, len(files), 2):
        action(files[k], files[k + 1])


if __name__ == "__main__":
    main()

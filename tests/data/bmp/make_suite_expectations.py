#!/usr/bin/env python3
"""Writes suite_expectations.tsv: what the BMP reader must make of each file of the BMP suite.

Run once by hand when the suite or the reader's rules change:
    python3 make_suite_expectations.py /path/to/bmpsuite > suite_expectations.tsv
Needs ImageMagick's `convert` to turn the reference PNGs into raw pixels. The tests never
decode PNG: they compare a hash of the decoded pixels with the hash written here.

The expectation is one of
  reject          decodeBmp must throw PictureError
  decode          decodeBmp must succeed; the pixels are not compared (see the note)
  WxH:HASH        decodeBmp must give a W x H picture whose pixel hash is HASH
The hash is FNV-1a 64 over the pixel words (0xAARRGGBB) as little-endian bytes, rows top to
bottom, with every fully transparent pixel counted as 0: the references do not agree on the
colour of invisible pixels.
"""

import os
import subprocess
import sys

CONVERT = os.environ.get("CONVERT", "/usr/bin/convert")

# Files whose outcome differs from the suite's default for their folder (g/ must match its
# reference, b/ must be rejected), or which need another reference than the first listed.
SPECIAL = {
    # Undefined RLE pixels are opaque black in our reader: the "-b" renderings.
    "q/pal4rletrns.bmp": ("pal4rletrns-b.png", "holes left by RLE deltas are opaque black"),
    "q/pal4rlecut.bmp": ("pal4rlecut-b.png", "holes left by RLE deltas and early ends are opaque black"),
    "q/pal8rletrns.bmp": ("pal8rletrns-b.png", "holes left by RLE deltas are opaque black"),
    "q/pal8rlecut.bmp": ("pal8rlecut-b.png", "holes left by RLE deltas and early ends are opaque black"),
    "g/pal8nonsquare.bmp": ("pal8nonsquare-e.png", "pixels are not stretched to the density"),
    "q/rgb32fakealpha.bmp": ("decode", "BI_RGB 32-bit: the fourth byte is alpha unless it is 0 everywhere, so this fades out"),
    "q/rgb24prof2.bmp": ("decode", "embedded colour profiles are not applied"),
    "q/rgb32-111110.bmp": ("decode", "wide channels are scaled with rounding; the reference is off by 1 in places"),
    "q/rgb32-7187.bmp": ("decode", "wide channels are scaled with rounding; the reference is off by 1 in places"),
    "q/rgba32-81284.bmp": ("decode", "wide channels are scaled with rounding; the reference is off by 1 in places"),
    "q/rgba32-61754.bmp": ("decode", "wide channels are scaled with rounding; the reference is off by 1 in places"),
    "q/pal1huffmsb.bmp": ("reject", "OS/2 Huffman compression is not supported"),
    "q/rgb24jpeg.bmp": ("reject", "embedded JPEG is not supported"),
    "q/rgb24png.bmp": ("reject", "embedded PNG is not supported"),
    "q/rgba64.bmp": ("reject", "64 bits per pixel is not supported"),
    "x/ba-bm.bmp": ("reject", "OS/2 bitmap arrays are not supported"),
    "b/badbitssize.bmp": ("decode", "the image size field is not needed for uncompressed pixels, which are all there"),
    "b/badfilesize.bmp": ("decode", "the file size field is not read (OS/2 writers put the header size there)"),
    "b/baddens1.bmp": ("decode", "the density is not read"),
    "b/baddens2.bmp": ("decode", "the density is not read"),
    "b/pal8badindex.bmp": ("decode", "indices beyond the palette read as opaque black"),
}


def reference_hash(path):
    raw = subprocess.run([CONVERT, path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], check=True,
                          capture_output=True, text=True).stdout.split()
    h = 0xCBF29CE484222325
    for i in range(0, len(raw), 4):
        r, g, b, a = raw[i:i + 4]
        word = 0 if a == 0 else (a << 24) | (r << 16) | (g << 8) | b
        for byte in word.to_bytes(4, "little"):
            h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{size[0]}x{size[1]}:{h:016x}"


def main():
    suite = sys.argv[1]
    print("file\texpect\tnote")
    with open(os.path.join(suite, "manifest.tsv"), encoding="utf-8") as manifest:
        rows = [line.rstrip("\n").split("\t") for line in manifest][1:]
    for name, cls, _header, refs, _notes in rows:
        special, note = SPECIAL.get(name, (None, ""))
        if special in ("reject", "decode"):
            expect = special
        elif special is not None:
            expect = reference_hash(os.path.join(suite, "reference", special))
        elif cls == "b":
            expect = "reject"
        else:
            expect = reference_hash(os.path.join(suite, "reference", refs.split(",")[0]))
        print(f"{name}\t{expect}\t{note}")


if __name__ == "__main__":
    main()

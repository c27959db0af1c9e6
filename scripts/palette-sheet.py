#!/usr/bin/env python3
"""Contact sheet of every level's colour set, in normal vision and as people with protanopia,
deuteranopia and tritanopia see it.

    scripts/palette-sheet.py [--build DIR] OUT.png

The colours are the pieces' representative colours that `tervolin-tool palette` measures on the
built archive (DIR/game.zxc, DIR defaults to build); the colour sets are the LevelFishes of
data/archive/levels (colours counted from 0, as the palette does). One row per level: four blocks (normal, protanopia, deuteranopia,
tritanopia) of one swatch per (type, colour) pair, the types apart. Prints, per vision, the
smallest CIEDE2000 difference between two colours of different indices shown in one level and
where it is. Only Python's standard library is used (Debian's python3).
"""

import argparse
import math
import pathlib
import re
import struct
import subprocess
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
SIMULATIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
LEAST = {"normal": 20, "protanopia": 12, "deuteranopia": 12, "tritanopia": 12}


def linear(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def encoded(c):
    c = min(max(c, 0.0), 1.0)
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return round(c * 255)


def simulate(rgb, vision):
    """The linear RGB a person of that vision sees, clipped to 0..1."""
    lin = [linear(c) for c in rgb]
    m = SIMULATIONS[vision]
    if m is None:
        return lin
    return [min(max(sum(m[i][j] * lin[j] for j in range(3)), 0.0), 1.0) for i in range(3)]


def lab(lin):
    x = 0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2]
    y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2]
    z = 0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2]

    def f(t):
        d = 6 / 29
        return t ** (1 / 3) if t > d ** 3 else t / (3 * d * d) + 4 / 29

    fx, fy, fz = f(x / 0.95047), f(y), f(z / 1.08883)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(one, other):
    (l1, a1, b1), (l2, a2, b2) = one, other
    c7 = ((math.hypot(a1, b1) + math.hypot(a2, b2)) / 2) ** 7
    g = 0.5 * (1 - math.sqrt(c7 / (c7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if c1 else 0.0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if c2 else 0.0
    dl, dc = l2 - l1, c2 - c1
    dh = 0.0
    if c1 * c2:
        dh = h2 - h1
        dh -= 360 if dh > 180 else 0
        dh += 360 if dh < -180 else 0
    dhh = 2 * math.sqrt(c1 * c2) * math.sin(math.radians(dh / 2))
    ml, mc = (l1 + l2) / 2, (c1 + c2) / 2
    mh = h1 + h2
    if c1 * c2:
        if abs(h1 - h2) <= 180:
            mh = (h1 + h2) / 2
        else:
            mh = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(mh - 30)) + 0.24 * math.cos(math.radians(2 * mh))
         + 0.32 * math.cos(math.radians(3 * mh + 6)) - 0.20 * math.cos(math.radians(4 * mh - 63)))
    theta = 30 * math.exp(-(((mh - 275) / 25) ** 2))
    rc = 2 * math.sqrt(mc ** 7 / (mc ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (ml - 50) ** 2 / math.sqrt(20 + (ml - 50) ** 2)
    sc, sh = 1 + 0.045 * mc, 1 + 0.015 * mc * t
    rt = -math.sin(math.radians(2 * theta)) * rc
    x, y, z = dl / sl, dc / sc, dhh / sh
    return math.sqrt(x * x + y * y + z * z + rt * y * z)


def difference(one, other, vision):
    return ciede2000(lab(simulate(one, vision)), lab(simulate(other, vision)))


def palette(tool, archive):
    out = subprocess.run([str(tool), "palette", str(archive)], check=True, capture_output=True,
                         text=True).stdout
    colors, names = {}, []
    for line in out.splitlines():
        _, name, index, hexa = line.split()
        if name not in names:
            names.append(name)
        colors[(names.index(name), int(index))] = tuple(int(hexa[i:i + 2], 16) for i in (1, 3, 5))
    return names, colors


def level_sets(folder):
    sets = {}
    for path in folder.glob("PuzzleLevel*.xml"):
        n = int(re.search(r"(\d+)", path.name).group(1))
        text = path.read_text(encoding="utf-8")
        fishes = re.search(r"<LevelFishes>(.*?)</LevelFishes>", text, re.S)
        pairs = re.findall(r'Type="(\d+)"\s+Color="(\d+)"', fishes.group(1) if fishes else "")
        sets[n] = [(int(t), int(c) - 1) for t, c in pairs]  # a level file counts colours from 1
    return dict(sorted(sets.items()))


# Digits and the four vision letters, 3 x 5 pixels, for the sheet's labels.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", "N": "101111111111101", "P": "111101111100100",
    "D": "110101101101110", "T": "111010010010010",
}


class Sheet:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(background) * width) for _ in range(height)]

    def fill(self, x, y, w, h, rgb):
        for row in self.rows[y:y + h]:
            row[3 * x:3 * (x + w)] = bytes(rgb) * w

    def text(self, x, y, text, rgb, scale=2):
        for ch in text:
            bits = GLYPHS[ch]
            for i, bit in enumerate(bits):
                if bit == "1":
                    self.fill(x + (i % 3) * scale, y + (i // 3) * scale, scale, scale, rgb)
            x += 4 * scale

    def save(self, path):
        raw = b"".join(b"\0" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        pathlib.Path(path).write_bytes(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("out")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    names, colors = palette(build / "tools" / "tervolin-tool", build / "game.zxc")
    sets = level_sets(ROOT / "data" / "archive" / "levels")

    swatch, gap, label = 22, 4, 40
    widest = max(len(pairs) + len({t for t, _ in pairs}) - 1 for pairs in sets.values())
    block = widest * (swatch + gap) + 3 * gap
    sheet = Sheet(label + 4 * block, 30 + len(sets) * (swatch + gap) + gap, (48, 44, 40))
    for v, letter in enumerate("NPDT"):
        sheet.text(label + v * block + block // 2 - 3, 8, letter, (230, 220, 200))

    least = {vision: (math.inf, "") for vision in SIMULATIONS}
    for row, (n, pairs) in enumerate(sets.items()):
        y = 30 + row * (swatch + gap)
        sheet.text(6, y + 6, str(n), (230, 220, 200))
        for v, vision in enumerate(SIMULATIONS):
            x = label + v * block + gap
            for i, pair in enumerate(pairs):
                if i and pair[0] != pairs[i - 1][0]:
                    x += swatch + gap  # the types apart
                seen = [encoded(c) for c in simulate(colors[pair], vision)]
                sheet.fill(x, y, swatch, swatch, seen)
                x += swatch + gap
            for i, one in enumerate(pairs):
                for other in pairs[i + 1:]:
                    if one[1] == other[1]:
                        continue
                    d = difference(colors[one], colors[other], vision)
                    if d < least[vision][0]:
                        where = (f"level {n}: {names[one[0]]} {one[1]} and "
                                 f"{names[other[0]]} {other[1]}")
                        least[vision] = (d, where)
    sheet.save(args.out)
    for vision, (d, where) in least.items():
        verdict = "ok" if d >= LEAST[vision] else f"below {LEAST[vision]}"
        print(f"{vision:13} smallest {d:5.1f} ({verdict}) at {where}")


if __name__ == "__main__":
    sys.exit(main())

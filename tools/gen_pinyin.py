#!/usr/bin/env python3
"""Writes qvbll/pinyin/PinyinInitials.inc, the pinyin initials dictionary.

One list per initial, in the order A B C D E F G H J K L M N O P Q R S T W X
Y Z, each holding the GB2312 level-1 and level-2 characters whose reading
begins with that letter, grouped by syllable (groups separated by tabs). A
character with several readings stands in the list of each of its initials.

Readings come from Unihan_Readings.txt (Debian package unicode-data): the
modern readings of kMandarin and kXHC1983; kHanyuPinyin only for a character
that has neither. A level-1 character is always listed under the letter the
GB2312 reading order gives it, so the dictionary agrees with the range table.

Run by hand when the source changes; the output is committed:
    python3 tools/gen_pinyin.py [path/to/Unihan_Readings.txt[.bz2]]
"""
import bz2
import os
import sys
import unicodedata

LETTERS = "ABCDEFGHJKLMNOPQRSTWXYZ"
DEFAULT_SOURCE = "/usr/share/unicode/Unihan_Readings.txt.bz2"
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qvbll", "pinyin", "PinyinInitials.inc")

# Row-and-cell ranges of the level-1 characters by initial (GB2312 orders
# them by reading); must match the range table of the program.
RANGES = [("A", 1601, 1636), ("B", 1637, 1832), ("C", 1833, 2077), ("D", 2078, 2273), ("E", 2274, 2301),
          ("F", 2302, 2432), ("G", 2433, 2593), ("H", 2594, 2786), ("J", 2787, 3105), ("K", 3106, 3211),
          ("L", 3212, 3471), ("M", 3472, 3634), ("N", 3635, 3721), ("O", 3722, 3729), ("P", 3730, 3857),
          ("Q", 3858, 4026), ("R", 4027, 4085), ("S", 4086, 4389), ("T", 4390, 4557), ("W", 4558, 4683),
          ("X", 4684, 4924), ("Y", 4925, 5248), ("Z", 5249, 5589)]


def open_source(path):
    if path.endswith(".bz2"):
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, encoding="utf-8")


def syllable(reading):
    """Toneless lower-case syllable: zhōng -> zhong, lǘ -> lv."""
    plain = unicodedata.normalize("NFD", reading.strip().lower())
    out = []
    for ch in plain:
        if unicodedata.combining(ch):
            if ch == "\u0308" and out and out[-1] == "u":
                out[-1] = "v"
            continue
        out.append(ch)
    return "".join(out)


def readings_of(field, value):
    if field == "kMandarin":
        return value.split()
    result = []
    for entry in value.split():
        _, _, texts = entry.partition(":")
        result.extend(t for t in texts.split(",") if t)
    return result


def load_readings(path):
    modern, hanyu = {}, {}
    with open_source(path) as source:
        for line in source:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field not in ("kMandarin", "kXHC1983", "kHanyuPinyin"):
                continue
            ch = chr(int(code[2:], 16))
            target = hanyu if field == "kHanyuPinyin" else modern
            for r in readings_of(field, value):
                s = syllable(r)
                if s and s not in target.setdefault(ch, []):
                    target[ch].append(s)
    return modern, hanyu


def gb2312_characters():
    """(character, row-and-cell number) of levels 1 and 2, in code order."""
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                ch = bytes([lead, trail]).decode("gb2312")
            except UnicodeDecodeError:
                continue
            yield ch, (lead - 160) * 100 + (trail - 160)


def range_letter(row_cell):
    for letter, first, last in RANGES:
        if first <= row_cell <= last:
            return letter
    return None


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    modern, hanyu = load_readings(source)
    groups = {letter: {} for letter in LETTERS}  # letter -> syllable -> [chars]
    missing, added = [], []
    count = 0
    for ch, row_cell in gb2312_characters():
        count += 1
        syllables = modern.get(ch) or hanyu.get(ch) or []
        by_letter = {}
        for s in syllables:
            letter = s[0].upper()
            if letter in LETTERS:
                by_letter.setdefault(letter, s)
        fixed = range_letter(row_cell)
        if fixed and fixed not in by_letter:
            # The GB2312 order knows a reading the sources lack.
            extra = next((s for s in (hanyu.get(ch) or []) if s[0].upper() == fixed), fixed.lower())
            by_letter[fixed] = extra
            added.append(ch)
        if not by_letter:
            missing.append(ch)
            continue
        for letter, s in by_letter.items():
            groups[letter].setdefault(s, []).append(ch)
    if count != 6763:
        sys.exit("expected 6763 GB2312 characters, found %d" % count)
    if missing:
        sys.exit("no reading for: " + "".join(missing))
    entries = sum(len(chars) for g in groups.values() for chars in g.values())
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("// Generated by tools/gen_pinyin.py from Unihan_Readings.txt; do not edit.\n")
        out.write("// %d characters, %d entries; one list per initial %s, syllables\n" % (count, entries, LETTERS))
        out.write("// separated by tabs.\n")
        out.write("static constexpr const char16_t* kPinyinInitialLists[%d] = {\n" % len(LETTERS))
        for letter in LETTERS:
            text = "\\t".join("".join(chars) for _, chars in sorted(groups[letter].items()))
            out.write("    // %s\n    u\"%s\",\n" % (letter, text))
        out.write("};\n")
    print("wrote %s: %d characters, %d entries, %d placed by the GB2312 order" % (OUTPUT, count, entries, len(added)))


if __name__ == "__main__":
    main()

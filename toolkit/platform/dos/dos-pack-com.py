#!/usr/bin/env python3
"""Packs a DOS .COM program that is larger than a .COM of these tools may
be, in place, and fails when it is larger still once packed:

    dos-pack-com.py LIMIT UNPACK_COM PROGRAM_COM

A program of LIMIT bytes or fewer stays as it was linked.

UNPACK_COM is dos_unpack.S as linked; PROGRAM_COM, the program as
linked to run at 100h, becomes that code with its header filled, followed
by the program's image packed in the format that code reads (LZSS: a
control byte a group of eight items, a literal byte or a word of 12 bits
of distance and 4 of length). The same image gives the same bytes.
"""

import os
import sys

HEADER = 2           # the header's offset in the unpacking code
WINDOW = 4096        # the distances a word holds
SHORTEST, LONGEST = 3, 18
LOOP_AND_STACK = 320  # above the packed image: the copied loop and the stack
SEGMENT_TOP = 0xFFF0
ORIGIN = 0x100


def longest_matches(image):
    """At each place of the image, the longest earlier copy that starts
    there, as (distance, length), the nearest of equal ones; length 0 when
    none is SHORTEST long."""
    places = {}
    found = []
    for i in range(len(image)):
        best, distance = 0, 0
        for j in reversed(places.get(image[i:i + SHORTEST], [])[-256:]):
            if i - j > WINDOW:
                break
            length = 0
            while length < LONGEST and i + length < len(image) and image[j + length] == image[i + length]:
                length += 1
            if length > best:
                best, distance = length, i - j
                if best == LONGEST:
                    break
        found.append((distance, best if best >= SHORTEST else 0))
        places.setdefault(image[i:i + SHORTEST], []).append(i)
    return found


def items_of(image):
    """The image as literals (byte) and copies (distance, length), the
    cheapest such run of items: a literal costs 9 bits, a copy 17, and a
    copy may take any length up to the longest found at its place."""
    matches = longest_matches(image)
    size = len(image)
    cost = [0] * (size + 1)
    choice = [0] * size  # the length taken at each place, 1 for a literal
    for i in range(size - 1, -1, -1):
        cost[i], choice[i] = 9 + cost[i + 1], 1
        for length in range(SHORTEST, matches[i][1] + 1):
            if 17 + cost[i + length] < cost[i]:
                cost[i], choice[i] = 17 + cost[i + length], length
    items = []
    i = 0
    while i < size:
        if choice[i] == 1:
            items.append(image[i])
        else:
            items.append((matches[i][0], choice[i]))
        i += choice[i]
    return items


def packed_of(items):
    """The packed bytes, and the margin the image's end must keep above
    the unpacked image's so that the output never reaches unread input."""
    packed = bytearray()
    read = written = 0
    margin = 0
    for start in range(0, len(items), 8):
        group = items[start:start + 8]
        packed.append(sum(1 << bit for bit, item in enumerate(group) if isinstance(item, int)))
        read += 1
        for item in group:
            if isinstance(item, int):
                packed.append(item)
                read, written = read + 1, written + 1
            else:
                distance, length = item
                word = (length - SHORTEST) << 12 | (distance - 1)
                packed += word.to_bytes(2, "little")
                read, written = read + 2, written + length
            # Input and output measured from the same start, the input
            # ending margin past the output's end: written must stay at or
            # below read once shifted by the image's size less the packed.
            margin = max(margin, written - read)
    return bytes(packed), margin


def is_packed(program):
    """Whether a .COM starts with the unpacking code: the short jump over
    its header, which a linked program does not begin with."""
    return program[0] == 0xEB and program[1] == HEADER + 6 - 2


def unpacked_image(program):
    """The image that a packed program unpacks to at 100h, as the
    unpacking code reads its header and its packed bytes; the program
    itself when it is not packed."""
    if not is_packed(program):
        return bytes(program)
    size = int.from_bytes(program[HEADER:HEADER + 2], "little")
    return unpacked_of(program[len(program) - size:])


def needed_paragraphs(program):
    """The paragraphs of the block a program asks for, from the program
    segment prefix up: its entry (dos_entry.S) compares the block's size
    with them, cmp ax, imm16 once the size is taken, in the image that a
    packed program unpacks to."""
    image = unpacked_image(program)
    if image[8] != 0x3D:
        raise ValueError(f"no block check at the entry: {image[:16].hex()}")
    return int.from_bytes(image[9:11], "little")


def unpacked_of(packed):
    """What packed bytes unpack to, read as the unpacking loop reads them."""
    image = bytearray()
    at = 0
    while at < len(packed):
        control, at = packed[at], at + 1
        for bit in range(8):
            if at >= len(packed):
                break
            if control >> bit & 1:
                image.append(packed[at])
                at += 1
            else:
                word = int.from_bytes(packed[at:at + 2], "little")
                at += 2
                distance, length = (word & 0xFFF) + 1, (word >> 12) + SHORTEST
                for _ in range(length):
                    image.append(image[-distance])
    return bytes(image)


def packed_program(limit, unpack, image, name):
    """The unpacking code with its header filled and the packed image, or
    None when the image fits the limit as it is."""
    if len(image) <= limit:
        return None
    packed, lag = packed_of(items_of(image))
    # The packed bytes end here; they start len(packed) lower.
    packed_end = ORIGIN + len(image) + max(0, lag - (len(image) - len(packed)))
    needed = packed_end + LOOP_AND_STACK
    if needed > SEGMENT_TOP or packed_end - len(packed) < ORIGIN + len(unpack):
        raise SystemExit(f"{name}: cannot be packed to run in one segment")
    unpack[HEADER:HEADER + 6] = (len(packed).to_bytes(2, "little") + packed_end.to_bytes(2, "little")
                                 + (-(-needed // 16)).to_bytes(2, "little"))
    if len(unpack) + len(packed) > limit:
        raise SystemExit(f"{name}: {len(image)} bytes packed to {len(unpack) + len(packed)}, "
                         f"over the limit of {limit}")
    program = bytes(unpack) + packed
    if unpacked_of(packed) != image:
        raise SystemExit(f"{name}: its packed bytes do not unpack to its image")
    return program


def main(limit, unpack_path, program_path):
    with open(unpack_path, "rb") as f:
        unpack = bytearray(f.read())
    with open(program_path, "rb") as f:
        image = f.read()
    try:
        program = packed_program(int(limit), unpack, image, program_path)
    except SystemExit:
        # No program is left to pass for a good one at the next build.
        os.remove(program_path)
        raise
    if program is None:
        return
    with open(program_path, "wb") as f:
        f.write(program)
    print(f"{program_path}: {len(image)} bytes packed to {len(program)}")


if __name__ == "__main__":
    main(*sys.argv[1:])

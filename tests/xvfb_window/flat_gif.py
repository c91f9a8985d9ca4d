"""A GIF file of flat-coloured frames written without any imaging library:
each frame is one colour from its own two-entry colour table, its pixels
coded as literal LZW codes with a clear code before every pair (so the code
size stays at three bits)."""
import struct


def _lzw_zeros(count):
    clear, end = 4, 5
    codes = []
    left = count
    while left > 0:
        codes.append(clear)
        n = min(2, left)
        codes.extend([0] * n)
        left -= n
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 3
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([2])  # minimum code size
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def write(path, width, height, frames):
    """frames: [((r, g, b), delay in hundredths)]."""
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0, 0, 0)  # no global table
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    pixels = _lzw_zeros(width * height)
    for (r, g, b), delay in frames:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay, 0, 0)  # do not dispose
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0x80)  # local table of 2
        data += bytes((r, g, b, 0, 0, 0))
        data += pixels
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)

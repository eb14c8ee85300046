#!/usr/bin/env python3
"""A capture file read by docs/capture-format.md alone, as any program could.

  read_capture.py FILE

Prints the capture's start, then a line a message, in the order the messages
began: its number, its time (ms of the program's clock), its device (a second
device of the same name as "NAME 2", an output the program sent to as "To
NAME"), its kind
and its bytes in hex (a SysEx whole, with how it ended), or the loss and its
cause; then what was lost to damage, if anything.
"""
import struct
import sys

MAGIC = b"\x89KCAP\r\n\x1a"
BLOCK_MAGIC = b"KCHK"
KINDS = ["channel", "common", "real-time", "sysex", "stray", "loss"]
ENDS = ["arriving", "ended", "cut short", "lost"]


def crc32c(data, crc=0):
    crc ^= 0xFFFFFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x82F63B78 if crc & 1 else crc >> 1
    return crc ^ 0xFFFFFFFF


def block_header_at(data, at):
    """The block header at `at` if it is whole and sound, else None."""
    if at + 24 > len(data) or data[at:at + 4] != BLOCK_MAGIC:
        return None
    kind, size, payload_crc, number, header_crc = struct.unpack_from("<B3xIIII", data, at + 4)
    if crc32c(data[at:at + 20]) != header_crc or size % 8 or at + 24 + size > len(data):
        return None
    return kind, size, payload_crc, number


def read(path):
    data = open(path, "rb").read()
    if data[:8] != MAGIC:
        sys.exit("not a capture file")
    version, _, started, clock, offset = struct.unpack_from("<IIqii", data, 8)
    if version != 1 or crc32c(data[:60]) != struct.unpack_from("<I", data, 60)[0]:
        sys.exit("a capture file this reader cannot read")
    print("started %d clock %d offset %d" % (started, clock, offset))
    devices, messages, lost = {}, {}, []
    at = 64
    while at < len(data):
        header = block_header_at(data, at)
        if header is None:
            following = next((k for k in range(at + 8 - at % 8, len(data), 8) if block_header_at(data, k)), None)
            lost.append("cut short at %d" % at if following is None else "damaged %d to %d" % (at, following))
            if following is None:
                break
            at = following
            continue
        kind, size, payload_crc, _ = header
        payload = data[at + 24:at + 24 + size]
        at += 24 + size
        if crc32c(payload) != payload_crc:
            lost.append("damaged block at %d" % (at - 24 - size))
            continue
        if kind == ord("D"):
            number, length = struct.unpack_from("<II", payload, 0)
            name = payload[8:8 + length].decode("utf-8")
            # Which device of that name it is; files from before it was said hold padding (0) or nothing there.
            occurrence = struct.unpack_from("<I", payload, 8 + length)[0] if len(payload) >= 12 + length else 0
            output = len(payload) >= 16 + length and struct.unpack_from("<I", payload, 12 + length)[0] & 1
            if occurrence == 0:
                occurrence = 1 + sum(1 for named in devices.values() if named[0] == name and named[2] == output)
            devices[number] = (name, occurrence, output)
        elif kind == ord("M"):
            read_messages(payload, messages)
    for number in sorted(messages):
        when, device, kind, detail, body = messages[number]
        name, occurrence, output = devices.get(device, ("?", 1, False))
        if occurrence > 1:
            name = "%s %d" % (name, occurrence)
        if output:
            name = "To " + name
        if kind == 5:
            print("%d %d %s loss %d" % (number, when, name, detail))
        elif kind == 3:
            print("%d %d %s sysex %s (%s)" % (number, when, name, body.hex().upper(), ENDS[detail]))
        else:
            print("%d %d %s %s %s" % (number, when, name, KINDS[kind], body.hex().upper()))
    for line in lost:
        print("lost: " + line)


def read_messages(payload, messages):
    first, count, pieces, runs, size, _, _, table = struct.unpack_from("<QIIIIQII", payload, 0)
    records = 40
    pieces_at = records + 16 * count
    bytes_at = pieces_at + 16 * pieces + 24 * runs + 16 * table
    area = payload[bytes_at:bytes_at + size]
    for k in range(count):
        when, device, kind, detail, length, place = struct.unpack_from("<ihBBII", payload, records + 16 * k)
        if length <= 4:
            body = payload[records + 16 * k + 12:records + 16 * k + 12 + length]
        else:
            body = area[place:place + length]
        messages[first + k] = [when, device, kind & 0x7F, detail, bytes(body)]
    for k in range(pieces):
        number, place, size_and_end = struct.unpack_from("<QII", payload, pieces_at + 16 * k)
        if number in messages:
            grown = size_and_end & 0xFFFFFF
            messages[number][4] += area[place:place + grown]
            messages[number][3] = size_and_end >> 24


if __name__ == "__main__":
    read(sys.argv[1])

#!/usr/bin/env python3
"""Writes two PNGs that hold far more data than their header needs, from a PNG's own
header and image data: one data chunk of a gibibyte (its data, then zeros; a sparse
file, a few kilobytes on disk) and the same data, padded with zeros, in one-byte data
chunks (13 bytes a data byte: 109 MB for the default 8 MiB). Too large to commit, so
the tests and the fuzz seeds make them.

Usage: make-oversized.py SOURCE.png OUT_DIR [--data-bytes N] [--chunks N | --chunks data]
  --data-bytes  the one chunk's length (default 2^30)
  --chunks      how many one-byte chunks (default 2^23); "data": as many as the data has,
                so the file holds the image exactly
Writes OUT_DIR/data-chunk-of-<N>-bytes.png and OUT_DIR/<N>-one-byte-data-chunks.png and
prints their paths.
"""
import argparse
import os
import struct
import zlib


def chunks(png):
    at = 8
    while at + 8 <= len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        yield kind, png[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("out")
    parser.add_argument("--data-bytes", type=int, default=1 << 30)
    parser.add_argument("--chunks", default=str(1 << 23))
    args = parser.parse_args()

    png = open(args.source, "rb").read()
    header = b"".join(chunk(k, d) for k, d in chunks(png) if k == b"IHDR")
    data = b"".join(d for k, d in chunks(png) if k == b"IDAT")
    start = png[:8] + header
    end = chunk(b"IEND", b"")
    os.makedirs(args.out, exist_ok=True)

    # One chunk: the data, then a hole of zeros up to its length, which the check value
    # covers as the format wants.
    size = max(args.data_bytes, len(data))
    one = os.path.join(args.out, "data-chunk-of-%d-bytes.png" % size)
    with open(one, "wb") as f:
        f.write(start + struct.pack(">I", size) + b"IDAT" + data)
        crc = zlib.crc32(b"IDAT" + data)
        zeros = bytes(1 << 20)
        left = size - len(data)
        while left > 0:
            crc = zlib.crc32(zeros[:min(left, len(zeros))], crc)
            left -= len(zeros)
        f.seek(len(start) + 8 + size)
        f.write(struct.pack(">I", crc) + end)

    count = len(data) if args.chunks == "data" else int(args.chunks)
    padded = data[:count] + bytes(max(0, count - len(data)))
    byte_chunks = [chunk(b"IDAT", bytes([b])) for b in range(256)]
    many = os.path.join(args.out, "%d-one-byte-data-chunks.png" % count)
    with open(many, "wb") as f:
        f.write(start + b"".join(byte_chunks[b] for b in padded) + end)
    print(one)
    print(many)


main()

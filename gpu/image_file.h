// Decoding an image file for a texture, with the checks that keep malformed files away
// from the decoder where it would handle them unsafely or at great cost. The decoder reads
// the file's bytes from memory, so the checks see exactly what it sees.
#pragma once

#include <cstddef>

// The most texels an image may have: 16 times the viewer's own 256 x 256 images and twice
// its 800 x 600 window. The decoder allocates and decodes what a header claims, and a few
// hundred bytes can claim 16384 x 16384; within this budget the worst such file costs the
// viewer a few milliseconds and megabytes.
constexpr long maxTexels = 1024L * 1024;

// The most bytes a PNG within maxTexels inflates to: a picture one texel wide, each of its
// rows a filter byte and one texel of four 16-bit samples.
constexpr long maxPngDataBytes = maxTexels * (1 + 8);

// The most bytes zlib's deflate writes for n bytes, at any level, strategy and memory
// setting, with its two-byte header and four-byte check value.
constexpr long worstDeflatedSize(long n) { return n + (n + 7) / 8 + (n + 63) / 64 + 5 + 6; }

// The most bytes an image file may hold: the largest PNG the budget allows at zlib's worst,
// and a mebibyte for its other chunks (palette, colour profile, text). No JPEG within
// maxTexels comes near it. A longer file is refused without reading the rest.
constexpr long maxImageFileBytes = worstDeflatedSize(maxPngDataBytes) + (1L << 20);

// The most a JPEG's scans may cost, in passes over its frame's coefficients. A sequential
// JPEG codes each coefficient once and libjpeg's progressions cost 3.3 (colour) to 4 times
// (grey, CMYK); every scan is decoded over its components' whole blocks, made up where its
// data ends, so a few kilobytes of scans can make the decoder work through the frame
// hundreds of times.
constexpr long maxScanPasses = 6;

// What a scan costs a block at the least, in coefficients: the decoder visits every block
// of the scan's components whatever the scan codes, and a visit that codes nothing costs
// what two or three coefficients of a real image do (measured with stb_image 2.30).
constexpr long minScanCost = 8;

// Whether the decoder may decode these bytes: at most maxImageFileBytes of them, it reads
// their header, they have at most maxTexels texels, a JPEG is long enough to fill its
// frame and its scans code at most maxScanPasses times its coefficients, and a PNG's data
// is one chunk (as joinDataChunks leaves it), within the file, no longer than zlib's worst
// for what the header needs and inflating to no more. Every JPEG, baseline or progressive,
// codes each 8 x 8 block of its full-size component in at least one bit, so a file of
// fewer bits than blocks ends early, and the decoder would make up the rest. For a PNG's
// data the decoder allocates what the chunks claim, up to 1 GiB each, and inflates into a
// buffer that grows with the data.
bool fitsDecodeBudget(const unsigned char* bytes, size_t size);

// Joins a PNG's data chunks after IHDR into one, in place, and returns the bytes' new size:
// the decoder copies the data of all its chunks together anyway, and the inflate check
// needs it in one piece. Empty chunks go (before the first data the decoder would copy
// them to a null pointer); with no data left, so do the chunks. Anything else, and a PNG
// whose data chunks do not follow one another or run past the end, is left as it is.
size_t joinDataChunks(unsigned char* bytes, size_t size);

// The image's pixels in its own channel count, as stbi_load gives them, or nullptr when
// it cannot be decoded or does not fit the budget. A PNG's data chunks are joined in the
// bytes first. Release the pixels with stbi_image_free.
unsigned char* decodeImage(unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels);

// The same for the file at path; nullptr also when it cannot be opened or read, or holds
// more than maxImageFileBytes, of which no more than one step past is read.
unsigned char* loadImage(const char* path, int* width, int* height, int* channels);

// Decoding an image file for a texture, with the checks that keep malformed files away
// from the decoder where it would handle them unsafely or at great cost. The decoder reads
// the file's bytes from memory, so the checks see exactly what it sees.
#pragma once

#include <cstddef>
#include <vector>

// The most texels an image may have: 16 times the viewer's own 256 x 256 images and twice
// its 800 x 600 window. The decoder allocates and decodes what a header claims, and a few
// hundred bytes can claim 16384 x 16384; within this budget the worst such file costs the
// viewer a few milliseconds and megabytes.
constexpr long maxTexels = 1024L * 1024;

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

// Whether the decoder may decode these bytes: it reads their header, they have at most
// maxTexels texels, a JPEG is long enough to fill its frame and its scans code at most
// maxScanPasses times its coefficients, and no data chunk of a PNG runs past the end of
// the file. Every JPEG, baseline or progressive, codes each 8 x 8 block of its full-size
// component in at least one bit, so a file of fewer bits than blocks ends early, and the
// decoder would make up the rest. For a PNG's data chunk the decoder allocates the length
// it claims, up to 1 GiB, before it finds the data missing.
bool fitsDecodeBudget(const unsigned char* bytes, size_t size);

// The offsets of a PNG's empty IDAT chunks after IHDR, read up to IEND. They are valid
// and add nothing to the image data, but the decoder copies each into its data buffer,
// and before the first data chunk it has none: the copy goes to a null pointer.
std::vector<size_t> emptyDataChunks(const unsigned char* bytes, size_t size);

// The image's pixels in its own channel count, as stbi_load gives them, or nullptr when
// it cannot be decoded or does not fit the budget. A PNG's empty data chunks are left out
// of what the decoder reads. Release the pixels with stbi_image_free.
unsigned char* decodeImage(const unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels);

// The same for the whole file at path; nullptr also when it cannot be opened or read.
unsigned char* loadImage(const char* path, int* width, int* height, int* channels);

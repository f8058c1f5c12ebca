// Decoding an image file for a texture, with the checks that keep malformed files away
// from the decoder where it would handle them unsafely. The decoder reads the file's bytes
// from memory, so the checks see exactly what it sees.
#pragma once

#include <cstddef>
#include <vector>

// A JPEG that defines a Huffman table of more than 256 codes: the decoder lays out the
// table's code sizes past the end of its 257-entry list. The walk follows the decoder's
// own reading (fill bytes, segment lengths, stuffed bytes in the scans) and stops where
// the decoder would give up, so it sees every table the decoder would build.
bool hasOversizedHuffmanTable(const unsigned char* bytes, size_t size);

// The offsets of a PNG's empty IDAT chunks after IHDR, read up to IEND. They are valid
// and add nothing to the image data, but the decoder copies each into its data buffer,
// and before the first data chunk it has none: the copy goes to a null pointer.
std::vector<size_t> emptyDataChunks(const unsigned char* bytes, size_t size);

// The image's pixels in its own channel count, as stbi_load gives them, or nullptr when
// it cannot be decoded or has an oversized Huffman table. A PNG's empty data chunks are
// left out of what the decoder reads. Release the pixels with stbi_image_free.
unsigned char* decodeImage(const unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels);

// The same for the whole file at path; nullptr also when it cannot be opened or read.
unsigned char* loadImage(const char* path, int* width, int* height, int* channels);

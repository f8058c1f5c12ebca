// Decoding an open image file for a texture, with the checks that keep malformed files
// away from the decoder where it would handle them unsafely.
#pragma once

#include <cstdio>

// A JPEG that defines a Huffman table of more than 256 codes: the decoder lays out the
// table's code sizes past the end of its 257-entry list. The walk follows the decoder's
// own reading (fill bytes, segment lengths, stuffed bytes in the scans) and stops where
// the decoder would give up, so it sees every table the decoder would build.
bool hasOversizedHuffmanTable(std::FILE* file);

// The file's pixels in the image's own channel count, as stbi_load gives them, or nullptr
// when the image cannot be decoded or is refused by a check above. The file is read from
// its start. Release the pixels with stbi_image_free.
unsigned char* loadImageFile(std::FILE* file, int* width, int* height, int* channels);

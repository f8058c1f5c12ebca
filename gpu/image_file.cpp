// The checks in front of the image decoder, and the decode itself.
#include "gpu/image_file.h"

#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// Reads as the decoder reads from memory: past the end every byte is 0.
struct ByteReader {
    const unsigned char* bytes;
    size_t size;
    size_t at = 0;
    bool atEnd = false;

    int get8()
    {
        if (at >= size) {
            atEnd = true;
            return 0;
        }
        return bytes[at++];
    }
    void skip(int n)
    {
        if (n > 0)
            at = std::min(size, at + static_cast<size_t>(n));
    }
};

uint32_t get32(ByteReader& in)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint32_t>(in.get8());
    return v;
}

constexpr uint32_t chunkType(const char (&name)[5])
{
    return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
           static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}

struct DataChunk {
    size_t at;  // of its length field
    uint32_t length;
};

// A PNG's IDAT chunks after IHDR, read up to IEND as the decoder reads them.
std::vector<DataChunk> dataChunks(const unsigned char* bytes, size_t size)
{
    std::vector<DataChunk> chunks;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || !std::equal(signature, signature + 8, bytes))
        return chunks;
    ByteReader in{bytes, size, 8};
    bool afterHeader = false;
    for (;;) {
        const size_t at = in.at;
        const uint32_t length = get32(in);
        const uint32_t type = get32(in);
        // Past a chunk longer than the format allows, the decoder reads only zeros.
        if (in.atEnd || type == chunkType("IEND") || length > INT32_MAX)
            return chunks;
        if (type == chunkType("IHDR"))
            afterHeader = true;
        else if (type == chunkType("IDAT") && afterHeader)
            chunks.push_back({at, length});
        in.skip(static_cast<int>(length));
        get32(in);  // the check value, which the decoder does not check
    }
}

}  // namespace

bool fitsDecodeBudget(const unsigned char* bytes, size_t size)
{
    int width = 0, height = 0, channels = 0;
    if (size > INT_MAX ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels))
        return false;
    const long texels = static_cast<long>(width) * height;
    if (texels > maxTexels)
        return false;
    if (bytes[0] == 0xFF) {  // a JPEG; a PNG starts with 0x89
        const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
        return static_cast<long>(size) * 8 >= blocks;
    }
    for (const DataChunk& chunk : dataChunks(bytes, size))
        if (chunk.at + 8 + chunk.length > size)
            return false;
    return true;
}

std::vector<size_t> emptyDataChunks(const unsigned char* bytes, size_t size)
{
    std::vector<size_t> empty;
    for (const DataChunk& chunk : dataChunks(bytes, size))
        if (chunk.length == 0)
            empty.push_back(chunk.at);
    return empty;
}

unsigned char* decodeImage(const unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels)
{
    if (!fitsDecodeBudget(bytes, size))
        return nullptr;
    const std::vector<size_t> empty = emptyDataChunks(bytes, size);
    if (empty.empty())
        return stbi_load_from_memory(bytes, static_cast<int>(size), width, height, channels, 0);
    // Each holds nothing of the image: without them the rest decodes the same.
    std::vector<unsigned char> kept;
    kept.reserve(size);
    size_t from = 0;
    for (size_t at : empty) {
        kept.insert(kept.end(), bytes + from, bytes + at);
        from = std::min(at + 12, size);  // the last may lack its check value
    }
    kept.insert(kept.end(), bytes + from, bytes + size);
    return stbi_load_from_memory(kept.data(), static_cast<int>(kept.size()), width, height,
                                 channels, 0);
}

unsigned char* loadImage(const char* path, int* width, int* height, int* channels)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    // Read in steps straight into the vector: a step's buffer on the stack would be the
    // whole stack of a browser build (64 KB by default since emscripten 3.1.27).
    std::vector<unsigned char> bytes;
    const size_t step = 65536;
    size_t n;
    do {
        const size_t had = bytes.size();
        bytes.resize(had + step);
        n = std::fread(bytes.data() + had, 1, step, file);
        bytes.resize(had + n);
        // A JPEG starts with a marker byte, a PNG with its signature's first: anything else
        // would fail in the decoder anyway, so a large or endless file is not read whole.
    } while (n > 0 && bytes.size() <= INT_MAX && (bytes[0] == 0xFF || bytes[0] == 0x89));
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read ? decodeImage(bytes.data(), bytes.size(), width, height, channels) : nullptr;
}

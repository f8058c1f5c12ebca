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
    int get16()
    {
        const int high = get8();  // the two reads in one expression would have no set order
        return (high << 8) | get8();
    }
    void skip(int n)
    {
        if (n > 0)
            at = std::min(size, at + static_cast<size_t>(n));
    }
};

constexpr int noMarker = 0xFF;

// The next marker, past any run of fill bytes; noMarker when no 0xFF comes first.
int nextMarker(ByteReader& in)
{
    int x = in.get8();
    if (x != 0xFF)
        return noMarker;
    while (x == 0xFF && !in.atEnd)
        x = in.get8();
    return x;
}

bool isRestart(int m) { return m >= 0xD0 && m <= 0xD7; }

enum class Tables { fine, oversized, unreadable };

// The tables of one DHT segment, read table by table as the decoder reads them.
Tables readHuffmanTables(ByteReader& in)
{
    int left = in.get16() - 2;
    while (left > 0) {
        const int q = in.get8();
        if ((q >> 4) > 1 || (q & 15) > 3)
            return Tables::unreadable;
        int codes = 0;
        for (int i = 0; i < 16; ++i)
            codes += in.get8();
        if (codes > 256)
            return Tables::oversized;
        in.skip(codes);
        left -= 17 + codes;
    }
    return left == 0 ? Tables::fine : Tables::unreadable;
}

// Entropy-coded bytes up to the marker that ends the scan: 0xFF 0x00 is a stuffed byte
// and restart markers belong to the scan.
int skipScan(ByteReader& in)
{
    while (!in.atEnd) {
        if (in.get8() != 0xFF)
            continue;
        int c = in.get8();
        while (c == 0xFF && !in.atEnd)
            c = in.get8();
        if (c != 0 && !isRestart(c))
            return c;
    }
    return noMarker;
}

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

}  // namespace

bool hasOversizedHuffmanTable(const unsigned char* bytes, size_t size)
{
    ByteReader in{bytes, size};
    if (nextMarker(in) != 0xD8)
        return false;
    int m = nextMarker(in);
    while (!in.atEnd) {
        if (m == 0xC4) {
            const Tables tables = readHuffmanTables(in);
            if (tables != Tables::fine)
                return tables == Tables::oversized;
        } else if (m == 0xDA) {
            in.skip(in.get16() - 2);
            m = skipScan(in);
            continue;
        } else if (m == noMarker) {
            // Padding between segments: the decoder scans on for the next marker.
        } else if (m == 0xD8 || m == 0xD9 || m == 0x01 || isRestart(m)) {
            return false;  // the end, or a marker the decoder does not take here
        } else {
            const int length = in.get16();
            if (length < 2)
                return false;
            in.skip(length - 2);
        }
        m = nextMarker(in);
    }
    return false;
}

std::vector<size_t> emptyDataChunks(const unsigned char* bytes, size_t size)
{
    std::vector<size_t> chunks;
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
        else if (type == chunkType("IDAT") && length == 0 && afterHeader)
            chunks.push_back(at);
        in.skip(static_cast<int>(length));
        get32(in);  // the check value, which the decoder does not check
    }
}

unsigned char* decodeImage(const unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels)
{
    if (size > INT_MAX || hasOversizedHuffmanTable(bytes, size))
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

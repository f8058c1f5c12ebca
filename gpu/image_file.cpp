// The checks in front of the image decoder, and the decode itself.
#include "gpu/image_file.h"

#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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

// What a JPEG asks of the decoder, in coefficients: those of its frame (64 a block, the
// blocks padded to whole units as the decoder lays them out) and those its scans code,
// counted over every block of the components each scan holds.
struct JpegWork {
    long frame = 0;
    long scans = 0;
};

struct Component {
    int id;
    long blocks;
};

// A frame header (SOF0 to SOF2) after its marker.
std::vector<Component> readFrame(ByteReader& in)
{
    const int length = in.get16();
    in.get8();  // precision
    const int height = in.get16();
    const int width = in.get16();
    const int count = in.get8();
    std::vector<Component> components;
    std::vector<int> h, v;
    int hMax = 1, vMax = 1;
    for (int i = 0; i < count; ++i) {
        const int id = in.get8();
        const int hv = in.get8();
        in.get8();  // quantisation table
        components.push_back({id, 0});
        h.push_back(hv >> 4);
        v.push_back(hv & 15);
        hMax = std::max(hMax, hv >> 4);
        vMax = std::max(vMax, hv & 15);
    }
    in.skip(length - 8 - 3 * count);
    const long unitsAcross = (width + 8 * hMax - 1) / (8 * hMax);
    const long unitsDown = (height + 8 * vMax - 1) / (8 * vMax);
    for (int i = 0; i < count; ++i)
        components[static_cast<size_t>(i)].blocks =
            unitsAcross * h[static_cast<size_t>(i)] * unitsDown * v[static_cast<size_t>(i)];
    return components;
}

// Read marker by marker as the decoder reads them, up to the end of the image or a marker
// that ends its reading (a second frame among them).
JpegWork jpegWork(const unsigned char* bytes, size_t size)
{
    JpegWork work;
    ByteReader in{bytes, size};
    if (nextMarker(in) != 0xD8)
        return work;
    std::vector<Component> components;
    bool progressive = false;
    int m = nextMarker(in);
    while (!in.atEnd) {
        if (m == 0xDA) {
            const int length = in.get16();
            const int count = in.get8();
            long blocks = 0;
            for (int i = 0; i < count; ++i) {
                const int id = in.get8();
                in.get8();  // its tables
                for (const Component& c : components)
                    if (c.id == id) {
                        blocks += c.blocks;
                        break;
                    }
            }
            const int start = in.get8();
            const int end = in.get8();
            const int approximationHigh = in.get8() >> 4;
            in.skip(length - 6 - 2 * count);
            // A first DC scan clears each block's 64 coefficients before it decodes one, so it
            // costs about what a whole block does; a DC refinement reads one bit a block.
            const int coefficients = !progressive             ? 64
                                     : start != 0             ? end - start + 1
                                     : approximationHigh == 0 ? 64
                                                              : 1;
            work.scans += blocks * std::max<long>(coefficients, minScanCost);
            m = skipScan(in);
            continue;
        }
        const bool segment = m == 0xC4 || m == 0xDB || m == 0xDC || m == 0xDD || m == 0xFE ||
                             (m >= 0xE0 && m <= 0xEF);
        if (m >= 0xC0 && m <= 0xC2 && components.empty()) {
            components = readFrame(in);
            progressive = m == 0xC2;
            for (const Component& c : components)
                work.frame += 64 * c.blocks;
        } else if (segment) {
            const int length = in.get16();
            if (length < 2)
                return work;
            in.skip(length - 2);
        } else if (m != noMarker) {
            return work;  // the end, or a marker at which the decoder stops
        }
        m = nextMarker(in);
    }
    return work;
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

struct DataChunk {
    size_t at;  // of its length field
    uint32_t length;
};

struct PngLayout {
    size_t header = 0;   // where IHDR's data starts, 0 for none
    bool apple = false;  // a CgBI chunk: the data is deflate without zlib's header
    std::vector<DataChunk> data;
};

// A PNG's IHDR and its IDAT chunks after it, read up to IEND as the decoder reads them.
PngLayout pngLayout(const unsigned char* bytes, size_t size)
{
    PngLayout png;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || !std::equal(signature, signature + 8, bytes))
        return png;
    ByteReader in{bytes, size, 8};
    for (;;) {
        const size_t at = in.at;
        const uint32_t length = get32(in);
        const uint32_t type = get32(in);
        // Past a chunk longer than the format allows, the decoder reads only zeros.
        if (in.atEnd || type == chunkType("IEND") || length > INT32_MAX)
            return png;
        if (type == chunkType("IHDR") && !png.header)  // the one the decoder reads
            png.header = in.at;
        else if (type == chunkType("CgBI"))
            png.apple = true;
        else if (type == chunkType("IDAT") && png.header)
            png.data.push_back({at, length});
        in.skip(static_cast<int>(length));
        get32(in);  // the check value, which the decoder does not check
    }
}

// The bytes the image's data inflates to: each row's filter byte and samples, for each of
// the seven interlaced passes that has pixels, or for the whole image.
long pngDataSize(const unsigned char* bytes, size_t size, size_t header)
{
    ByteReader in{bytes, size, header};
    const long width = get32(in);
    const long height = get32(in);
    const int depth = in.get8();
    const int colour = in.get8();
    in.skip(2);
    const bool interlaced = in.get8() == 1;
    const int samples = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    auto rows = [&](long w, long h) {
        return w > 0 && h > 0 ? h * (1 + (w * samples * depth + 7) / 8) : 0;
    };
    if (!interlaced)
        return rows(width, height);
    // clang-format off
    static const int passes[7][4] = {  // x0, y0, dx, dy
        {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
    };
    // clang-format on
    long total = 0;
    for (const auto& p : passes)
        total += rows((width - p[0] + p[2] - 1) / p[2], (height - p[1] + p[3] - 1) / p[3]);
    return total;
}

// Whether the PNG's one data chunk is no longer than zlib's worst for what the image needs
// and inflates to no more. The decoder inflates into a buffer that grows with the data, so
// a few hundred kilobytes of deflate can ask it for hundreds of megabytes; here the
// inflate stops at the image's size.
bool inflatesWithinImage(const unsigned char* bytes, size_t size, const PngLayout& png)
{
    const DataChunk& chunk = png.data.front();
    const long needed = pngDataSize(bytes, size, png.header);
    if (needed > maxPngDataBytes ||
        static_cast<long long>(chunk.length) > worstDeflatedSize(needed))
        return false;
    std::vector<char> inflated(static_cast<size_t>(needed));
    const auto* deflated = reinterpret_cast<const char*>(bytes + chunk.at + 8);
    const int length = static_cast<int>(chunk.length);
    const int wrote =
        png.apple
            ? stbi_zlib_decode_noheader_buffer(inflated.data(), static_cast<int>(needed), deflated,
                                               length)
            : stbi_zlib_decode_buffer(inflated.data(), static_cast<int>(needed), deflated, length);
    return wrote >= 0;
}

void put32(unsigned char* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

}  // namespace

bool fitsDecodeBudget(const unsigned char* bytes, size_t size)
{
    int width = 0, height = 0, channels = 0;
    if (size > static_cast<size_t>(maxImageFileBytes) ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels))
        return false;
    const long texels = static_cast<long>(width) * height;
    if (texels > maxTexels)
        return false;
    if (bytes[0] == 0xFF) {  // a JPEG; a PNG starts with 0x89
        const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
        const JpegWork work = jpegWork(bytes, size);
        return static_cast<long>(size) * 8 >= blocks && work.scans <= maxScanPasses * work.frame;
    }
    const PngLayout png = pngLayout(bytes, size);
    return png.header != 0 && png.data.size() == 1 &&
           png.data[0].at + 8 + png.data[0].length <= size && inflatesWithinImage(bytes, size, png);
}

size_t joinDataChunks(unsigned char* bytes, size_t size)
{
    const PngLayout png = pngLayout(bytes, size);
    if (png.data.empty() || (png.data.size() == 1 && png.data[0].length > 0))
        return size;
    size_t data = 0;
    for (size_t i = 0; i < png.data.size(); ++i) {
        const DataChunk& chunk = png.data[i];
        if (chunk.at + 8 + chunk.length > size ||
            (i > 0 && chunk.at != png.data[i - 1].at + 12 + png.data[i - 1].length))
            return size;
        data += chunk.length;
    }
    // The data moves towards the start, over the headers and check values between it.
    const size_t first = png.data.front().at;
    const size_t end = std::min(size, png.data.back().at + 12 + png.data.back().length);
    size_t to = first;
    if (data > 0) {
        put32(bytes + first, static_cast<uint32_t>(data));  // the type stays IDAT
        to = first + 8;
        for (const DataChunk& chunk : png.data) {
            std::memmove(bytes + to, bytes + chunk.at + 8, chunk.length);
            to += chunk.length;
        }
        put32(bytes + to, 0);  // the check value, which the decoder does not check
        to += 4;
    }
    std::memmove(bytes + to, bytes + end, size - end);
    return to + size - end;
}

unsigned char* decodeImage(unsigned char* bytes, size_t size, int* width, int* height,
                           int* channels)
{
    if (size > static_cast<size_t>(maxImageFileBytes))
        return nullptr;
    size = joinDataChunks(bytes, size);
    if (!fitsDecodeBudget(bytes, size))
        return nullptr;
    return stbi_load_from_memory(bytes, static_cast<int>(size), width, height, channels, 0);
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
    } while (n > 0 && bytes.size() <= static_cast<size_t>(maxImageFileBytes) &&
             (bytes[0] == 0xFF || bytes[0] == 0x89));
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read ? decodeImage(bytes.data(), bytes.size(), width, height, channels) : nullptr;
}

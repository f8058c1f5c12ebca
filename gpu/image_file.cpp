// The checks in front of the image decoder, and the decode itself.
#include "gpu/image_file.h"

#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

namespace {

// Reads as the decoder does: past the end every byte is 0.
struct ByteReader {
    std::FILE* file;
    bool atEnd = false;

    int get8()
    {
        const int c = std::getc(file);
        if (c == EOF) {
            atEnd = true;
            return 0;
        }
        return c;
    }
    int get16() { return (get8() << 8) | get8(); }
    void skip(int n)
    {
        while (n-- > 0 && !atEnd)
            get8();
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

}  // namespace

bool hasOversizedHuffmanTable(std::FILE* file)
{
    ByteReader in{file};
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

unsigned char* loadImageFile(std::FILE* file, int* width, int* height, int* channels)
{
    if (std::fseek(file, 0, SEEK_SET) != 0 || hasOversizedHuffmanTable(file) ||
        std::fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    return stbi_load_from_file(file, width, height, channels, 0);
}

// Bad files that a user's disk can hold where the viewer expects its own, each with what
// the viewer must print for it. The driver tests hand them to loadTexture and Shader, the
// process tests put them in the running viewer's folder. PNGs are written here byte by
// byte, so a header can claim what no encoder would write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Private to each program that includes this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bad_input {

// What stands at a path: nothing, a directory, or a file with these bytes.
struct Entry {
    enum Kind { Missing, Directory, File, Fifo, LinkToZero } kind;
    std::string bytes;
};

inline Entry missing() { return {Entry::Missing, {}}; }
inline Entry directory() { return {Entry::Directory, {}}; }
inline Entry file(std::string bytes) { return {Entry::File, std::move(bytes)}; }
inline Entry fifo() { return {Entry::Fifo, {}}; }
inline Entry linkToZero() { return {Entry::LinkToZero, {}}; }

// --- PNG by hand -------------------------------------------------------------------------

inline void put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

inline uint32_t crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string chunk(const char* type, const std::string& data)
{
    std::string typed = std::string(type, 4) + data;
    std::string out;
    put32(out, static_cast<uint32_t>(data.size()));
    out += typed;
    put32(out, crc32(typed));
    return out;
}

// A zlib stream of stored (uncompressed) blocks.
inline std::string zlibStored(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

// samples: top row first, bitDepth / 8 bytes a sample, big-endian as PNG stores them.
inline std::string png(uint32_t width, uint32_t height, int bitDepth, int channels,
                       const std::string& samples)
{
    const int colourType[5] = {0, 0, 4, 2, 6};  // grey, grey+alpha, RGB, RGBA
    std::string header;
    put32(header, width);
    put32(header, height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType[channels]);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    const size_t row = samples.empty() ? 0 : samples.size() / height;
    std::string raw;
    for (size_t at = 0; at < samples.size(); at += row)
        raw += '\0' + samples.substr(at, row);  // filter type 0 on every row
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", zlibStored(raw)) +
           chunk("IEND", "");
}

// Picture bytes, top row first, every byte distinct where it can be.
inline std::vector<unsigned char> pattern(int width, int height, int channels)
{
    std::vector<unsigned char> b(static_cast<size_t>(width * height * channels));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(17 + 7 * i);
    return b;
}

inline std::string patternPng(int width, int height, int channels, int bitDepth)
{
    std::string samples;
    for (unsigned char v : pattern(width, height, channels)) {
        samples += static_cast<char>(v);
        if (bitDepth == 16)
            samples += '\x5A';  // the low byte, which an 8-bit load drops
    }
    return png(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bitDepth, channels,
               samples);
}

// A baseline JPEG of a smooth picture.
inline std::string sampleJpeg()
{
    std::vector<unsigned char> rgb(64 * 48 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>((i / 3) % 64 * 4 + 20 * (i % 3));
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, 64, 48, 3, rgb.data(), 90);
    return out;
}

inline std::string firstHalf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

// --- Images ------------------------------------------------------------------------------

struct ImageCase {
    const char* name;
    const char* file;  // the viewer's image under resources/ that it stands in for
    Entry (*make)();
    bool loads;      // decoded, so nothing is printed
    int channels;    // of a loaded image
    bool patterned;  // a loaded image's texels are pattern(loadedWidth, loadedHeight, .)
};

// Rows of 5, 10 and 15 bytes in one to three channels: none a multiple of the default
// unpack alignment of 4.
constexpr int loadedWidth = 5;
constexpr int loadedHeight = 3;

// The bytes of each case.
inline Entry zeroBytes() { return file(""); }
inline Entry truncatedPng() { return file(firstHalf(patternPng(64, 48, 3, 8))); }
inline Entry truncatedJpeg() { return file(firstHalf(sampleJpeg())); }
inline Entry textAsPng() { return file("not an image, only text that ends in a newline\n"); }
inline Entry rgb16Png() { return file(patternPng(loadedWidth, loadedHeight, 3, 16)); }
inline Entry greyPng() { return file(patternPng(loadedWidth, loadedHeight, 1, 8)); }
inline Entry greyAlphaPng() { return file(patternPng(loadedWidth, loadedHeight, 2, 8)); }
inline Entry rgbPng() { return file(patternPng(loadedWidth, loadedHeight, 3, 8)); }

// A valid PNG whose header claims 100000 x 100000 RGBA behind one pixel of data: the
// decoder must refuse it, not allocate it.
inline Entry hugeHeaderPng()
{
    const std::string small = patternPng(1, 1, 4, 8);
    std::string header;
    put32(header, 100000);
    put32(header, 100000);
    header += std::string("\x08\x06\0\0\0", 5);
    // Signature, then the new IHDR chunk in place of the old one's 25 bytes.
    return file(small.substr(0, 8) + chunk("IHDR", header) + small.substr(33));
}

// A progressive 1024 x 1024 CMYK JPEG of 256 first DC scans and no coded data, 4 KB: each
// scan has the decoder clear and decode every block of the frame, made up from nothing.
inline Entry manyDcScanJpeg()
{
    auto segment = [](int marker, const std::string& body) {
        const size_t n = body.size() + 2;
        return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8),
                           static_cast<char>(n & 0xFF)} +
               body;
    };
    std::string frame("\x08\x04\x00\x04\x00\x04", 6);  // 8 bits, 1024 x 1024, 4 components
    std::string scan("\x04", 1);
    for (char id = 1; id <= 4; ++id) {
        frame += std::string{id, '\x11', '\0'};
        scan += std::string{id, '\0'};
    }
    scan += std::string(3, '\0');  // spectrum 0 to 0, no successive approximation
    // One table for DC and one for AC, each a single code of one bit for symbol 0.
    const std::string oneCode = std::string(1, '\x01') + std::string(15, '\0') + '\0';
    std::string jpeg = "\xFF\xD8" + segment(0xDB, '\0' + std::string(64, '\x01')) +
                       segment(0xC2, frame) + segment(0xC4, '\0' + oneCode) +
                       segment(0xC4, '\x10' + oneCode);
    for (int i = 0; i < 256; ++i)
        jpeg += segment(0xDA, scan);
    return file(jpeg + "\xFF\xD9");
}

// A zlib stream of size zero bytes in fixed Huffman codes: a literal, then copies of 258
// bytes at distance 1, 13 bits each.
inline std::string zlibZeros(size_t size)
{
    std::string out = "\x78\x01";
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](uint32_t value, int n, bool huffman) {
        for (int i = 0; i < n; ++i) {
            const int bit = huffman ? (value >> (n - 1 - i)) & 1 : (value >> i) & 1;
            bits |= static_cast<uint32_t>(bit) << count;
            if (++count == 8) {
                out += static_cast<char>(bits);
                bits = 0;
                count = 0;
            }
        }
    };
    put(1, 1, false);    // the last block
    put(1, 2, false);    // fixed codes
    put(0x30, 8, true);  // literal 0
    size_t left = size - 1;
    for (; left >= 258; left -= 258) {
        put(0xC5, 8, true);  // length 258
        put(0, 5, true);     // distance 1
    }
    for (; left > 0; --left)
        put(0x30, 8, true);
    put(0, 7, true);  // end of block
    if (count > 0)
        out += static_cast<char>(bits);
    put32(out, (static_cast<uint32_t>(size % 65521) << 16) | 1);
    return out;
}

// A 1 x 1 RGB PNG, whose data needs 4 bytes, with data that inflates to 8 MiB from 53 KB.
inline Entry inflatingPng()
{
    const std::string small = patternPng(1, 1, 3, 8);
    return file(small.substr(0, 33) + chunk("IDAT", zlibZeros(8u << 20)) + chunk("IEND", ""));
}

// The RGB pattern, interlaced: each of the seven passes' rows, filter type 0.
inline Entry interlacedPng()
{
    const std::vector<unsigned char> rgb = pattern(loadedWidth, loadedHeight, 3);
    // clang-format off
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // clang-format on
    std::string raw;
    for (const auto& p : passes)
        for (int y = p[1]; y < loadedHeight; y += p[3]) {
            if (p[0] >= loadedWidth)
                break;
            raw += '\0';
            for (int x = p[0]; x < loadedWidth; x += p[2])
                raw.append(reinterpret_cast<const char*>(
                               &rgb[static_cast<size_t>((y * loadedWidth + x) * 3)]),
                           3);
        }
    std::string header;
    put32(header, loadedWidth);
    put32(header, loadedHeight);
    header += std::string("\x08\x02\0\0\x01", 5);
    return file("\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", zlibStored(raw)) +
                chunk("IEND", ""));
}

// Failing cases print "Texture failed to load at path: " and the path, once per load of
// the file (the viewer loads image_icon2_w_transparency.png twice); the others load and
// print nothing. The decoder makes up the missing half of the truncated JPEG (64 x 48).
inline const std::vector<ImageCase>& imageCases()
{
    // clang-format off
    static const std::vector<ImageCase> cases = {
        // case             stands for                                 bytes          loads channels patterned
        {"missing",         "image_icon1.jpg",                         missing,       false, 0, false},
        {"zero bytes",      "image_icon1_ambient.png",                 zeroBytes,     false, 0, false},
        {"truncated PNG",   "image_icon1_specular.png",                truncatedPng,  false, 0, false},
        {"truncated JPEG",  "image_icon1.jpg",                         truncatedJpeg, true,  3, false},
        {"text named .png", "image_icon1_normals.png",                 textAsPng,     false, 0, false},
        {"100000 x 100000", "image_icon2_w_transparency.png",          hugeHeaderPng, false, 0, false},
        {"16-bit RGB",      "image_icon2_w_transparency_ambient.png",  rgb16Png,      true,  3, true},
        {"1 channel",       "image_icon2_w_transparency_specular.png", greyPng,       true,  1, true},
        {"2 channels",      "image_icon1_specular.png",                greyAlphaPng,  true,  2, true},
        {"3 channels",      "image_icon1_ambient.png",                 rgbPng,        true,  3, true},
        {"directory",       "image_icon1_normals.png",                 directory,     false, 0, false},
        {"256 DC scans",    "image_icon1.jpg",                         manyDcScanJpeg, false, 0, false},
        {"inflates past 1 x 1", "image_icon1_ambient.png",             inflatingPng,  false, 0, false},
        {"interlaced RGB",  "image_icon1_normals.png",                 interlacedPng, true,  3, true},
    };
    // clang-format on
    return cases;
}

// --- Shader files ------------------------------------------------------------------------

const char vertexTag[] = "VERTEX";
const char fragmentTag[] = "FRAGMENT";
const char programTag[] = "PROGRAM";

struct ShaderCase {
    const char* name;
    // Each takes the viewer's own source of its stage; nullptr keeps the viewer's file.
    Entry (*vertex)(const std::string& own);
    Entry (*fragment)(const std::string& own);
    // The stage whose file is not read, or none; then both stages compile empty texts.
    const char* unread;
    // The reason after "FILE could not be read: ".
    const char* reason;
    // The reports that follow, in order, by tag; each is the heading, the driver's log and
    // the separator.
    std::vector<const char*> reports;
    bool firstLogCut;  // the first report's log is cut to 1023 characters
};

const char noSuchFile[] = "No such file or directory";
const char isFolder[] = "it is a folder, not a regular file";
const char isFifo[] = "it is a FIFO, not a regular file";
const char isDevice[] = "it is a device, not a regular file";
const char tooLarge[] = "it is larger than 1 MiB (1048576 bytes), the most a shader file may hold";

inline std::string garbage()
{
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    bytes[0] = '\x7f';  // the compiler sees the bytes up to the first NUL
    return bytes;
}

// The source padded with comment lines to exactly size bytes.
inline std::string paddedTo(const std::string& own, size_t size)
{
    std::string bytes = own;
    const std::string line = "// padding that the compiler reads and throws away ..........\n";
    while (bytes.size() + line.size() <= size)
        bytes += line;
    return bytes + std::string(size - bytes.size() - 1, '/') + "\n";
}

inline std::string manyErrors()
{
    std::string source = "#version 330 core\nvoid main() {\n";
    for (int i = 0; i < 200; ++i)
        source += "  undeclared_identifier_number_" + std::to_string(i) + " = 1;\n";
    return source + "}\n";
}

// A pair that links but declares only the matrices: every other uniform the viewer sets
// has no location. It paints the objects magenta.
const char sparseVertex[] =
    "#version 330 core\n"
    "layout (location = 0) in vec3 aPos;\n"
    "uniform mat4 model;\n"
    "uniform mat4 view;\n"
    "uniform mat4 projection;\n"
    "void main() { gl_Position = projection * view * model * vec4(aPos, 1.0); }\n";
const char sparseFragment[] = "#version 330 core\n"
                              "out vec4 fragColor;\n"
                              "void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// What each case puts in place of a shader file, given the viewer's own source.
inline Entry gone(const std::string&) { return missing(); }
inline Entry folder(const std::string&) { return directory(); }
inline Entry empty(const std::string&) { return file(""); }
inline Entry garbageFile(const std::string&) { return file(garbage()); }
inline Entry oneMebibyteFile(const std::string& own) { return file(paddedTo(own, 1u << 20)); }
inline Entry twoMebibyteFile(const std::string& own) { return file(paddedTo(own, 2u << 20)); }
inline Entry fifoInstead(const std::string&) { return fifo(); }
inline Entry zeroInstead(const std::string&) { return linkToZero(); }
inline Entry manyErrorsFile(const std::string&) { return file(manyErrors()); }
inline Entry sparseVs(const std::string&) { return file(sparseVertex); }
inline Entry sparseFs(const std::string&) { return file(sparseFragment); }

// A file that cannot be read leaves both sources empty, the one read before it included: both
// stages fail on the empty text and the link fails after them.
inline const std::vector<ShaderCase>& shaderCases()
{
    const char* const V = vertexTag;
    const char* const F = fragmentTag;
    const char* const P = programTag;
    // clang-format off
    static const std::vector<ShaderCase> cases = {
        // case                      vertex          fragment         unread  reason      reports  log cut
        {"vertex missing",           gone,           nullptr,         V,      noSuchFile, {V, F, P}, false},
        {"fragment missing",         nullptr,        gone,            F,      noSuchFile, {V, F, P}, false},
        {"neither file",             gone,           gone,            V,      noSuchFile, {V, F, P}, false},
        {"vertex empty",             empty,          nullptr,         nullptr, nullptr,   {V, P},  false},
        {"fragment empty",           nullptr,        empty,           nullptr, nullptr,   {F, P},  false},
        {"fragment binary garbage",  nullptr,        garbageFile,     nullptr, nullptr,   {F, P},  false},
        {"fragment of 1 MiB",        nullptr,        oneMebibyteFile, nullptr, nullptr,   {},      false},
        {"fragment of 2 MiB",        nullptr,        twoMebibyteFile, F,      tooLarge,   {V, F, P}, false},
        {"vertex log past 1023",     manyErrorsFile, nullptr,         nullptr, nullptr,   {V, P},  true},
        {"pair lacking uniforms",    sparseVs,       sparseFs,        nullptr, nullptr,   {},      false},
        {"vertex a directory",       folder,         nullptr,         V,      isFolder,   {V, F, P}, false},
        {"fragment a directory",     nullptr,        folder,          F,      isFolder,   {V, F, P}, false},
        {"fragment a FIFO",          nullptr,        fifoInstead,     F,      isFifo,     {V, F, P}, false},
        {"fragment a link to /dev/zero", nullptr,    zeroInstead,     F,      isDevice,   {V, F, P}, false},
    };
    // clang-format on
    return cases;
}

inline std::string reportHeading(const std::string& tag)
{
    return (tag == programTag ? "ERROR::PROGRAM_LINKING_ERROR of type: "
                              : "ERROR::SHADER_COMPILATION_ERROR of type: ") +
           tag + "\n";
}

const char separator[] = "\n -- --------------------------------------------------- -- \n";
const char readFailurePrefix[] = "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: ";

// Start-up's one line for a file that is not read, named as the viewer was given it.
inline std::string readFailureLine(const std::string& path, const char* reason)
{
    return readFailurePrefix + path + " could not be read: " + reason + "\n";
}

}  // namespace bad_input

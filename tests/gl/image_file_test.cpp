// The checks in front of the decoder against loadTexture on the real driver: every form of
// valid JPEG and PNG the decoder takes, made here by ImageMagick, becomes exactly the
// texels the decoder alone gives; what the budget refuses, beside what it lets through;
// every input the fuzzer found fails with the one line.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bad_input_cases.h"
#include "gl/gl_test_env.h"
#include "gpu/image_file.h"
#include "gpu/texture.h"

namespace {

namespace fs = std::filesystem;

struct ValidForm {
    const char* file;
    const char* size;     // odd on purpose: rows of every length modulo 4
    const char* options;  // ImageMagick's, after the resize
    const char* writer;   // ImageMagick's prefix to the output file's name
    int channels;         // what the decoder gives
};

// clang-format off
const ValidForm validForms[] = {
    // file, size, ImageMagick's options, its writer prefix, channels the decoder gives
    {"baseline.jpg", "13x11", "-quality 85", "", 3},
    {"progressive.jpg", "13x11", "-interlace JPEG", "", 3},
    {"grey.jpg", "7x3", "-colorspace Gray", "", 1},
    {"grey_progressive.jpg", "17x9", "-colorspace Gray -interlace JPEG", "", 1},
    {"subsampled_restart.jpg", "33x17", "-sampling-factor 2x2 -define jpeg:restart-interval=1", "", 3},
    {"optimised_tables.jpg", "29x31", "-define jpeg:optimize-coding=true -quality 100", "", 3},
    {"cmyk.jpg", "9x5", "-colorspace CMYK", "", 3},
    {"one_pixel.jpg", "1x1", "", "", 3},
    {"grey.png", "13x11", "-colorspace Gray -alpha off -define png:color-type=0", "", 1},
    {"grey_1bit.png", "13x11", "-colorspace Gray -alpha off -depth 1", "", 1},
    {"grey_alpha.png", "7x3", "-colorspace Gray -define png:color-type=4", "", 2},
    {"grey16.png", "5x7", "-colorspace Gray -alpha off -depth 16 -define png:color-type=0", "", 1},
    {"rgb.png", "13x11", "-alpha off -define png:color-type=2", "", 3},
    {"rgb16.png", "3x5", "-alpha off -depth 16 -define png:color-type=2", "", 3},
    {"rgba.png", "13x11", "-define png:color-type=6", "", 4},
    {"rgba16.png", "11x1", "-depth 16 -define png:color-type=6", "", 4},
    {"palette.png", "13x11", "-alpha off -colors 16 -define png:color-type=3", "", 3},
    {"palette_alpha.png", "13x11", "-colors 16", "PNG8:", 4},
    {"interlaced_rgba.png", "13x11", "-interlace PNG -define png:color-type=6", "", 4},
    {"interlaced_grey16.png", "9x9", "-interlace PNG -colorspace Gray -alpha off -depth 16 -define png:color-type=0", "", 1},
    {"one_pixel.png", "1x1", "-define png:color-type=6", "", 4},
};
// clang-format on

const GLenum formats[5] = {0, GL_RED, GL_RG, GL_RGB, GL_RGBA};

std::vector<unsigned char> texels(GLuint texture, int size)
{
    std::vector<unsigned char> out(static_cast<size_t>(size), 0xEE);
    GLint width = 0, format = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    if (width == 0)
        return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
}

class ImageFileTest : public GlTest {
protected:
    // As start-up sets it before the first load.
    void SetUp() override
    {
        GlTest::SetUp();
        stbi_set_flip_vertically_on_load(1);
    }
};

TEST_F(ImageFileTest, EveryValidFormLoadsAsTheDecoderAloneDecodesIt)
{
    ScratchDir dir;
    // The transparent icon: colour, soft edges and alpha to keep in every form.
    const std::string source =
        std::string(QUORVALIGHT_ASSETS_DIR) + "/resources/image_icon2_w_transparency.png";
    for (const ValidForm& form : validForms) {
        SCOPED_TRACE(form.file);
        const std::string path = dir.file(form.file);
        const std::string command = std::string("convert '") + source + "' -strip -resize " +
                                    form.size + "! " + form.options + " '" + form.writer + path +
                                    "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string bytes = readFile(path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_TRUE(fitsDecodeBudget(data, bytes.size()));
        std::string joined = bytes;
        EXPECT_EQ(joinDataChunks(reinterpret_cast<unsigned char*>(joined.data()), joined.size()),
                  bytes.size())
            << "the data in more than one chunk";

        int width = 0, height = 0, channels = 0;
        unsigned char* alone = stbi_load(path.c_str(), &width, &height, &channels, 0);
        ASSERT_NE(alone, nullptr) << "the decoder itself refuses " << form.file;
        EXPECT_EQ(channels, form.channels);
        const std::vector<unsigned char> expected(alone, alone + width * height * channels);
        stbi_image_free(alone);

        ConsoleCapture console;
        const GLuint texture = loadTexture(path.c_str());
        EXPECT_EQ(console.text(), "");
        GLint texWidth = 0, texHeight = 0, format = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(texWidth, width);
        EXPECT_EQ(texHeight, height);
        EXPECT_EQ(format, static_cast<GLint>(formats[channels]));
        EXPECT_TRUE(texels(texture, static_cast<int>(expected.size())) == expected)
            << "the texels differ from the decoder's pixels";
        glDeleteTextures(1, &texture);
    }
}

// Valid, and loaded before the checks: an empty data chunk holds nothing of the image.
// Joined, the file is the one without them, but for the data's check value.
TEST_F(ImageFileTest, EmptyDataChunksBeforeAndAmongTheDataLoadAsTheFileWithout)
{
    ScratchDir dir;
    const std::string plain = dir.file("plain.png");
    const std::string command = "convert '" + std::string(QUORVALIGHT_ASSETS_DIR) +
                                "/resources/image_icon1_normals.png' -strip -resize 31x7! "
                                "-define png:color-type=2 '" +
                                plain + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = readFile(plain);
    const size_t afterHeader = 8 + 25;
    ASSERT_EQ(bytes.compare(afterHeader + 4, 4, "IDAT"), 0) << "one data chunk after IHDR";
    const std::string empty("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12);  // with its check value
    uint32_t dataLength = 0;
    for (size_t i = 0; i < 4; ++i)
        dataLength = dataLength << 8 | static_cast<unsigned char>(bytes[afterHeader + i]);
    const size_t idatEnd = afterHeader + 12 + dataLength;
    const std::string padded = bytes.substr(0, afterHeader) + empty + empty +
                               bytes.substr(afterHeader, idatEnd - afterHeader) + empty +
                               bytes.substr(idatEnd);
    dir.write("padded.png", padded);
    std::string joined = padded;
    joined.resize(joinDataChunks(reinterpret_cast<unsigned char*>(joined.data()), joined.size()));
    std::string withoutCheck = bytes;
    withoutCheck.replace(idatEnd - 4, 4, 4, '\0');
    EXPECT_TRUE(joined == withoutCheck) << "joined into " << joined.size() << " bytes";

    int width = 0, height = 0, channels = 0;
    unsigned char* alone = stbi_load(plain.c_str(), &width, &height, &channels, 0);
    ASSERT_NE(alone, nullptr);
    const std::vector<unsigned char> expected(alone, alone + width * height * channels);
    stbi_image_free(alone);

    ConsoleCapture console;
    const GLuint texture = loadTexture(dir.file("padded.png").c_str());
    EXPECT_EQ(console.text(), "");
    EXPECT_TRUE(texels(texture, static_cast<int>(expected.size())) == expected);
    glDeleteTextures(1, &texture);
}

// The fuzz finding that claims 10765 x 15115 texels, claiming width x height instead.
std::string frameClaiming(int width, int height)
{
    std::string bytes =
        readFile(std::string(QUORVALIGHT_FUZZ_REGRESSIONS) + "/frame-larger-than-its-data.jpg");
    const size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        return "";
    // Marker, length, precision, then the height and the width.
    const int fields[2] = {height, width};
    for (int i = 0; i < 2; ++i) {
        bytes[frame + 5 + 2 * i] = static_cast<char>(fields[i] >> 8);
        bytes[frame + 6 + 2 * i] = static_cast<char>(fields[i] & 0xFF);
    }
    return bytes;
}

// A PNG whose data chunk claims one byte more than the rest of the file holds.
std::string dataChunkPastTheEnd()
{
    std::string bytes = bad_input::patternPng(5, 3, 3, 8);
    const size_t at = bytes.find("IDAT") - 4;
    const auto length = static_cast<uint32_t>(bytes.size() - at - 8 + 1);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    return bytes;
}

std::string jpegOf(const ScratchDir& dir, const char* size, const char* options = "")
{
    const std::string path = dir.file(std::string("scaled_") + size + ".jpg");
    const std::string command = "convert '" + std::string(QUORVALIGHT_ASSETS_DIR) +
                                "/resources/image_icon1.jpg' -resize " + size + "! " + options +
                                " '" + path + "'";
    return std::system(command.c_str()) == 0 ? readFile(path) : "";
}

struct BudgetCase {
    const char* name;
    std::string bytes;
    bool fits;
    bool aloneLoads;  // the decoder without the checks
};

// Each case through the check, the decoder alone and loadTexture: a file that fits loads
// silently as the decoder alone decodes it, any other prints the failure line.
void expectBudget(const ScratchDir& dir, const std::vector<BudgetCase>& cases)
{
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        std::string joined = c.bytes;
        joined.resize(
            joinDataChunks(reinterpret_cast<unsigned char*>(joined.data()), joined.size()));
        EXPECT_EQ(
            fitsDecodeBudget(reinterpret_cast<const unsigned char*>(joined.data()), joined.size()),
            c.fits);

        int width = 0, height = 0, channels = 0;
        unsigned char* alone = stbi_load_from_memory(data, static_cast<int>(c.bytes.size()), &width,
                                                     &height, &channels, 0);
        EXPECT_EQ(alone != nullptr, c.aloneLoads);
        const std::vector<unsigned char> expected =
            alone ? std::vector<unsigned char>(alone, alone + width * height * channels)
                  : std::vector<unsigned char>();
        stbi_image_free(alone);

        const std::string path = dir.file("case.img");
        dir.write("case.img", c.bytes);
        ConsoleCapture console;
        const GLuint texture = loadTexture(path.c_str());
        EXPECT_EQ(console.text(), c.fits ? "" : "Texture failed to load at path: " + path + "\n");
        GLint texWidth = -1;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
        EXPECT_EQ(texWidth, c.fits ? width : 0);
        if (c.fits) {
            EXPECT_TRUE(texels(texture, static_cast<int>(expected.size())) == expected)
                << "the texels differ from the decoder's pixels";
        }
        glDeleteTextures(1, &texture);
    }
}

// Each refused file beside the largest of its kind that the budget lets through; the
// decoder alone takes all but the last. The finding's 615 bytes fill 4920 blocks of 8 x 8.
// The 301 scans decode a 1024 x 1024 frame 100 times over (1.5 s in an optimised build).
TEST_F(ImageFileTest, TheBudgetRefusesMoreTexelsThanItsOwnAJpegTooShortOrScannedOverAndOver)
{
    ScratchDir dir;
    expectBudget(
        dir,
        {
            {"PNG of 1024 x 1024", bad_input::patternPng(1024, 1024, 1, 8), true, true},
            {"PNG of 1024 x 1025", bad_input::patternPng(1024, 1025, 1, 8), false, true},
            {"JPEG of 1024 x 1024", jpegOf(dir, "1024x1024"), true, true},
            {"JPEG of 1025 x 1024", jpegOf(dir, "1025x1024"), false, true},
            {"JPEG of 4920 blocks from 615 bytes", frameClaiming(41 * 8, 120 * 8), true, true},
            {"JPEG of 4961 blocks from 615 bytes", frameClaiming(41 * 8, 121 * 8), false, true},
            // libjpeg's progression codes a CMYK frame's coefficients three times over.
            {"progressive CMYK JPEG of 1024 x 1024",
             jpegOf(dir, "1024x1024", "-colorspace CMYK -interlace JPEG"), true, true},
            {"JPEG of 301 scans of one frame",
             readFile(std::string(QUORVALIGHT_FUZZ_REGRESSIONS) +
                      "/scans-that-decode-the-frame-again.jpg"),
             false, true},
            // Refused after an allocation of the length it claims.
            {"PNG data chunk past the end", dataChunkPastTheEnd(), false, false},
        });
}

// The PNG's chunks and their lengths, as written.
struct PngChunk {
    std::string type;
    std::string data;
};

std::vector<PngChunk> pngChunks(const std::string& png)
{
    std::vector<PngChunk> out;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = 0;
        for (size_t i = 0; i < 4; ++i)
            length = length << 8 | static_cast<unsigned char>(png[at + i]);
        out.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return out;
}

// The 5 x 3 RGB pattern with its data in chunks of at most piece bytes, the stream padded
// with zeros to dataBytes (which the decoder reads past), and after IHDR a text chunk of
// textBytes, or one between the first two data chunks.
std::string patternPngWith(size_t piece, size_t dataBytes, size_t textBytes = 0,
                           bool textAmongData = false)
{
    const std::vector<PngChunk> plain = pngChunks(bad_input::patternPng(5, 3, 3, 8));
    std::string data = plain[1].data;
    data.resize(std::max(data.size(), dataBytes), '\0');
    const std::string text =
        bad_input::chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(textBytes, 'x'));
    std::string out = "\x89PNG\r\n\x1a\n" + bad_input::chunk("IHDR", plain[0].data);
    if (textBytes && !textAmongData)
        out += text;
    for (size_t at = 0; at < data.size(); at += piece) {
        out += bad_input::chunk("IDAT", data.substr(at, piece));
        if (textBytes && textAmongData && at == 0)
            out += text;
    }
    return out + bad_input::chunk("IEND", "");
}

// The data the 5 x 3 RGB pattern needs, 3 rows of a filter byte and 15 samples, at the
// worst zlib writes: 66 bytes. A file is counted whole, its other chunks too.
TEST_F(ImageFileTest, ThePngBudgetCountsTheDataAgainstWhatItsHeaderNeedsAndTheFileWhole)
{
    ScratchDir dir;
    const size_t worst = static_cast<size_t>(worstDeflatedSize(3 * (1 + 15)));
    ASSERT_EQ(worst, 66u);
    const size_t textForFile =
        static_cast<size_t>(maxImageFileBytes) - patternPngWith(1 << 20, 0, 1).size() + 1;
    expectBudget(
        dir,
        {
            {"data padded to zlib's worst", patternPngWith(1 << 20, worst), true, true},
            {"data a byte past zlib's worst", patternPngWith(1 << 20, worst + 1), false, true},
            {"data in one-byte chunks", patternPngWith(1, worst), true, true},
            {"one-byte chunks a byte past zlib's worst", patternPngWith(1, worst + 1), false, true},
            {"data chunks with a text chunk among them", patternPngWith(8, 0, 10, true), false,
             true},
            {"a file of maxImageFileBytes", patternPngWith(1 << 20, 0, textForFile), true, true},
            {"a file a byte longer", patternPngWith(1 << 20, 0, textForFile + 1), false, true},
        });
}

TEST_F(ImageFileTest, EveryFuzzFindingPrintsTheFailureLineAndLeavesNoImage)
{
    std::vector<fs::path> findings;
    for (const auto& entry : fs::directory_iterator(QUORVALIGHT_FUZZ_REGRESSIONS))
        findings.push_back(entry.path());
    ASSERT_FALSE(findings.empty()) << "no inputs in " << QUORVALIGHT_FUZZ_REGRESSIONS;
    for (const fs::path& finding : findings) {
        SCOPED_TRACE(finding.filename().string());
        ConsoleCapture console;
        const GLuint texture = loadTexture(finding.c_str());
        EXPECT_EQ(console.text(), "Texture failed to load at path: " + finding.string() + "\n");
        EXPECT_NE(texture, 0u);
        EXPECT_TRUE(texels(texture, 1).empty()) << "an image behind it";
        glDeleteTextures(1, &texture);
    }
}

// A file that no decoder takes is not read whole: a gigabyte of zeros (sparse, so cheap to
// make) must not grow the process by its size.
TEST_F(ImageFileTest, ALargeFileThatIsNoImageIsNotReadWhole)
{
    ScratchDir dir;
    dir.write("zeros.png", "");
    const std::string path = dir.file("zeros.png");
    ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0) << path;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    int width = 0, height = 0, channels = 0;
    EXPECT_EQ(loadImage(path.c_str(), &width, &height, &channels), nullptr);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024) << "kilobytes grown";
}

// The two PNGs the script makes from the viewer's transparent icon: 2^30 bytes of data in one
// chunk, and 8 MiB of it in one-byte chunks (109 MB). Each is refused with the one line,
// read no further than the file bound, and the process grows by less than 64 MiB for it
// (unbounded, the first took 2 GB).
TEST_F(ImageFileTest, OversizedPngsArePrintedAsFailuresWithoutBeingReadWhole)
{
    ScratchDir dir;
    const std::string command =
        "python3 '" + std::string(QUORVALIGHT_MAKE_OVERSIZED) + "' '" + QUORVALIGHT_ASSETS_DIR +
        "/resources/image_icon2_w_transparency.png' '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name :
         {"data-chunk-of-1073741824-bytes.png", "8388608-one-byte-data-chunks.png"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        ASSERT_GT(fs::file_size(path), static_cast<uintmax_t>(maxImageFileBytes));
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        ConsoleCapture console;
        const GLuint texture = loadTexture(path.c_str());
        EXPECT_EQ(console.text(), "Texture failed to load at path: " + path + "\n");
        EXPECT_TRUE(texels(texture, 1).empty()) << "an image behind it";
        glDeleteTextures(1, &texture);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024) << "kilobytes grown";
    }
}

}  // namespace

// Reading the shader pair: what is read whole, and what is refused at once, byte for byte:
// for the reload the read-failure line and a line naming the file and the reason, at
// start-up the read-failure line alone, naming them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "gpu/shader_text.h"
#include "read_override.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each ScratchPair writes this as its vertex file, and the length and line ends are kept exactly
// because the read tests compare it byte for byte.
const std::string vertexText = "#version 330 core\nvoid main() {}\n";

// The text a failed open of a file gives, from the stream library itself.
std::string streamFailureText()
{
    std::ifstream file;
    // With this mask a failed open throws; without it the stream would only set failbit and there
    // would be no text to return.
    file.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try {
        file.open("no-such-dir/a.vs");
    } catch (const std::ifstream::failure& e) {
        // The wording of what() differs between standard libraries, so the expected line is built
        // from the library in use rather than spelled out here.
        return e.what();
    }
    return "(the open did not fail)";
}

std::string binaryBytes()
{
    std::string bytes;
    // A fixed seed gives the same bytes on each run, and the unsigned product wraps modulo 2^32,
    // which the language defines. The byte is taken from bits 16 to 23 because the lowest bits of
    // such a generator repeat after a short period.
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Owns a fresh folder for one case and removes it at the end. Only the vertex file is written
// here; the fragment's path stays free so that a case can put a file, a link, a FIFO, a folder or
// nothing there.
class ScratchPair {
public:
    ScratchPair()
    {
        // mkdtemp replaces the six X in place, so the string has to be writable, and the folder's
        // real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "quorvalight-read-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        write(vertex(), vertexText);
    }
    ~ScratchPair()
    {
        // Gives the owner access again after a case took it away. A missing fragment or a link to
        // nowhere makes this fail, and the error code takes that up, since an exception leaving a
        // destructor would end the program.
        fs::permissions(fragment(), fs::perms::owner_all, fs::perm_options::add, ignoredError_);
        // Links are removed as links and not followed, so the target of a link is left in place.
        fs::remove_all(dir_);
    }
    std::string vertex() const { return (dir_ / "a.vs").string(); }
    std::string fragment() const { return (dir_ / "a.fs").string(); }
    static void write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a test reads it. Binary mode keeps CR LF and NULs as given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fs::path dir_;
    std::error_code ignoredError_;
};

struct Read {
    ShaderSources sources;
    std::string out;
    double seconds;
};

using PairReader = ShaderSources (*)(const char*, const char*, std::ostream&);

Read readPair(const ScratchPair& pair, PairReader reader = readShaderSources)
{
    std::ostringstream out;
    const auto start = Clock::now();
    ShaderSources sources = reader(pair.vertex().c_str(), pair.fragment().c_str(), out);
    return {sources, out.str(), std::chrono::duration<double>(Clock::now() - start).count()};
}

const std::string readFailure = "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: ";

TEST(ShaderRead, WhatIsNotARegularFileOfAtMostOneMebibyteIsRefusedAtOnceWithItsReason)
{
    const std::string limit = "it is larger than 1 MiB (1048576 bytes), the most a shader file "
                              "may hold";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> place;  // puts it at the fragment's path
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "No such file or directory"},
        {"a FIFO with no writer",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device, not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         "it is a folder, not a regular file"},
        {"2 MiB", [](const std::string& p) { ScratchPair::write(p, std::string(2 << 20, ' ')); },
         limit.c_str()},
        {"one byte past 1 MiB",
         [](const std::string& p) { ScratchPair::write(p, std::string((1 << 20) + 1, ' ')); },
         limit.c_str()},
        {"no read permission",
         [](const std::string& p) {
             ScratchPair::write(p, vertexText);
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
        {"a link to nowhere", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPair pair;
        c.place(pair.fragment());
        NoReadOverride asAnyUser;
        const std::string why = pair.fragment() + " could not be read: " + c.reason;
        const Read reload = readPair(pair);
        EXPECT_EQ(reload.out, readFailure + streamFailureText() + "\n" + why + "\n");
        const Read startUp = readPair(pair, readShaderSourcesAtStartUp);
        EXPECT_EQ(startUp.out, readFailure + why + "\n");
        for (const Read& r : {reload, startUp}) {
            EXPECT_FALSE(r.sources.read);
            EXPECT_EQ(r.sources.vertex, "") << "the vertex text was kept";
            EXPECT_EQ(r.sources.fragment, "");
            EXPECT_LT(r.seconds, 0.5) << "it waited";
        }
        // The one file alone, as the panel reads it.
        std::string text = "left from before";
        EXPECT_EQ(readShaderFile(pair.fragment().c_str(), text), why);
        EXPECT_EQ(text, "");
    }
}

TEST(ShaderRead, AFailedVertexFileIsTheOnlyOneReportedAndTheFragmentFileIsNotOpened)
{
    ScratchPair pair;
    fs::remove(pair.vertex());
    // A FIFO blocks an open that waits for its writer: an open of the fragment file would hang.
    ASSERT_EQ(mkfifo(pair.fragment().c_str(), 0644), 0);
    const std::string why = pair.vertex() + " could not be read: No such file or directory\n";
    const Read reload = readPair(pair);
    EXPECT_FALSE(reload.sources.read);
    EXPECT_EQ(reload.out, readFailure + streamFailureText() + "\n" + why);
    const Read startUp = readPair(pair, readShaderSourcesAtStartUp);
    EXPECT_FALSE(startUp.sources.read);
    EXPECT_EQ(startUp.out, readFailure + why);
}

TEST(ShaderRead, RegularFilesUpToTheLimitAreReadWholeByteForByteAndPrintNothing)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"binary bytes with NULs", binaryBytes()},
        {"exactly 1 MiB", std::string(1 << 20, 'x')},
        {"CR LF line ends", "#version 330 core\r\nvoid main() {}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPair pair;
        ScratchPair::write(pair.fragment(), c.bytes);
        for (PairReader reader : {readShaderSources, readShaderSourcesAtStartUp}) {
            const Read r = readPair(pair, reader);
            EXPECT_TRUE(r.sources.read);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.sources.vertex, vertexText);
            EXPECT_TRUE(r.sources.fragment == c.bytes) << r.sources.fragment.size() << " bytes";
        }
        std::string text = "left from before";
        EXPECT_EQ(readShaderFile(pair.fragment().c_str(), text), "");
        EXPECT_TRUE(text == c.bytes) << text.size() << " bytes";
    }
    // Through a link, as a learner's folder may hold one.
    ScratchPair pair;
    ScratchPair::write(pair.fragment() + ".real", vertexText);
    fs::create_symlink(pair.fragment() + ".real", pair.fragment());
    const Read r = readPair(pair);
    EXPECT_TRUE(r.sources.read);
    EXPECT_EQ(r.sources.fragment, vertexText);
}

}  // namespace

// The frame read back and written as a numbered PNG.
#include "gpu/picture_file.h"

#include "gpu/console_text.h"
#include "gpu/gl.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// The encoder is this file's own: the tests and tools that build it for themselves link
// beside it. Pictures go out through a callback onto a file opened for them alone, so its
// file functions are left out.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace {

struct PictureSink {
    int fd;
    int error;  // the first failed write's errno, 0 while none failed
};

void writeToSink(void* context, void* data, int size)
{
    PictureSink& sink = *static_cast<PictureSink*>(context);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && !sink.error) {
        auto written = ::write(sink.fd, bytes, static_cast<unsigned>(size));
        if (written <= 0) {
            sink.error = written < 0 ? errno : ENOSPC;  // a write of nothing: the disk is full
            return;
        }
        bytes += written;
        size -= static_cast<int>(written);
    }
}

std::string shownPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

}  // namespace

std::string pictureFileName(const std::string& stem, int n)
{
    char number[12];
    std::snprintf(number, sizeof number, "%04d", n);
    return stem + "_" + number + ".png";
}

std::vector<unsigned char> readFramePixels(int& width, int& height)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    // RGBA rows are whole words, so the default pack alignment holds and no state changes.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom up; the alpha is left out, the window shows none.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        unsigned char* to = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x)
            std::memcpy(to + x * 3, from + x * 4, 3);
    }
    return rgb;
}

std::string writeNewPicture(const std::string& directory, const std::string& stem,
                            const unsigned char* rgb, int width, int height)
{
    for (int n = 1; n <= mostPictureNumbers; ++n) {
        std::filesystem::path path = std::filesystem::path(directory) / pictureFileName(stem, n);
        // O_EXCL: a name taken since the last try, or a link planted there, is never
        // written through.
        int fd = ::open(path.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return printable("Picture not saved: " + shownPath(path) + ": " + std::strerror(errno));
        PictureSink sink = {fd, 0};
        const bool encoded =
            stbi_write_png_to_func(writeToSink, &sink, width, height, 3, rgb, width * 3) != 0;
        // A file system may report a full disk only when the file is closed (NFS does).
        const int closeError = ::close(fd) == 0 ? 0 : errno;
        const int error = sink.error ? sink.error : closeError;
        if (!encoded || error) {
            // The file is this save's own: a part-written picture is not left behind.
            std::remove(path.string().c_str());
            return printable("Picture not saved: " + shownPath(path) + ": " +
                             (error ? std::strerror(error) : "the PNG could not be encoded"));
        }
        return printable("Picture saved: " + shownPath(path));
    }
    return printable("Picture not saved: " + pictureFileName(stem, 1) + " to " +
                     pictureFileName(stem, mostPictureNumbers) + " are all taken in " +
                     shownPath(directory.empty() ? "." : directory));
}

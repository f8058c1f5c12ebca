// Saving the frame as a picture: the PNG holds the framebuffer's pixels, the names are
// numbered and never written over, and each failure is one line that says why.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/picture_folder.h"
#include "gpu/image_file.h"
#include "gpu/console_text.h"
#include "gpu/picture_file.h"

namespace {

// The picture as a viewer of pictures reads it, top row first: the texture loads leave the
// decoder turning images over for GL.
unsigned char* loadPicture(const std::string& path, int* width, int* height, int* channels)
{
    stbi_set_flip_vertically_on_load(false);
    return loadImage(path.c_str(), width, height, channels);
}

class PictureTest : public OffscreenSceneTest {};

TEST_F(PictureTest, ThePngHoldsTheFramebuffersPixelsTopRowFirst)
{
    controls.renderingType = 12;
    controls.meshToggle = 1;
    pinClock(0.7);
    renderFrame(scene, frameSettings(controls));
    std::vector<unsigned char> gl(static_cast<size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, gl.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    int w = 0, h = 0;
    std::vector<unsigned char> rgb = readFramePixels(w, h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ScratchDir dir;
    EXPECT_EQ(writeNewPicture(dir.path(), "Frame", rgb.data(), w, h),
              "Picture saved: " + dir.file("Frame_0001.png"));

    int channels = 0;
    unsigned char* png = loadPicture(dir.file("Frame_0001.png"), &w, &h, &channels);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(channels, 3);
    long off = 0, distinct = 0;
    for (int y = 0; y < height && channels == 3; ++y)
        for (int x = 0; x < width * 3; ++x) {
            // The PNG's row y is GL's row height - 1 - y.
            unsigned char want = gl[static_cast<size_t>((height - 1 - y) * width * 3 + x)];
            off += png[static_cast<size_t>(y * width * 3 + x)] != want;
            distinct += want != gl[static_cast<size_t>(x)];
        }
    stbi_image_free(png);
    EXPECT_EQ(off, 0) << "bytes of the picture not the framebuffer's";
    EXPECT_GT(distinct, 10000) << "a frame too plain to show a flip";
}

// Two by two pixels: the naming does not need a frame.
const unsigned char tiny[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

TEST(PictureNames, NumberedPastEveryTakenNameAndNeverOverIt)
{
    EXPECT_EQ(pictureFileName("Quorvalight_Multiple_Lights", 1),
              "Quorvalight_Multiple_Lights_0001.png");
    EXPECT_EQ(pictureFileName("S", 9999), "S_9999.png");

    ScratchDir dir;
    dir.write("S_0001.png", "earlier");
    // A link planted at a free-looking name, to a file that is not there: written through,
    // it would make the file it points at.
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file("S_0002.png").c_str()), 0);
    std::filesystem::create_directory(dir.file("S_0003.png"));
    dir.write("S_0005.png", "later");

    EXPECT_EQ(writeNewPicture(dir.path(), "S", tiny, 2, 2),
              "Picture saved: " + dir.file("S_0004.png"));
    EXPECT_EQ(writeNewPicture(dir.path(), "S", tiny, 2, 2),
              "Picture saved: " + dir.file("S_0006.png"));
    EXPECT_EQ(readFile(dir.file("S_0001.png")), "earlier");
    EXPECT_EQ(readFile(dir.file("S_0005.png")), "later");
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("S_0003.png")));
    int w = 0, h = 0, channels = 0;
    for (const char* name : {"S_0004.png", "S_0006.png"}) {
        unsigned char* png = loadPicture(dir.file(name), &w, &h, &channels);
        ASSERT_NE(png, nullptr) << name;
        EXPECT_EQ(std::vector<unsigned char>(png, png + 12),
                  std::vector<unsigned char>(tiny, tiny + 12))
            << name;
        stbi_image_free(png);
    }
}

TEST(PictureNames, EachFailureIsOneLineSayingWhy)
{
    ScratchDir dir;
    EXPECT_EQ(writeNewPicture(dir.file("gone"), "S", tiny, 2, 2),
              "Picture not saved: " + dir.file("gone/S_0001.png") + ": No such file or directory");

    for (int n = 1; n <= mostPictureNumbers; ++n)
        close(open(dir.file(pictureFileName("S", n)).c_str(), O_WRONLY | O_CREAT, 0644));
    EXPECT_EQ(writeNewPicture(dir.path(), "S", tiny, 2, 2),
              "Picture not saved: S_0001.png to S_9999.png are all taken in " + dir.path());

    // From the working directory, the line still gives the whole path.
    ScratchDir here;
    ScopedCwd cwd(here.path());
    EXPECT_EQ(writeNewPicture("", "Frame", tiny, 2, 2),
              "Picture saved: " + here.file("Frame_0001.png"));
}

// A folder's name may hold any byte but the slash: the line stays one line.
TEST(PictureNames, ControlCharactersInTheLineAreShownAsQuestionMarks)
{
    ScratchDir dir;
    const std::string odd = "new\nline tab\tescape\x1b[2J delete\x7f \xc3\xa9t\xc3\xa9";
    const std::string shown = "new?line tab?escape?[2J delete? \xc3\xa9t\xc3\xa9";
    ASSERT_TRUE(std::filesystem::create_directory(dir.file(odd)));
    EXPECT_EQ(writeNewPicture(dir.file(odd), "S", tiny, 2, 2),
              "Picture saved: " + dir.file(shown + "/S_0001.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.file(odd + "/S_0001.png")));
    EXPECT_EQ(writeNewPicture(dir.file(odd + "/gone"), "S", tiny, 2, 2),
              "Picture not saved: " + dir.file(shown + "/gone/S_0001.png") +
                  ": No such file or directory");
    EXPECT_EQ(printable(std::string("a\0b\x01\x1f\x20~\x7f\x80", 9)), "a?b?? ~?\x80");
}

// The environment for the length of a test, as it was afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string* value) : name_(name)
    {
        const char* was = std::getenv(name);
        had_ = was != nullptr;
        if (had_)
            saved_ = was;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string saved_;
};

// The pictures folder the desktop names (xdg-user-dir reads it from the user's
// user-dirs.dirs), home when it names none, and nothing when the folder is not there.
TEST(PictureFolders, ThePicturesFolderIsTheDesktopsOrHome)
{
    ScratchDir home;
    std::filesystem::create_directories(home.file(".config"));
    std::filesystem::create_directory(home.file("Bilder"));
    const std::string config = home.file(".config/user-dirs.dirs");
    struct Case {
        const char* name;
        const char* userDirs;  // nullptr: no such file
        std::string pictures;
    };
    const Case cases[] = {
        {"named", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.file("Bilder")},
        {"none named", nullptr, home.path()},
        {"named but missing", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", ""},
    };
    const std::string homePath = home.path();
    ScopedEnv homeVar("HOME", &homePath);
    ScopedEnv configVar("XDG_CONFIG_HOME", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(config);
        if (c.userDirs)
            std::ofstream(config) << c.userDirs;
        EXPECT_EQ(userPicturesFolder(), c.pictures);
        EXPECT_EQ(userHomeFolder(), home.path());
    }
    ScratchDir lesson;
    ScopedCwd cwd(lesson.path());
    const PictureFolder folder = pictureFolder();
    EXPECT_EQ(folder.path, "");
    EXPECT_TRUE(folder.besideLesson);
}

}  // namespace

// The timeline's snapshots as plain data: their lines and line, and the page's link to one,
// read back here as the page reads it (base64url, inflated, the JSON's hunks laid over the
// lesson) and its lesson check the page's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timeline.h"

namespace {

// The link's bytes back from base64url, and from deflate's stored blocks, here on their own.
std::string fromBase64Url(const std::string& text)
{
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t v = digits.find(c);
        EXPECT_NE(v, std::string::npos) << "not base64url: " << c;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return bytes;
}

std::string inflateStored(const std::string& bytes)
{
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char header = static_cast<unsigned char>(bytes[at]);
        EXPECT_EQ(header & 6, 0) << "not a stored block";
        auto word = [&](size_t i) {
            return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1])
                                                              << 8;
        };
        const unsigned length = word(at + 1);
        EXPECT_EQ(length ^ word(at + 3), 0xffffu) << "the length's complement";
        out.append(bytes, at + 5, length);
        at += 5 + length;
        if (header & 1) {
            EXPECT_EQ(at, bytes.size()) << "bytes after the last block";
            return out;
        }
    }
    ADD_FAILURE() << "no last block";
    return out;
}

TEST(Timeline, KeepsTheLatestFiftyAndHandsBackTheDroppedPicture)
{
    Timeline timeline{};
    for (int i = 0; i < 50; ++i) {
        Snapshot s{};
        s.pictureTexture = static_cast<GLuint>(100 + i);
        EXPECT_EQ(addSnapshot(timeline, s), 0u);
    }
    ASSERT_EQ(timeline.snapshots.size(), 50u);
    Snapshot next{};
    next.pictureTexture = 0;
    EXPECT_EQ(addSnapshot(timeline, next), 100u);  // the first's, to delete
    Snapshot last{};
    EXPECT_EQ(addSnapshot(timeline, last), 101u);
    ASSERT_EQ(timeline.snapshots.size(), 50u);
    EXPECT_EQ(timeline.snapshots.front().number, 3);
    EXPECT_EQ(timeline.snapshots.back().number, 52);
    EXPECT_EQ(findSnapshot(timeline, 2), nullptr);
    ASSERT_NE(findSnapshot(timeline, 3), nullptr);
}

TEST(Timeline, LessonCheckIsThePages)
{
    // The values web/page/address.js's lessonCheck gives for the same texts.
    EXPECT_EQ(lessonCheck({"a", "b", true}), "10f3abd2");
    EXPECT_EQ(lessonCheck({"\xc3\xa9\n", "x\xf0\x9f\x98\x80", true}), "5fcc3fe7");
}

TEST(Timeline, TheLinkReadsBackAsThePageReadsIt)
{
    const ShaderSources lesson = {"#version 330 core\nvoid main() {}\n", "a\nb\nc\nd", true};
    // A quote, a backslash, a tab and a character past ASCII in the lines put in; and a text
    // long enough for two stored blocks.
    const std::string wide(70000, 'w');
    struct Case {
        std::string fragment, values, query;
    } cases[] = {
        {"a\nB \"q\" \\ \t \xc3\xa9\nc\nd\ne", "type=7&mesh=cube", "?type=7&mesh=cube"},
        {"a\n" + wide + "\nd", "", ""},
    };
    for (const Case& c : cases) {
        const ShaderSources built = {lesson.vertex, c.fragment, true};
        Snapshot snapshot = makeSnapshot(lesson, built, c.values);
        const std::string link = snapshotLink(snapshot, lesson);
        const std::string prefix = c.query + "#lines=";
        ASSERT_EQ(link.compare(0, prefix.size(), prefix), 0) << link.substr(0, 80);

        JsonValue json;
        ASSERT_EQ(readJson(inflateStored(fromBase64Url(link.substr(prefix.size()))), json), "");
        ASSERT_EQ(json.kind, JsonValue::Object);
        EXPECT_EQ(json.members.size(), 2u) << "the lesson and the fragment only";
        EXPECT_EQ(json.members["lesson"].text, lessonCheck(lesson));
        std::vector<LineHunk> hunks;
        ASSERT_EQ(readLineHunks(json.members["fragment"], hunks), "");
        std::string laid;
        ASSERT_TRUE(applyLineHunks(lesson.fragment, hunks, laid));
        EXPECT_EQ(laid, c.fragment);
    }
    // The lesson's own pair has its values only.
    EXPECT_EQ(snapshotLink(makeSnapshot(lesson, lesson, "type=5"), lesson), "?type=5");
    EXPECT_EQ(snapshotLink(makeSnapshot(lesson, lesson, ""), lesson), "");
}

}  // namespace

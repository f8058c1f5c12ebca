// The image budget's figures where the docs and the fuzz script give them are the code's:
// the scan bound, the longest file and the fuzzer's longest input.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "gpu/image_file.h"

namespace {

std::string sourceFile(const std::string& name)
{
    std::ifstream in(std::string(QUORVALIGHT_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A number as the docs write it: in digits, with thousands' commas, or as a word.
long docsNumber(const std::string& text)
{
    static const std::map<std::string, long> words = {
        {"two", 2},   {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6},
        {"seven", 7}, {"eight", 8}, {"nine", 9}, {"ten", 10}, {"twelve", 12},
    };
    auto word = words.find(text);
    if (word != words.end())
        return word->second;
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    return digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos
               ? -1
               : std::stol(digits);
}

TEST(ImageBudgetDocs, TheScanBoundAndTheLongestFileAreTheCodes)
{
    const std::string docs = sourceFile("docs/fuzzing.md");
    ASSERT_FALSE(docs.empty());
    // Every "more than N times" in the page is the scan bound.
    const std::regex times(R"(more than ([\w,]+) times)");
    int seen = 0;
    for (auto m = std::sregex_iterator(docs.begin(), docs.end(), times);
         m != std::sregex_iterator(); ++m, ++seen)
        EXPECT_EQ(docsNumber((*m)[1]), maxScanPasses) << (*m)[0];
    EXPECT_GE(seen, 2) << "the scan bound is not stated";

    const std::regex fileBound(R"(([\d,]+) bytes \(`maxImageFileBytes`)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(docs, m, fileBound)) << "the longest file is not stated";
    EXPECT_EQ(docsNumber(m[1]), maxImageFileBytes);
}

TEST(ImageBudgetDocs, TheFuzzersInputsReachPastTheLongestFile)
{
    const std::string script = sourceFile("tools/fuzz.sh");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(script, m, std::regex(R"(\nimage_max_len=(\d+)\n)")));
    EXPECT_GT(std::stol(m[1]), maxImageFileBytes);
}

}  // namespace

// The shader program's console reports, byte for byte, against the real compiler.
#include <gtest/gtest.h>

#include <set>

#include "gl/gl_hook.h"
#include "gl/gl_test_env.h"
#include "gpu/lesson_files.h"
#include "gpu/shader.h"
#include "gpu/shader_log.h"
#include "gpu/pair_build.h"

namespace {

// Writes GLSL sources to scratch files, builds a Shader from them and checks three results: the
// console text, the kept logs and the state of the GL program. build does the writing and
// capturing and returns a Built. expectReports then walks the text report by report, while
// linkStatus and attachedShaders ask the driver about the program. Console output has to be
// captured before the Shader is constructed, because the constructor does the reading, compiling,
// linking and reporting.
const std::string validVertex = "#version 330 core\n"
                                "layout (location = 0) in vec3 aPos;\n"
                                "void main() { gl_Position = vec4(aPos, 1.0); }\n";
const std::string validFragment = "#version 330 core\n"
                                  "out vec4 color;\n"
                                  "void main() { color = vec4(1.0); }\n";
// Compiles, but a stage without main cannot link.
const std::string fragmentWithoutMain = "#version 330 core\n"
                                        "out vec4 color;\n"
                                        "void shade() { color = vec4(1.0); }\n";
const std::string brokenSource = "#version 330 core\nvoid main() { this is not glsl }\n";

// Closes each report right after the driver's log. Its leading line break belongs to the separator
// and not to the log, which matters where the log's length is counted.
const std::string separator = "\n -- --------------------------------------------------- -- \n";
const std::string readFailure = "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: ";

std::string compileHeading(const std::string& tag)
{
    return "ERROR::SHADER_COMPILATION_ERROR of type: " + tag + "\n";
}
const std::string linkHeading = "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n";

// program is a plain GL name: dropping a Built deletes nothing, so a test that wants the program
// gone calls glDeleteProgram itself.
struct Built {
    GLuint program;
    std::string console;
    ShaderLogs logs;
};

// Writes the sources that are given (nullptr: no file) and builds a Shader from them.
Built build(const std::string* vertex, const std::string* fragment)
{
    ScratchDir dir;
    // The pointer decides, not the text: a pointer to an empty string still writes a file of no
    // length, which is a different case from a missing file.
    if (vertex)
        dir.write("a.vs", *vertex);
    if (fragment)
        dir.write("a.fs", *fragment);
    ConsoleCapture console;
    Shader shader(dir.file("a.vs").c_str(), dir.file("a.fs").c_str());
    // The text is read while the capture is still in place. The Shader ends with this function, so
    // the tests rely on its end leaving the program alive.
    return {shader.programId, console.text(), shader.logs};
}

// The info logs come from the driver; the shape around them is ours.
void expectReports(const std::string& console, const std::vector<std::string>& headings)
{
    // Where the next report must start. With headings VERTEX and PROGRAM, the first must match at
    // 0 and the second directly after the first separator, so a missing, extra or reordered report
    // fails.
    size_t at = 0;
    for (const std::string& heading : headings) {
        // A failed ASSERT leaves this helper alone; the calling test carries on with its next
        // check. at never passes the end of the text, so compare cannot throw.
        ASSERT_EQ(console.compare(at, heading.size(), heading), 0)
            << "expected " << heading << "at " << at << " of:\n"
            << console;
        size_t end = console.find(separator, at + heading.size());
        ASSERT_NE(end, std::string::npos) << console;
        at = end + separator.size();
    }
    EXPECT_EQ(at, console.size()) << "unexpected trailing output:\n" << console;
}

GLint linkStatus(GLuint program)
{
    // Stays -1 if the query fails, which equals neither GL_TRUE nor GL_FALSE.
    GLint status = -1;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

GLint attachedShaders(GLuint program)
{
    GLint count = -1;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    return count;
}

class ShaderTest : public GlTest {};

// The pair as a.vs and a.fs; a null text leaves its file out.
void writePair(ScratchDir& dir, const std::string* vertex, const std::string* fragment)
{
    if (vertex)
        dir.write("a.vs", *vertex);
    if (fragment)
        dir.write("a.fs", *fragment);
}

TEST_F(ShaderTest, ValidPairPrintsNothingAndLinks)
{
    Built b = build(&validVertex, &validFragment);
    EXPECT_EQ(b.console, "");
    EXPECT_TRUE(glIsProgram(b.program));
    EXPECT_EQ(linkStatus(b.program), GL_TRUE);
    // Deleted shaders stay attached until the program goes; flagged for deletion.
    GLuint shaders[2] = {};
    GLsizei n = 0;
    glGetAttachedShaders(b.program, 2, &n, shaders);
    // Has to hold before the loop, or an entry still 0 would be queried as a shader.
    ASSERT_EQ(n, 2);
    for (GLuint s : shaders) {
        GLint flagged = 0;
        glGetShaderiv(s, GL_DELETE_STATUS, &flagged);
        EXPECT_EQ(flagged, GL_TRUE);
    }
}

TEST_F(ShaderTest, AFailedReadIsOneLineThenBothEmptyTextsAndTheLinkAreReported)
{
    // Whichever file fails, neither text is compiled: the vertex text is never taken.
    struct Case {
        const char* name;
        const std::string* vertex;
        const std::string* fragment;
        const char* unread;
    } cases[] = {
        {"vertex missing", nullptr, &validFragment, "a.vs"},
        {"fragment missing", &validVertex, nullptr, "a.fs"},
        {"neither file", nullptr, nullptr, "a.vs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        writePair(dir, c.vertex, c.fragment);
        ConsoleCapture console;
        Shader shader(dir.file("a.vs").c_str(), dir.file("a.fs").c_str());
        const std::string line =
            readFailure + dir.file(c.unread) + " could not be read: No such file or directory\n";
        const std::string printed = console.text();
        ASSERT_EQ(printed.compare(0, line.size(), line), 0) << printed;
        expectReports(printed.substr(line.size()),
                      {compileHeading("VERTEX"), compileHeading("FRAGMENT"), linkHeading});
        // A program all the same, for the frames to use: unlinked, both empty stages in it.
        EXPECT_TRUE(glIsProgram(shader.programId));
        EXPECT_EQ(linkStatus(shader.programId), GL_FALSE);
        EXPECT_EQ(attachedShaders(shader.programId), 2);
        glDeleteProgram(shader.programId);
    }
}

// The order of the calls that build a program, as the driver's entry points see them.
std::vector<std::string> buildCalls;

template <const char* Name> struct NoteCall {
    static void enter() { buildCalls.push_back(Name); }
    static void leave() {}
};
template <const char* Name, auto* Slot> using Noted = GlHook<NoteCall<Name>, Slot>;

constexpr char createShader[] = "glCreateShader";
constexpr char shaderSource[] = "glShaderSource";
constexpr char compileShader[] = "glCompileShader";
constexpr char getShaderiv[] = "glGetShaderiv";
constexpr char getShaderInfoLog[] = "glGetShaderInfoLog";
constexpr char createProgram[] = "glCreateProgram";
constexpr char attachShader[] = "glAttachShader";
constexpr char linkProgram[] = "glLinkProgram";
constexpr char getProgramiv[] = "glGetProgramiv";
constexpr char getProgramInfoLog[] = "glGetProgramInfoLog";
constexpr char deleteShader[] = "glDeleteShader";

using BuildHooks =
    GlHooks<Noted<createShader, &glad_glCreateShader>, Noted<shaderSource, &glad_glShaderSource>,
            Noted<compileShader, &glad_glCompileShader>, Noted<getShaderiv, &glad_glGetShaderiv>,
            Noted<getShaderInfoLog, &glad_glGetShaderInfoLog>,
            Noted<createProgram, &glad_glCreateProgram>, Noted<attachShader, &glad_glAttachShader>,
            Noted<linkProgram, &glad_glLinkProgram>, Noted<getProgramiv, &glad_glGetProgramiv>,
            Noted<getProgramInfoLog, &glad_glGetProgramInfoLog>,
            Noted<deleteShader, &glad_glDeleteShader>>;

TEST_F(ShaderTest, StartUpAsksEachStatusRightAfterItsStepAndTheRebuildOnlyOnceAllAreMade)
{
    using Calls = std::vector<std::string>;
    // Start-up's steps, each stage's check after its compile (with its log when it failed).
    auto stage = [](bool fails) {
        Calls c = {createShader, shaderSource, compileShader, getShaderiv};
        if (fails)
            c.push_back(getShaderInfoLog);
        return c;
    };
    auto startUp = [&](bool vertexFails, bool fragmentFails, bool linkFails) {
        Calls c = stage(vertexFails);
        const Calls f = stage(fragmentFails);
        c.insert(c.end(), f.begin(), f.end());
        c.insert(c.end(), {createProgram, attachShader, attachShader, linkProgram, getProgramiv});
        if (linkFails)
            c.push_back(getProgramInfoLog);
        c.insert(c.end(), {deleteShader, deleteShader});
        return c;
    };
    // The rebuild's split: both stages and the link made before the driver is asked anything,
    // as the page's rebuild and the builder's thread need it; the last query is the swap's.
    const Calls rebuilt = {createShader, shaderSource,  compileShader, createShader,
                           shaderSource, compileShader, createProgram, attachShader,
                           attachShader, linkProgram,   getShaderiv,   getShaderiv,
                           getProgramiv, deleteShader,  deleteShader,  getProgramiv};
    struct Case {
        const char* name;
        const std::string* vertex;  // nullptr: no file
        const std::string* fragment;
        bool rebuild;  // built as an edit is, from the text read
        Calls calls;
    } cases[] = {
        {"valid pair", &validVertex, &validFragment, false, startUp(false, false, false)},
        {"broken fragment", &validVertex, &brokenSource, false, startUp(false, true, true)},
        {"link only", &validVertex, &fragmentWithoutMain, false, startUp(false, false, true)},
        {"neither file", nullptr, nullptr, false, startUp(true, true, true)},
        {"valid pair rebuilt", &validVertex, &validFragment, true, rebuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        writePair(dir, c.vertex, c.fragment);
        const std::string vs = dir.file("a.vs"), fs = dir.file("a.fs");
        ConsoleCapture console;
        GLuint program = 0;
        buildCalls.clear();
        {
            BuildHooks hooks;
            if (c.rebuild) {
                ShaderLogs logs;
                program = buildPair(readShaderSources(vs.c_str(), fs.c_str(), std::cout), logs);
            } else {
                program = Shader(vs.c_str(), fs.c_str()).programId;
            }
        }
        EXPECT_EQ(buildCalls, c.calls);
        glUseProgram(0);
        glDeleteProgram(program);
    }
}

TEST_F(ShaderTest, ReportsNameTheFailingStageAndTheLinkAlwaysFollows)
{
    // The cases hold pointers to the sources, so this string has to outlive them.
    const std::string empty;
    struct Case {
        const char* name;
        const std::string* vertex;
        const std::string* fragment;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"empty vertex", &empty, &validFragment, {compileHeading("VERTEX"), linkHeading}},
        {"broken vertex", &brokenSource, &validFragment, {compileHeading("VERTEX"), linkHeading}},
        {"broken fragment", &validVertex, &brokenSource, {compileHeading("FRAGMENT"), linkHeading}},
        {"both broken",
         &brokenSource,
         &brokenSource,
         {compileHeading("VERTEX"), compileHeading("FRAGMENT"), linkHeading}},
        {"link only", &validVertex, &fragmentWithoutMain, {linkHeading}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = build(c.vertex, c.fragment);
        expectReports(b.console, c.reports);
        // The program is kept even though it did not link, with both shaders attached.
        EXPECT_TRUE(glIsProgram(b.program));
        EXPECT_EQ(linkStatus(b.program), GL_FALSE);
        EXPECT_EQ(attachedShaders(b.program), 2);
    }
}

// The logs a build keeps for the page are the reports' own, and Mesa's places read as the
// lines of the fault; a build that compiles has none.
TEST_F(ShaderTest, FailedStagesKeepTheirLogsAndTheLogsNameTheFaultsLines)
{
    const std::string fragmentBrokenAt4 = "#version 330 core\nout vec4 color;\n\n"
                                          "void main() { color = vec4(1.0) }\n";
    // Mesa may give one line more than one entry.
    auto lines = [](const std::string& log) {
        // A set folds repeated entries for a line into one, and marks that are not errors are left
        // out.
        std::set<int> numbers;
        for (const ShaderLogMark& m : shaderLogMarks(log))
            if (m.error)
                numbers.insert(m.line);
        return numbers;
    };
    struct Case {
        const char* name;
        const std::string* vertex;
        const std::string* fragment;
        std::set<int> vertexLines;
        std::set<int> fragmentLines;
    } cases[] = {
        {"broken vertex", &brokenSource, &validFragment, {2}, {}},
        {"fragment broken at 4", &validVertex, &fragmentBrokenAt4, {}, {4}},
        {"valid after broken", &validVertex, &validFragment, {}, {}},
        {"link only", &validVertex, &fragmentWithoutMain, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = build(c.vertex, c.fragment);
        EXPECT_EQ(lines(b.logs.vertex), c.vertexLines) << b.logs.vertex;
        EXPECT_EQ(lines(b.logs.fragment), c.fragmentLines) << b.logs.fragment;
        for (const std::string* log : {&b.logs.vertex, &b.logs.fragment}) {
            // Ties the two together: a log with text must yield at least one error line, and a
            // stage without error lines must have kept no text, even when the link failed.
            EXPECT_EQ(log->empty(), lines(*log).empty());
            if (!log->empty()) {
                EXPECT_NE(b.console.find(*log + separator), std::string::npos) << b.console;
            }
        }
        glDeleteProgram(b.program);
    }
}

TEST_F(ShaderTest, CompileReportCarriesTheDriverLogVerbatim)
{
    Built b = build(&brokenSource, &validFragment);
    // Rebuild the log the driver gives for this source and compare the whole report.
    GLuint probe = glCreateShader(GL_VERTEX_SHADER);
    const char* text = brokenSource.c_str();
    glShaderSource(probe, 1, &text, nullptr);
    glCompileShader(probe);
    // Room for 1023 characters and the terminator, the same cut the next test expects of the
    // report.
    char log[1024] = {};
    glGetShaderInfoLog(probe, sizeof log, nullptr, log);
    glDeleteShader(probe);
    // With an empty log the comparison below would prove no more than the heading and separator.
    ASSERT_GT(std::string(log).size(), 0u);
    std::string expected = compileHeading("VERTEX") + log + separator;
    // The link report follows, so the start alone is compared. If the console is shorter, substr
    // returns what there is and the check fails without throwing.
    EXPECT_EQ(b.console.substr(0, expected.size()), expected);
}

TEST_F(ShaderTest, ControlCharactersTheLogQuotesArePrintedAsQuestionMarks)
{
    // An #error line carries the learner's text into the driver's log: an escape sequence
    // and a bell come out as '?', the log's own line breaks stay.
    const std::string fragment = "#version 330 core\n#error stop\x1b[2Jhere\x07\n";
    Built b = build(&validVertex, &fragment);
    ASSERT_NE(b.logs.fragment.find("\x1b[2Jhere\x07"), std::string::npos) << b.logs.fragment;
    EXPECT_NE(b.console.find("stop?[2Jhere?"), std::string::npos) << b.console;
    for (char c : b.console)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
    expectReports(b.console, {compileHeading("FRAGMENT"), linkHeading});
}

TEST_F(ShaderTest, LogLongerThan1023CharactersIsCutTo1023)
{
    // Many distinct errors make a log of several kilobytes.
    std::string source = "#version 330 core\nvoid main() {\n";
    for (int i = 0; i < 200; ++i)
        source += "  undeclared_identifier_number_" + std::to_string(i) + " = 1;\n";
    source += "}\n";
    Built b = build(&source, &validFragment);
    std::string heading = compileHeading("VERTEX");
    ASSERT_EQ(b.console.compare(0, heading.size(), heading), 0) << b.console;
    // The first separator ends the compile report; the link report's comes later.
    size_t end = b.console.find(separator);
    ASSERT_NE(end, std::string::npos);
    // The heading starts at 0, so what lies between its end and the separator is the log.
    EXPECT_EQ(end - heading.size(), 1023u);
}

TEST_F(ShaderTest, TheViewersOwnPairCompilesAndLinksWithoutLog)
{
    // Comes before the Shader, which opens the pair's files from the working directory.
    ScopedCwd cwd(QUORVALIGHT_ASSETS_DIR);
    ConsoleCapture console;
    Shader shader(lessonShaderPair.vertex, lessonShaderPair.fragment);
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(linkStatus(shader.programId), GL_TRUE);
    GLint logLength = -1;
    glGetProgramiv(shader.programId, GL_INFO_LOG_LENGTH, &logLength);
    // The length counts the terminator: 0 means no log and 1 an empty one, so both pass.
    EXPECT_LE(logLength, 1) << "the link left a log";
    glDeleteProgram(shader.programId);
}

}  // namespace

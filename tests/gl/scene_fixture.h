// The frame's resources built by start-up's own build, from the real shader pair, both
// meshes and the sample textures, for tests of the upload and the frame pass. Each test
// starts from the start-up controls and camera with the clock pinned, and gets them back
// after.
#pragma once

#include <string>
#include <vector>

#include "app/control_state.h"
#include "gl/gl_test_env.h"
#include "lighting/viewer_resources.h"
#include "scene/camera.h"
#include "scene/clock.h"

// Every uniform that the upload, the materials and the samplers set. The tests that
// resolve locations back to names rely on all of them being active in the real pair.
std::vector<std::string> sceneUniformNames();

// The lesson's vertex stage with `fragmentText`, built from a scratch folder as the viewer
// builds a pair, its samplers pointed at their units; a build that prints anything fails the
// test. The caller deletes the program.
GLuint buildEditedPair(const std::string& fragmentText);

class SceneTest : public GlTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The clock reads this value until the test ends; 0 when a test sets nothing.
    static void pinClock(double seconds);

    static GLuint program;
    static Meshes meshes;
    static TextureSet textures;
    static std::string buildConsole;  // what building the program and textures printed
    FrameResources scene{};           // the built scene, afresh for each test

private:
    static FrameResources builtScene;

    SavedProgramState saved_;
};

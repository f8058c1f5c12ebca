// Entry point: start-up, the frame loop and shutdown, each step in the order it runs.
// The viewer record owns every GL object and scene table; the callbacks reach the panel,
// which may take an event first, then ControlState and the camera.
#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "app/callbacks.h"
#include "app/control_state.h"
#include "app/inspect.h"
#include "app/pair_wipe.h"
#include "app/panel.h"
#include "app/picture_folder.h"
#include "app/platform.h"
#include "app/snapshots.h"
#include "app/viewer_window.h"
#include "gpu/picture_file.h"
#include "lighting/wipe.h"
#include "scene/camera.h"
#include "scene/clock.h"

static const char windowTitle[] = "Quorvalight_Multiple_Lights";

namespace {

// The picture goes beside the lesson's files, named after the window, or where the learner
// can write when the lesson's folder is the system's.
void savePicture()
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb = readFramePixels(width, height);
    const PictureFolder folder = pictureFolder();
    std::cout << writeNewPicture(folder.path, windowTitle, rgb.data(), width, height)
              << (folder.besideLesson ? "" : notBesideLesson) << std::endl;
}

}  // namespace

bool startUp(Viewer& viewer)
{
    if (!glfwInit())
        return false;
    viewer.window = makeViewerWindow(800, 600, windowTitle, WindowShown::visible);
    if (!viewer.window) {
        glfwTerminate();
        return false;
    }
    glfwSetWindowUserPointer(viewer.window, &viewer);
    glfwMakeContextCurrent(viewer.window);
    if (!loadGlEntryPoints()) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        glfwTerminate();
        return false;
    }
    enableDepthAndCulling();
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // The pair's stamps are taken before it is read, so an edit during the read is seen.
    viewer.shaderWatch =
        watchShaderPair(lessonShaderPair.vertex, lessonShaderPair.fragment, reloadClockSeconds());
    viewer.resources = buildViewerResources(lessonShaderPair);
    viewer.goodSources = viewer.resources.shaderSources;

    // After the light set and the marker matrices, which touch neither the window nor GL:
    // no callback can run before the first frame's event poll.
    glfwSetInputMode(viewer.window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwSetKeyCallback(viewer.window, keyCallback);
    glfwSetCursorPosCallback(viewer.window, cursorPosCallback);
    glfwSetScrollCallback(viewer.window, scrollCallback);
    return true;
}

ReloadOutcome drawFrame(Viewer& viewer)
{
    // Callbacks run inside glfwPollEvents, so their changes show next frame; so does a
    // program rebuilt from an edited pair.
    processInput(viewer.window);
    if (controls.pauseAsked) {
        controls.pauseAsked = false;
        setScenePaused(scenePause, !scenePause.paused, readClock());
    }
    const FrameSettings settings = frameSettings(controls);
    readyChosenMesh(viewer.resources.meshes, viewer.resources.scene, settings);
    // Nothing but a flag tested until F3 is pressed.
    inspectBeforePass(viewer.window);
    if (viewer.chosenPrograms[0] && controls.wipeToggle != wipeOfPairs)
        releaseChosenPairs(viewer);
    if (controls.wipeToggle == wipeOfTypes)
        renderWipedFrame(viewer.resources.scene, settings, wipeSettings(controls));
    else if (controls.wipeToggle == wipeOfPairs)
        renderPairWipedFrame(viewer, settings, wipeSettings(controls).linePercent);
    else
        renderFrame(viewer.resources.scene, settings);
    // Before the panel draws over the picture; nothing but a flag tested until a click.
    inspectAfterPass(viewer.window, viewer.resources.scene);
    drawPickVectors(camera);
    // Nothing at all until F1 is first pressed.
    drawPanel(viewer);
    // Read back before the swap: the back buffer holds the frame about to be shown.
    if (controls.pictureAsked) {
        controls.pictureAsked = false;
        savePicture();
    }
    glfwSwapBuffers(viewer.window);
    glfwPollEvents();
    const ReloadOutcome outcome = rebuildChangedPair(viewer, reloadClockSeconds());
    // A save, built or not: the panel's code view reads the file again.
    if (outcome != ReloadOutcome::nothing)
        panelFollowSave(viewer);
    if (outcome == ReloadOutcome::rebuilt) {
        panelFollowBuild(viewer);
        takeSnapshot(viewer);
    }
    return outcome;
}

void shutDown(Viewer& viewer)
{
    shutDownPanel(viewer);
    // The programs, the wipe's lesson program among them, and the textures, the snapshots'
    // pictures among them, go with the context.
    deleteMeshes(viewer.resources.meshes);
    unwatchShaderPair(viewer.shaderWatch);
    glfwTerminate();
}

int main(int argc, char** argv)
{
    // The desktop's pair builder is this program again, in a process of its own.
    const int helperExit = runAsHelper(argc, argv);
    if (helperExit >= 0)
        return helperExit;
    Viewer viewer{};
    if (!startUp(viewer))
        return -1;
    runFrameLoop(viewer);
    return 0;
}

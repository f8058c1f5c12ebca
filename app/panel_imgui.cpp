// The desktop's panel, drawn with Dear ImGui and its GLFW and OpenGL 3 back-ends. It edits
// the values where the pass reads them, through the table's places; written against what
// both Debian's 1.86 and 1.90 offer.
#include "app/panel.h"

// The loader's header before any other that declares GL.
#include "gpu/gl.h"

#include <imgui.h>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/control_state.h"
#include "app/exercise_panel.h"
#include "app/inspect.h"
#include "app/panel_fields.h"
#include "app/panel_lesson.h"
#include "app/scene_values.h"
#include "app/timeline_panel.h"
#include "app/viewer.h"
#include "gpu/lesson_files.h"
#include "gpu/shader_text.h"
#include "lighting/type_texts.h"

namespace {

// Through the reload's guard: a FIFO or a device in the file's place would hold the window.
void readFragmentText(PanelCode& code)
{
    code.refused = readShaderFile(lessonShaderPair.fragment, code.text);
    code.fresh = false;
}

// Open on the viewer's window; a window start-up did not make has no panel.
bool panelOpenOn(GLFWwindow* window)
{
    const Viewer* viewer = windowViewer(window);
    return viewer && viewer->panel.open;
}

// Mouse buttons and typed characters matter only to the panel; their callbacks are set when
// it is first made, so an untouched run registers none.
void panelMouseButtonCallback(GLFWwindow* window, int button, int action, int mods)
{
    if (panelOpenOn(window))
        ImGui_ImplGlfw_MouseButtonCallback(window, button, action, mods);
}

void panelCharCallback(GLFWwindow* window, unsigned int c)
{
    if (panelOpenOn(window))
        ImGui_ImplGlfw_CharCallback(window, c);
}

void makePanel(GLFWwindow* window, PanelState& panel)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The viewer writes no files: no layout saved, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // The viewer's own callbacks stay; they hand the panel its events while it is open.
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    glfwSetMouseButtonCallback(window, panelMouseButtonCallback);
    glfwSetCharCallback(window, panelCharCallback);
    panel.made = true;
}

void setPanelOpen(Viewer& viewer, bool open)
{
    GLFWwindow* window = viewer.window;
    PanelState& panel = viewer.panel;
    if (open && !panel.made)
        makePanel(window, panel);
    if (open)
        readFragmentText(panel.code);
    panel.open = open;
    glfwSetInputMode(window, GLFW_CURSOR, open ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    // The pointer moved freely meanwhile: the next look starts from where it is, no jump.
    if (!open)
        controls.firstMouse = true;
}

// The rendering type's own text, and its code: its block and the lines it shares, as the
// file stood when the panel opened or was last saved. Key R and the type's slider move them;
// while the wipe shows they are the side R steps.
void drawTypeLesson(PanelCode& code)
{
    const int type = keptWithin(steppedType(controls), 1, renderingTypeCount);
    const char* name = typeText(type).name;
    char heading[64];
    std::snprintf(heading, sizeof heading, "Type %d%s%s###typeText", type, *name ? ": " : "", name);
    if (ImGui::CollapsingHeader(heading, ImGuiTreeNodeFlags_DefaultOpen))
        drawTypeText(type);
    std::snprintf(heading, sizeof heading, "Type %d in the fragment shader###typeBlock", type);
    if (ImGui::CollapsingHeader(heading, ImGuiTreeNodeFlags_DefaultOpen))
        drawTypeCode(code, type);
}

// The wipe between two types; a drag on the picture (off the panel) also moves its line
// while the panel has the cursor.
void drawWipe()
{
    if (ImGui::CollapsingHeader("Wipe"))
        drawWipeFields(controls);
}

// A drag on the picture, not on the panel, puts the wipe's line under the pointer.
void followWipeDrag()
{
    const ImGuiIO& io = ImGui::GetIO();
    if (controls.wipeToggle && !inspectState.holding && ImGui::IsMouseDown(0) &&
        !io.WantCaptureMouse)
        controls.wipeLinePercent = wipeLineAt(io.MousePos.x, static_cast<int>(io.DisplaySize.x));
}

void drawValues(Viewer& viewer)
{
    FrameResources& scene = viewer.resources.scene;
    ValueTargets t{controls, scene};
    // A key may have changed the theme since the last frame: its colours show now, and a
    // colour set below holds over them.
    applyLightTheme(scene.sceneLights, scene.lightControls, controls.backgroundIndex);

    const ImGuiIO& io = ImGui::GetIO();
    const PanelPlace place = panelPlace(io.DisplaySize.x, io.DisplaySize.y);
    ImGui::SetNextWindowPos(ImVec2(place.x, place.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(place.width, place.height), ImGuiCond_FirstUseEver);
    bool stayOpen = true;
    ImGui::Begin("Scene values (F1)", &stayOpen);
    // Each label whole beside its field, however wide the window is made.
    ImGui::PushItemWidth(-fieldLabelRoom());
    if (ImGui::Button("Reset values"))
        resetValues(controls, scene);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Puts back the lesson's start values; the rendering type, mesh, "
                          "material, theme and light 0's type stay, as do the keys' echoes");
    drawPauseField();
    drawTypeLesson(viewer.panel.code);
    drawWipe();
    drawExerciseSection(viewer);
    drawTimelineSection(viewer);
    const AdjustableValue* table = adjustableValues();
    const char* group = "";
    bool shown = false;
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        if (std::strcmp(e.group, group) != 0) {
            group = e.group;
            ImGuiTreeNodeFlags flags = std::strcmp(group, "Scene") == 0
                                           ? ImGuiTreeNodeFlags_DefaultOpen
                                           : ImGuiTreeNodeFlags_None;
            // The title follows the light's kind; the header's identity is the group's.
            const std::string title = groupTitle(group, t) + "###" + group;
            shown = ImGui::CollapsingHeader(title.c_str(), flags);
            if (shown && std::strcmp(group, "Echoes") == 0)
                ImGui::TextWrapped(
                    "What the wheel with Shift, Alt or Ctrl echoes; set by the keys");
        }
        if (shown)
            drawValueField(e, t);
    }
    if (ImGui::CollapsingHeader("Keys"))
        drawKeyHelp();
    ImGui::PopItemWidth();
    ImGui::End();
    if (!stayOpen)
        setPanelOpen(viewer, false);
}

}  // namespace

bool panelTakesKey(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    if (key == GLFW_KEY_F1) {
        Viewer* viewer = windowViewer(window);
        if (viewer && action == GLFW_PRESS)
            viewer->panel.toggleAsked = true;
        return true;
    }
    if (!panelOpenOn(window))
        return false;
    ImGui_ImplGlfw_KeyCallback(window, key, scancode, action, mods);
    // Keys keep their meaning unless the panel is taking text.
    return ImGui::GetIO().WantTextInput;
}

bool panelTakesScroll(GLFWwindow* window, double xOffset, double yOffset)
{
    if (!panelOpenOn(window))
        return false;
    ImGui_ImplGlfw_ScrollCallback(window, xOffset, yOffset);
    return ImGui::GetIO().WantCaptureMouse;
}

bool panelTakesCursor(GLFWwindow* window, double x, double y)
{
    if (!panelOpenOn(window))
        return false;
#if IMGUI_VERSION_NUM >= 18700
    // From 1.87 the back-end takes the pointer from this callback; 1.86 polls it.
    ImGui_ImplGlfw_CursorPosCallback(window, x, y);
#else
    (void)window;
    (void)x;
    (void)y;
#endif
    // The pointer is the panel's while it is open: no mouse look.
    return true;
}

void panelFollowSave(Viewer& viewer)
{
    if (viewer.panel.open)
        readFragmentText(viewer.panel.code);
}

void panelFollowBuild(Viewer& viewer) { checkOpenExercise(viewer); }

void drawPanel(Viewer& viewer)
{
    PanelState& panel = viewer.panel;
    if (panel.toggleAsked) {
        panel.toggleAsked = false;
        setPanelOpen(viewer, !panel.open);
    }
    if (!panel.open)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // A clock that reads the same twice (pinned, or two frames within its resolution) gives
    // no time between frames, which Dear ImGui refuses with an assertion.
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::fmax(io.DeltaTime, 1e-6f);
    ImGui::NewFrame();
    drawValues(viewer);
    drawInspectWindow();
    followWipeDrag();
    ImGui::Render();
    // The back-end puts back the GL state it changes, so the next pass finds its own.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void shutDownPanel(Viewer& viewer)
{
    if (!viewer.panel.made)
        return;
    releaseExercisePanel();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    viewer.panel = {};
}

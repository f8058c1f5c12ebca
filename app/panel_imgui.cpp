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
#include "app/scene_values.h"
#include "app/viewer.h"
#include "gpu/lesson_files.h"
#include "gpu/shader_text.h"

PanelState panelState = {false, false, false};

namespace {

// The fragment shader's text as it was when the panel last opened, for its Type N blocks,
// or the line saying why it could not be read.
std::string fragmentText;
std::string fragmentRefused;

// Through the reload's guard: a FIFO or a device in the file's place would hold the window.
void readFragmentText()
{
    fragmentRefused = readShaderFile(lessonShaderPair.fragment, fragmentText);
}

// Mouse buttons and typed characters matter only to the panel; their callbacks are set when
// it is first made, so an untouched run registers none.
void panelMouseButtonCallback(GLFWwindow* window, int button, int action, int mods)
{
    if (panelState.open)
        ImGui_ImplGlfw_MouseButtonCallback(window, button, action, mods);
}

void panelCharCallback(GLFWwindow* window, unsigned int c)
{
    if (panelState.open)
        ImGui_ImplGlfw_CharCallback(window, c);
}

void makePanel(GLFWwindow* window)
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
    panelState.made = true;
}

void setPanelOpen(GLFWwindow* window, bool open)
{
    if (open && !panelState.made)
        makePanel(window);
    if (open)
        readFragmentText();
    panelState.open = open;
    glfwSetInputMode(window, GLFW_CURSOR, open ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    // The pointer moved freely meanwhile: the next look starts from where it is, no jump.
    if (!open)
        controls.firstMouse = true;
}

float degreesOf(float cosine)
{
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * 180.0 / 3.14159265358979);
}

float cosineOf(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(radians(degrees))));
}

void showHelp(const AdjustableValue& e)
{
    if (!ImGui::IsItemHovered())
        return;
    if (*e.unit)
        ImGui::SetTooltip("%s\n%s (%s)", e.name, e.help, e.unit);
    else
        ImGui::SetTooltip("%s\n%s", e.name, e.help);
}

Vec3 lightPosition(const ValueTargets& t, int n)
{
    if (n != 0)
        return t.scene.sceneLights[n - 1].position;
    Vec3 p;
    updateMovingLight(p);
    return p;
}

// Beside the attenuation terms, the curve over 0 to 50 units with a tick at each object's
// distance; beside the cone angles, the fall-off across the cone.
void drawAttenuationCurve(const ValueTargets& t, int n, const char* id)
{
    LightCurves curves;
    lightCurves(t, n, lightPosition(t, n), curves);
    const float* values = curves.attenuation;
    char overlay[48];
    std::snprintf(overlay, sizeof overlay, "at 10: %.3f  at 50: %.3f",
                  static_cast<double>(values[20]),
                  static_cast<double>(values[LightCurves::attenuationSamples - 1]));
    ImGui::PlotLines(id, values, LightCurves::attenuationSamples, 0, overlay, 0.0f, 1.0f,
                     ImVec2(0, 60));
    ImVec2 low = ImGui::GetItemRectMin();
    ImVec2 high = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (float d : curves.objectDistances) {
        if (d > LightCurves::farthest)
            continue;
        float x = low.x + (high.x - low.x) * d / LightCurves::farthest;
        draw->AddLine(ImVec2(x, high.y - 8), ImVec2(x, high.y), IM_COL32(255, 200, 0, 255));
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Attenuation over 0 to 50 units; ticks: the ten objects' distances");
}

void drawConeCurve(const ValueTargets& t, int n, const char* id)
{
    LightCurves curves;
    lightCurves(t, n, lightPosition(t, n), curves);
    char overlay[40];
    std::snprintf(overlay, sizeof overlay, "0 to %.1f deg",
                  static_cast<double>(curves.widestDegrees));
    ImGui::PlotLines(id, curves.falloff, LightCurves::falloffSamples, 0, overlay, 0.0f, 1.0f,
                     ImVec2(0, 50));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Light across the cone, from its axis to past the outer edge");
}

void drawEntry(const AdjustableValue& e, const ValueTargets& t)
{
    ValuePlace p = e.locate(t, e.index);
    char label[48];
    std::snprintf(label, sizeof label, "%s##%s", e.label, e.name);
    switch (e.kind) {
    case ValueKind::toggle:
        ImGui::Checkbox(label, p.flag);
        break;
    case ValueKind::solo: {
        bool solo = *p.whole == e.index;
        if (ImGui::Checkbox(label, &solo))
            setSolo(t.scene, e.index, solo);
        break;
    }
    case ValueKind::choice:
        if (e.words) {
            int at = *p.whole - static_cast<int>(e.min);
            if (ImGui::Combo(label, &at, e.words, static_cast<int>(e.max - e.min) + 1))
                *p.whole = static_cast<int>(e.min) + at;
        } else {
            ImGui::SliderInt(label, p.whole, static_cast<int>(e.min), static_cast<int>(e.max));
        }
        break;
    case ValueKind::number:
        ImGui::DragFloat(label, p.floats, e.step, e.min, e.max, "%.3f");
        break;
    case ValueKind::colour:
        ImGui::ColorEdit3(label, p.floats, ImGuiColorEditFlags_Float);
        break;
    case ValueKind::vector:
        ImGui::DragFloat3(label, p.floats, e.step, e.min, e.max, "%.2f");
        break;
    case ValueKind::coneAngle: {
        // The record holds the cosine; the learner sets the angle and sees both.
        float degrees = degreesOf(*p.floats);
        char format[40];
        std::snprintf(format, sizeof format, "%%.1f deg (cos %.4f)",
                      static_cast<double>(*p.floats));
        if (ImGui::SliderFloat(label, &degrees, e.min, e.max, format))
            *p.floats = cosineOf(degrees);
        break;
    }
    case ValueKind::powerOfTwo: {
        int log = *p.whole;
        char format[8];
        std::snprintf(format, sizeof format, "%d", 1 << log);
        if (ImGui::SliderInt(label, &log, 1, 8, format))
            setShininessLog(t.controls, log);
        break;
    }
    case ValueKind::exponent: {
        float v = p.floats[0];
        if (ImGui::DragFloat(label, &v, e.step, e.min, e.max, "%.1f"))
            p.floats[0] = p.floats[1] = p.floats[2] = v;
        break;
    }
    case ValueKind::shown:
        if (p.count == 3)
            ImGui::Text("%s: %.2f, %.2f, %.2f", e.label, static_cast<double>(p.floats[0]),
                        static_cast<double>(p.floats[1]), static_cast<double>(p.floats[2]));
        else
            ImGui::Text("%s: %g", e.label, static_cast<double>(*p.floats));
        break;
    }
    showHelp(e);
    char curve[48];
    if (std::strcmp(e.label, "atn_quad") == 0) {
        std::snprintf(curve, sizeof curve, "attenuation##%s", e.name);
        drawAttenuationCurve(t, e.index, curve);
    }
    if (std::strcmp(e.label, "outerCutOff") == 0) {
        std::snprintf(curve, sizeof curve, "fall-off##%s", e.name);
        drawConeCurve(t, e.index, curve);
    }
}

// The lines under the rendering type's mark, as the file stood when the panel opened; key R
// and the type's slider move them.
void drawTypeBlock()
{
    char heading[48];
    std::snprintf(heading, sizeof heading, "Type %d in the fragment shader###typeBlock",
                  controls.renderingType);
    if (!ImGui::CollapsingHeader(heading))
        return;
    if (!fragmentRefused.empty()) {
        ImGui::TextWrapped("%s", fragmentRefused.c_str());
        return;
    }
    LineSpan span = typeBlockLines(fragmentText, controls.renderingType);
    if (span.first == 0) {
        ImGui::TextWrapped("The fragment shader has no Type %d mark.", controls.renderingType);
        return;
    }
    std::string::size_type from = 0;
    for (int n = 1; n <= span.last && from <= fragmentText.size(); ++n) {
        std::string::size_type end = fragmentText.find('\n', from);
        if (end == std::string::npos)
            end = fragmentText.size();
        if (n >= span.first)
            ImGui::Text("%4d  %.*s", n, static_cast<int>(end - from), fragmentText.data() + from);
        from = end + 1;
    }
}

// The wipe between two types: its switch, its sides, and its line, which a drag on the
// picture (off the panel) also moves while the panel has the cursor.
void drawWipe()
{
    if (!ImGui::CollapsingHeader("Wipe"))
        return;
    bool on = controls.wipeToggle != 0;
    if (ImGui::Checkbox("Wipe between two types (F2)", &on))
        controls.wipeToggle = on ? 1 : 0;
    ImGui::SliderInt("Left of the line", &controls.wipeLeftType, 1, 12);
    ImGui::SliderInt("Right of the line", &controls.wipeRightType, 1, 12);
    ImGui::SliderInt("Line (% of the width)", &controls.wipeLinePercent, wipeLineFirst,
                     wipeLineLast);
    ImGui::TextWrapped("Drag on the picture to move the line; [ and ] step it.");
}

// A drag on the picture, not on the panel, puts the wipe's line under the pointer.
void followWipeDrag()
{
    const ImGuiIO& io = ImGui::GetIO();
    if (controls.wipeToggle && ImGui::IsMouseDown(0) && !io.WantCaptureMouse)
        controls.wipeLinePercent = wipeLineAt(io.MousePos.x, static_cast<int>(io.DisplaySize.x));
}

void drawValues(Viewer& viewer)
{
    Scene& scene = viewer.resources.scene;
    ValueTargets t{controls, scene};
    // A key may have changed the theme since the last frame: its colours show now, and a
    // colour set below holds over them.
    applyLightTheme(scene.sceneLights, scene.lightControls, controls.backgroundIndex);

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 584), ImGuiCond_FirstUseEver);
    bool stayOpen = true;
    ImGui::Begin("Scene values (F1)", &stayOpen);
    if (ImGui::Button("Reset values"))
        resetValues(controls, scene);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Puts back the lesson's start values; the keys' echoes stay");
    drawTypeBlock();
    drawWipe();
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
            shown = ImGui::CollapsingHeader(group, flags);
            if (shown && std::strcmp(group, "Echoes") == 0)
                ImGui::TextWrapped(
                    "What the wheel with Shift, Alt or Ctrl echoes; set by the keys");
        }
        if (shown)
            drawEntry(e, t);
    }
    ImGui::End();
    if (!stayOpen)
        setPanelOpen(viewer.window, false);
}

}  // namespace

bool panelTakesKey(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    if (key == GLFW_KEY_F1) {
        if (action == GLFW_PRESS)
            panelState.toggleAsked = true;
        return true;
    }
    if (!panelState.open)
        return false;
    ImGui_ImplGlfw_KeyCallback(window, key, scancode, action, mods);
    // Keys keep their meaning unless the panel is taking text.
    return ImGui::GetIO().WantTextInput;
}

bool panelTakesScroll(GLFWwindow* window, double xOffset, double yOffset)
{
    if (!panelState.open)
        return false;
    ImGui_ImplGlfw_ScrollCallback(window, xOffset, yOffset);
    return ImGui::GetIO().WantCaptureMouse;
}

bool panelTakesCursor(GLFWwindow* window, double x, double y)
{
    if (!panelState.open)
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

void drawPanel(Viewer& viewer)
{
    if (panelState.toggleAsked) {
        panelState.toggleAsked = false;
        setPanelOpen(viewer.window, !panelState.open);
    }
    if (!panelState.open)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    drawValues(viewer);
    followWipeDrag();
    ImGui::Render();
    // The back-end puts back the GL state it changes, so the next pass finds its own.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void shutDownPanel()
{
    if (!panelState.made)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panelState = {false, false, false};
}

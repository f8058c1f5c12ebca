// The pointer and the context of the panel's tests, for either input form of Dear ImGui.
#include "panel/imgui_input.h"

void startTestImGui(ImVec2 display)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60;
#if IMGUI_VERSION_NUM >= 18700
    // A press and the move before it land in the frame they are given for.
    io.ConfigInputTrickleEventQueue = false;
#endif
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
}

void movePointer(ImVec2 p, bool down)
{
    ImGuiIO& io = ImGui::GetIO();
#if IMGUI_VERSION_NUM < 18700
    io.MousePos = p;
    io.MouseDown[0] = down;
#else
    io.AddMousePosEvent(p.x, p.y);
    io.AddMouseButtonEvent(0, down);
#endif
}

void clickAt(ImVec2 p, const std::function<void()>& frame)
{
    movePointer(p, false);
    frame();
    movePointer(p, true);
    frame();
    movePointer(p, false);
    frame();
}

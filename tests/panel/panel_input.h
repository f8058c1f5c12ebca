// What the panel's tests share to drive Dear ImGui as the platform layer would: a context of
// the display's size that reads and writes no file, its font built, every event of a frame
// taken in that frame, and the pointer moved and pressed.
#pragma once

#include <imgui.h>

inline void makePanelTestContext(float width, float height)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60;
#if IMGUI_VERSION_NUM >= 18700
    io.ConfigInputTrickleEventQueue = false;
#endif
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
}

// The pointer at p, its left button down or not.
inline void movePointer(ImVec2 p, bool down)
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

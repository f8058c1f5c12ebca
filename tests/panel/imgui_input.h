// Dear ImGui driven as a learner drives it, for the panel's tests: a context of the display's
// size that writes no files, and the pointer moved, pressed and let go a frame at a time.
#pragma once

#include <imgui.h>

#include <functional>

// A context of `display`'s size at 60 frames a second, its font built, every input event
// taken in the frame it comes in. Destroyed by ImGui::DestroyContext.
void startTestImGui(ImVec2 display);

// The pointer at p, the left button down or up, for the next frame.
void movePointer(ImVec2 p, bool down);

// The pointer moved to p, pressed and let go there, with a frame drawn after each.
void clickAt(ImVec2 p, const std::function<void()>& frame);

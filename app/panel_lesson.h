// The desktop panel's lesson parts, drawn with Dear ImGui inside a window the caller has
// begun: the rendering type's own text, its code as the fragment shader has it, the scene's
// pause and the keys' help; and the panel's place, sized to the labels of its fields.
#pragma once

#include <string>
#include <vector>

#include "gpu/shader_text.h"

// Where the panel opens: at the left, below both rows the wipe's labels may take, the
// frame's height less those rows, as wide as its longest field label whole beside a field.
struct PanelPlace {
    float x, y, width, height;
};
PanelPlace panelPlace(float displayWidth, float displayHeight);

// The longest label among the value table's fields (its words and its uniform) and the
// wipe's, in pixels of the current font; the fields are given the panel's width less this.
float fieldLabelRoom();

// One line of a type's code: its number in the file, and whether the type shares it with
// the other types of its case.
struct CodeLine {
    int number;
    bool shared;
    std::string text;
};

// The fragment shader's text as the panel last read it, and the type's lines from it:
// own and shared in the file's order. Taken again only when the text or the type changes.
struct PanelCode {
    std::string text;
    std::string refused;  // why the file could not be read; "" when it was
    int type = 0;
    bool fresh = false;  // lines are the text's for type
    std::vector<CodeLine> lines;
};

// The lines of the type's own block and those it shares, in order; none without a mark.
std::vector<CodeLine> typeCodeLines(const std::string& text, int renderingType);

// The type's name, what it shows, its equation and the sum over the lights, each term with
// the functions that compute it, and one thing to try; the text wraps at the panel's width.
void drawTypeText(int renderingType);

// The type's lines in a box of their own that scrolls sideways, the shared ones dimmed, a
// gap between runs marked; or why there are none.
void drawTypeCode(PanelCode& code, int renderingType);

// The scene's pause, the same as Space.
void drawPauseField();

// Every key, as the README's tables list them.
void drawKeyHelp();

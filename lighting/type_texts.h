// Each rendering type's own text: what it shows, its equation, the fragment shader's
// functions that compute each term, and one thing to try. The data is docs/type_texts.json,
// which the page reads too; the build writes this table from it (tools/type_texts.py), and
// the keys' help from the controls tables of docs/tables.json.
#pragma once

struct TypeTerm {
    const char* term;
    const char* functions[4];
    int functionCount;
};

struct TypeText {
    int type;
    const char* name;  // "Phong", "Blinn-Phong"; "" where the type has none
    const char* shows;
    const char* equation;
    const char* over;  // the sum over the lights and what scales each; "" for unlit types
    TypeTerm terms[8];
    int termCount;
    const char* tryThis;
};

constexpr int typeTextCount = 12;
extern const TypeText typeTexts[typeTextCount];

// The text of rendering type 1 to 12; type 1's for any other.
const TypeText& typeText(int renderingType);

// Every key the desktop takes, the lesson's and its own, as the README's tables list them.
struct KeyHelp {
    const char* input;
    const char* effect;
};
extern const KeyHelp keyHelp[];
extern const int keyHelpCount;

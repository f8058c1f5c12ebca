// The page's facts, written from the tables the program itself reads.
#include "app/page_facts.h"

#include "app/address.h"
#include "app/page_trial.h"
#include "app/scene_values.h"
#include "gpu/lesson_files.h"
#include "gpu/pair_build.h"
#include "lighting/type_names.h"

namespace {

std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        // An exercise's text may hold a line break, read from its file's escape.
        if (*c == '\n')
            out += "\\n";
        else
            out += *c;
    }
    return out + "\"";
}

static_assert(rebuildStarted > static_cast<int>(ReloadOutcome::failed),
              "the page tells a build that goes on from every outcome");

// The answers of the page's calls, by the names its script reads.
struct NamedNumber {
    const char* name;
    int number;
};
const NamedNumber outcomeNumbers[] = {
    {"nothing", static_cast<int>(ReloadOutcome::nothing)},
    {"rebuilt", static_cast<int>(ReloadOutcome::rebuilt)},
    {"failed", static_cast<int>(ReloadOutcome::failed)},
    {"started", rebuildStarted},
};
const NamedNumber verdictNumbers[] = {
    {"nextStep", static_cast<int>(TrialVerdict::nextStep)},
    {"draws", static_cast<int>(TrialVerdict::draws)},
    {"dropped", static_cast<int>(TrialVerdict::dropped)},
    {"again", static_cast<int>(TrialVerdict::again)},
};

template <int count> std::string numbered(const NamedNumber (&rows)[count])
{
    std::string json = "{";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + quoted(rows[i].name) + ":" + std::to_string(rows[i].number);
    return json + "}";
}

}  // namespace

std::string pageFactsJson()
{
    std::string json = "{\"shaderPair\":{\"vertex\":" + quoted(lessonShaderPair.vertex) +
                       ",\"fragment\":" + quoted(lessonShaderPair.fragment) + "},\"parameters\":[";
    for (int i = 0; i < addressParameterCount; ++i) {
        const AddressParameter& p = addressParameters()[i];
        json += i ? ",{" : "{";
        json += "\"name\":" + quoted(p.name) + ",\"first\":" + std::to_string(p.first) +
                ",\"count\":" + std::to_string(p.count) + ",\"words\":[";
        for (int w = 0; p.words && w < p.count; ++w)
            json += (w ? "," : "") + quoted(p.words[w]);
        json += "],\"range\":" + quoted(p.range.c_str()) + "}";
    }
    json += "],\"outcomes\":" + numbered(outcomeNumbers) +
            ",\"verdicts\":" + numbered(verdictNumbers) + ",\"typeNames\":{";
    bool first = true;
    for (int type = 1; type <= renderingTypeCount; ++type) {
        const char* name = renderingTypeName(type);
        if (!name)
            continue;
        json += (first ? "\"" : ",\"") + std::to_string(type) + "\":" + quoted(name);
        first = false;
    }
    return json + "}}";
}

namespace {

const char* kindWord(ValueKind kind)
{
    switch (kind) {
    case ValueKind::toggle:
        return "toggle";
    case ValueKind::solo:
        return "solo";
    case ValueKind::choice:
        return "choice";
    case ValueKind::number:
        return "number";
    case ValueKind::colour:
        return "colour";
    case ValueKind::vector:
        return "vector";
    case ValueKind::coneAngle:
        return "coneAngle";
    case ValueKind::powerOfTwo:
        return "powerOfTwo";
    case ValueKind::exponent:
        return "exponent";
    case ValueKind::readOnly:
        break;
    }
    return "readOnly";
}

}  // namespace

std::string valueTableJson()
{
    const AdjustableValue* table = adjustableValues();
    std::string json = "[";
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        json += i ? ",{" : "{";
        json += "\"name\":" + quoted(e.name) + ",\"group\":" + quoted(e.group) +
                ",\"label\":" + quoted(e.label) + ",\"field\":" + quoted(e.field) +
                ",\"uniform\":" + quoted(e.uniform) + ",\"kind\":" + quoted(kindWord(e.kind)) +
                ",\"min\":" + floatText(e.min) + ",\"max\":" + floatText(e.max) +
                ",\"step\":" + floatText(e.step) + ",\"unit\":" + quoted(e.unit) +
                ",\"help\":" + quoted(e.help) + ",\"words\":[";
        int count = e.words ? static_cast<int>(e.max - e.min) + 1 : 0;
        for (int w = 0; w < count; ++w)
            json += (w ? "," : "") + quoted(e.words[w]);
        json += "]}";
    }
    return json + "]";
}

std::string lightCurvesJson(const LightCurves& curves)
{
    auto list = [](const float* values, int count) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += (i ? "," : "") + floatText(values[i]);
        return text + "]";
    };
    return "{\"attenuation\":" + list(curves.attenuation, LightCurves::attenuationSamples) +
           ",\"distances\":" + list(curves.objectDistances, 10) +
           ",\"falloff\":" + list(curves.falloff, LightCurves::falloffSamples) +
           ",\"attenuationCaption\":" + quoted(curves.attenuationCaption) +
           ",\"coneCaption\":" + quoted(curves.coneCaption) + ",\"attenuationWarning\":" +
           quoted(curves.attenuationWarning ? curves.attenuationWarning : "") +
           ",\"coneWarning\":" + quoted(curves.coneWarning ? curves.coneWarning : "") + "}";
}

std::string exercisesJson(const std::vector<Exercise>& exercises)
{
    std::string json = "[";
    for (size_t i = 0; i < exercises.size(); ++i) {
        const Exercise& e = exercises[i];
        json += std::string(i ? "," : "") + "{\"name\":" + quoted(e.name.c_str()) +
                ",\"title\":" + quoted(e.title.c_str()) + ",\"goal\":" + quoted(e.goal.c_str()) +
                ",\"hints\":[";
        for (size_t h = 0; h < e.hints.size(); ++h)
            json += (h ? "," : "") + quoted(e.hints[h].c_str());
        json += "]}";
    }
    return json + "]";
}

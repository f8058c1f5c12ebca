// The page's facts, written from the tables the program itself reads.
#include "app/page_facts.h"

#include "app/address.h"
#include "gpu/lesson_files.h"

namespace {

std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    return out + "\"";
}

}  // namespace

std::string pageFactsJson()
{
    std::string json = "{\"shaderPair\":{\"vertex\":" + quoted(lessonShaderPair.vertex) +
                       ",\"fragment\":" + quoted(lessonShaderPair.fragment) + "},\"parameters\":[";
    for (int i = 0; i < addressParameterCount; ++i) {
        const AddressParameter& p = addressParameters[i];
        json += i ? ",{" : "{";
        json += "\"name\":" + quoted(p.name) + ",\"first\":" + std::to_string(p.first) +
                ",\"count\":" + std::to_string(p.count) + ",\"words\":[";
        for (int w = 0; p.names[0] && w < p.count; ++w)
            json += (w ? "," : "") + quoted(p.names[w]);
        json += "],\"range\":" + quoted(p.range) + "}";
    }
    return json + "]}";
}

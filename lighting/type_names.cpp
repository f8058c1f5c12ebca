// The rendering types' names, one row a named type.
#include "lighting/type_names.h"

namespace {

struct TypeName {
    int type;
    const char* name;
};

const TypeName typeNames[] = {
    {7, "Phong"},
    {8, "Blinn-Phong"},
};

}  // namespace

const char* renderingTypeName(int renderingType)
{
    for (const TypeName& t : typeNames)
        if (t.type == renderingType)
            return t.name;
    return nullptr;
}

// The rendering types' names, as their own texts give them.
#include "lighting/type_names.h"

#include "lighting/type_texts.h"

const char* renderingTypeName(int renderingType)
{
    if (renderingType < 1 || renderingType > typeTextCount)
        return nullptr;
    const char* name = typeText(renderingType).name;
    return *name ? name : nullptr;
}

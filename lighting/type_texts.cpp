// The rendering types' own texts, by type; the table is written from docs/type_texts.json.
#include "lighting/type_texts.h"

const TypeText& typeText(int renderingType)
{
    if (renderingType < 1 || renderingType > typeTextCount)
        return typeTexts[0];
    return typeTexts[renderingType - 1];
}

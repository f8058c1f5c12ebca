// A standing pick for the page's breakdown, as one JSON object: the page lays it out and
// keeps no copy of the terms. Every number is written as the desktop's panel writes it, each
// row with the shader functions that compute it, which the page links to the editor.
//   {"pixel":[400,300],"kind":"lit","what":"object 3, the built-in material, type 7",
//    "surface":[{"name":"fragPos","functions":[],"text":"0.123 -0.456 0.789"},...],
//    "lights":[{"name":"attenuation","functions":["attenuation"],"cells":["1.000",...]},...],
//    "results":[{"name":"rollOff","functions":["rollOff"],"text":"..."},...],
//    "lesson":[200,120,80],"drawn":[201,120,80],"otherwise":"",
//    "chosenLight":0,"angles":[...],"marks":{"attenuation":{"along":0.2,"at":10,"value":0.5},
//    "cone":{...}},"specular":{"caption":"phongTerm over ...","samples":[1,...],"mark":{...}}}
#pragma once

#include <array>
#include <string>

#include "lighting/breakdown.h"

std::string breakdownJson(const Breakdown& b, const std::array<int, 3>& drawn, int chosenLight);

// What the page's script shows of the program, handed over as one JSON object so that the
// script keeps no copy: the lesson's shader file names; for each address parameter, its
// name, its values (first, count, and the words of the named ones) and the words of its range;
// the numbers the page's rebuild and trial calls answer with, by name; and the names of the
// rendering types that have one.
//   {"shaderPair":{"vertex":"...vs","fragment":"...fs"},
//    "parameters":[{"name":"type","first":1,"count":12,"words":[],"range":"1 to 12"},...],
//    "outcomes":{"nothing":0,"rebuilt":1,"failed":2,"started":3},
//    "verdicts":{"nextStep":0,"draws":1,"dropped":2,"again":3},
//    "typeNames":{"7":"Phong","8":"Blinn-Phong"}}
#pragma once

#include <string>
#include <vector>

#include "exercises/exercise.h"

// The page's rebuild and trial answer with a ReloadOutcome, or with this where the browser
// links on threads of its own: the build goes on, and a later frame finishes it.
constexpr int rebuildStarted = 3;

std::string pageFactsJson();

// The table of adjustable values (app/scene_values.h), for the page's panel, one object an
// entry in the table's order:
//   [{"name":"light3.diffuse","group":"Light 3","label":"diffuse colour","field":"diffuse",
//     "uniform":"light[3].diffuse","kind":"colour","min":0,"max":1,"step":0.01,"unit":"",
//     "help":"...","words":[]},...]
std::string valueTableJson();

struct LightCurves;
// A light's curves for the page's panel, each warning "" when there is none:
//   {"attenuation":[1,...],"distances":[...ten...],"falloff":[1,...],
//    "attenuationCaption":"Attenuation over 0 to 50 units: ...","coneCaption":"Light across ...",
//    "attenuationWarning":"","coneWarning":"The inner angle is wider than the outer: ..."}
std::string lightCurvesJson(const LightCurves& curves);

// The exercises for the page's picker, in their order: what the learner reads of each.
//   [{"name":"02-diffuse-only.json","title":"...","goal":"...","hints":["...","..."]},...]
std::string exercisesJson(const std::vector<Exercise>& exercises);

// What the page's script shows of the program, handed over as one JSON object so that the
// script keeps no copy: the lesson's shader file names and, for each address parameter, its
// name, its values (first, count, and the words of the named ones) and the words of its range.
//   {"shaderPair":{"vertex":"...vs","fragment":"...fs"},
//    "parameters":[{"name":"type","first":1,"count":12,"words":[],"range":"1 to 12"},...]}
#pragma once

#include <string>

std::string pageFactsJson();

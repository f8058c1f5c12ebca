// The numbers the address and the panel carry, read and written one way: plain decimals,
// no exponent (which the reader refuses) and no '+' (which an address reads as a space),
// written as the shortest that reads back as the same number.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

// Digits with at most one point between them and an optional leading minus, at most 24
// characters: nothing that strtod would take beyond that (spaces, exponents, "inf", hex).
bool parsePlain(const std::string& text, double& value);

// The same without the minus, at most 32 characters: the address's clock.
bool parseSeconds(const std::string& text, double& seconds);

// The shortest plain decimal of v, with 0 to mostDecimals decimals, that readsBack(text)
// takes for v; the last tried when none does. Never "-0".
template <typename ReadsBack>
std::string shortestDecimal(double v, int mostDecimals, ReadsBack readsBack)
{
    char text[400];  // the widest double with 64 decimals
    for (int decimals = 0; decimals <= mostDecimals; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        if (readsBack(text))
            break;
    }
    return std::strcmp(text, "-0") == 0 ? "0" : text;
}

// The shortest that reads back as the same float.
std::string floatText(float v);

// The shortest that reads back as the same seconds.
std::string secondsText(double seconds);

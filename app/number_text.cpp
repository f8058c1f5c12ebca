// Plain decimals, read and written.
#include "app/number_text.h"

#include <cmath>
#include <cstdlib>

namespace {

bool readDecimal(const std::string& text, bool minusAllowed, std::string::size_type longest,
                 double& value)
{
    if (text.size() > longest)
        return false;
    std::string::size_type start = minusAllowed && !text.empty() && text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (std::string::size_type i = start; i < text.size(); ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else
            return false;
    }
    if (!digits)
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

}  // namespace

bool parsePlain(const std::string& text, double& value)
{
    return readDecimal(text, true, 24, value);
}

bool parseSeconds(const std::string& text, double& seconds)
{
    return readDecimal(text, false, 32, seconds);
}

std::string floatText(float v)
{
    return shortestDecimal(static_cast<double>(v), 12,
                           [v](const char* text) { return std::strtof(text, nullptr) == v; });
}

std::string secondsText(double seconds)
{
    return shortestDecimal(
        seconds, 64, [seconds](const char* text) { return std::strtod(text, nullptr) == seconds; });
}

#pragma once

#include <string>
#include <string_view>

// A value and its change at the next level, as the upgrade panels show them: the value alone when nothing
// changes, else "168 + 17" with the change in colour. A fall reads "97 - 3", never "97 + -3".
using NumberText = std::string (*)(double);
std::string changeText(double now, double next, NumberText format, std::string_view colour);
// A whole number as it is shown, for values such as the build speed that carry no unit suffix.
std::string wholeNumberText(double value);

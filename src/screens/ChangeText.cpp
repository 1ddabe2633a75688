/*
 * Formats a value and its coloured difference from the next value as rich text.
 */
#include "screens/ChangeText.h"

#include <cmath>

std::string changeText(double now, double next, NumberText format, std::string_view colour) {
  if (next == now) return format(now);
  const char* sign = next > now ? " + " : " - ";
  return format(now) + sign + "<color=" + std::string(colour) + ">" + format(std::abs(next - now)) + "</color>";
}

// The cast cuts toward zero: 12.9 shows as "12".
std::string wholeNumberText(double value) { return std::to_string(static_cast<long long>(value)); }

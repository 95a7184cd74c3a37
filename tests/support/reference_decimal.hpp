#pragma once

#include <string>

// A slow, plainly correct model of the exact formatting: the full decimal
// expansion by repeated halving or doubling of a digit string, then rounded by
// hand, halves away from zero.
namespace grades::testing {

std::string reference_fixed(float value, int decimals, int width);
std::string reference_exponent(float value);

}  // namespace grades::testing

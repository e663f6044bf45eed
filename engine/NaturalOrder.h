#pragma once

#include <string_view>

// The order a person expects names in: characters compared without case, a run of ASCII
// digits compared by its value ("IMG_2" before "IMG_10"). Names that still compare equal
// ("a1" and "A01") are ordered by their bytes, so the order is total and sorting is stable
// from run to run.
bool NaturalLess(std::string_view a, std::string_view b);

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The items a pass could not handle, gathered for the one message that ends it: how many, the
// reason of the first, and the names of the first few.
struct PassFailures {
    static constexpr std::size_t kNamesShown = 3;

    int count = 0;
    std::string firstReason;
    std::vector<std::string> firstNames;

    void Note(std::string_view name, std::string_view reason);
};

// How many of the `total` items the pass handled failed, with the first names:
// "3 of 500 files, first: a.jpg, b.jpg, c.jpg".
std::string FailureCountLine(const PassFailures& failures, int total, std::string_view noun);

// headline + " !", "Possible Reason: " + the first reason, and the count line, joined by CR LF.
std::string FailureMessage(std::string_view headline, const PassFailures& failures, int total,
                           std::string_view noun);

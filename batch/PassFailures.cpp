/*
 * Gathers a pass's failures and turns them into the message that ends it: Note counts each
 * failure, keeping the first reason and up to three names.
 */
#include "batch/PassFailures.h"

void PassFailures::Note(std::string_view name, std::string_view reason)
{
    if (count++ == 0)
        firstReason = reason;
    if (firstNames.size() < kNamesShown)
        firstNames.emplace_back(name);
}

std::string FailureCountLine(const PassFailures& failures, int total, std::string_view noun)
{
    // Example: 3 failures of 500 with noun "files" and names a.jpg, b.jpg give "3 of 500 files,
    // first: a.jpg, b.jpg".
    std::string text = std::to_string(failures.count) + " of " + std::to_string(total) + " ";
    text += noun;
    text += ", first: ";
    for (std::size_t i = 0; i < failures.firstNames.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += failures.firstNames[i];
    }
    return text;
}

std::string FailureMessage(std::string_view headline, const PassFailures& failures, int total,
                           std::string_view noun)
{
    std::string text(headline);
    text += " !\r\nPossible Reason: ";
    text += failures.firstReason;
    text += "\r\n";
    text += FailureCountLine(failures, total, noun);
    return text;
}

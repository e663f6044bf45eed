/*
 * Compares two names by turning each into a sequence of character keys through Utf8CharKeys and
 * walking both sequences side by side. A run of ASCII digits on both sides is compared as a
 * number; every other key is compared on its own. When the keys find no difference, the raw bytes
 * decide.
 */
#include "engine/NaturalOrder.h"

#include "engine/Utf8Text.h"

#include <vector>

namespace {

bool IsDigitKey(char32_t key)
{
    return key >= U'0' && key <= U'9';
}

// Negative, zero or positive as a's keys come before, with, or after b's.
int CompareKeys(const std::vector<char32_t>& a, const std::vector<char32_t>& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigitKey(a[i]) && IsDigitKey(b[j])) {
            // Leading zeros are skipped but the last digit is kept, so "007" and "7" both leave
            // the one-digit run "7", and "000" leaves "0".
            while (i < a.size() && a[i] == U'0' && i + 1 < a.size() && IsDigitKey(a[i + 1]))
                ++i;
            while (j < b.size() && b[j] == U'0' && j + 1 < b.size() && IsDigitKey(b[j + 1]))
                ++j;
            std::size_t endA = i;
            while (endA < a.size() && IsDigitKey(a[endA]))
                ++endA;
            std::size_t endB = j;
            while (endB < b.size() && IsDigitKey(b[endB]))
                ++endB;
            // Without leading zeros, the longer run is the larger number.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            // Equal lengths fall back to comparing digit by digit: for "12" against "19", 2 < 9
            // gives -1.
            for (; i < endA; ++i, ++j) {
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            }
            // Both indexes now sit just past their digit runs.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter comes first: "IMG" before "IMG_2".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b)
{
    const int order = CompareKeys(Utf8CharKeys(a, true), Utf8CharKeys(b, true));
    // Key-equal names are ordered by their bytes: "A01" comes before "a1" because 'A' is less than
    // 'a'.
    return order != 0 ? order < 0 : a < b;
}

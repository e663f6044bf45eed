/*
 * Computes the permutation a header click applies to the rename list, without moving any rows
 * itself. RenameSortOrder maps the column to a key kind, builds one key per row up front, and
 * stable-sorts an identity index vector by those keys. RenameSortAscending reports which way that
 * same flag runs for the column. Text, dates and numbers read the flag in opposite senses: true
 * sorts text upward but dates and years downward.
 */
#include "batch/RenameSort.h"

#include "engine/DateStamp.h"
#include "engine/untGenLib.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

enum class KeyKind { Text, Date, Number, None };

KeyKind KindOf(RenameItem::Column column)
{
    switch (column) {
    case RenameItem::OriginalName:
    case RenameItem::NewName:
    case RenameItem::Path:
    case RenameItem::Type:
    case RenameItem::Title:
    case RenameItem::Artist:
    case RenameItem::Album:
    case RenameItem::Genre:
        return KeyKind::Text;
    case RenameItem::ModifiedDate:
        return KeyKind::Date;
    case RenameItem::Year:
        return KeyKind::Number;
    case RenameItem::Org:
    case RenameItem::Created:
    case RenameItem::Accessed:
    case RenameItem::ColumnCount:
        return KeyKind::None;
    }
    // Reached only for a value outside the enumerators, such as an int cast from an unknown
    // column; it is treated as unsortable too.
    return KeyKind::None;
}

// Only ASCII letters fold; the bytes of multi-byte UTF-8 text are left as they are, so "é" and "É"
// still differ.
std::string FoldAsciiUpper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Days as yyyymmdd, which orders like the dates themselves.
std::optional<int> DateKey(std::string_view text)
{
    // An empty cell has no day and joins the rows placed last.
    if (text.empty())
        return std::nullopt;
    try {
        const DateTime date = ParseListDate(text);
        // Month times 100 plus the day stays below 10000, so the year decides first, then the
        // month, then the day.
        return date.year * 10000 + date.month * 100 + date.day;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// std::string compares through char_traits<char>, which orders bytes as unsigned char.
void SortText(std::vector<int>& order, const std::vector<RenameItem>& rows,
              RenameItem::Column column, bool flag)
{
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const RenameItem& row : rows)
        keys.push_back(FoldAsciiUpper(row[column]));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Swapping the operands, rather than negating the result, keeps a strict ordering, so
        // equal keys stay in their earlier order in both directions.
        return flag ? keys[a] < keys[b] : keys[b] < keys[a];
    });
}

// Highest first with the flag true; rows without a value stay behind, in their order.
void SortValues(std::vector<int>& order, const std::vector<RenameItem>& rows,
                RenameItem::Column column, bool flag,
                std::optional<int> (*keyOf)(std::string_view))
{
    std::vector<std::optional<int>> keys;
    keys.reserve(rows.size());
    for (const RenameItem& row : rows)
        keys.push_back(keyOf(row[column]));
    // Rows with a value move to the front in their current order. Only that front part is sorted,
    // so valueless rows stay at the end whatever the flag.
    const auto withValue = std::stable_partition(order.begin(), order.end(),
                                                 [&](int row) { return keys[row].has_value(); });
    std::stable_sort(order.begin(), withValue, [&](int a, int b) {
        // With the flag true the larger key comes first: years 1999 and 2005 sort as 2005, 1999.
        return flag ? *keys[b] < *keys[a] : *keys[a] < *keys[b];
    });
}

// As SortValues on the shown day, with the exact time ordering the rows of one day.
void SortDates(std::vector<int>& order, const std::vector<RenameItem>& rows, bool flag)
{
    std::vector<std::optional<int>> days;
    days.reserve(rows.size());
    for (const RenameItem& row : rows)
        days.push_back(DateKey(row[RenameItem::ModifiedDate]));
    const auto withValue = std::stable_partition(order.begin(), order.end(),
                                                 [&](int row) { return days[row].has_value(); });
    const auto before = [&](int a, int b) {
        if (*days[a] != *days[b])
            return *days[a] < *days[b];
        // On the same day the exact modification time breaks the tie, in the same direction as the
        // days.
        return rows[a].modifiedTime < rows[b].modifiedTime;
    };
    std::stable_sort(order.begin(), withValue,
                     [&](int a, int b) { return flag ? before(b, a) : before(a, b); });
}

} // namespace

std::vector<int> RenameSortOrder(const std::vector<RenameItem>& rows, RenameItem::Column column,
                                 bool flag)
{
    // Starting from the identity order 0..n-1 lets an unsortable column return it unchanged, which
    // Sort detects and skips.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    switch (KindOf(column)) {
    case KeyKind::Text:
        SortText(order, rows, column, flag);
        break;
    case KeyKind::Date:
        SortDates(order, rows, flag);
        break;
    case KeyKind::Number:
        // A year cell that TryParseInt cannot read has no value and sorts last.
        SortValues(order, rows, column, flag, TryParseInt);
        break;
    case KeyKind::None:
        break;
    }
    return order;
}

std::optional<bool> RenameSortAscending(RenameItem::Column column, bool flag)
{
    switch (KindOf(column)) {
    case KeyKind::Text:
        return flag;
    case KeyKind::Date:
    case KeyKind::Number:
        // Dates and years sort highest first under a true flag, so ascending is the opposite of
        // the flag.
        return !flag;
    case KeyKind::None:
        break;
    }
    return std::nullopt;
}

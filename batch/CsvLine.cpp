#include "batch/CsvLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Sixteen bytes at a time; the compiler maps this onto the processor's vector registers.
using Block = unsigned char __attribute__((vector_size(16)));

template <typename Bytes>
Bytes Load(const char* text)
{
    Bytes bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

template <typename Bytes>
void Store(char* out, Bytes bytes)
{
    std::memcpy(out, &bytes, sizeof bytes);
}

Block Specials(Block block)
{
    return (block == ',') | (block == '"') | (block == '\r') | (block == '\n');
}

using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Block);

Block FromHalves(std::uint64_t low, std::uint64_t high)
{
    return reinterpret_cast<Block>(Halves{low, high});
}

bool Any(Block found)
{
    const auto halves = reinterpret_cast<Halves>(found);
    return (halves[0] | halves[1]) != 0;
}

// A field is copied in two parts that overlap where it is shorter than both, so no byte beside
// it is read or written; the check sees the same two parts.
Block CopyPair8(char* out, const char* text, std::size_t size)
{
    const auto head = Load<std::uint64_t>(text);
    const auto tail = Load<std::uint64_t>(text + size - 8);
    Store(out, head);
    Store(out + size - 8, tail);
    return Specials(FromHalves(head, tail));
}

Block CopyPair16(char* out, const char* text, std::size_t size)
{
    const Block head = Load<Block>(text);
    const Block tail = Load<Block>(text + size - kBlock);
    Store(out, head);
    Store(out + size - kBlock, tail);
    return Specials(head) | Specials(tail);
}

// Fields over 32 bytes: whole blocks, the last one overlapping the one before it. Under 8 bytes:
// two overlapping parts of 4 bytes, or single bytes.
__attribute__((noinline)) Block CopyOther(char* out, const char* text, std::size_t size)
{
    if (size > 2 * kBlock) {
        Block found{};
        for (std::size_t offset = 0; offset + kBlock < size; offset += kBlock) {
            const Block block = Load<Block>(text + offset);
            Store(out + offset, block);
            found |= Specials(block);
        }
        const Block last = Load<Block>(text + size - kBlock);
        Store(out + size - kBlock, last);
        return found | Specials(last);
    }
    if (size >= 4) {
        const auto head = Load<std::uint32_t>(text);
        const auto tail = Load<std::uint32_t>(text + size - 4);
        Store(out, head);
        Store(out + size - 4, tail);
        return Specials(FromHalves(head | std::uint64_t{tail} << 32, 0));
    }
    if (size == 0)
        return Block{};
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    out[0] = text[0];
    out[size / 2] = text[size / 2];
    out[size - 1] = text[size - 1];
    return Specials(FromHalves(byte(0) | std::uint64_t{byte(size / 2)} << 8 | std::uint64_t{byte(size - 1)} << 16, 0));
}

// Copies the field to `out` as it is and gives the specials found in it. Names, paths, types
// and dates are nearly all 8 to 32 bytes long: those take no call and no loop.
inline Block CopyField(char* out, std::string_view field)
{
    const std::size_t size = field.size();
    if (size >= 8 && size <= kBlock)
        return CopyPair8(out, field.data(), size);
    if (size > kBlock && size <= 2 * kBlock)
        return CopyPair16(out, field.data(), size);
    return CopyOther(out, field.data(), size);
}

char* WriteQuoted(char* out, std::string_view field)
{
    *out++ = '"';
    for (const char c : field) {
        if (c == '"')
            *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

} // namespace

// The field is copied while it is checked: almost no field needs quotes, and those few are
// written again over the copy.
char* WriteCsvField(char* out, std::string_view field)
{
    return Any(CopyField(out, field)) ? WriteQuoted(out, field) : out + field.size();
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::array<RenameItem::Column, 5> kColumns = {RenameItem::OriginalName, RenameItem::NewName,
                                                        RenameItem::Path, RenameItem::Type,
                                                        RenameItem::ModifiedDate};

// The most bytes WriteLine writes for `row`.
std::size_t LineBound(const RenameItem& row)
{
    std::size_t bound = kColumns.size() - 1 + kLineEnd.size();
    for (const RenameItem::Column column : kColumns)
        bound += CsvFieldBound(row[column].size());
    return bound;
}

// A long list is far larger than the caches, and waiting for each row in turn costs more than
// writing its line: the cells are asked of memory some rows ahead, their texts once the cells
// have come.
void PrefetchCells(const RenameItem& row)
{
    for (const RenameItem::Column column : kColumns)
        __builtin_prefetch(&row[column]);
}

void PrefetchTexts(const RenameItem& row)
{
    for (const RenameItem::Column column : kColumns)
        __builtin_prefetch(row[column].data());
}

// The line with each field as WriteCsvField writes it.
__attribute__((noinline)) char* WriteQuotedLine(char* out, const RenameItem& row)
{
    out = WriteCsvField(out, row[kColumns[0]]);
    for (std::size_t i = 1; i < kColumns.size(); ++i) {
        *out++ = ',';
        out = WriteCsvField(out, row[kColumns[i]]);
    }
    return std::copy(kLineEnd.begin(), kLineEnd.end(), out);
}

// The fields go out as they are, each followed by a comma, and the last comma becomes the line
// end; the rare line with a field that needs quotes is written again over it.
char* WriteLine(char* out, const RenameItem& row)
{
    char* end = out;
    Block found{};
#pragma GCC unroll 5
    for (const RenameItem::Column column : kColumns) {
        const std::string& field = row[column];
        found |= CopyField(end, field);
        end += field.size();
        *end++ = ',';
    }
    end[-1] = kLineEnd[0];
    *end++ = kLineEnd[1];
    return Any(found) ? WriteQuotedLine(out, row) : end;
}

} // namespace

// `text` keeps the size it had: it grows only where these lines need more, so its bytes are
// written once, not cleared first.
void WriteCsvLines(const std::vector<RenameItem>& rows, std::size_t first, std::size_t last, std::string& text)
{
    constexpr std::size_t kGrowth = 16 * 1024;
    constexpr std::size_t kCellsAhead = 8;
    constexpr std::size_t kTextsAhead = 4;
    std::size_t used = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (i + kCellsAhead < last)
            PrefetchCells(rows[i + kCellsAhead]);
        if (i + kTextsAhead < last)
            PrefetchTexts(rows[i + kTextsAhead]);
        const std::size_t bound = LineBound(rows[i]);
        if (used + bound > text.size())
            text.resize(used + bound + kGrowth);
        used = static_cast<std::size_t>(WriteLine(text.data() + used, rows[i]) - text.data());
    }
    text.resize(used);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Names to numbers, for lookups by the hundred thousand: one small flat array probed in line,
// each slot holding a name's number and part of its hash, so a lookup reads the name itself
// only when the hashes agree. A node per name, as std::unordered_map keeps, costs a cache miss
// or two more on every lookup. The table keeps views: the names must outlive it.
class NameTable {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Room for `count` names without growing.
    explicit NameTable(std::size_t count = 0);

    std::size_t Size() const { return m_names.size(); }

    // The number of name, or kNone.
    std::uint32_t Find(std::string_view name) const;

    // The number of name; a name not there yet gets the next number, Size().
    std::uint32_t Add(std::string_view name);

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t number = kNone;
    };

    std::size_t Mask() const { return m_slots.size() - 1; }
    void Grow();

    std::vector<Slot> m_slots;
    std::vector<std::string_view> m_names;
};

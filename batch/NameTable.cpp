/*
 * Maps names to numbers in an open-addressing table with linear probing: each slot keeps the upper
 * 32 bits of the name's hash and its number into m_names, and the table doubles when a new name
 * would fill more than three slots in four.
 */
#include "batch/NameTable.h"

#include <bit>
#include <functional>

namespace {

// At most three slots in four hold a name, so probes stay short.
std::size_t SlotsFor(std::size_t count)
{
    // Example: 300 names give 300 + 100 + 16 = 416, rounded up to 512; the power of two lets Mask
    // pick a slot with one AND.
    return std::bit_ceil(count + count / 3 + 16);
}

} // namespace

NameTable::NameTable(std::size_t count)
    : m_slots(SlotsFor(count))
{
    m_names.reserve(count);
}

std::uint32_t NameTable::Find(std::string_view name) const
{
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
        const Slot slot = m_slots[at];
        // An empty slot ends the probe: names are never removed, so none lies beyond one.
        if (slot.number == kNone)
            return kNone;
        if (slot.hash == tag && m_names[slot.number] == name)
            return slot.number;
    }
}

std::uint32_t NameTable::Add(std::string_view name)
{
    if (4 * (m_names.size() + 1) > 3 * m_slots.size())
        Grow();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
        Slot& slot = m_slots[at];
        if (slot.number == kNone) {
            slot = {tag, static_cast<std::uint32_t>(m_names.size())};
            m_names.push_back(name);
            return slot.number;
        }
        if (slot.hash == tag && m_names[slot.number] == name)
            return slot.number;
    }
}

void NameTable::Grow()
{
    std::vector<Slot> slots(2 * m_slots.size());
    slots.swap(m_slots);
    for (std::uint32_t number = 0; number < m_names.size(); ++number) {
        const std::size_t hash = std::hash<std::string_view>{}(m_names[number]);
        std::size_t at = hash & Mask();
        while (m_slots[at].number != kNone)
            at = (at + 1) & Mask();
        m_slots[at] = {static_cast<std::uint32_t>(hash >> 32), number};
    }
}

/*
 * Copying a row deep-copies its tag cells, which are made only on first write. Reading a tag cell
 * returns the empty text while none exist.
 */
#include "batch/RenameItem.h"

RenameItem::RenameItem(const RenameItem& other)
    : modifiedTime(other.modifiedTime)
    , m_cells(other.m_cells)
    , m_tags(other.m_tags ? std::make_unique<TagCells>(*other.m_tags) : nullptr)
{
}

RenameItem& RenameItem::operator=(const RenameItem& other)
{
    if (this != &other)
        *this = RenameItem(other);
    return *this;
}

std::string& RenameItem::TagCell(Column column)
{
    if (!m_tags)
        m_tags = std::make_unique<TagCells>();
    // Tag columns start at Title, so Title maps to slot 0.
    return (*m_tags)[column - Title];
}

const std::string& RenameItem::TagCell(Column column) const
{
    static const std::string kEmpty;
    return m_tags ? (*m_tags)[column - Title] : kEmpty;
}

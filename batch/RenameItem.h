#pragma once

#include "engine/TextUtil.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One row of the rename list: 13 text cells, UTF-8 bytes as the file system gives them.
// "Path" ends with "/"; dates are "dd/MM/yyyy"; a missing value is the empty text.
class RenameItem {
public:
    enum Column {
        OriginalName,
        NewName,
        Path,
        Type,
        ModifiedDate,
        Title,
        Artist,
        Album,
        Year,
        Genre,
        Org,
        Created,
        Accessed,
        ColumnCount
    };

    RenameItem() = default;
    RenameItem(const RenameItem& other);
    RenameItem& operator=(const RenameItem& other);
    RenameItem(RenameItem&&) noexcept = default;
    RenameItem& operator=(RenameItem&&) noexcept = default;

    std::string& operator[](Column column) { return IsTagCell(column) ? TagCell(column) : m_cells[RowPlace(column)]; }
    const std::string& operator[](Column column) const
    {
        return IsTagCell(column) ? TagCell(column) : m_cells[RowPlace(column)];
    }

    // UTC seconds of the last change, kept beside the shown day so the rows of one day sort
    // by their exact time.
    std::int64_t modifiedTime = 0;

    // Renamed by the last pass and not undone.
    bool IsDone() const { return !(*this)[NewName].empty(); }

private:
    // The cells that every pass and the report read are kept in the row; the MP3 tag cells,
    // filled for MP3 files alone, apart. A pass over a long list then streams two thirds of the
    // memory that rows of all thirteen cells would take.
    static constexpr bool IsTagCell(Column column) { return column >= Title && column <= Genre; }
    static constexpr std::size_t kTagCells = Genre - Title + 1;
    static constexpr std::size_t kRowCells = ColumnCount - kTagCells;
    // The place of a column other than a tag cell among the row's own cells.
    static constexpr std::size_t RowPlace(Column column)
    {
        const auto index = static_cast<std::size_t>(column);
        return column < Title ? index : index - kTagCells;
    }

    using TagCells = std::array<std::string, kTagCells>;

    std::string& TagCell(Column column);
    const std::string& TagCell(Column column) const;

    std::array<std::string, kRowCells> m_cells;
    std::unique_ptr<TagCells> m_tags;
};

// The item's full path under its present name: "Path" + "New Name", or + "Original Name" while
// "New Name" is blank (never renamed, or undone).
inline std::string CurrentPath(const RenameItem& item)
{
    const std::string& newName = item[RenameItem::NewName];
    return item[RenameItem::Path] + (IsBlankText(newName) ? item[RenameItem::OriginalName] : newName);
}

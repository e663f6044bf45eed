/*
 * Builds rename list rows from file entries, either from already listed rows whose texts are
 * copied as they are, or from walked directory entries whose type and date texts are derived here.
 * AddFileRows appends one row per entry in order. It asks progress before each entry, and calls
 * readTags only for plain files.
 */
#include "source/RenameRows.h"

#include "platform/TypeNames.h"
#include "source/EntryTexts.h"
#include "source/FileFilter.h"

RenameItem RowFromEntry(const FileEntry& entry, const std::string& folderPath)
{
    RenameItem row;
    row[RenameItem::OriginalName] = entry.name;
    row[RenameItem::Path] = folderPath;
    row[RenameItem::Type] = entry.type;
    row[RenameItem::ModifiedDate] = entry.modifiedDate;
    row.modifiedTime = entry.modified;
    row[RenameItem::Created] = entry.createdDate;
    row[RenameItem::Accessed] = entry.accessedDate;
    return row;
}

RenameItem RowFromWalkedFile(const DirectoryEntry& file, const std::string& folderPath)
{
    RenameItem row;
    row[RenameItem::OriginalName] = file.name;
    row[RenameItem::Path] = folderPath;
    row[RenameItem::Type] = TypeNameOf(ExtensionOf(file.name));
    row[RenameItem::ModifiedDate] = ListDateOf(file.modified);
    row.modifiedTime = file.modified;
    row[RenameItem::Created] = ListDateOf(file.created);
    row[RenameItem::Accessed] = ListDateOf(file.accessed);
    return row;
}

bool AddFileRows(const std::vector<const FileEntry*>& entries, const std::string& folderPath,
                 const TagReader& readTags, PassProgress& progress,
                 std::vector<RenameItem>& rows)
{
    // Reserves for the whole batch, so the rows already held are kept and growth happens once.
    rows.reserve(rows.size() + entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // A stop returns at once, and the rows appended so far stay in rows.
        if (!progress.Continue())
            return false;
        const FileEntry& entry = *entries[index];
        RenameItem row = RowFromEntry(entry, folderPath);
        // An empty readTags skips tag reading. Entries of any kind other than File keep only their
        // listing texts.
        if (readTags && entry.kind == EntryKind::File)
            readTags(folderPath + entry.name, row);
        rows.push_back(std::move(row));
        // Advance gets the position within entries, not within rows.
        progress.Advance(index);
    }
    return true;
}

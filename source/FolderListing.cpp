/*
 * Builds file-list rows for one folder. Its entries are read in full, put into natural name order
 * and turned into FileEntry rows one by one, while a PassProgress can stop the pass between
 * entries.
 */
#include "source/FolderListing.h"

#include "engine/NaturalOrder.h"
#include "platform/TypeNames.h"
#include "source/EntryTexts.h"

#include <algorithm>

std::string FolderPathOf(std::string treePath)
{
    // Ensures one trailing slash: "a/b" becomes "a/b/", while "a/b/" is returned as is.
    if (!treePath.ends_with('/'))
        treePath += '/';
    return treePath;
}

FileEntry MakeFileEntry(const DirectoryEntry& entry)
{
    FileEntry row;
    row.name = entry.name;
    row.kind = entry.kind;
    // A folder keeps an empty size text and size 0.
    if (entry.kind == EntryKind::Folder) {
        row.type = kFolderTypeName;
    } else {
        row.type = TypeNameOf(ExtensionOf(entry.name));
        row.sizeText = SizeText(entry.size);
        row.size = entry.size;
    }
    row.modifiedDate = ListDateOf(entry.modified);
    row.modified = entry.modified;
    row.createdDate = ListDateOf(entry.created);
    row.accessedDate = ListDateOf(entry.accessed);
    return row;
}

std::vector<DirectoryEntry> EntriesInNameOrder(const std::string& folder)
{
    std::vector<DirectoryEntry> entries;
    DirectoryListing listing(folder);
    for (DirectoryEntry entry; listing.Next(entry);)
        entries.push_back(std::move(entry));
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) {
                  return NaturalLess(a.name, b.name);
              });
    return entries;
}

bool ListFolder(const std::string& folder, ListMode mode, const FileFilter& filter,
                PassProgress& progress, std::vector<FileEntry>& rows)
{
    const std::vector<DirectoryEntry> entries = EntriesInNameOrder(folder);
    // Continue is asked before every entry and once more after the last, so a stop at the very end
    // still returns false, and rows may then hold a partial listing.
    for (std::size_t index = 0;; ++index) {
        if (!progress.Continue())
            return false;
        if (index == entries.size())
            return true;
        const DirectoryEntry& entry = entries[index];
        const bool isFolder = entry.kind == EntryKind::Folder;
        // The conditional binds last: in Folders mode only folders pass, otherwise only
        // non-folders that the filter admits.
        if (mode == ListMode::Folders ? isFolder : !isFolder && filter.Admits(entry.name))
            rows.push_back(MakeFileEntry(entry));
        progress.Advance(index);
    }
}

/*
 * Walks a folder tree depth first and appends a rename row for each admitted file. The Walk object
 * holds every input by reference, plus one counter shared across all levels of the recursion.
 */
#include "source/SubfolderWalk.h"

#include "source/FolderListing.h"

namespace {

struct Walk {
    const FileFilter& filter;
    const FolderEntered& entered;
    const TagReader& readTags;
    PassProgress& progress;
    std::vector<RenameItem>& rows;
    // Counts every entry seen in any folder, so Advance gets a running count over the whole walk.
    std::size_t index = 0;

    bool Folder(const std::string& folder)
    {
        for (const DirectoryEntry& entry : EntriesInNameOrder(folder)) {
            if (!progress.Continue())
                return false;
            if (entry.kind == EntryKind::Folder) {
                // Links to folders are skipped but still counted by Advance below.
                if (!entry.isLink) {
                    if (entered)
                        entered(entry.name);
                    // A stop inside a subfolder returns false through every level.
                    if (!Folder(folder + entry.name + '/'))
                        return false;
                }
            } else if (filter.Admits(entry.name)) {
                RenameItem row = RowFromWalkedFile(entry, folder);
                if (readTags && entry.kind == EntryKind::File)
                    readTags(folder + entry.name, row);
                rows.push_back(std::move(row));
            }
            progress.Advance(index++);
        }
        // Asks Continue once more after the loop, so a stop requested during the last Advance, or
        // in an empty folder, still ends the walk.
        return progress.Continue();
    }
};

} // namespace

bool WalkSubfolders(const std::string& folder, const FileFilter& filter,
                    const FolderEntered& entered, const TagReader& readTags,
                    PassProgress& progress, std::vector<RenameItem>& rows)
{
    return Walk{filter, entered, readTags, progress, rows}.Folder(folder);
}

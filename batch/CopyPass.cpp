/*
 * Copies each row that has a new name into the target folder, asking progress before each copy and
 * advancing it after, and tallies copies and failures in result.
 */
#include "batch/CopyPass.h"

#include "platform/FileOps.h"
#include "platform/PassProgress.h"

void CopyRows(const std::vector<RenameItem>& rows, const std::string& targetFolder, FileOps& ops,
              PassProgress& progress, CopyPassResult& result)
{
    // Cleared first, so counts from an earlier pass into the same result do not carry over.
    result = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RenameItem& row = rows[i];
        if (!row.IsDone())
            continue;
        if (!progress.Continue()) {
            result.stopped = true;
            break;
        }
        const std::string& name = row[RenameItem::NewName];
        const FileStatus status = ops.ShellCopy(row[RenameItem::Path] + name, targetFolder + name);
        if (status.ok)
            ++result.copied;
        else
            result.failures.Note(name, status.error);
        progress.Advance(i);
    }
}

#pragma once

#include "batch/FolderNamesCache.h"
#include "batch/PassRecord.h"
#include "batch/PassRecords.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "platform/FileOps.h"

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

// What a pass killed after its first `made` moves leaves: its whole record in recordFolder, not
// marked complete, and just those moves made. rows[i] was to be renamed to names[i]. Returns
// the record's path.
inline std::string CutShortPass(const std::vector<RenameItem>& rows, std::vector<std::string> names,
                                std::size_t made, const std::string& recordFolder)
{
    FolderNamesCache folders(SystemFileOps());
    const RenamePlan plan = CheckPlan(rows, std::move(names), true, folders);
    const std::vector<MoveGroup> order = PerformOrder(rows, plan);
    RecordHead head;
    head.started = UtcStamp(std::chrono::system_clock::now());
    head.folder = rows.front()[RenameItem::Path];
    head.items = rows.size();
    for (const MoveGroup& group : order)
        head.steps += group.moves.size();
    const std::string path = WriteRecord(recordFolder, std::chrono::system_clock::now(), RecordText(head, order, folders));
    for (const MoveGroup& group : order) {
        for (const PlannedMove& move : group.moves) {
            if (made == 0)
                return path;
            if (!SystemFileOps().MoveFile(move.from, move.to).ok)
                qFatal("cannot make a move of the cut-short pass");
            --made;
        }
    }
    return path;
}

/*
 * Wraps a perform pass and an undo pass with a record on disk. Before the first move, the whole
 * move order is written to a new record file, which is held under a lock while the moves run. When
 * the pass ends, even by an exception, the pass's new log groups are pointed at that record and
 * the record is marked complete. Undo notes which records the log holds groups of before and after
 * UndoRows, and marks each record that has lost all its groups as undone.
 */
#include "batch/RecordedRename.h"

#include "batch/PassRecord.h"
#include "batch/PassRecords.h"
#include "platform/StateFiles.h"

#include <algorithm>
#include <chrono>
#include <exception>

void PerformRecorded(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                     PassProgress& progress, RenameLog& log, RenamePassResult& result, FolderNamesCache& folders,
                     const std::string& recordFolder)
{
    std::vector<MoveGroup> order = PerformOrder(rows, plan);
    // With nothing to move, no record is written, but PerformPlan still handles unchanged rows and
    // counts conflict and done rows.
    if (order.empty()) {
        PerformPlan(rows, plan, order, filesMode, ops, progress, log, result);
        return;
    }
    const auto now = std::chrono::system_clock::now();
    RecordHead head;
    head.started = UtcStamp(now);
    head.filesMode = filesMode;
    head.folder = rows.front()[RenameItem::Path];
    for (const MoveGroup& group : order) {
        head.steps += group.moves.size();
        // A move with kNoRow, the step aside of a cycle, counts as a step but not as an item: a
        // three-item cycle gives 4 steps and 3 items.
        head.items += static_cast<std::size_t>(std::count_if(group.moves.begin(), group.moves.end(),
            [](const PlannedMove& move) { return move.row != PlannedRow::kNoRow; }));
    }
    const std::string path = WriteRecord(recordFolder, now, RecordText(head, order, folders));
    // While the pass runs, another run of the program must not take its record for one that a
    // crash cut short.
    const FileLock running(path);
    log.records.push_back(path);
    const std::size_t record = log.records.size() - 1;
    // Groups appended from here on are this pass's; end ties each of them to the record's index.
    const std::size_t firstGroup = log.groups.size();
    // Should the mark not reach the disk, the next start finds the record unfinished and asks;
    // the disk tells it what the pass made.
    const auto end = [&] {
        for (std::size_t g = firstGroup; g < log.groups.size(); ++g)
            log.groups[g].record = record;
        AppendMarks(path, CompleteText(order));
    };
    try {
        PerformPlan(rows, plan, order, filesMode, ops, progress, log, result);
    } catch (...) {
        end();
        throw;
    }
    end();
}

std::vector<std::string> HeldRecords(const RenameLog& log)
{
    std::vector<bool> held(log.records.size(), false);
    for (const StepGroup& group : log.groups) {
        // A group with kNoRecord, made without a record, falls outside held and is skipped.
        if (group.record < held.size())
            held[group.record] = true;
    }
    std::vector<std::string> paths;
    for (std::size_t r = 0; r < held.size(); ++r) {
        if (held[r])
            paths.push_back(log.records[r]);
    }
    return paths;
}

void UndoRecordedRows(std::vector<RenameItem>& rows, RenameLog& log, bool filesMode, FileOps& ops,
                      PassProgress& progress, UndoPassResult& result)
{
    const std::vector<std::string> before = HeldRecords(log);
    const auto mark = [&] {
        const std::vector<std::string> after = HeldRecords(log);
        for (const std::string& path : before) {
            if (std::find(after.begin(), after.end(), path) == after.end())
                AppendMarks(path, UndoneText());
        }
    };
    try {
        UndoRows(rows, log, filesMode, ops, progress, result);
    } catch (...) {
        mark();
        throw;
    }
    mark();
}

#pragma once

#include "batch/RenamePlan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileOps;
class PassProgress;

// One move a pass made: full paths, both in the same folder.
struct RenameStep {
    std::string from;
    std::string to;
};

// The steps of one chain or one cycle, in the order they were made; undone together.
struct StepGroup {
    static constexpr std::size_t kNoRecord = SIZE_MAX;

    std::vector<RenameStep> steps;
    // The record of the pass that made it: an index into RenameLog::records, or kNoRecord.
    std::size_t record = kNoRecord;
};

// What the passes over the list really did, oldest first. Undo replays it backwards, so it never
// recomputes a name, and the list's order by then does not matter.
struct RenameLog {
    std::vector<StepGroup> groups;
    // The paths of the records of the passes whose groups these are.
    std::vector<std::string> records;
};

// One move of a pass, full paths in one folder. row is the row whose item gets its new name by
// it, or kNoRow for the move of a cycle's first item aside to a temporary name.
struct PlannedMove {
    std::string from;
    std::string to;
    std::size_t row;
};

// The moves of one chain or one cycle, in the order they are made.
struct MoveGroup {
    std::vector<PlannedMove> moves;
    // How many of its moves stand made; PerformPlan keeps it true to the disk as it goes.
    std::size_t made = 0;
};

// Every move of a plan's ok rows, grouped and ordered as PerformPlan makes them: groups by
// their first row in the list's order, a chain from its free end (IMG3 -> IMG4 before
// IMG2 -> IMG3), a cycle from that row round, its first item stepping aside to a temporary name
// beside it and taking its pending name last. The temporary names are chosen here, so the
// whole pass can be written down before its first move.
std::vector<MoveGroup> PerformOrder(const std::vector<RenameItem>& rows, const RenamePlan& plan);

// Carries out a plan along `order` (PerformOrder's groups for the same rows and plan); no move
// replaces an entry. A failed move undoes the moves its group already made, so every item ends
// under its old or its new name, and every row of that group counts as failed with the move's
// reason. Unchanged rows count as renamed without a system call; conflict and done rows are left
// alone. Each handled row gets "Org", and "New Name" once its item bears it. Stop ends the pass
// between groups. The groups made are appended to log; result is filled as the pass goes, so it
// keeps what was counted when something throws.
void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, std::vector<MoveGroup>& order,
                 bool filesMode, FileOps& ops, PassProgress& progress, RenameLog& log, RenamePassResult& result);

// PerformPlan along PerformOrder(rows, plan).
void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                 PassProgress& progress, RenameLog& log, RenamePassResult& result);

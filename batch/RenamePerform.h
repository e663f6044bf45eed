#pragma once

#include "batch/RenamePlan.h"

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
    std::vector<RenameStep> steps;
};

// What the passes over the list really did, oldest first. Undo replays it backwards, so it never
// recomputes a name, and the list's order by then does not matter.
struct RenameLog {
    std::vector<StepGroup> groups;
};

// Carries out a plan. Ok rows are moved: chains from their free end (IMG3 -> IMG4 before
// IMG2 -> IMG3), each cycle through one temporary name beside it; no step replaces an entry. A
// failed step undoes the steps its chain or cycle already made, so every item ends under its old
// or its new name, and every row of that group counts as failed with the step's reason.
// Unchanged rows count as renamed without a system call; conflict and done rows are left alone.
// Each handled row gets "Org", and "New Name" once its item bears it. Stop ends the pass between
// groups. The groups made are appended to log; result is filled as the pass goes, so it keeps
// what was counted when something throws.
void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                 PassProgress& progress, RenameLog& log, RenamePassResult& result);

#pragma once

#include "batch/PassFailures.h"
#include "batch/RenameItem.h"
#include "engine/RenameRules.h"

#include <cstdint>
#include <string>
#include <vector>

class FileOps;
class PassProgress;
struct RenameLog;

struct RenamePassSettings {
    RenameRules fileRules;
    RenameRules extRules;
    bool filesMode = true;
    std::int32_t start = 1;  // the counter of the first row; row i gets start + i
    int dateKind = 0;        // cboFileDate: 0 "Created", 1 "Modified Date", 2 and 3 "Accessed"
};

struct RenamePassResult {
    enum class End { Completed, Stopped, BlankName, SlashInName };
    End end = End::Completed;
    int handled = 0;        // rows whose item the pass tried to rename, unchanged ones included
    PassFailures failures;  // items the system refused to rename
};

struct UndoPassResult {
    int handled = 0;  // rows that had a "New Name"
    PassFailures failures;
};

// Gives the renamed rows their "Org" names back by replaying log: the last group first, each
// group's steps in reverse, so a name that a later step took is free again when an earlier
// step's turn comes. Rows are found by their present full path, so the list's order does not
// matter; an item the group moved that is no longer in the list goes back all the same. A
// group whose step fails is put back as it was (its undone steps made again) and stays in the
// log, and its rows keep their "New Name" and count as failures, so Undo can run again.
// Rows that were renamed without a step (their "New Name" is their "Original Name") just lose
// their "New Name". result is filled as the pass goes, so it keeps what was counted when
// something throws.
void UndoRows(std::vector<RenameItem>& rows, RenameLog& log, bool filesMode, FileOps& ops,
              PassProgress& progress, UndoPassResult& result);

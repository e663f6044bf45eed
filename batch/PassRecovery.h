#pragma once

#include "batch/PassRecord.h"

#include <string>
#include <vector>

class FileOps;

// Putting a recorded pass back (Rename Back after a crash, Undo in the history) and finishing
// one a crash cut short (Finish). Both go by the record alone, never by names worked out again,
// and leave every item under its old or its new name, never under a temporary one; no step
// replaces an entry.

struct ReplayResult {
    int handled = 0;  // items renamed back, or renamed
    struct Left {
        std::string name;  // the item's full path as it stands
        std::string reason;
    };
    std::vector<Left> left;  // items left as they were, in the order they were met
};

// For each group of a pending record, how many of its steps the disk shows made. A step counts
// as made when its target name holds the item it moved (its inode number): names alone cannot
// tell a cycle not begun from one made whole. Where no item of a group is found under any of its
// names by that number (a file system whose numbers do not last across mounts), the one name of
// the group that is free tells how far it got; a group that still cannot be told stays
// RecordedGroup::kUnknown, and both calls below leave it alone.
void FindMadeSteps(PassRecord& record);

// Puts the made steps back, the last group first and each group's last step first. An item that
// no longer bears its new name is skipped, and so is one whose old name is taken; a cycle goes
// back whole or not at all. made follows what is done.
void RenameBack(PassRecord& record, FileOps& ops, ReplayResult& result);

// Makes the steps not yet made, group by group in order. A step whose item is no longer under
// its old name, or whose target is taken, fails, and its group is put back whole.
void FinishPass(PassRecord& record, FileOps& ops, ReplayResult& result);

enum class Settle { RenameBack, Finish };

// RenameBack or FinishPass on the record read from path, then the record is marked: undone, or
// complete with the groups that could not be made. A pending record needs FindMadeSteps first.
void SettleRecord(const std::string& path, PassRecord& record, Settle how, FileOps& ops, ReplayResult& result);

// The steps the record's groups stand with made, and all steps; unknown groups count as none.
std::size_t MadeStepCount(const PassRecord& record);

#pragma once

#include "batch/RenameItem.h"
#include "batch/RenamePass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FolderNamesCache;

// What the rename pass will do with one row. The plan is computed before the disk is touched;
// the preview column, the status line and F2's question read it.
enum class PlanStatus {
    Done,       // renamed by an earlier pass and not undone: left alone
    Ok,         // will get its pending name
    Unchanged,  // the pending name is its present name: counts as renamed, no system call
    Conflict,   // will be left alone; `reason` says why
};

struct PlannedRow {
    static constexpr std::size_t kNoRow = SIZE_MAX;

    PlanStatus status = PlanStatus::Ok;
    std::string newName;  // the pending name; empty for a done row
    std::string reason;   // a conflict's reason, e.g. "a file of that name exists"; else empty
    // An ok row whose pending name is the present name of another ok row waits for that row
    // (its index) to move away; kNoRow for every other row.
    std::size_t holder = kNoRow;
};

struct RenamePlan {
    std::vector<PlannedRow> rows;  // one per list row, in the list's order
    // An engine error (an unreadable number or date) that leaves the whole plan without names:
    // its message; rows is then empty.
    std::string error;
    // The first row, in list order, whose pending name is blank (empty, ".", "..", or holding
    // NUL) or holds "/": the pass refuses to start with the matching message.
    RenamePassResult::End refusal = RenamePassResult::End::Completed;
    std::size_t toRename = 0;
    std::size_t unchanged = 0;
    std::size_t conflicts = 0;
};

// The pending name of the row at `index` in the shown order (counter start + index, the date
// text the settings choose, files or folders mode), exactly as the pass computes it; a name whose
// base comes out empty is blank, and so the empty name. Throws the engine's conversion errors.
std::string PendingName(const RenameItem& row, std::size_t index, const RenamePassSettings& settings);

// The statuses of rows whose pending names (one per row, in order; ignored for done rows) are
// known: duplicates (every row of a shared target is a conflict), targets that exist and are not
// freed by this pass, invalid names (blank, ".", "..", "/", NUL, over 255 bytes), sources that
// are gone, and rows that name the same item as another row. Each folder involved is read once
// through `folders`; on a folder whose file system ignores letter case, names that differ only
// in case are the same name. A folder that cannot be read is taken to hold just the rows' items.
RenamePlan CheckPlan(const std::vector<RenameItem>& rows, std::vector<std::string> names, bool filesMode,
                     FolderNamesCache& folders);

// PendingName for every row, then CheckPlan; an engine error becomes the plan's error.
RenamePlan PlanRename(const std::vector<RenameItem>& rows, const RenamePassSettings& settings,
                      FolderNamesCache& folders);

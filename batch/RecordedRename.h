#pragma once

#include "batch/RenamePass.h"
#include "batch/RenamePerform.h"

#include <string>
#include <vector>

class FileOps;
class FolderNamesCache;
class PassProgress;

// PerformPlan with a record: every move of the pass goes into a new record in recordFolder,
// flushed before the first move, with the identities of the items as the plan's folder listings
// (`folders`) hold them; the pass's groups in log point to it; when the pass ends, also by an
// error, the record is marked complete with the groups it did not make. A plan with nothing to
// move writes no record. When the record cannot be written nothing is renamed and
// std::runtime_error says why.
void PerformRecorded(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                     PassProgress& progress, RenameLog& log, RenamePassResult& result, FolderNamesCache& folders,
                     const std::string& recordFolder);

// UndoRows, then every pass whose groups have all left log is marked undone in its record, so
// the history does not offer to put it back again.
void UndoRecordedRows(std::vector<RenameItem>& rows, RenameLog& log, bool filesMode, FileOps& ops,
                      PassProgress& progress, UndoPassResult& result);

// The records of the passes that log still holds groups of: Undo Rename puts those back.
std::vector<std::string> HeldRecords(const RenameLog& log);

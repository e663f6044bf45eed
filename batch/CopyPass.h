#pragma once

#include "batch/PassFailures.h"
#include "batch/RenameItem.h"

#include <string>
#include <vector>

class FileOps;
class PassProgress;

struct CopyPassResult {
    int copied = 0;
    PassFailures failures;
    bool stopped = false;
};

// Copies the file of every renamed row, under its new name, into targetFolder (ending in
// "/"), replacing a file of that name there. Rows without a "New Name" are passed over.
// result, which the caller owns, is filled row by row, so it keeps what was counted when an
// error ends the pass.
void CopyRows(const std::vector<RenameItem>& rows, const std::string& targetFolder, FileOps& ops,
              PassProgress& progress, CopyPassResult& result);

#pragma once

#include "platform/FileOps.h"

#include <string>
#include <string_view>
#include <unordered_map>

// The names of each folder a plan looks at, each read once through ops and kept until Clear.
// The window clears it whenever the disk may have changed under the list (rows added, a pass
// run, a relisting); F2 plans with a fresh one.
class FolderNamesCache {
public:
    explicit FolderNamesCache(FileOps& ops);

    // folder ends with "/". On a folder that ignores letter case the entries' names are given
    // as FoldedName gives them.
    const FolderNames& Names(const std::string& folder);
    void Clear();

private:
    FileOps& m_ops;
    std::unordered_map<std::string, FolderNames> m_folders;
};

// A name as a folder that ignores letter case compares it: each character upper-cased by the
// Unicode simple mapping, so «É» and «é» are one name, four bytes a character.
std::string FoldedName(std::string_view name);

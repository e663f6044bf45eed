/*
 * Reads each folder's names through the file operations on first request and keeps them by folder
 * path, with names folded where the folder ignores case.
 */
#include "batch/FolderNamesCache.h"

#include "engine/Utf8Text.h"

FolderNamesCache::FolderNamesCache(FileOps& ops)
    : m_ops(ops)
{
}

const FolderNames& FolderNamesCache::Names(const std::string& folder)
{
    const auto found = m_folders.find(folder);
    if (found != m_folders.end())
        return found->second;
    FolderNames names = m_ops.ReadFolderNames(folder);
    if (names.ignoresCase) {
        for (FolderEntry& entry : names.entries)
            entry.name = FoldedName(entry.name);
    }
    // The reference stays valid through later inserts, as unordered_map keeps its elements in
    // place, until Clear.
    return m_folders.emplace(folder, std::move(names)).first->second;
}

void FolderNamesCache::Clear()
{
    m_folders.clear();
}

std::string FoldedName(std::string_view name)
{
    std::string folded;
    // Each character's key becomes four bytes, lowest first, so equal keys give equal strings.
    for (const char32_t key : Utf8CharKeys(name, true)) {
        for (int shift = 0; shift < 32; shift += 8)
            folded += static_cast<char>((key >> shift) & 0xFF);
    }
    return folded;
}

#pragma once

#include "platform/FileAccess.h"

#include <cstdint>
#include <string>
#include <vector>

// A link counts as what it points to, a dangling link as a file, since its name is taken all the
// same.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    // The entry's inode number as the listing gives it: what tells an item from another that
    // later takes its name.
    std::uint64_t id = 0;
};

// The entries of one folder as a single listing gives them, without a stat per entry; "." and
// ".." are left out.
struct FolderNames {
    bool readable = false;
    // The folder's file system takes names that differ only in letter case for one name.
    bool ignoresCase = false;
    std::vector<FolderEntry> entries;
};

// The file operations of the rename, undo and copy passes, over raw path bytes. Each returns
// success or the system's reason; passes take a FileOps& so tests can put a failing one in.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Moves a file, never replacing an existing target ("File exists"). Moving a name onto
    // itself succeeds without touching it (if it exists); a change of letter case alone is
    // carried out on a file system that ignores case too.
    virtual FileStatus MoveFile(const std::string& from, const std::string& to) = 0;
    // Renames a folder with the same guarantees as MoveFile. A folder cannot be linked, and a
    // rename without RENAME_NOREPLACE could replace an empty folder of the target name, so on a
    // file system that rejects the flag this fails with the system's reason.
    virtual FileStatus ShellRename(const std::string& from, const std::string& to) = 0;
    // Copies a regular file, replacing `to`, with the source's modification time and
    // permissions. The copy takes the name `to` only once complete: a failure, or a run killed
    // on the way, leaves any existing `to` whole and no partial file under it; a `to` that
    // appears while a new one is copied is kept ("File exists"). A copy onto the source itself
    // is refused. Temporary files that a killed run left in the target's folder go first
    // (RemoveStaleTemporariesBeside).
    virtual FileStatus ShellCopy(const std::string& from, const std::string& to) = 0;

    // folder ends with "/". Case is ignored on vfat, exFAT, NTFS and SMB/CIFS mounts.
    virtual FolderNames ReadFolderNames(const std::string& folder) = 0;
};

FileOps& SystemFileOps();

// The inode number of the entry at path (a link itself, not what it points to); 0 when there is
// no such entry.
std::uint64_t ItemIdentity(const std::string& path);

// MoveFile with the route it takes by itself where the file system rejects RENAME_NOREPLACE:
// link + unlink, which equally refuses an existing target. Declared so tests reach that route
// on any file system.
FileStatus MoveFileByLink(const std::string& from, const std::string& to);

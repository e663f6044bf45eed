#pragma once

#include "platform/FileAccess.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The files the program keeps about its own work (the records of rename passes), and the writes
// that reach the disk before the caller goes on.

// $XDG_STATE_HOME/quillmark/ (default ~/.local/state/quillmark/), ending with "/".
std::string RecordFolder();

// Makes the folder and the ones above it that are missing; the folder itself is made for the user
// alone (0700). An existing folder is fine as it is.
FileStatus MakePrivateFolder(const std::string& folder);

// Writes bytes as the new file `path`, on the disk when this returns: written under a temporary
// name beside it and flushed, then renamed into place (never over an existing file) and the
// folder flushed too. So a file of that name is either whole or absent, even after a crash.
FileStatus WriteDurableFile(const std::string& path, std::string_view bytes);

// Appends bytes to an existing file and flushes them.
FileStatus AppendDurably(const std::string& path, std::string_view bytes);

struct FileStart {
    FileStatus status;
    std::uint64_t size = 0;
    // The first bytes of the file: as many as asked for, or the whole file when it is shorter.
    std::string bytes;
};

FileStart ReadFileStart(const std::string& path, std::size_t count);

// The names of the regular files in folder (ending with "/") that end with suffix.
std::vector<std::string> FileNamesEndingWith(const std::string& folder, std::string_view suffix);

FileStatus RemoveFile(const std::string& path);

// An advisory lock on a file, held while this object lives (the system lets it go when the
// process dies): it tells another run that the work the file records is still going on.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// Whether a FileLock on path is held by another process (or another FileLock of this one).
bool FileLockedElsewhere(const std::string& path);

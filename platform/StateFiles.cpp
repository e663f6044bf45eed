/*
 * Keeps the program's record files. It finds and makes their folder, writes a new file whole and
 * flushed to disk, appends with a flush, reads a file's first bytes, lists and removes files by
 * suffix, and marks a file as in use with an advisory lock. WriteDurableFile takes its temporary
 * name and its cleanup of leftovers from TemporaryFiles. Its rename refuses to replace, so an
 * existing file of that name is never overwritten. Failures come back as a FileStatus holding the
 * system's message for the errno, not as exceptions.
 */
#include "platform/StateFiles.h"

#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns an errno value into a failed status carrying the system's text for it.
FileStatus Failure(int error)
{
    return {false, std::strerror(error)};
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash, and gives "./" for a bare name, so the result can always be opened
    // as a folder: "a/b.txt" gives "a/", and "b.txt" gives "./".
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped, and an
// interrupted call is tried again. Returns 0, or the errno of the first real failure.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Flushes the folder's own entries, so a name just renamed into it survives a crash. Returns 0 or
// the errno.
int SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

std::string RecordFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string folder;
    // A relative or empty XDG_STATE_HOME is passed over in favour of HOME.
    if (state && state[0] == '/') {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/state";
    }
    // The slash is added only when missing, so a value with or without a trailing slash leads to
    // the same folder.
    if (!folder.ends_with('/'))
        folder += '/';
    return folder + "quillmark/";
}

FileStatus MakePrivateFolder(const std::string& folder)
{
    // Makes each prefix ending before a slash, in turn. For "/a/b/c/" that is "/a", then "/a/b",
    // then "/a/b/c", and only the last gets 0700, because its slash ends the string. Parts that
    // already exist are passed over.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        const bool last = slash + 1 >= folder.size();
        if (::mkdir(part.c_str(), last ? 0700 : 0755) != 0 && errno != EEXIST)
            return Failure(errno);
    }
    struct stat info {};
    // An existing file that is not a folder gets through the loop by way of EEXIST, so this final
    // check is what catches it.
    if (::stat(folder.c_str(), &info) != 0)
        return Failure(errno);
    return S_ISDIR(info.st_mode) ? FileStatus{} : Failure(ENOTDIR);
}

FileStatus WriteDurableFile(const std::string& path, std::string_view bytes)
{
    // Clears a killed run's leftovers from the target's folder before adding a temporary of its
    // own there.
    RemoveStaleTemporariesBeside(path);
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, 0600, temporary);
    if (fd < 0)
        return Failure(errno);
    int error = WriteAll(fd, bytes);
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // whose bytes never reached the disk.
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // RENAME_NOREPLACE makes the rename fail with EEXIST when `path` already exists, so an
    // existing record is never replaced; the temporary is then removed.
    if (error == 0
        && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    // Runs only after the rename. A failure here reports an error even though the new file is
    // already in place.
    if (const int syncError = SyncFolder(FolderOf(path)))
        return Failure(syncError);
    return {};
}

FileStatus AppendDurably(const std::string& path, std::string_view bytes)
{
    // Without O_CREAT, a missing file is an error instead of a new empty one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? FileStatus{} : Failure(error);
}

FileStart ReadFileStart(const std::string& path, std::size_t count)
{
    FileStart start;
    // O_NONBLOCK keeps the open from hanging on a FIFO; the regular-file check below then refuses
    // such a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        start.status = Failure(errno);
        return start;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        start.status = Failure(errno);
    else if (!S_ISREG(info.st_mode))
        start.status = {false, "Not a regular file"};
    if (!start.status.ok) {
        ::close(fd);
        return start;
    }
    start.size = static_cast<std::uint64_t>(info.st_size);
    // With count 64 and a 10-byte file, 10 bytes are read and size is 10. With count 4, 4 bytes
    // are read and size is still 10.
    start.bytes.resize(std::min<std::uint64_t>(count, start.size));
    std::size_t done = 0;
    while (done < start.bytes.size()) {
        const ssize_t got = ::read(fd, start.bytes.data() + done, start.bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means the file ended early (it shrank after fstat). The bytes are cut to
        // what arrived and the status stays ok.
        if (got <= 0) {
            if (got < 0)
                start.status = Failure(errno);
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    start.bytes.resize(done);
    ::close(fd);
    return start;
}

std::vector<std::string> FileNamesEndingWith(const std::string& folder, std::string_view suffix)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The name must be longer than the suffix, so a file named only the suffix is left out.
        // DT_UNKNOWN is accepted because some file systems do not fill in the entry type.
        if (name.size() > suffix.size() && name.ends_with(suffix)
            && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN))
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

FileStatus RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? FileStatus{} : Failure(errno);
}

FileLock::FileLock(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    // LOCK_EX blocks while another holder has the lock. The close in the destructor releases it.
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX);
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileLockedElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A non-blocking shared lock fails with EWOULDBLOCK only while an exclusive lock is held on
    // the file. Any other failure counts as not locked, and a shared lock this takes goes away
    // with the close.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

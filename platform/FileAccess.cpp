/*
 * Wraps POSIX calls that read the start or end of a file, write at an offset, append, shorten,
 * stat and chmod. Each call that reads or writes opens the path through OpenRegular, uses pread or
 * pwrite at explicit offsets, and closes the file before returning. Writes go through
 * WriteOrUndoAndClose, which saves the bytes it will overwrite before writing. Failures become
 * FileStatus values carrying strerror text, and an earlier failure is reported ahead of a failed
 * close.
 */
#include "platform/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Ties the header's constant to the system bit, so callers can test permission bits without
// including sys/stat.h.
static_assert(kOwnerWritePermission == S_IWUSR);

namespace {

FileStatus Failure(int error)
{
    return {false, std::strerror(error)};
}

FileStatus LastFailure()
{
    return Failure(errno);
}

// O_NONBLOCK keeps the open itself from waiting on a FIFO or device; the check after it
// keeps every later read or write from doing so.
FileStatus OpenRegular(const std::string& path, int flags, int& fd, std::uint64_t& size)
{
    // O_NOCTTY stops a terminal from becoming the controlling terminal, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return LastFailure();
    struct stat info {};
    FileStatus status;
    // fstat on the open descriptor checks the file actually opened, not whatever the path names
    // later.
    if (::fstat(fd, &info) != 0)
        status = LastFailure();
    else if (S_ISDIR(info.st_mode))
        status = Failure(EISDIR);
    else if (!S_ISREG(info.st_mode))
        status = {false, "Not a regular file"};
    // On refusal the descriptor is closed and fd reset to -1, and size is left untouched.
    if (!status.ok) {
        ::close(fd);
        fd = -1;
        return status;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return status;
}

FileStatus CloseFile(int fd)
{
    return ::close(fd) == 0 ? FileStatus{} : LastFailure();
}

// A file that ends before count bytes were read fails with EIO: it was cut short meanwhile.
FileStatus ReadAt(int fd, off_t offset, char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        // pread does not move the file position; the loop resumes after a short read, and an
        // interrupted call is retried.
        const ssize_t got =
            ::pread(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? LastFailure() : Failure(EIO);
        done += static_cast<std::size_t>(got);
    }
    return {};
}

// done counts the bytes written before a failure.
FileStatus WriteAt(int fd, off_t offset, std::string_view bytes, std::size_t& done)
{
    done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                         offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastFailure();
        done += static_cast<std::size_t>(written);
    }
    return {};
}

// A write that fails part way (a full disk) puts back the bytes it overwrote and cuts the file
// back to size through the same descriptor, so the file is left as it was. Closes fd in every
// case; the first failure wins.
FileStatus WriteOrUndoAndClose(int fd, std::uint64_t size, off_t offset, std::string_view bytes)
{
    // overlap is the part of the write that lands on existing bytes. With size 100, offset 90 and
    // 20 bytes it is 10; at or past the end it is 0.
    const auto end = static_cast<off_t>(size);
    const std::size_t overlap =
        offset < end ? std::min(bytes.size(), static_cast<std::size_t>(end - offset)) : 0;
    std::string old(overlap, '\0');
    std::size_t done = 0;
    // Old bytes are read before anything is written. If this read fails, done stays 0 and no undo
    // runs.
    FileStatus status = ReadAt(fd, offset, old.data(), old.size());
    if (status.ok)
        status = WriteAt(fd, offset, bytes, done);
    // If done exceeds overlap, substr writes back only the 10 saved bytes, and the truncate below
    // removes the extension. For example, 15 written at offset 90 reach 105, which is past 100.
    if (!status.ok && done > 0) {
        std::size_t restored = 0;
        FileStatus undone =
            WriteAt(fd, offset, std::string_view(old).substr(0, done), restored);
        if (undone.ok && offset + static_cast<off_t>(done) > end && ::ftruncate(fd, end) != 0)
            undone = LastFailure();
        if (!undone.ok)
            status.error += "; the file could not be put back: " + undone.error;
    }
    const FileStatus closed = CloseFile(fd);
    return status.ok ? closed : status;
}

} // namespace

FileTail ReadFileTail(const std::string& path, std::size_t count)
{
    FileTail tail;
    int fd = -1;
    tail.status = OpenRegular(path, O_RDONLY, fd, tail.size);
    if (!tail.status.ok)
        return tail;
    // The tail starts at size - wanted: a 100-byte file read with count 30 gives bytes 70 to 99.
    // An empty file gives no bytes and needs no read.
    const std::size_t wanted = tail.size < count ? static_cast<std::size_t>(tail.size) : count;
    tail.bytes.resize(wanted);
    tail.status = ReadAt(fd, static_cast<off_t>(tail.size - wanted), tail.bytes.data(), wanted);
    const FileStatus closed = CloseFile(fd);
    // A read failure outranks a close failure.
    if (tail.status.ok)
        tail.status = closed;
    return tail;
}

FileHead ReadFileHead(const std::string& path, std::size_t count)
{
    FileHead head;
    int fd = -1;
    head.status = OpenRegular(path, O_RDONLY, fd, head.size);
    if (!head.status.ok)
        return head;
    head.bytes.resize(head.size < count ? static_cast<std::size_t>(head.size) : count);
    head.status = ReadAt(fd, 0, head.bytes.data(), head.bytes.size());
    const FileStatus closed = CloseFile(fd);
    if (head.status.ok)
        head.status = closed;
    return head;
}

FileStatus WriteFileAt(const std::string& path, std::int64_t offset, std::string_view bytes)
{
    int fd = -1;
    std::uint64_t size = 0;
    const FileStatus opened = OpenRegular(path, O_RDWR, fd, size);
    if (!opened.ok)
        return opened;
    return WriteOrUndoAndClose(fd, size, static_cast<off_t>(offset), bytes);
}

FileStatus AppendToFile(const std::string& path, std::string_view bytes)
{
    int fd = -1;
    std::uint64_t size = 0;
    // Append writes at the old size, so overlap is 0 and the zero-length ReadAt succeeds without
    // reading, which a write-only descriptor needs.
    const FileStatus opened = OpenRegular(path, O_WRONLY, fd, size);
    if (!opened.ok)
        return opened;
    return WriteOrUndoAndClose(fd, size, static_cast<off_t>(size), bytes);
}

FileStatus CutFile(const std::string& path, std::uint64_t size)
{
    int fd = -1;
    std::uint64_t oldSize = 0;
    const FileStatus opened = OpenRegular(path, O_WRONLY, fd, oldSize);
    if (!opened.ok)
        return opened;
    // Never lengthens the file: a target size at or above the current size leaves it untouched.
    const FileStatus cut = oldSize > size && ::ftruncate(fd, static_cast<off_t>(size)) != 0
        ? LastFailure()
        : FileStatus{};
    const FileStatus closed = CloseFile(fd);
    return cut.ok ? closed : cut;
}

FileInfo ReadFileInfo(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links and, unlike the calls above, does not refuse anything that is
    // not a regular file.
    if (::stat(path.c_str(), &info) != 0)
        return {LastFailure()};
    // The 07777 mask drops the file-type bits from st_mode.
    return {{}, static_cast<std::uint64_t>(info.st_size),
            static_cast<unsigned>(info.st_mode & 07777)};
}

FileStatus SetFileMode(const std::string& path, unsigned permissions)
{
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? FileStatus{}
                                                                         : LastFailure();
}

bool RegularFileExists(const std::string& path)
{
    struct stat info {};
    // A missing path, a failed stat and a non-regular file all give false.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

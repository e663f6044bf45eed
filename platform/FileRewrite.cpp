#include "platform/FileRewrite.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 256 * 1024;

FileStatus Failure(int error)
{
    return {false, std::strerror(error)};
}

FileStatus WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Failure(errno);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Everything from `offset` to the end of `source`.
FileStatus CopyRest(int source, off_t offset, int target)
{
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = ::pread(source, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure(errno);
        if (got == 0)
            return {};
        const FileStatus written = WriteAll(target, {buffer.data(), static_cast<std::size_t>(got)});
        if (!written.ok)
            return written;
        offset += got;
    }
}

// The copy's descriptor and name; the copy goes again unless it took the file's place.
class Copy {
public:
    explicit Copy(const std::string& target)
        : m_fd(CreateTemporaryBeside(target, 0600, m_path))
        , m_created(m_fd >= 0)
        , m_status(m_created ? FileStatus{} : Failure(errno))
    {
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_placed)
            ::unlink(m_path.c_str());
    }

    int Fd() const { return m_fd; }
    FileStatus& Status() { return m_status; }

    // On the disk before it takes the name: a crash leaves the old file or the new one.
    void Close()
    {
        if (m_status.ok && ::fdatasync(m_fd) != 0)
            m_status = Failure(errno);
        if (::close(m_fd) != 0 && m_status.ok)
            m_status = Failure(errno);
        m_fd = -1;
    }

    void Replace(const std::string& target)
    {
        if (!m_status.ok)
            return;
        if (std::rename(m_path.c_str(), target.c_str()) != 0)
            m_status = Failure(errno);
        else
            m_placed = true;
    }

private:
    std::string m_path;
    int m_fd;
    bool m_created;
    FileStatus m_status;
    bool m_placed = false;
};

FileStatus RewriteFrom(int source, const std::string& target, std::uint64_t oldLength, std::string_view start)
{
    struct stat info {};
    if (::fstat(source, &info) != 0)
        return Failure(errno);
    if (!S_ISREG(info.st_mode))
        return {false, "Not a regular file"};
    if (oldLength > static_cast<std::uint64_t>(info.st_size))
        return Failure(EIO);

    RemoveStaleTemporariesBeside(target);
    Copy copy(target);
    if (!copy.Status().ok)
        return copy.Status();
    if (::fchmod(copy.Fd(), info.st_mode & 07777) != 0)
        copy.Status() = Failure(errno);
    if (copy.Status().ok)
        copy.Status() = WriteAll(copy.Fd(), start);
    if (copy.Status().ok)
        copy.Status() = CopyRest(source, static_cast<off_t>(oldLength), copy.Fd());
    copy.Close();
    copy.Replace(target);
    return copy.Status();
}

} // namespace

FileStatus RewriteFileStart(const std::string& path, std::uint64_t oldLength, std::string_view start)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return Failure(errno);
    const std::string target(resolved.get());
    const int source = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return Failure(errno);
    const FileStatus status = RewriteFrom(source, target, oldLength, start);
    ::close(source);
    return status;
}

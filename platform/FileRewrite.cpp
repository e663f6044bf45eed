/*
 * Builds the new file content by first emitting the new start and then copying the source's bytes
 * from oldLength to the end, all fed through WriteWholeFile. The source descriptor is opened
 * before WriteWholeFile runs and stays open until the function returns. Read errors travel out of
 * the producer as std::runtime_error and are turned back into a FileStatus.
 */
#include "platform/FileRewrite.h"

#include "platform/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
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

// The source's descriptor for the length of one rewrite.
class Source {
public:
    explicit Source(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Hands every byte from `offset` to the end of the file to output; a read that fails throws, so
// the whole-file writer drops its copy.
void CopyRest(int fd, off_t offset, const TextOutput& output)
{
    std::vector<char> buffer(kChunk);
    for (;;) {
        // The offset advances by each chunk read, and the loop ends at end of file.
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error(std::strerror(errno));
        if (got == 0)
            return;
        output({buffer.data(), static_cast<std::size_t>(got)});
        offset += got;
    }
}

} // namespace

FileStatus RewriteFileStart(const std::string& path, std::uint64_t oldLength, std::string_view start)
{
    // Opened before WriteWholeFile puts the new file in place. Reads go through this descriptor,
    // so they see the old file's bytes.
    const Source source(path);
    if (source.Fd() < 0)
        return Failure(errno);
    struct stat info {};
    if (::fstat(source.Fd(), &info) != 0)
        return Failure(errno);
    // O_NONBLOCK above keeps a FIFO from blocking the open, and this check refuses it.
    if (!S_ISREG(info.st_mode))
        return {false, "Not a regular file"};
    // An old start longer than the file fails: for example, oldLength 12 on a 10-byte file returns
    // EIO before anything is written.
    if (oldLength > static_cast<std::uint64_t>(info.st_size))
        return Failure(EIO);
    try {
        return WriteWholeFile(path, [&](const TextOutput& output) {
            output(start);
            CopyRest(source.Fd(), static_cast<off_t>(oldLength), output);
        });
    } catch (const std::runtime_error& error) {
        return {false, error.what()};
    }
}

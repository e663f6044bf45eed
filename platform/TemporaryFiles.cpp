/*
 * Names, creates and clears away the program's temporary files beside the files they stand in for.
 * A name is a fixed prefix, eight random characters from kLetters and a suffix.
 * CreateTemporaryBeside opens such a name exclusively. RemoveStaleTemporariesBeside deletes ".tmp"
 * files older than this process, looking through each folder once. The random engine and the set
 * of looked-through folders are function statics, shared by every call in the process.
 */
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <random>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = ".quillmark-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kMovingSuffix = ".mov";
constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 8;

// Taken when the program loads, which is as good as its start.
const timespec kProcessStart = [] {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Empty for a bare name, so a fresh name lands in the current folder; the sweep below uses
    // "./" for that case.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool BeforeProcessStart(const timespec& time)
{
    // Compares seconds first and uses nanoseconds only to break a tie, so a file made in the very
    // second the process started is still judged correctly.
    return time.tv_sec < kProcessStart.tv_sec
        || (time.tv_sec == kProcessStart.tv_sec && time.tv_nsec < kProcessStart.tv_nsec);
}

std::string FreshNameBeside(const std::string& path, std::string_view suffix)
{
    // Seeded once per process. Eight characters drawn from 36 give 36^8, about 2.8 trillion,
    // names.
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    std::string name = FolderOf(path);
    name += kPrefix;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += kLetters[letter(engine)];
    name += suffix;
    return name;
}

} // namespace

bool IsTemporaryName(std::string_view name)
{
    // The exact length, 11 + 8 + 4 = 23 bytes, is checked first, so the ".mov" names of
    // MovingNameBeside never match and are never swept.
    if (name.size() != kPrefix.size() + kRandomLength + kSuffix.size() || !name.starts_with(kPrefix)
        || !name.ends_with(kSuffix))
        return false;
    const std::string_view random = name.substr(kPrefix.size(), kRandomLength);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

std::string TemporaryNameBeside(const std::string& path)
{
    return FreshNameBeside(path, kSuffix);
}

std::string MovingNameBeside(const std::string& path)
{
    return FreshNameBeside(path, kMovingSuffix);
}

int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& name)
{
    // Only EEXIST leads to another name; any other error returns at once with errno set. After 100
    // clashes the result is -1, with errno still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryNameBeside(path);
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void RemoveStaleTemporariesBeside(const std::string& path)
{
    static std::set<std::string> sweptFolders;
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder = "./";
    // A folder is recorded only after it opens, so one that could not be opened is tried again on
    // the next call.
    if (sweptFolders.contains(folder))
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    sweptFolders.insert(folder);
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a symbolic link with a matching name count as not regular, so
        // it is left alone, as are folders.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && BeforeProcessStart(info.st_mtim))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

#include "bench/Cases.h"

#include "batch/ListExport.h"
#include "engine/DateStamp.h"
#include "platform/FileWrite.h"
#include "tags/MP3Tag.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The CSV and M3U exports against building the same lines with plain appends into one string
// and writing it with one write() into a new file. Replacing the target through a temporary
// and flushing it to disk are ours alone.
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string Numbered(const char* stem, std::size_t i, const char* extension)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%07zu%s", stem, i, extension);
    return name;
}

void WriteNewFile(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::perror(path.c_str());
    if (fd >= 0)
        close(fd);
}

using Produce = std::function<void(const TextOutput&, PassProgress&)>;

CaseResult TimeExport(std::size_t n, const std::string& target, const std::function<void()>& baseline,
                      const Produce& produce)
{
    // Each run writes a new file: the last run's text, still on its way to the disk, would
    // otherwise cost either side a wait of the disk's choosing when it is replaced.
    const auto removeTarget = [&target] { unlink(target.c_str()); };
    CaseResult result;
    result.n = n;
    TimeInTurns(result, removeTarget, baseline, [&] {
        PumpingProgress progress;
        if (!WriteWholeFile(target, [&](const TextOutput& output) { produce(output, progress); }).ok)
            std::perror(target.c_str());
    });
    return result;
}

// A file that is only an ID3v1 block with the given title and artist.
void WriteTaggedFile(const std::string& path, const std::string& title, const std::string& artist)
{
    char block[128] = "TAG";
    std::memcpy(block + 3, title.data(), title.size());
    std::memcpy(block + 33, artist.data(), artist.size());
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block))
        std::perror(path.c_str());
    if (fd >= 0)
        close(fd);
}

// A text field of a tag block, up to its first NUL.
std::string_view TagText(const char* block, std::size_t offset)
{
    return {block + offset, strnlen(block + offset, 30)};
}

} // namespace

CaseResult CsvCase(const BenchContext& context)
{
    std::vector<RenameItem> rows(context.files);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][RenameItem::OriginalName] = Numbered("IMG_", i, ".jpg");
        rows[i][RenameItem::NewName] = Numbered("Holiday ", i, ".jpg");
        rows[i][RenameItem::Path] = "/home/user/Pictures/2024/";
        rows[i][RenameItem::Type] = "JPEG image";
        rows[i][RenameItem::ModifiedDate] = "05/03/2009";
    }
    const std::string target = context.scratch + "list.csv";
    return TimeExport(context.files, target, [&] {
        std::string text;
        for (const RenameItem& row : rows) {
            text += row[RenameItem::OriginalName];
            text += ',';
            text += row[RenameItem::NewName];
            text += ',';
            text += row[RenameItem::Path];
            text += ',';
            text += row[RenameItem::Type];
            text += ',';
            text += row[RenameItem::ModifiedDate];
            text += kLineEnd;
        }
        WriteNewFile(target, text);
    }, [&](const TextOutput& output, PassProgress& progress) {
        WriteCsv(rows, DateTime{2009, 3, 5, 14, 5, 9}, "March", output, progress);
    });
}

// Both sides read each file's tag block from its end.
CaseResult M3uCase(const BenchContext& context)
{
    const std::string folder = context.scratch + "m3u/";
    mkdir(folder.c_str(), 0755);
    std::vector<RenameItem> rows(context.files);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][RenameItem::OriginalName] = Numbered("Track ", i, ".mp3");
        rows[i][RenameItem::Path] = folder;
        WriteTaggedFile(folder + rows[i][RenameItem::OriginalName], Numbered("Song ", i, ""),
                        Numbered("Artist ", i, ""));
    }
    sync(); // the files are on the disk, as a user's would long be
    const std::string target = context.scratch + "list.m3u";
    TMP3Tag tag;
    return TimeExport(context.files, target, [&] {
        std::string text = "#EXTM3U";
        text += kLineEnd;
        char block[128];
        for (const RenameItem& row : rows) {
            const std::string file = row[RenameItem::Path] + row[RenameItem::OriginalName];
            const int fd = open(file.c_str(), O_RDONLY);
            struct stat info {};
            if (fd < 0 || fstat(fd, &info) != 0 || pread(fd, block, sizeof block, info.st_size - 128) != 128)
                std::perror(file.c_str());
            if (fd >= 0)
                close(fd);
            text += "#EXTINF:0,";
            text += TagText(block, 33);
            text += " - ";
            text += TagText(block, 3);
            text += kLineEnd;
            text += file;
            text += kLineEnd;
        }
        WriteNewFile(target, text);
    }, [&](const TextOutput& output, PassProgress& progress) { WriteM3u(rows, tag, output, progress); });
}

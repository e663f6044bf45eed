/*
 * Keeps pass records as files in one folder. WriteRecord stores a new record durably under a name
 * that does not clash, then prunes the folder. AppendMarks adds end marks, and ReadRecord parses a
 * whole file. ListRecords and PruneRecords read only each file's head and tail, through HeadOf and
 * StateOf, and pruning relies on file names sorting by start time.
 */
#include "batch/PassRecords.h"

#include "platform/StateFiles.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Enough for the last line or two of any record.
constexpr std::size_t kTailBytes = 256;
// Enough for the head of nearly every record; a longer folder name costs a second read.
constexpr std::size_t kHeadBytes = 4096;

RecordState StateOf(const std::string& path)
{
    const FileTail tail = ReadFileTail(path, kTailBytes);
    // A tail that cannot be read counts as Pending, so pruning never removes that record.
    return tail.status.ok ? ParseRecordState(tail.bytes) : RecordState::Pending;
}

std::optional<RecordHead> HeadOf(const std::string& path)
{
    // Each read is four times larger than the last (4096, then 16384, then 65536 bytes) until the
    // head parses or the whole file is in hand.
    for (std::size_t count = kHeadBytes;; count *= 4) {
        const FileStart start = ReadFileStart(path, count);
        if (!start.status.ok)
            return std::nullopt;
        if (auto head = ParseRecordHead(start.bytes))
            return head;
        // The whole file was read and still holds no full head, so it is not a record.
        if (start.bytes.size() == start.size)
            return std::nullopt;
    }
}

} // namespace

std::string WriteRecord(const std::string& folder, std::chrono::system_clock::time_point now, std::string_view text)
{
    FileStatus status = MakePrivateFolder(folder);
    std::string path;
    // At most ten names are tried. Only a clash with an existing file moves on to a new name; any
    // other failure stops at once.
    for (int attempt = 0; status.ok && attempt < 10; ++attempt) {
        path = folder + RecordFileName(now);
        status = WriteDurableFile(path, text);
        if (status.ok || status.error != "File exists")
            break;
    }
    if (!status.ok)
        throw std::runtime_error("Cannot write the record of this rename in \"" + folder + "\". " + status.error);
    PruneRecords(folder, now);
    return path;
}

FileStatus AppendMarks(const std::string& path, std::string_view marks)
{
    const FileTail last = ReadFileTail(path, 1);
    if (!last.status.ok)
        return last.status;
    // An empty file, or one ending in a newline, takes the marks as they are; otherwise a line
    // break first ends the line a crash cut short.
    if (last.bytes.empty() || last.bytes.back() == '\n')
        return AppendDurably(path, marks);
    return AppendDurably(path, "\n" + std::string(marks));
}

std::optional<PassRecord> ReadRecord(const std::string& path)
{
    const FileStart whole = ReadFileStart(path, SIZE_MAX);
    if (!whole.status.ok)
        return std::nullopt;
    return ParseRecord(whole.bytes);
}

std::vector<RecordSummary> ListRecords(const std::string& folder)
{
    std::vector<RecordSummary> records;
    for (const std::string& name : FileNamesEndingWith(folder, kRecordSuffix)) {
        RecordSummary summary;
        summary.path = folder + name;
        auto head = HeadOf(summary.path);
        if (!head)
            continue;
        summary.head = std::move(*head);
        summary.state = StateOf(summary.path);
        records.push_back(std::move(summary));
    }
    std::sort(records.begin(), records.end(), [](const RecordSummary& a, const RecordSummary& b) {
        // Newest start first; records with the same start time are ordered by path, descending, so
        // the order is fixed.
        return a.head.started != b.head.started ? a.head.started > b.head.started : a.path > b.path;
    });
    return records;
}

void PruneRecords(const std::string& folder, std::chrono::system_clock::time_point now, std::size_t keep, int days)
{
    std::vector<std::string> names = FileNamesEndingWith(folder, kRecordSuffix);
    if (names.size() <= keep)
        return;
    // Names begin with their UTC start time, so they sort by it, and so does the name a record
    // started at the cut-off would have.
    std::sort(names.begin(), names.end(), std::greater<>());
    // With days at 30, this is the name a record started 720 hours before now would get; any name
    // below it is older.
    const std::string cutOff = RecordFileName(now - std::chrono::hours(24) * days);
    // The newest `keep` names are never touched; each older one is removed only when it is past
    // the cut-off and not pending.
    for (std::size_t i = keep; i < names.size(); ++i) {
        const std::string path = folder + names[i];
        if (names[i] < cutOff && StateOf(path) != RecordState::Pending)
            RemoveFile(path);
    }
}

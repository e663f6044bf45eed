#include "batch/PassRecord.h"

#include "batch/FolderNamesCache.h"
#include "batch/NameTable.h"
#include "batch/RenamePerform.h"
#include "platform/FileOps.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <random>
#include <unordered_map>

// The record is a text file of lines ending in "\n", written whole (head and body) and flushed
// before the pass makes its first move:
//
//   quillmark rename record 1              the format's version
//   started 2026-12-12T21:30:05.123Z       UTC
//   mode files                             or "folders"
//   folder /home/me/Photos/                the folder of the list's first row
//   items 3                                the items the pass moves
//   steps 4                                its moves, steps aside to temporary names included
//   in /home/me/Photos/                    the folder of the steps below, until the next "in"
//   group                                  a chain or a cycle: its steps are made in this order
//   step 1574 IMG2.jpg IMG3.jpg            the moved item's inode number, its name before, after
//   step 1573 IMG1.jpg IMG2.jpg
//   group                                  a swap through a temporary name: the first item's
//   step 1580 a.jpg .quillmark-k3f9x0aa.mov  inode number shows twice
//   step 1581 b.jpg a.jpg
//   step 1580 .quillmark-k3f9x0aa.mov b.jpg
//
// When the pass ends it appends, without a flush per step before:
//
//   made 7 1                               group 7 (counting from 0) stands with only 1 step made
//   unstarted 12                           groups 12 and later were never started (Stop)
//   complete
//
// and whoever puts the pass back appends "undone". A record without "complete" or "undone" was
// cut short: which of its steps were made, only the disk can tell. Names and folders are
// percent-encoded: "%", the bytes below 0x21 and above 0x7E become %XX (upper-case hex), so
// every name keeps its exact bytes in one field and the file stays readable.

namespace {

constexpr std::string_view kFirstLine = "quillmark rename record 1";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/') + 1);
}

std::string_view NameOf(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

void AppendEncoded(std::string& text, std::string_view name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '%' || byte < 0x21 || byte > 0x7E) {
            text += '%';
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0xF];
        } else {
            text += c;
        }
    }
}

void AppendNumber(std::string& text, std::uint64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

// The inode numbers of the items as the plan's one listing of each folder gave them; an item
// the listing lacks is looked up by its path.
class ListedIds {
public:
    explicit ListedIds(FolderNamesCache& folders)
        : m_folders(folders)
    {
    }

    std::uint64_t Of(const std::string& folder, const std::string& path)
    {
        auto found = m_listings.find(folder);
        if (found == m_listings.end()) {
            const FolderNames& names = m_folders.Names(folder);
            Listing listing{names.ignoresCase, NameTable(names.entries.size()), {}};
            listing.ids.reserve(names.entries.size());
            for (const FolderEntry& entry : names.entries) {
                if (listing.table.Add(entry.name) == listing.ids.size())
                    listing.ids.push_back(entry.id);
            }
            found = m_listings.emplace(folder, std::move(listing)).first;
        }
        const Listing& listing = found->second;
        const std::string_view name = NameOf(path);
        const std::uint32_t number =
            listing.ignoresCase ? listing.table.Find(FoldedName(name)) : listing.table.Find(name);
        return number != NameTable::kNone ? listing.ids[number] : ItemIdentity(path);
    }

private:
    // The table keeps views of the names in the cache's listing, which outlives it.
    struct Listing {
        bool ignoresCase;
        NameTable table;
        std::vector<std::uint64_t> ids;  // by the table's numbers
    };

    FolderNamesCache& m_folders;
    std::unordered_map<std::string, Listing> m_listings;
};

void AddLine(std::string& text, std::string_view key, std::string_view value)
{
    text += key;
    text += ' ';
    text += value;
    text += '\n';
}

// The next line of text and whether it ended with "\n".
struct Lines {
    std::string_view text;

    bool Next(std::string_view& line, bool& whole)
    {
        if (text.empty())
            return false;
        const std::size_t end = text.find('\n');
        whole = end != std::string_view::npos;
        line = text.substr(0, whole ? end : text.size());
        text.remove_prefix(whole ? end + 1 : text.size());
        return true;
    }
};

// "key value" -> value, when the line starts with key and a blank.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key)
{
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view text)
{
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

// Reads the head lines; false when a line is missing or wrong.
bool ReadHead(Lines& lines, RecordHead& head)
{
    std::string_view line;
    bool whole = false;
    if (!lines.Next(line, whole) || !whole || line != kFirstLine)
        return false;
    const auto next = [&](std::string_view key) -> std::optional<std::string_view> {
        if (!lines.Next(line, whole) || !whole)
            return std::nullopt;
        return ValueOf(line, key);
    };
    const auto started = next("started");
    if (!started)
        return false;
    head.started = *started;
    const auto mode = next("mode");
    if (!mode || (*mode != "files" && *mode != "folders"))
        return false;
    head.filesMode = *mode == "files";
    const auto folder = next("folder");
    const auto decoded = folder ? DecodedName(*folder) : std::nullopt;
    if (!decoded)
        return false;
    head.folder = *decoded;
    const auto items = next("items");
    const auto itemCount = items ? NumberOf<std::size_t>(*items) : std::nullopt;
    const auto steps = itemCount ? next("steps") : std::nullopt;
    const auto stepCount = steps ? NumberOf<std::size_t>(*steps) : std::nullopt;
    if (!stepCount)
        return false;
    head.items = *itemCount;
    head.steps = *stepCount;
    return true;
}

// "step <id> <from> <to>" in folder.
std::optional<RecordedStep> ParseStep(std::string_view fields, const std::string& folder)
{
    const std::size_t first = fields.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : fields.find(' ', first + 1);
    if (second == std::string_view::npos || fields.find(' ', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto id = NumberOf<std::uint64_t>(fields.substr(0, first));
    const auto from = DecodedName(fields.substr(first + 1, second - first - 1));
    const auto to = DecodedName(fields.substr(second + 1));
    if (!id || !from || !to)
        return std::nullopt;
    return RecordedStep{folder + *from, folder + *to, *id};
}

std::string CompleteTextOf(std::size_t groups, const auto& made, const auto& size)
{
    std::size_t unstarted = groups;
    while (unstarted > 0 && made(unstarted - 1) == 0)
        --unstarted;
    std::string text;
    for (std::size_t g = 0; g < unstarted; ++g) {
        if (made(g) != size(g))
            text += "made " + std::to_string(g) + ' ' + std::to_string(made(g)) + '\n';
    }
    if (unstarted < groups)
        text += "unstarted " + std::to_string(unstarted) + '\n';
    return text + "complete\n";
}

} // namespace

std::string EncodedName(std::string_view name)
{
    std::string encoded;
    encoded.reserve(name.size());
    AppendEncoded(encoded, name);
    return encoded;
}

std::optional<std::string> DecodedName(std::string_view field)
{
    std::string name;
    name.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            name += field[i];
            continue;
        }
        const std::size_t high = i + 1 < field.size() ? kHexDigits.find(field[i + 1]) : std::string_view::npos;
        const std::size_t low = i + 2 < field.size() ? kHexDigits.find(field[i + 2]) : std::string_view::npos;
        if (high == std::string_view::npos || low == std::string_view::npos)
            return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (name.empty())
        return std::nullopt;
    return name;
}

std::string RecordText(const RecordHead& head, const std::vector<MoveGroup>& order, FolderNamesCache& folders)
{
    std::string text;
    text.reserve(256 + head.steps * 48);
    text += kFirstLine;
    text += '\n';
    AddLine(text, "started", head.started);
    AddLine(text, "mode", head.filesMode ? "files" : "folders");
    AddLine(text, "folder", EncodedName(head.folder));
    AddLine(text, "items", std::to_string(head.items));
    AddLine(text, "steps", std::to_string(head.steps));
    ListedIds ids(folders);
    std::string folder;
    for (const MoveGroup& group : order) {
        if (group.moves.empty())
            continue;
        if (std::string groupFolder = FolderOf(group.moves.front().from); groupFolder != folder) {
            folder = std::move(groupFolder);
            AddLine(text, "in", EncodedName(folder));
        }
        text += "group\n";
        // A cycle's last move brings its first item back from the name aside.
        const bool cycle = group.moves.size() > 1 && group.moves.back().from == group.moves.front().to;
        std::uint64_t firstId = 0;
        for (std::size_t m = 0; m < group.moves.size(); ++m) {
            const PlannedMove& move = group.moves[m];
            const std::uint64_t id = cycle && m + 1 == group.moves.size() ? firstId : ids.Of(folder, move.from);
            if (m == 0)
                firstId = id;
            text += "step ";
            AppendNumber(text, id);
            text += ' ';
            AppendEncoded(text, NameOf(move.from));
            text += ' ';
            AppendEncoded(text, NameOf(move.to));
            text += '\n';
        }
    }
    return text;
}

std::string CompleteText(const std::vector<MoveGroup>& order)
{
    return CompleteTextOf(order.size(), [&](std::size_t g) { return order[g].made; },
                          [&](std::size_t g) { return order[g].moves.size(); });
}

std::string CompleteText(const std::vector<RecordedGroup>& groups)
{
    // A group that cannot be told stays as the crash left it: the record counts it as not made.
    return CompleteTextOf(groups.size(),
                          [&](std::size_t g) { return groups[g].made == RecordedGroup::kUnknown ? 0 : groups[g].made; },
                          [&](std::size_t g) { return groups[g].steps.size(); });
}

std::string UndoneText()
{
    return "undone\n";
}

std::optional<PassRecord> ParseRecord(std::string_view text)
{
    PassRecord record;
    Lines lines{text};
    if (!ReadHead(lines, record.head))
        return std::nullopt;
    std::string folder;
    std::string_view line;
    bool whole = false;
    bool marks = false;  // past the steps
    std::size_t steps = 0;
    std::optional<std::size_t> unstarted;
    std::vector<std::pair<std::size_t, std::size_t>> made;
    while (lines.Next(line, whole)) {
        if (!whole)
            break;
        if (!marks && line == "group") {
            if (folder.empty())
                return std::nullopt;
            record.groups.emplace_back();
        } else if (const auto in = marks ? std::nullopt : ValueOf(line, "in")) {
            const auto decoded = DecodedName(*in);
            if (!decoded || !decoded->ends_with('/'))
                return std::nullopt;
            folder = *decoded;
        } else if (const auto step = marks ? std::nullopt : ValueOf(line, "step")) {
            auto parsed = ParseStep(*step, folder);
            if (!parsed || record.groups.empty())
                return std::nullopt;
            record.groups.back().steps.push_back(std::move(*parsed));
            ++steps;
        } else {
            // The marks a pass or its undo appended; a line cut short by a crash is passed over.
            marks = true;
            if (line == "complete") {
                if (record.state != RecordState::Undone)
                    record.state = RecordState::Complete;
            } else if (line == "undone") {
                record.state = RecordState::Undone;
            } else if (const auto from = ValueOf(line, "unstarted")) {
                unstarted = NumberOf<std::size_t>(*from);
            } else if (const auto group = ValueOf(line, "made")) {
                const std::size_t blank = group->find(' ');
                const auto g = NumberOf<std::size_t>(group->substr(0, blank));
                const auto n = blank == std::string_view::npos ? std::nullopt : NumberOf<std::size_t>(group->substr(blank + 1));
                if (g && n)
                    made.emplace_back(*g, *n);
            }
        }
    }
    if (steps != record.head.steps || record.groups.empty())
        return std::nullopt;
    if (record.state == RecordState::Pending)
        return record;
    for (std::size_t g = 0; g < record.groups.size(); ++g) {
        RecordedGroup& group = record.groups[g];
        group.made = unstarted && g >= *unstarted ? 0 : group.steps.size();
    }
    for (const auto& [g, n] : made) {
        if (g < record.groups.size() && n <= record.groups[g].steps.size())
            record.groups[g].made = n;
    }
    return record;
}

std::optional<RecordHead> ParseRecordHead(std::string_view start)
{
    RecordHead head;
    Lines lines{start};
    if (!ReadHead(lines, head))
        return std::nullopt;
    return head;
}

RecordState ParseRecordState(std::string_view tail)
{
    // The last whole line: "undone" comes after "complete", and a line cut short does not count.
    const std::size_t end = tail.rfind('\n');
    if (end == std::string_view::npos)
        return RecordState::Pending;
    tail = tail.substr(0, end);
    const std::size_t start = tail.rfind('\n');
    const std::string_view line = start == std::string_view::npos ? tail : tail.substr(start + 1);
    if (line == "undone")
        return RecordState::Undone;
    return line == "complete" ? RecordState::Complete : RecordState::Pending;
}

std::string UtcStamp(std::chrono::system_clock::time_point time)
{
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
    return text;
}

std::string RecordFileName(std::chrono::system_clock::time_point time)
{
    static std::mt19937 engine{std::random_device{}()};
    constexpr std::string_view letters = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    const std::string stamp = UtcStamp(time);
    // "2026-12-12T21:30:05.123Z" -> "20261212T213005Z"
    std::string name;
    for (const char c : stamp.substr(0, 19)) {
        if (c != '-' && c != ':')
            name += c;
    }
    name += "Z-";
    for (int i = 0; i < 4; ++i)
        name += letters[letter(engine)];
    return name + std::string(kRecordSuffix);
}

#include "batch/RenamePlan.h"

#include "batch/FolderNamesCache.h"
#include "batch/NameTable.h"
#include "engine/NewName.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t kNoRow = PlannedRow::kNoRow;
constexpr std::uint32_t kUnclaimed = UINT32_MAX;
constexpr std::size_t kLongestName = 255;

const std::string& DateTextOf(const RenameItem& row, int dateKind)
{
    switch (dateKind) {
    case 0:
        return row[RenameItem::Created];
    case 1:
        return row[RenameItem::ModifiedDate];
    default:
        return row[RenameItem::Accessed];
    }
}

// start + index as a 32-bit counter counts: past INT32_MAX it goes on from INT32_MIN. Unsigned
// arithmetic wraps by definition, and the conversion back keeps the low 32 bits.
std::int32_t CounterAt(std::int32_t start, std::size_t index)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(index));
}

// A name no entry can bear counts as blank.
bool IsBlankName(const std::string& name)
{
    return name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos;
}

// The reason a name cannot be given at all, or null; `refusal` tells the pass's own refusals.
const char* InvalidName(const std::string& name, RenamePassResult::End& refusal)
{
    if (IsBlankName(name)) {
        refusal = RenamePassResult::End::BlankName;
        return "the name is blank";
    }
    if (name.find('/') != std::string::npos) {
        refusal = RenamePassResult::End::SlashInName;
        return "the name holds /";
    }
    refusal = RenamePassResult::End::Completed;
    return name.size() > kLongestName ? "the name is longer than 255 bytes" : nullptr;
}

// What the plan knows of one folder of the list, by name number: the folder's entries come first
// (number i is entry i), then the rows' names it does not hold. Names are keyed as the folder
// compares them.
struct FolderState {
    const FolderNames* listing = nullptr;
    std::size_t rows = 0;
    NameTable names;
    std::vector<std::uint32_t> presentRow;  // the row (not gone) whose present name it is, or kUnclaimed
    std::vector<std::uint32_t> pendingRow;  // the row whose pending name it is, or kUnclaimed

    bool Listed(std::uint32_t name) const { return name < listing->entries.size(); }
};

class Checker {
public:
    Checker(const std::vector<RenameItem>& rows, bool filesMode, FolderNamesCache& folders, RenamePlan& plan)
        : m_rows(rows)
        , m_filesMode(filesMode)
        , m_folders(folders)
        , m_plan(plan)
        , m_folderOf(rows.size())
        , m_presentName(rows.size())
        , m_pendingName(rows.size(), NameTable::kNone)
    {
    }

    void Run()
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            m_folderOf[i] = &FolderOf(m_rows[i][RenameItem::Path]);
            ++m_folderOf[i]->rows;
        }
        for (auto& [path, folder] : m_states)
            Prepare(folder);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            ClaimPresentName(i);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            ClaimPendingName(i);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            FindHolder(i);
        SpreadConflicts();
    }

private:
    PlannedRow& Planned(std::size_t row) { return m_plan.rows[row]; }
    bool IsOk(std::size_t row) { return Planned(row).status == PlanStatus::Ok; }

    void Conflict(std::size_t row, std::string_view reason)
    {
        PlannedRow& planned = Planned(row);
        if (planned.status == PlanStatus::Conflict)
            return;
        planned.status = PlanStatus::Conflict;
        planned.reason = reason;
        planned.holder = kNoRow;
    }

    const char* ItemWord() const { return m_filesMode ? "file" : "folder"; }

    std::string ExistsReason(bool isFolder) const
    {
        return std::string("a ") + (isFolder ? "folder" : "file") + " of that name exists";
    }

    FolderState& FolderOf(const std::string& path)
    {
        if (m_lastPath && *m_lastPath == path)
            return *m_lastFolder;
        auto [found, fresh] = m_states.try_emplace(path);
        if (fresh)
            found->second.listing = &m_folders.Names(path);
        m_lastPath = &path;
        m_lastFolder = &found->second;
        return found->second;
    }

    // Each row adds at most two names; most rows' present names are entries.
    static void Prepare(FolderState& folder)
    {
        const std::size_t most = folder.listing->entries.size() + 2 * folder.rows;
        folder.names = NameTable(folder.listing->entries.size() + folder.rows);
        for (const FolderEntry& entry : folder.listing->entries)
            folder.names.Add(entry.name);
        folder.presentRow.assign(most, kUnclaimed);
        folder.pendingRow.assign(most, kUnclaimed);
    }

    // The number of a row's name in its folder; folded names live in `storage` for the table.
    std::uint32_t NameOf(std::size_t row, const std::string& name, std::vector<std::string>& storage)
    {
        FolderState& folder = *m_folderOf[row];
        if (!folder.listing->ignoresCase)
            return folder.names.Add(name);
        if (storage.empty())
            storage.resize(m_rows.size());
        storage[row] = FoldedName(name);
        return folder.names.Add(storage[row]);
    }

    // Every row that is not gone claims its present name, so that another row's pending name
    // finds it; two rows of one item are both left alone.
    void ClaimPresentName(std::size_t i)
    {
        const RenameItem& row = m_rows[i];
        PlannedRow& planned = Planned(i);
        FolderState& folder = *m_folderOf[i];
        const bool done = row.IsDone();
        const std::uint32_t present = NameOf(i, row[done ? RenameItem::NewName : RenameItem::OriginalName], m_presentStorage);
        m_presentName[i] = present;
        if (done) {
            planned.status = PlanStatus::Done;
            planned.newName.clear();
        } else {
            RenamePassResult::End refusal = RenamePassResult::End::Completed;
            if (const char* invalid = InvalidName(planned.newName, refusal))
                Conflict(i, invalid);
            if (m_plan.refusal == RenamePassResult::End::Completed)
                m_plan.refusal = refusal;
            if (folder.listing->readable && !folder.Listed(present)) {
                Conflict(i, std::string("the ") + ItemWord() + " is gone");
                return;
            }
        }
        std::uint32_t& claimed = folder.presentRow[present];
        if (claimed == kUnclaimed) {
            claimed = static_cast<std::uint32_t>(i);
            return;
        }
        const std::string sameItem = std::string("another row is the same ") + ItemWord();
        if (!done)
            Conflict(i, sameItem);
        if (!m_rows[claimed].IsDone())
            Conflict(claimed, sameItem);
    }

    void ClaimPendingName(std::size_t i)
    {
        PlannedRow& planned = Planned(i);
        if (planned.status != PlanStatus::Ok)
            return;
        if (planned.newName == m_rows[i][RenameItem::OriginalName])
            planned.status = PlanStatus::Unchanged;
        m_pendingName[i] = NameOf(i, planned.newName, m_pendingStorage);
        std::uint32_t& claimed = m_folderOf[i]->pendingRow[m_pendingName[i]];
        if (claimed == kUnclaimed) {
            claimed = static_cast<std::uint32_t>(i);
            return;
        }
        Conflict(i, "another row gets the same name");
        Conflict(claimed, "another row gets the same name");
    }

    // A pending name that is the present name of another row waits for that row to move; any
    // other existing entry of that name stops the row.
    void FindHolder(std::size_t i)
    {
        const std::uint32_t pending = m_pendingName[i];
        if (!IsOk(i) || pending == m_presentName[i])
            return;
        const FolderState& folder = *m_folderOf[i];
        if (const std::uint32_t held = folder.presentRow[pending]; held != kUnclaimed) {
            if (m_rows[held].IsDone())
                Conflict(i, ExistsReason(!m_filesMode));
            else
                Planned(i).holder = held;
        } else if (folder.Listed(pending)) {
            Conflict(i, ExistsReason(folder.listing->entries[pending].isFolder));
        }
    }

    // A row that stays where it is keeps its name taken: the row waiting for it stays too, and
    // so on down the chain.
    void SpreadConflicts()
    {
        std::vector<std::size_t> waiter(m_rows.size(), kNoRow);
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (IsOk(i) && Planned(i).holder != kNoRow)
                waiter[Planned(i).holder] = i;
        }
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (Planned(i).status != PlanStatus::Conflict)
                continue;
            for (std::size_t next = waiter[i]; next != kNoRow && IsOk(next); next = waiter[next])
                Conflict(next, ExistsReason(!m_filesMode));
        }
    }

    const std::vector<RenameItem>& m_rows;
    bool m_filesMode;
    FolderNamesCache& m_folders;
    RenamePlan& m_plan;
    std::unordered_map<std::string_view, FolderState> m_states;
    const std::string* m_lastPath = nullptr;
    FolderState* m_lastFolder = nullptr;
    std::vector<FolderState*> m_folderOf;
    std::vector<std::uint32_t> m_presentName;
    std::vector<std::uint32_t> m_pendingName;
    std::vector<std::string> m_presentStorage;
    std::vector<std::string> m_pendingStorage;
};

} // namespace

std::string PendingName(const RenameItem& row, std::size_t index, const RenamePassSettings& settings)
{
    const std::int32_t counter = CounterAt(settings.start, index);
    const std::string& original = row[RenameItem::OriginalName];
    // A folder name has no extension: the whole name is the base name.
    const NameParts parts = settings.filesMode ? SplitName(original) : NameParts{original, {}};
    const std::string newBase = NewBaseName(settings.fileRules, parts.base, counter, DateTextOf(row, settings.dateKind));
    if (newBase.empty())
        return {};
    return settings.filesMode ? JoinName(newBase, NewExtension(settings.extRules, parts.ext, counter, true)) : newBase;
}

RenamePlan CheckPlan(const std::vector<RenameItem>& rows, std::vector<std::string> names, bool filesMode,
                     FolderNamesCache& folders)
{
    RenamePlan plan;
    plan.rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        plan.rows[i].newName = std::move(names[i]);
    Checker(rows, filesMode, folders, plan).Run();
    for (const PlannedRow& row : plan.rows) {
        plan.toRename += row.status == PlanStatus::Ok;
        plan.unchanged += row.status == PlanStatus::Unchanged;
        plan.conflicts += row.status == PlanStatus::Conflict;
    }
    return plan;
}

RenamePlan PlanRename(const std::vector<RenameItem>& rows, const RenamePassSettings& settings,
                      FolderNamesCache& folders)
{
    std::vector<std::string> names(rows.size());
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].IsDone())
                names[i] = PendingName(rows[i], i, settings);
        }
    } catch (const std::invalid_argument& error) {
        RenamePlan plan;
        plan.error = error.what();
        return plan;
    }
    return CheckPlan(rows, std::move(names), settings.filesMode, folders);
}

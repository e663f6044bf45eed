#include "batch/RenamePass.h"

#include "batch/NameTable.h"
#include "batch/RenamePerform.h"
#include "platform/FileOps.h"
#include "platform/PassProgress.h"

namespace {

constexpr std::size_t kNoRow = SIZE_MAX;

class Undoer {
public:
    Undoer(std::vector<RenameItem>& rows, RenameLog& log, bool filesMode, FileOps& ops, PassProgress& progress,
           UndoPassResult& result)
        : m_rows(rows)
        , m_log(log)
        , m_filesMode(filesMode)
        , m_ops(ops)
        , m_progress(progress)
        , m_result(result)
        , m_nextRow(rows.size(), kNoRow)
    {
        std::vector<std::size_t> done;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].IsDone())
                done.push_back(i);
        }
        m_doneNames.reserve(done.size());
        m_newNames = NameTable(done.size());
        m_firstRow.assign(done.size(), kNoRow);
        for (const std::size_t i : done) {
            m_doneNames.push_back(rows[i][RenameItem::NewName]);
            std::size_t& first = m_firstRow[m_newNames.Add(m_doneNames.back())];
            m_nextRow[i] = first;
            first = i;
        }
    }

    void Run()
    {
        bool kept = false;
        for (std::size_t g = m_log.groups.size(); g-- > 0;) {
            UndoGroup(m_log.groups[g]);
            if (!m_log.groups[g].steps.empty())
                kept = true;
            else if (!kept)
                m_log.groups.pop_back();
        }
        if (kept)
            std::erase_if(m_log.groups, [](const StepGroup& group) { return group.steps.empty(); });
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            RenameItem& row = m_rows[i];
            if (row.IsDone() && row[RenameItem::NewName] == row[RenameItem::OriginalName])
                Restore(i);
        }
    }

private:
    // How the steps of one group map to its items. A cycle's first step takes its first item to
    // a temporary name and its last step brings it to its new name.
    struct Shape {
        std::size_t size;
        bool cycle;
    };

    FileStatus MoveItem(const std::string& from, const std::string& to)
    {
        return m_filesMode ? m_ops.MoveFile(from, to) : m_ops.ShellRename(from, to);
    }

    // The row whose item is back under its old name once step k of the group is undone: found
    // by the item's new full path, and only if its "Org" is the name the step took it from.
    std::size_t RowOfStep(const StepGroup& group, const Shape& shape, std::size_t k,
                          const std::string& cycleEnd) const
    {
        if (shape.cycle && k == shape.size - 1)
            return kNoRow;
        const std::string_view from = group.steps[k].from;
        const std::string_view to = shape.cycle && k == 0 ? cycleEnd : group.steps[k].to;
        const std::size_t slash = to.rfind('/') + 1;
        const std::uint32_t name = m_newNames.Find(to.substr(slash));
        if (name == NameTable::kNone)
            return kNoRow;
        for (std::size_t i = m_firstRow[name]; i != kNoRow; i = m_nextRow[i]) {
            const std::string& path = m_rows[i][RenameItem::Path];
            const std::string& org = m_rows[i][RenameItem::Org];
            if (path == to.substr(0, slash) && from.size() == path.size() + org.size() && from.starts_with(path)
                && from.ends_with(org))
                return i;
        }
        return kNoRow;
    }

    void Restore(std::size_t i)
    {
        RenameItem& row = m_rows[i];
        row[RenameItem::OriginalName] = row[RenameItem::Org];
        row[RenameItem::NewName].clear();
        ++m_result.handled;
        m_progress.Advance(m_advanced++);
    }

    // The log keeps just the steps still made at every point, so it tells the disk as it is
    // wherever the pass ends.
    void UndoGroup(StepGroup& group)
    {
        std::vector<RenameStep>& steps = group.steps;
        if (steps.empty())
            return;
        const Shape shape{steps.size(), steps.size() >= 2 && steps.front().to == steps.back().from};
        const std::string cycleEnd = shape.cycle ? steps.back().to : std::string();
        std::vector<RenameStep>& undone = m_undone;
        undone.clear();
        while (!steps.empty()) {
            const std::size_t k = steps.size() - 1;
            const FileStatus status = MoveItem(steps[k].to, steps[k].from);
            if (!status.ok) {
                PutBack(group, shape, cycleEnd, undone, status.error);
                return;
            }
            const std::size_t row = RowOfStep(group, shape, k, cycleEnd);
            undone.push_back(std::move(steps[k]));
            steps.pop_back();
            if (row != kNoRow)
                Restore(row);
        }
    }

    // A step back failed: the steps undone are made again, first undone last, and the rows
    // still renamed count as failed. The step that failed came after a cycle's first step, so
    // the steps made again give their rows their new names.
    void PutBack(StepGroup& group, const Shape& shape, const std::string& cycleEnd, std::vector<RenameStep>& undone,
                 const std::string& reason)
    {
        std::vector<RenameStep>& steps = group.steps;
        while (!undone.empty() && MoveItem(undone.back().from, undone.back().to).ok) {
            steps.push_back(std::move(undone.back()));
            undone.pop_back();
            const std::size_t k = steps.size() - 1;
            if (const std::size_t row = RowOfStep(group, shape, k, cycleEnd); row != kNoRow) {
                RenameItem& item = m_rows[row];
                item[RenameItem::NewName] = steps[k].to.substr(item[RenameItem::Path].size());
                --m_result.handled;
            }
        }
        // Were the cycle's last step not made again, its first item is left under the
        // temporary name: its row no longer bears the new name, and the log takes it back.
        if (shape.cycle && steps.size() < shape.size) {
            if (const std::size_t row = RowOfStep(group, shape, 0, cycleEnd); row != kNoRow && m_rows[row].IsDone()) {
                Failed(row, reason);
                m_rows[row][RenameItem::NewName].clear();
            }
        }
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const std::size_t row = RowOfStep(group, shape, k, cycleEnd);
            if (row != kNoRow && m_rows[row].IsDone())
                Failed(row, reason);
        }
    }

    void Failed(std::size_t row, const std::string& reason)
    {
        m_result.failures.Note(m_rows[row][RenameItem::NewName], reason);
        ++m_result.handled;
        m_progress.Advance(m_advanced++);
    }

    std::vector<RenameItem>& m_rows;
    RenameLog& m_log;
    bool m_filesMode;
    FileOps& m_ops;
    PassProgress& m_progress;
    UndoPassResult& m_result;
    // Renamed rows by their "New Name" as the pass began; rows of one name are chained.
    std::vector<std::string> m_doneNames;
    NameTable m_newNames;
    std::vector<std::size_t> m_firstRow;
    std::vector<std::size_t> m_nextRow;
    std::vector<RenameStep> m_undone;  // the steps of the group at hand undone so far
    std::size_t m_advanced = 0;
};

} // namespace

void UndoRows(std::vector<RenameItem>& rows, RenameLog& log, bool filesMode, FileOps& ops,
              PassProgress& progress, UndoPassResult& result)
{
    result = {};
    Undoer(rows, log, filesMode, ops, progress, result).Run();
}

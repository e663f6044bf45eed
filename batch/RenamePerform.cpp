#include "batch/RenamePerform.h"

#include "platform/FileOps.h"
#include "platform/PassProgress.h"
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t kNoRow = PlannedRow::kNoRow;

class Performer {
public:
    Performer(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
              PassProgress& progress, RenameLog& log, RenamePassResult& result)
        : m_rows(rows)
        , m_plan(plan)
        , m_filesMode(filesMode)
        , m_ops(ops)
        , m_progress(progress)
        , m_log(log)
        , m_result(result)
        , m_waiter(rows.size(), kNoRow)
        , m_visited(rows.size(), false)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (Planned(i).status == PlanStatus::Ok && Planned(i).holder != kNoRow)
                m_waiter[Planned(i).holder] = i;
        }
    }

    void Run()
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_visited[i])
                continue;
            if (!m_progress.Continue()) {
                m_result.end = RenamePassResult::End::Stopped;
                return;
            }
            switch (Planned(i).status) {
            case PlanStatus::Ok:
                PerformGroupOf(i);
                break;
            case PlanStatus::Unchanged: {
                RenameItem& row = m_rows[i];
                row[RenameItem::Org] = row[RenameItem::OriginalName];
                row[RenameItem::NewName] = row[RenameItem::OriginalName];
                ++m_result.handled;
                Advance(i);
                break;
            }
            case PlanStatus::Done:
            case PlanStatus::Conflict:
                Advance(i);
                break;
            }
        }
    }

private:
    // One move of a group; row is the row whose item gets its new name by it, or kNoRow for
    // the move of a cycle's first item out of the way.
    struct Move {
        std::string from;
        std::string to;
        std::size_t row;
    };

    const PlannedRow& Planned(std::size_t row) const { return m_plan.rows[row]; }

    void Advance(std::size_t row)
    {
        m_visited[row] = true;
        m_progress.Advance(m_advanced++);
    }

    std::string PresentPath(std::size_t row) const
    {
        return m_rows[row][RenameItem::Path] + m_rows[row][RenameItem::OriginalName];
    }
    std::string PendingPath(std::size_t row) const
    {
        return m_rows[row][RenameItem::Path] + Planned(row).newName;
    }

    FileStatus MoveItem(const std::string& from, const std::string& to)
    {
        return m_filesMode ? m_ops.MoveFile(from, to) : m_ops.ShellRename(from, to);
    }

    // m_order: the rows of the chain or cycle that holds `start`, in the order they move: a
    // chain from its free end (the row whose pending name is free), a cycle from start round.
    bool FindGroup(std::size_t start)
    {
        std::size_t first = start;
        bool cycle = false;
        while (Planned(first).holder != kNoRow) {
            first = Planned(first).holder;
            if (first == start) {
                cycle = true;
                break;
            }
        }
        m_order.assign(1, first);
        for (std::size_t next = m_waiter[first]; next != kNoRow && next != first; next = m_waiter[next])
            m_order.push_back(next);
        return cycle;
    }

    // m_moves: a cycle's first item steps aside to a temporary name, the others follow each
    // other, and the first takes its pending name last.
    void FindMoves(bool cycle)
    {
        m_moves.clear();
        std::string temporary;
        for (const std::size_t row : m_order) {
            if (cycle && m_moves.empty()) {
                temporary = MovingNameBeside(PendingPath(row));
                m_moves.push_back({PresentPath(row), temporary, kNoRow});
            } else {
                m_moves.push_back({PresentPath(row), PendingPath(row), row});
            }
        }
        if (cycle)
            m_moves.push_back({std::move(temporary), PendingPath(m_order.front()), m_order.front()});
    }

    void Renamed(std::size_t row)
    {
        RenameItem& item = m_rows[row];
        item[RenameItem::Org] = item[RenameItem::OriginalName];
        item[RenameItem::NewName] = Planned(row).newName;
        ++m_result.handled;
        Advance(row);
    }

    // Each move is logged as it is made and its row marked at once, so the log and the rows
    // tell the disk as it is wherever the pass ends.
    void PerformGroupOf(std::size_t start)
    {
        FindMoves(FindGroup(start));
        std::vector<RenameStep>& steps = m_log.groups.emplace_back().steps;
        steps.reserve(m_moves.size());
        for (Move& move : m_moves) {
            const FileStatus status = MoveItem(move.from, move.to);
            if (!status.ok) {
                TakeBack(status.error);
                return;
            }
            steps.push_back({std::move(move.from), std::move(move.to)});
            if (move.row != kNoRow)
                Renamed(move.row);
        }
    }

    // A step failed: the steps made are undone, last first, and every row of the group counts
    // as failed. Should a step back fail too, the steps before it stay made and logged.
    void TakeBack(const std::string& reason)
    {
        std::vector<RenameStep>& steps = m_log.groups.back().steps;
        while (!steps.empty()) {
            const RenameStep& step = steps.back();
            if (!MoveItem(step.to, step.from).ok)
                break;
            if (const std::size_t row = m_moves[steps.size() - 1].row; row != kNoRow)
                m_rows[row][RenameItem::NewName].clear();
            steps.pop_back();
        }
        if (steps.empty())
            m_log.groups.pop_back();
        std::vector<std::size_t> failed = m_order;
        std::sort(failed.begin(), failed.end());
        for (const std::size_t row : failed) {
            m_result.failures.Note(m_rows[row][RenameItem::OriginalName], reason);
            if (!m_visited[row]) {
                m_rows[row][RenameItem::Org] = m_rows[row][RenameItem::OriginalName];
                ++m_result.handled;
                Advance(row);
            }
        }
    }

    std::vector<RenameItem>& m_rows;
    const RenamePlan& m_plan;
    bool m_filesMode;
    FileOps& m_ops;
    PassProgress& m_progress;
    RenameLog& m_log;
    RenamePassResult& m_result;
    std::vector<std::size_t> m_waiter;
    std::vector<bool> m_visited;
    std::vector<std::size_t> m_order;  // the group at hand
    std::vector<Move> m_moves;
    std::size_t m_advanced = 0;
};

} // namespace

void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                 PassProgress& progress, RenameLog& log, RenamePassResult& result)
{
    result = {};
    if (plan.rows.size() != rows.size())
        throw std::logic_error("The rename plan is not the list's");
    Performer(rows, plan, filesMode, ops, progress, log, result).Run();
}

/*
 * Turns a checked rename plan into ordered groups of moves and carries them out. Waiters inverts
 * each ok row's holder link. GroupOf walks those links to a chain's free end or round a cycle, and
 * MovesOf turns that row order into full-path moves, parking a cycle's first item under a
 * temporary name. PerformOrder builds one group per chain or cycle. Performer then walks the rows
 * in list order and makes the next group whenever it meets an unvisited ok row. It logs each move,
 * and when one fails it undoes the moves that group made. The order must be PerformOrder's for the
 * same rows and plan, because Performer consumes it by position.
 */
#include "batch/RenamePerform.h"

#include "platform/FileOps.h"
#include "platform/PassProgress.h"
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t kNoRow = PlannedRow::kNoRow;

std::string PresentPath(const RenameItem& row)
{
    // Only ok rows move, and they are never done, so Original Name is the name the item has on
    // disk.
    return row[RenameItem::Path] + row[RenameItem::OriginalName];
}

std::string PendingPath(const RenameItem& row, const PlannedRow& planned)
{
    return row[RenameItem::Path] + planned.newName;
}

// For each ok row, the ok row that waits for it to move away, or kNoRow.
std::vector<std::size_t> Waiters(const RenamePlan& plan)
{
    std::vector<std::size_t> waiter(plan.rows.size(), kNoRow);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        // Two ok rows never share a pending name, so each holder has at most one waiter and no
        // entry is overwritten.
        if (plan.rows[i].status == PlanStatus::Ok && plan.rows[i].holder != kNoRow)
            waiter[plan.rows[i].holder] = i;
    }
    return waiter;
}

// The rows of the chain or cycle that holds `start`, in the order they move: a chain from its
// free end (the row whose pending name is free), a cycle from start round.
std::vector<std::size_t> GroupOf(const RenamePlan& plan, const std::vector<std::size_t>& waiter, std::size_t start,
                                 bool& cycle)
{
    std::size_t first = start;
    cycle = false;
    // Walks holder links to the row whose pending name is free. For A: IMG2 -> IMG3 and B: IMG3 ->
    // IMG4, starting at A gives first = B, then the order B, A.
    while (plan.rows[first].holder != kNoRow) {
        first = plan.rows[first].holder;
        // Coming back to start means every row of the group is held by the next one, which makes
        // it a cycle.
        if (first == start) {
            cycle = true;
            break;
        }
    }
    std::vector<std::size_t> order{first};
    for (std::size_t next = waiter[first]; next != kNoRow && next != first; next = waiter[next])
        order.push_back(next);
    return order;
}

MoveGroup MovesOf(const std::vector<RenameItem>& rows, const RenamePlan& plan, const std::vector<std::size_t>& order,
                  bool cycle)
{
    MoveGroup group;
    std::vector<PlannedMove>& moves = group.moves;
    moves.reserve(order.size() + (cycle ? 1 : 0));
    std::string temporary;
    for (const std::size_t row : order) {
        // No name in a cycle is free, so its first item steps aside to a temporary name and takes
        // its pending name in a last move. X: A -> B with Y: B -> A gives A -> tmp, B -> A, tmp ->
        // B.
        if (cycle && moves.empty()) {
            temporary = MovingNameBeside(PendingPath(rows[row], plan.rows[row]));
            moves.push_back({PresentPath(rows[row]), temporary, kNoRow});
        } else {
            moves.push_back({PresentPath(rows[row]), PendingPath(rows[row], plan.rows[row]), row});
        }
    }
    if (cycle)
        moves.push_back({std::move(temporary), PendingPath(rows[order.front()], plan.rows[order.front()]), order.front()});
    return group;
}

class Performer {
public:
    Performer(std::vector<RenameItem>& rows, const RenamePlan& plan, std::vector<MoveGroup>& order, bool filesMode,
              FileOps& ops, PassProgress& progress, RenameLog& log, RenamePassResult& result)
        : m_rows(rows)
        , m_plan(plan)
        , m_order(order)
        , m_filesMode(filesMode)
        , m_ops(ops)
        , m_progress(progress)
        , m_log(log)
        , m_result(result)
        , m_visited(rows.size(), false)
    {
    }

    void Run()
    {
        std::size_t nextGroup = 0;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            // Rows of a group already made are visited, so each group starts at its first row in
            // list order, the order PerformOrder built them in.
            if (m_visited[i])
                continue;
            // Stop is asked between rows and groups, never inside a group, so stopping never
            // leaves a group half made.
            if (!m_progress.Continue()) {
                m_result.end = RenamePassResult::End::Stopped;
                return;
            }
            switch (m_plan.rows[i].status) {
            case PlanStatus::Ok:
                if (nextGroup == m_order.size())
                    throw std::logic_error("The perform order is not the plan's");
                PerformGroup(m_order[nextGroup++]);
                break;
            case PlanStatus::Unchanged: {
                RenameItem& row = m_rows[i];
                // An unchanged row gets its own name as New Name and counts as renamed without a
                // system call; UndoRows just clears such rows.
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
    void Advance(std::size_t row)
    {
        m_visited[row] = true;
        m_progress.Advance(m_advanced++);
    }

    FileStatus MoveItem(const std::string& from, const std::string& to)
    {
        return m_filesMode ? m_ops.MoveFile(from, to) : m_ops.ShellRename(from, to);
    }

    void Renamed(std::size_t row)
    {
        RenameItem& item = m_rows[row];
        item[RenameItem::Org] = item[RenameItem::OriginalName];
        item[RenameItem::NewName] = m_plan.rows[row].newName;
        ++m_result.handled;
        Advance(row);
    }

    // Each move is logged as it is made and its row marked at once, so the log and the rows
    // tell the disk as it is wherever the pass ends.
    void PerformGroup(MoveGroup& group)
    {
        // The group's log entry exists before its first move, so each move is logged the moment it
        // succeeds.
        std::vector<RenameStep>& steps = m_log.groups.emplace_back().steps;
        steps.reserve(group.moves.size());
        for (const PlannedMove& move : group.moves) {
            const FileStatus status = MoveItem(move.from, move.to);
            if (!status.ok) {
                TakeBack(group, status.error);
                return;
            }
            steps.push_back({move.from, move.to});
            ++group.made;
            if (move.row != kNoRow)
                Renamed(move.row);
        }
    }

    // A move failed: the moves made are undone, last first, and every row of the group counts
    // as failed. Should a move back fail too, the moves before it stay made and logged.
    void TakeBack(MoveGroup& group, const std::string& reason)
    {
        std::vector<RenameStep>& steps = m_log.groups.back().steps;
        while (!steps.empty()) {
            const RenameStep& step = steps.back();
            if (!MoveItem(step.to, step.from).ok)
                break;
            // Steps are pushed in move order and only after their move succeeds, so step k is move
            // k.
            if (const std::size_t row = group.moves[steps.size() - 1].row; row != kNoRow)
                m_rows[row][RenameItem::NewName].clear();
            steps.pop_back();
            --group.made;
        }
        // A group taken back fully leaves the log; one whose move back failed stays with the steps
        // still made.
        if (steps.empty())
            m_log.groups.pop_back();
        std::vector<std::size_t> failed;
        for (const PlannedMove& move : group.moves) {
            if (move.row != kNoRow)
                failed.push_back(move.row);
        }
        std::sort(failed.begin(), failed.end());
        for (const std::size_t row : failed) {
            m_result.failures.Note(m_rows[row][RenameItem::OriginalName], reason);
            // Rows renamed before the failure were already counted and advanced by Renamed; only
            // the rest are counted here, so no row counts twice.
            if (!m_visited[row]) {
                m_rows[row][RenameItem::Org] = m_rows[row][RenameItem::OriginalName];
                ++m_result.handled;
                Advance(row);
            }
        }
    }

    std::vector<RenameItem>& m_rows;
    const RenamePlan& m_plan;
    std::vector<MoveGroup>& m_order;
    bool m_filesMode;
    FileOps& m_ops;
    PassProgress& m_progress;
    RenameLog& m_log;
    RenamePassResult& m_result;
    std::vector<bool> m_visited;
    std::size_t m_advanced = 0;
};

} // namespace

std::vector<MoveGroup> PerformOrder(const std::vector<RenameItem>& rows, const RenamePlan& plan)
{
    // Plan rows are matched to list rows by index, so both must have the same length.
    if (plan.rows.size() != rows.size())
        throw std::logic_error("The rename plan is not the list's");
    const std::vector<std::size_t> waiter = Waiters(plan);
    std::vector<bool> grouped(rows.size(), false);
    std::vector<MoveGroup> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (grouped[i] || plan.rows[i].status != PlanStatus::Ok)
            continue;
        bool cycle = false;
        const std::vector<std::size_t> order = GroupOf(plan, waiter, i, cycle);
        for (const std::size_t row : order)
            grouped[row] = true;
        groups.push_back(MovesOf(rows, plan, order, cycle));
    }
    return groups;
}

void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, std::vector<MoveGroup>& order,
                 bool filesMode, FileOps& ops, PassProgress& progress, RenameLog& log, RenamePassResult& result)
{
    result = {};
    if (plan.rows.size() != rows.size())
        throw std::logic_error("The rename plan is not the list's");
    Performer(rows, plan, order, filesMode, ops, progress, log, result).Run();
}

void PerformPlan(std::vector<RenameItem>& rows, const RenamePlan& plan, bool filesMode, FileOps& ops,
                 PassProgress& progress, RenameLog& log, RenamePassResult& result)
{
    std::vector<MoveGroup> order = PerformOrder(rows, plan);
    PerformPlan(rows, plan, order, filesMode, ops, progress, log, result);
}

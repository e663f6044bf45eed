#include "batch/PassRecovery.h"

#include "batch/PassRecords.h"
#include "platform/FileOps.h"

#include <numeric>

namespace {

constexpr std::size_t kUnknown = RecordedGroup::kUnknown;

bool IsCycle(const RecordedGroup& group)
{
    return group.steps.size() >= 2 && group.steps.front().to == group.steps.back().from;
}

bool Exists(const std::string& path)
{
    return ItemIdentity(path) != 0;
}

// Whether the disk still knows the group's items by the numbers the record holds.
bool Identified(const RecordedGroup& group)
{
    for (const RecordedStep& step : group.steps) {
        if (ItemIdentity(step.to) == step.id || ItemIdentity(step.from) == step.id)
            return true;
    }
    return false;
}

// The names of a group that hold an item at some point, in the order the pass frees them: the
// first is free before the group starts (a cycle's temporary name: also once it is done), and
// after k steps the name at k is the free one.
std::vector<const std::string*> NamesByFreeing(const RecordedGroup& group)
{
    std::vector<const std::string*> names{&group.steps.front().to};
    const std::size_t count = IsCycle(group) ? group.steps.size() - 1 : group.steps.size();
    for (std::size_t k = 0; k < count; ++k)
        names.push_back(&group.steps[k].from);
    return names;
}

std::size_t MadeByNames(const RecordedGroup& group)
{
    const std::vector<const std::string*> names = NamesByFreeing(group);
    std::size_t free = kUnknown;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (Exists(*names[i]))
            continue;
        if (free != kUnknown)
            return kUnknown;
        free = i;
    }
    return free == 0 && IsCycle(group) ? kUnknown : free;
}

std::size_t MadeOnDisk(const RecordedGroup& group)
{
    for (std::size_t k = group.steps.size(); k-- > 0;) {
        if (ItemIdentity(group.steps[k].to) == group.steps[k].id)
            return k + 1;
    }
    if (ItemIdentity(group.steps.front().from) == group.steps.front().id)
        return 0;
    return Identified(group) ? kUnknown : MadeByNames(group);
}

class Replayer {
public:
    Replayer(bool filesMode, FileOps& ops, ReplayResult& result)
        : m_filesMode(filesMode)
        , m_ops(ops)
        , m_result(result)
    {
    }

    void Back(RecordedGroup& group)
    {
        if (group.made == kUnknown) {
            LeaveAll(group, "It cannot be told whether it was renamed");
            return;
        }
        m_identified = Identified(group);
        if (IsCycle(group)) {
            BackWhole(group);
            return;
        }
        while (group.made > 0) {
            const RecordedStep& step = group.steps[group.made - 1];
            if (!Bears(step.to, step.id)) {
                Leave(step.to, "It no longer bears its new name");
            } else if (const FileStatus status = Move(step.to, step.from); !status.ok) {
                Leave(step.to, status.error);
            } else {
                ++m_result.handled;
            }
            --group.made;
        }
    }

    void Forward(RecordedGroup& group)
    {
        if (group.made == kUnknown) {
            LeaveAll(group, "It cannot be told whether it was renamed");
            return;
        }
        m_identified = Identified(group);
        const std::size_t before = group.made;
        while (group.made < group.steps.size()) {
            const RecordedStep& step = group.steps[group.made];
            FileStatus status{false, "It is no longer under its old name"};
            if (Bears(step.from, step.id))
                status = Move(step.from, step.to);
            if (!status.ok) {
                LeaveAll(group, status.error);
                if (!TakeBack(group, 0).ok)
                    Leave(group.steps[group.made - 1].to, "It could not be renamed back");
                return;
            }
            ++group.made;
        }
        m_result.handled += static_cast<int>(Items(group, before, group.made));
    }

private:
    FileStatus Move(const std::string& from, const std::string& to)
    {
        return m_filesMode ? m_ops.MoveFile(from, to) : m_ops.ShellRename(from, to);
    }

    bool Bears(const std::string& path, std::uint64_t id) const
    {
        return m_identified ? ItemIdentity(path) == id : Exists(path);
    }

    void Leave(const std::string& path, std::string reason)
    {
        m_result.left.push_back({path, std::move(reason)});
    }

    // Every item of the group, by its old name; a cycle's last step starts from the temporary one.
    void LeaveAll(const RecordedGroup& group, const std::string& reason)
    {
        const std::size_t items = IsCycle(group) ? group.steps.size() - 1 : group.steps.size();
        for (std::size_t k = 0; k < items; ++k)
            Leave(group.steps[k].from, reason);
    }

    // The items that steps [from, to) give their new names: a cycle's step aside gives none.
    static std::size_t Items(const RecordedGroup& group, std::size_t from, std::size_t to)
    {
        return to - from - (IsCycle(group) && from == 0 && to > 0 ? 1 : 0);
    }

    // Undoes made steps down to `until`, or up to the first that fails.
    FileStatus TakeBack(RecordedGroup& group, std::size_t until)
    {
        while (group.made > until) {
            const RecordedStep& step = group.steps[group.made - 1];
            if (FileStatus status = Move(step.to, step.from); !status.ok)
                return status;
            --group.made;
        }
        return {};
    }

    // Makes steps again up to `until`, or up to the first that fails.
    FileStatus Remake(RecordedGroup& group, std::size_t until)
    {
        while (group.made < until) {
            const RecordedStep& step = group.steps[group.made];
            if (FileStatus status = Move(step.from, step.to); !status.ok)
                return status;
            ++group.made;
        }
        return {};
    }

    // A cycle's items trade names through the temporary one: all of them go back, or none.
    void BackWhole(RecordedGroup& group)
    {
        const std::size_t made = group.made;
        // Each made step left its item under its target, but a whole cycle's first item has
        // moved on from the temporary name.
        for (std::size_t k = made; k-- > 0;) {
            const RecordedStep& step = group.steps[k];
            if (!(k == 0 && made == group.steps.size()) && !Bears(step.to, step.id)) {
                LeaveAll(group, "An item of its cycle no longer bears its new name");
                return;
            }
        }
        const FileStatus back = TakeBack(group, 0);
        if (back.ok) {
            m_result.handled += static_cast<int>(Items(group, 0, made));
            return;
        }
        LeaveAll(group, back.error);
        // Forward again to the cycle's end, so no item stays under the temporary name.
        if (!Remake(group, group.steps.size()).ok)
            Leave(group.steps.front().to, "It is left under a temporary name");
    }

    bool m_filesMode;
    FileOps& m_ops;
    ReplayResult& m_result;
    bool m_identified = true;
};

} // namespace

void FindMadeSteps(PassRecord& record)
{
    for (RecordedGroup& group : record.groups) {
        if (group.made == kUnknown)
            group.made = MadeOnDisk(group);
    }
}

void RenameBack(PassRecord& record, FileOps& ops, ReplayResult& result)
{
    Replayer replayer(record.head.filesMode, ops, result);
    for (std::size_t g = record.groups.size(); g-- > 0;)
        replayer.Back(record.groups[g]);
}

void FinishPass(PassRecord& record, FileOps& ops, ReplayResult& result)
{
    Replayer replayer(record.head.filesMode, ops, result);
    for (RecordedGroup& group : record.groups)
        replayer.Forward(group);
}

void SettleRecord(const std::string& path, PassRecord& record, Settle how, FileOps& ops, ReplayResult& result)
{
    if (how == Settle::RenameBack) {
        RenameBack(record, ops, result);
        AppendMarks(path, UndoneText());
    } else {
        FinishPass(record, ops, result);
        AppendMarks(path, CompleteText(record.groups));
    }
}

std::size_t MadeStepCount(const PassRecord& record)
{
    return std::accumulate(record.groups.begin(), record.groups.end(), std::size_t{0},
                           [](std::size_t sum, const RecordedGroup& group) {
                               return sum + (group.made == kUnknown ? 0 : group.made);
                           });
}

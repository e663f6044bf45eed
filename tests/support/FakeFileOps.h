#pragma once

#include "platform/FileOps.h"

#include <array>
#include <set>
#include <string>
#include <vector>

// The real file operations, except that chosen calls fail with a given reason and leave the disk
// untouched, as a refusal by the system would (a failed folder read finds the folder unreadable),
// and that chosen folders can be reported as ignoring letter case.
class FakeFileOps final : public FileOps {
public:
    enum class Op { MoveFile, ShellRename, ShellCopy, ReadFolderNames };

    // Fails the nth call (counted from 1) of op; may be called for several calls.
    void FailCall(Op op, int nth, std::string reason)
    {
        m_failures.push_back({op, nth, std::move(reason)});
    }

    int Calls(Op op) const { return m_calls[Index(op)]; }

    // folder ends with "/", as ReadFolderNames is given it.
    void IgnoreCaseIn(std::string folder) { m_ignoringCase.insert(std::move(folder)); }

    FileStatus MoveFile(const std::string& from, const std::string& to) override
    {
        return Run(Op::MoveFile, [&] { return SystemFileOps().MoveFile(from, to); });
    }
    FileStatus ShellRename(const std::string& from, const std::string& to) override
    {
        return Run(Op::ShellRename, [&] { return SystemFileOps().ShellRename(from, to); });
    }
    FileStatus ShellCopy(const std::string& from, const std::string& to) override
    {
        return Run(Op::ShellCopy, [&] { return SystemFileOps().ShellCopy(from, to); });
    }
    FolderNames ReadFolderNames(const std::string& folder) override
    {
        if (Failing(Op::ReadFolderNames))
            return {};
        FolderNames names = SystemFileOps().ReadFolderNames(folder);
        names.ignoresCase = names.ignoresCase || m_ignoringCase.contains(folder);
        return names;
    }

private:
    struct Failure {
        Op op;
        int nth;
        std::string reason;
    };

    static std::size_t Index(Op op) { return static_cast<std::size_t>(op); }

    // Counts a call of op; the failure chosen for it, if any.
    const Failure* Failing(Op op)
    {
        const int call = ++m_calls[Index(op)];
        for (const Failure& failure : m_failures) {
            if (failure.op == op && failure.nth == call)
                return &failure;
        }
        return nullptr;
    }

    template <typename Real>
    FileStatus Run(Op op, Real real)
    {
        if (const Failure* failure = Failing(op))
            return {false, failure->reason};
        return real();
    }

    std::array<int, 4> m_calls{};
    std::vector<Failure> m_failures;
    std::set<std::string> m_ignoringCase;
};

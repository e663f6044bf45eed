/*
 * Times computing a rename plan, and carrying out plans whose moves must go in order, against raw
 * system calls that do the same work. Files are empty and numbered in a folder of their own.
 * TimePerform computes the plan untimed before each run, then times PerformRecorded and the table
 * update against the baseline. The shift baseline moves files from the top down, and the swap
 * baseline moves each pair through a temporary name; with RENAME_NOREPLACE, both orders are needed
 * so that no move lands on a name still in use.
 */
#include "bench/Cases.h"

#include "batch/FolderNamesCache.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "batch/RenamedModel.h"
#include "engine/NewName.h"
#include "platform/FileOps.h"

#include <QTableView>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Computing a plan, and carrying out the plans that need an order: a shift (one long chain) and
// swaps (cycles through a temporary name), against the raw system calls in the right order.
namespace {

// Same seven-digit pattern as the other cases, so i = 41 with stem "s" gives s0000041.jpg.
std::string Numbered(const char* stem, std::size_t i)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%07zu.jpg", stem, i);
    return name;
}

// Empty files stem0000000.jpg to stem<count - 1>.jpg in a folder of their own.
std::string MakeNumberedFiles(const std::string& scratch, std::size_t count, const char* stem)
{
    const std::string folder = scratch + stem + "/";
    mkdir(folder.c_str(), 0755);
    for (std::size_t i = 0; i < count; ++i) {
        const int fd = open((folder + Numbered(stem, i)).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }
    return folder;
}

// Rows carry Original Name, Path and a fixed Created date, and have no New Name.
std::vector<RenameItem> RowsOf(const std::string& folder, std::size_t count, const char* stem)
{
    std::vector<RenameItem> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i][RenameItem::OriginalName] = Numbered(stem, i);
        rows[i][RenameItem::Path] = folder;
        rows[i][RenameItem::Created] = "05/03/2009";
    }
    return rows;
}

// With RENAME_NOREPLACE, a move onto a name that still exists fails and prints a message instead
// of replacing the file.
void RawMove(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        std::perror("renameat2");
}

// Renumbering from start 1 with seven digits: each «s0000041.jpg» takes the next one's name.
RenamePassSettings ShiftSettings()
{
    RenamePassSettings settings;
    settings.fileRules.remnum = true;
    settings.fileRules.counter = true;
    settings.fileRules.countlen = std::string("7");  // GCC 12 wrongly warns of an overlap on "7" alone
    return settings;
}

// A plan carried out on the shown rename list with its record, as F2 does after its checks,
// taking turns with the baseline. plan reads the folders through the cache it is given.
void TimePerform(CaseResult& result, RenamedModel& renamed, const std::string& records,
                 const std::function<void()>& reset, const std::function<RenamePlan(FolderNamesCache&)>& plan,
                 const std::function<void()>& baseline)
{
    RenamePlan planned;
    RenameLog log;
    FolderNamesCache folders(SystemFileOps());
    // The case's reset, clearing the log and the folder cache, and planning all run before the
    // timed part, so only the moves, the record and the table update are compared with the
    // baseline.
    TimeInTurns(result, [&] {
        reset();
        log = {};
        folders.Clear();
        planned = plan(folders);
    }, baseline, [&] {
        PumpingProgress progress;
        RenamePassResult passed;
        PerformRecorded(renamed.MutableRows(), planned, true, SystemFileOps(), progress, log, passed, folders, records);
        renamed.CellsChanged(0, renamed.rowCount() - 1);
    });
}

} // namespace

CaseResult PlanCase(const BenchContext& context)
{
    const std::string folder = MakeNumberedFiles(context.scratch, context.files, "p");
    const std::vector<RenameItem> rows = RowsOf(folder, context.files, "p");
    RenamePassSettings settings;
    settings.fileRules.counter = true;
    CaseResult result;
    result.n = context.files;
    std::vector<std::string> names(rows.size());
    std::size_t seen = 0;
    // Names each row straight through the engine, then lists the folder once, because the plan
    // also reads the folder through its cache.
    result.baselineSeconds = TimeRaw([&] { names.assign(rows.size(), {}); }, [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const NameParts parts = SplitName(rows[i][RenameItem::OriginalName]);
            // Counters start at 1, so row 0 gets counter 1.
            const auto counter = static_cast<std::int32_t>(i + 1);
            names[i] = JoinName(NewBaseName(settings.fileRules, parts.base, counter, rows[i][RenameItem::Created]),
                                NewExtension(settings.extRules, parts.ext, counter, true));
        }
        DIR* dir = opendir(folder.c_str());
        while (dir && readdir(dir))
            ++seen;
        if (dir)
            closedir(dir);
    });
    RenamePlan plan;
    result.seconds = TimeRaw([&] { plan = {}; }, [&] {
        FolderNamesCache folders(SystemFileOps());
        plan = PlanRename(rows, settings, folders);
    });
    // seen adds up directory entries over every baseline run, so zero means the folder was never
    // read. A plan that leaves any row unrenamed is reported too.
    if (plan.toRename != rows.size() || seen == 0)
        std::fprintf(stderr, "plan: %zu of %zu rows to rename\n", plan.toRename, rows.size());
    return result;
}

CaseResult ShiftCase(const BenchContext& context)
{
    const std::size_t count = context.files;
    const std::string folder = MakeNumberedFiles(context.scratch, count, "s");
    CaseResult result;
    result.n = count;
    bool shifted = false;
    RenamedModel renamed;
    const auto view = ShowTable(&renamed);
    const RenamePassSettings settings = ShiftSettings();
    // After a run the files are s0000001 to s<count>, so they move back one step each, from the
    // lowest up, into the name just freed. With count 3 this is s1->s0, s2->s1, s3->s2.
    TimePerform(result, renamed, context.scratch + "shift-records/", [&] {
        if (shifted) {
            for (std::size_t i = 0; i < count; ++i)
                RawMove(folder + Numbered("s", i + 1), folder + Numbered("s", i));
        }
        shifted = true;
        renamed.Clear();
        renamed.Append(RowsOf(folder, count, "s"));
    }, [&](FolderNamesCache& folders) {
        return PlanRename(renamed.Rows(), settings, folders);
    }, [&] {
        // Goes from the highest index down so each target name is already free. With count 3 this
        // is s2->s3, s1->s2, s0->s1.
        for (std::size_t i = count; i-- > 0;)
            RawMove(folder + Numbered("s", i), folder + Numbered("s", i + 1));
    });
    return result;
}

CaseResult SwapCase(const BenchContext& context)
{
    // At least one pair, and an odd file count drops its last file: 5 files give 2 pairs and 4
    // files.
    const std::size_t pairs = std::max<std::size_t>(context.files / 2, 1);
    const std::string folder = MakeNumberedFiles(context.scratch, 2 * pairs, "w");
    CaseResult result;
    result.n = 2 * pairs;
    // A swap gives the folder the same names: each run starts from where the last one ended.
    const std::string temporary = folder + ".swap";
    RenamedModel renamed;
    const auto view = ShowTable(&renamed);
    std::vector<std::string> swapped(2 * pairs);
    for (std::size_t i = 0; i < swapped.size(); ++i)
        swapped[i] = Numbered("w", i ^ 1);
    TimePerform(result, renamed, context.scratch + "swap-records/", [&] {
        renamed.Clear();
        renamed.Append(RowsOf(folder, 2 * pairs, "w"));
    }, [&](FolderNamesCache& folders) {
        // The new names are handed to CheckPlan directly instead of coming from settings.
        return CheckPlan(renamed.Rows(), swapped, true, folders);
    }, [&] {
        // Three moves per pair through one temporary name, because RENAME_NOREPLACE refuses to
        // move a file onto its partner's name while the partner still holds it.
        for (std::size_t i = 0; i < 2 * pairs; i += 2) {
            const std::string first = folder + Numbered("w", i);
            const std::string second = folder + Numbered("w", i + 1);
            RawMove(first, temporary);
            RawMove(second, first);
            RawMove(temporary, second);
        }
    });
    return result;
}

/*
 * Times the rename, undo and copy passes on the shown rename list against plain renameat2 and
 * copy_file_range loops over the same files. RenameFixture makes a folder of empty files and holds
 * each file's old and new name; Rows builds the list rows from them, and Move renames a whole list
 * of names with raw calls. Each case hands TimeInTurns a reset step, the baseline and the
 * project's pass, and the reset puts the folder and the list back into the state both sides start
 * from.
 */
#include "bench/Cases.h"

#include "batch/CopyPass.h"
#include "batch/FolderNamesCache.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePass.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "batch/RenamedModel.h"
#include "platform/FileOps.h"

#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The rename list's passes against the raw system calls that do the same work.
namespace {

// Puts a seven-digit zero-padded index between the stem and ".jpg", so stem "f" with i = 42 gives
// f0000042.jpg.
std::string Name(const char* stem, std::size_t i)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%07zu.jpg", stem, i);
    return name;
}

// Creates or truncates count files holding size bytes of 'x'. A size of zero skips the write and
// leaves empty files. A file that cannot be opened is passed over without a message, and mkdir
// failing on a folder that already exists is ignored.
void MakeFiles(const std::string& folder, std::size_t count, std::size_t size, const char* stem)
{
    mkdir(folder.c_str(), 0755);
    const std::string content(size, 'x');
    for (std::size_t i = 0; i < count; ++i) {
        const int fd = open((folder + Name(stem, i)).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            if (!content.empty() && write(fd, content.data(), content.size()) < 0)
                std::perror("write");
            close(fd);
        }
    }
}

// The names a rename with a counter suffix gives: «f0000001.jpg» -> «f00000012.jpg».
struct RenameFixture {
    std::string folder;
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    RenamePassSettings settings;

    RenameFixture(const std::string& scratch, std::size_t count)
        : folder(scratch + "rename/")
    {
        MakeFiles(folder, count, 0, "f");
        settings.fileRules.counter = true;
        for (std::size_t i = 0; i < count; ++i) {
            oldNames.push_back(Name("f", i));
            // The new name is the old one without ".jpg", then 1 + i, then ".jpg", so index 41
            // gives f0000041.jpg -> f000004142.jpg. New names have at least eight digits and so
            // never equal an old name, which lets Move go in any order.
            newNames.push_back(oldNames.back().substr(0, oldNames.back().size() - 4) + std::to_string(1 + i) + ".jpg");
        }
    }

    std::vector<RenameItem> Rows() const
    {
        std::vector<RenameItem> rows(oldNames.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i][RenameItem::OriginalName] = oldNames[i];
            rows[i][RenameItem::Path] = folder;
            rows[i][RenameItem::Created] = "05/03/2009";
        }
        return rows;
    }

    // Renames from[i] to to[i] inside the fixture's folder with RENAME_NOREPLACE, so a name
    // already taken makes that move fail with a message instead of overwriting a file. The two
    // lists must be the same length.
    void Move(const std::vector<std::string>& from, const std::vector<std::string>& to) const
    {
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (renameat2(AT_FDCWD, (folder + from[i]).c_str(), AT_FDCWD, (folder + to[i]).c_str(), RENAME_NOREPLACE) != 0)
                std::perror("renameat2");
        }
    }
};

} // namespace

// The pass as F2 runs it: the plan first (not timed, as F2 computes it before it shows the
// progress window), then the record of the pass written and flushed, the moves, and the mark
// that ends the record. The two sides take turns, so a swing of the disk's write-back falls on
// a run, not on a side.
CaseResult RenameCase(const BenchContext& context)
{
    const RenameFixture fixture(context.scratch, context.files);
    const std::string records = context.scratch + "rename-records/";
    CaseResult result;
    result.n = context.files;
    // Set by the first reset. The baseline and the pass both leave the files under their new
    // names, so every later reset must move them back first.
    bool renamedOnDisk = false;
    RenamedModel renamed;
    const auto view = ShowTable(&renamed);
    RenamePlan plan;
    RenameLog log;
    FolderNamesCache folders(SystemFileOps());
    TimeInTurns(result, [&] {
        if (renamedOnDisk)
            fixture.Move(fixture.newNames, fixture.oldNames);
        renamedOnDisk = true;
        renamed.Clear();
        renamed.Append(fixture.Rows());
        folders.Clear();
        // Planning happens in the reset, outside the timed part, from a cleared folder cache and
        // freshly appended rows, so each run plans against the folder as it is then.
        plan = PlanRename(renamed.Rows(), fixture.settings, folders);
        log = {};
    }, [&] { fixture.Move(fixture.oldNames, fixture.newNames); }, [&] {
        PumpingProgress progress;
        RenamePassResult passed;
        PerformRecorded(renamed.MutableRows(), plan, true, SystemFileOps(), progress, log, passed, folders, records);
        // Reports every row as changed, so the shown table's update falls inside the timed part.
        renamed.CellsChanged(0, renamed.rowCount() - 1);
    });
    // Leaves the files under the old names the fixture gave them.
    fixture.Move(fixture.newNames, fixture.oldNames);
    return result;
}

// Undo Rename after a recorded pass: the moves back and the marks on the pass's record.
CaseResult UndoCase(const BenchContext& context)
{
    const RenameFixture fixture(context.scratch, context.files);
    const std::string records = context.scratch + "undo-records/";
    CaseResult result;
    result.n = context.files;
    RenamedModel renamed;
    const auto view = ShowTable(&renamed);
    RenameLog log;
    // The reset carries out a full recorded pass so that log holds moves to undo. Both the
    // baseline and the undo leave the old names behind, so every run needs this pass first.
    TimeInTurns(result, [&] {
        renamed.Clear();
        renamed.Append(fixture.Rows());
        PumpingProgress progress;
        RenamePassResult passed;
        log = {};
        FolderNamesCache folders(SystemFileOps());
        const RenamePlan plan = PlanRename(renamed.Rows(), fixture.settings, folders);
        PerformRecorded(renamed.MutableRows(), plan, true, SystemFileOps(), progress, log, passed, folders, records);
    }, [&] { fixture.Move(fixture.newNames, fixture.oldNames); }, [&] {
        PumpingProgress progress;
        UndoPassResult undone;
        UndoRecordedRows(renamed.MutableRows(), log, true, SystemFileOps(), progress, undone);
        renamed.CellsChanged(0, renamed.rowCount() - 1);
    });
    return result;
}

CaseResult CopyCase(const BenchContext& context)
{
    // A tenth of the files, but at least one, each 4096 bytes long. For example, 25 files give 2
    // copies and 5 files give 1.
    const std::size_t count = std::max<std::size_t>(context.files / 10, 1);
    const std::string source = context.scratch + "copy-source/";
    const std::string target = context.scratch + "copy-target/";
    MakeFiles(source, count, 4096, "c");
    mkdir(target.c_str(), 0755);
    // Both sides start from an empty target with nothing left to write back.
    const auto emptyTarget = [&] {
        for (std::size_t i = 0; i < count; ++i)
            unlink((target + Name("c", i)).c_str());
        sync();
    };
    const auto rawCopy = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            const int in = open((source + Name("c", i)).c_str(), O_RDONLY);
            const int out = open((target + Name("c", i)).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (in >= 0 && out >= 0 && copy_file_range(in, nullptr, out, nullptr, 4096, 0) < 0)
                std::perror("copy_file_range");
            close(in);
            close(out);
        }
    };
    // The rows carry only New Name and Path, with Path set to the source folder.
    std::vector<RenameItem> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i][RenameItem::NewName] = Name("c", i);
        rows[i][RenameItem::Path] = source;
    }
    CaseResult result;
    result.n = count;
    TimeInTurns(result, emptyTarget, rawCopy, [&] {
        PumpingProgress progress;
        CopyPassResult copied;
        CopyRows(rows, target, SystemFileOps(), progress, copied);
    });
    return result;
}

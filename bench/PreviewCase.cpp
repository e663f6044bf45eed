#include "bench/Cases.h"
#include "bench/Fixtures.h"

#include "batch/LivePreview.h"
#include "batch/RenamedModel.h"
#include "platform/FileOps.h"
#include "source/FilesModel.h"
#include "source/FolderListing.h"
#include "source/RenameRows.h"

#include <QApplication>
#include <QEventLoop>
#include <QTableView>

#include <algorithm>
#include <string_view>

namespace {

// A quick typist's burst: each keystroke comes before the preview of the one before is whole.
constexpr int kKeystrokeMs = 30;
constexpr std::string_view kTyped = "holiday";

std::vector<RenameItem> ListedRows(const std::string& folder)
{
    FilesModel files;
    std::vector<FileEntry> listed;
    PumpingProgress listing;
    ListFolder(folder, ListMode::Files, FileFilter::ForEntry(kAllFilesFilter), listing, listed);
    files.Append(std::move(listed));
    std::vector<const FileEntry*> all;
    for (int row = 0; row < files.rowCount(); ++row)
        all.push_back(&files.Row(row));
    PumpingProgress progress;
    std::vector<RenameItem> rows;
    AddFileRows(all, FolderPathOf(folder), {}, progress, rows);
    return rows;
}

} // namespace

// Typing a prefix into an option field with the whole folder in the shown rename list: every
// keystroke refreshes the Preview column. Timed from the last keystroke until the whole plan
// is shown (names, check, repaint), against naming every row in a plain loop; the gap is the
// longest the window waits for its events from the first keystroke on.
CaseResult PreviewCase(const BenchContext& context)
{
    RenamedModel model;
    const auto view = ShowTable(&model);
    model.Append(ListedRows(FlatFolder(context.scratch, context.files)));
    const std::vector<RenameItem>& rows = model.Rows();
    CaseResult result;
    result.n = rows.size();

    RenamePassSettings settings;
    settings.fileRules.textadd = true;
    settings.fileRules.counter = true;
    settings.fileRules.text = kTyped;
    std::vector<std::string> names(rows.size());
    result.baselineSeconds = TimeRaw([] {}, [&] {
        for (std::size_t row = 0; row < rows.size(); ++row)
            names[row] = PendingName(rows[row], row, settings);
    });

    LivePreview preview(model, *view, SystemFileOps());
    GapMeter gaps;
    for (int run = 0; run < kRepeats; ++run) {
        QEventLoop shown;
        const auto finished = QObject::connect(&preview, &LivePreview::planShown, &shown, &QEventLoop::quit);
        settings.fileRules.text.clear();
        preview.Refresh(settings);
        shown.exec();
        QObject::disconnect(finished);

        std::size_t typed = 0;
        QElapsedTimer sinceLastKey;
        QTimer keys;
        keys.setInterval(kKeystrokeMs);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            settings.fileRules.text = kTyped.substr(0, ++typed);
            if (typed == kTyped.size())
                keys.stop();
            sinceLastKey.start();
            preview.Refresh(settings);
        });
        QObject::connect(&preview, &LivePreview::planShown, &shown, [&] {
            if (typed == kTyped.size())
                shown.quit();
        });
        gaps.Start();
        keys.start();
        shown.exec();
        QApplication::processEvents();
        const double seconds = static_cast<double>(sinceLastKey.nsecsElapsed()) / 1e9;
        result.maxGapMs = std::max(result.maxGapMs, gaps.StopMs());
        result.seconds = run == 0 ? seconds : std::min(result.seconds, seconds);
    }
    return result;
}

#include "bench/Cases.h"

#include "app/untHistory.h"
#include "batch/FolderNamesCache.h"
#include "batch/PassRecord.h"
#include "batch/PassRecords.h"
#include "batch/RenamePerform.h"
#include "platform/FileOps.h"
#include "platform/StateFiles.h"

#include <QApplication>

#include <chrono>

namespace {

constexpr int kRecords = 50;

// kRecords complete records of `items` moves each, a minute apart.
void WriteRecords(const std::string& records, const std::string& itemFolder, std::size_t items)
{
    std::vector<MoveGroup> order(items);
    for (std::size_t i = 0; i < items; ++i) {
        const std::string name = std::to_string(i);
        order[i].moves.push_back({itemFolder + "f" + name + ".jpg", itemFolder + "g" + name + ".jpg", i});
        order[i].made = 1;
    }
    RecordHead head;
    head.folder = itemFolder;
    head.items = items;
    head.steps = items;
    const auto now = std::chrono::system_clock::now();
    head.started = UtcStamp(now);
    FolderNamesCache folders(SystemFileOps());
    std::string text = RecordText(head, order, folders) + CompleteText(order);
    const std::size_t stamp = text.find(head.started);
    for (int r = 0; r < kRecords; ++r) {
        const auto started = now - std::chrono::minutes(r);
        text.replace(stamp, head.started.size(), UtcStamp(started));
        WriteRecord(records, started, text);
    }
}

} // namespace

// Opening Rename History over 50 records of N items each, until it is shown and painted: it
// reads each record's head and last line, never its body. Against reading the first 4 KB of
// each record; the gap is the pause the window takes to open.
CaseResult HistoryCase(const BenchContext& context)
{
    const std::string records = context.scratch + "history-records/";
    WriteRecords(records, context.scratch + "history-items/", context.files);
    CaseResult result;
    result.n = context.files;
    const std::vector<std::string> names = FileNamesEndingWith(records, kRecordSuffix);
    result.baselineSeconds = TimeRaw([] {}, [&] {
        for (const std::string& name : names)
            ReadFileStart(records + name, 4096);
    });
    TimeWatched(result, [] {}, [&] {
        TfrmHistory history(records, {});
        history.show();
        QApplication::processEvents();
    });
    return result;
}

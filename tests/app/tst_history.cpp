/*
 * Tests the rename-history dialog against passes recorded in the program's record folder. Before
 * each slot, init deletes every record file, so the dialog lists only the passes that slot writes.
 * RecordedPass checks a plan and performs it with recording, then returns the log's first record.
 * The helpers drive the dialog through its lvwHistory table and btnUndo button, while a
 * MessageCatcher collects every message shown. menuOpensTheHistory triggers the main window's
 * action and inspects the modal dialog from a zero-delay timer, which runs inside the dialog's own
 * event loop.
 */
#include "app/untHistory.h"
#include "app/untMain.h"
#include "batch/FolderNamesCache.h"
#include "batch/PassRecords.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePlan.h"
#include "platform/FileOps.h"
#include "platform/StateFiles.h"
#include "tests/support/CountingProgress.h"
#include "tests/support/CutShortPass.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/RawFolder.h"
#include "tests/support/WindowControls.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A whole pass of rows[i] -> names[i], recorded where the program keeps its records.
std::string RecordedPass(std::vector<RenameItem> rows, std::vector<std::string> names)
{
    // One cache is passed both to CheckPlan and to PerformRecorded, so the check and the recorded
    // run share it.
    FolderNamesCache folders(SystemFileOps());
    const RenamePlan plan = CheckPlan(rows, std::move(names), true, folders);
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PerformRecorded(rows, plan, true, SystemFileOps(), progress, log, result, folders, RecordFolder());
    // The next pass starts later, so the list's order is certain.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // at(0) throws std::out_of_range when the pass wrote no record, so a pass that failed to
    // record ends the test at once.
    return log.records.at(0);
}

QString Cell(const QTableView& view, int row, int column)
{
    // Columns as the test reads them: 0 the time, 1 the folder, 2 the item count, 3 the undone
    // state ("No", "Yes" or "Cut short").
    return view.model()->index(row, column).data().toString();
}

void ClickUndo(TfrmHistory& history, int row)
{
    auto* view = Find<QTableView>(history, "lvwHistory");
    // The row is selected first because Undo acts on the selected row; rows are counted newest
    // first.
    view->selectRow(row);
    Find<QPushButton>(history, "btnUndo")->click();
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest runs init before every slot, so leftover records from an earlier slot or run
        // never add rows to the history.
        for (const std::string& name : FileNamesEndingWith(RecordFolder(), kRecordSuffix))
            RemoveFile(RecordFolder() + name);
    }

    void undoesRecordedPasses();
    void menuOpensTheHistory();
};

// Three recorded passes, newest first; each is put back from its record. An item renamed since
// is listed and left alone (a swap goes back whole or not at all), a pass the rename list still
// holds is left to the list, and a pass a crash cut short goes back as far as it got.
void HistoryTest::undoesRecordedPasses()
{
    // One folder per pass gives each history row its own folder text to identify it by.
    const RawFolder first;
    const RawFolder second;
    const RawFolder third;
    first.AddFile("x");
    second.AddFile("a");
    second.AddFile("b");
    third.AddFile("p");
    const auto firstBefore = first.Snapshot();
    const auto thirdBefore = third.Snapshot();
    // The record name is kept so the dialog can be told later that the rename list still holds
    // this pass.
    const std::string renameX = RecordedPass({first.Row("x")}, {"y"});
    // Swapping a and b forms a two-item cycle.
    RecordedPass({second.Row("a"), second.Row("b")}, {"b", "a"});
    // Renaming a to z after the swap means one member of the cycle no longer bears its new name,
    // so undo must refuse the whole swap.
    QCOMPARE(::rename((second.Path() + "a").c_str(), (second.Path() + "z").c_str()), 0);
    const auto secondAfter = second.Snapshot();
    CutShortPass({third.Row("p")}, {"q"}, 1, RecordFolder());

    MessageCatcher catcher;
    {
        // The second argument lists records the rename list still holds. renameX is the oldest
        // pass, so it sits at row 2, and the block ends before the next dialog opens.
        TfrmHistory heldByList(RecordFolder(), {renameX});
        ClickUndo(heldByList, 2);
        QCOMPARE(catcher.Texts(),
                 QStringList{QStringLiteral("This rename is still in the rename list: undo it there with Undo Rename (Ctrl+Z).")});
        QCOMPARE(first.Snapshot().count("y"), std::size_t(1));
    }

    catcher.Clear();
    // No held records, so every row may be undone from the dialog.
    TfrmHistory history(RecordFolder(), {});
    QCOMPARE(history.objectName(), QStringLiteral("TfrmHistory"));
    const auto& view = *Find<QTableView>(history, "lvwHistory");
    // Newest first: third, second, first. RecordedPass's 5 ms sleep keeps the timestamps apart.
    QCOMPARE(view.model()->rowCount(), 3);
    QCOMPARE(Cell(view, 0, 1), QString::fromStdString(third.Path()));
    QCOMPARE(Cell(view, 1, 1), QString::fromStdString(second.Path()));
    QCOMPARE(Cell(view, 2, 1), QString::fromStdString(first.Path()));
    QCOMPARE((QStringList{Cell(view, 0, 2), Cell(view, 1, 2), Cell(view, 2, 2)}), (QStringList{u"1"_s, u"2"_s, u"1"_s}));
    QCOMPARE((QStringList{Cell(view, 0, 3), Cell(view, 1, 3), Cell(view, 2, 3)}),
             (QStringList{u"Cut short"_s, u"No"_s, u"No"_s}));
    // The time cell has two two-digit fields, a four-digit year and then hh:mm:ss.
    QVERIFY(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s).match(Cell(view, 0, 0)).hasMatch());

    // The refused swap still raises one message that names the stray item. The folder stays as it
    // was, yet the row turns "Yes" and Undo is disabled for it.
    ClickUndo(history, 1);
    QCOMPARE(catcher.Messages().size(), 1);
    const QString text = catcher.Messages()[0].text;
    QVERIFY2(text.startsWith(u"Some items were not renamed back !"_s), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(second.Path() + "a: An item of its cycle no longer bears its new name")),
             qPrintable(text));
    QCOMPARE(second.Snapshot(), secondAfter);
    QCOMPARE(Cell(view, 1, 3), u"Yes"_s);
    QVERIFY(!Find<QPushButton>(history, "btnUndo")->isEnabled());

    catcher.Clear();
    // The first pass and the cut-short pass both go back silently, restoring their folders'
    // original snapshots.
    ClickUndo(history, 2);
    ClickUndo(history, 0);
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(first.Snapshot(), firstBefore);
    QCOMPARE(third.Snapshot(), thirdBefore);
    QCOMPARE((QStringList{Cell(view, 0, 3), Cell(view, 1, 3), Cell(view, 2, 3)}),
             (QStringList{u"Yes"_s, u"Yes"_s, u"Yes"_s}));
}

// File > Rename History... opens the history; the command has no shortcut.
void HistoryTest::menuOpensTheHistory()
{
    TfrmMain window;
    window.show();
    auto* action = Find<QAction>(window, "actHistory");
    QCOMPARE(action->text(), u"Rename &History..."_s);
    QVERIFY(action->shortcut().isEmpty());
    const QList<QAction*> entries = Find<QMenu>(window, "File1")->actions();
    QVERIFY(std::any_of(entries.begin(), entries.end(), [](const QAction* entry) {
        return entry->objectName() == u"RenameHistory1" && entry->text() == u"Rename &History...";
    }));
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        opened = dialog && dialog->objectName() == u"TfrmHistory";
        if (dialog)
            dialog->accept();
    });
    action->trigger();
    QVERIFY(opened);
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"

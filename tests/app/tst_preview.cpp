/*
 * Checks the rename list's preview column, the status line beneath it, and the F2 rename with its
 * conflict question, all against real files in a temporary folder. init gives each test a fresh
 * QTemporaryDir and a shown, active main window, and cleanup drops the window before the folder.
 * AddItems creates each file or folder and appends a matching RenameItem row, while MakeFiles
 * creates files the list does not hold, so that they can collide with new names. FolderContents
 * maps every entry to its bytes, which lets a test compare the folder before and after a rename or
 * an undo. Data-driven tests pass their option setups as Setup callables through the test data
 * table.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

using Setup = std::function<void(TfrmMain&)>;
// Registering the callable and the map type lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(Setup)
// Each entry of a folder and what it holds.
using Contents = std::map<QString, QByteArray>;
Q_DECLARE_METATYPE(Contents)

namespace {

void Check(TfrmMain& window, const char* name)
{
    // This helper only ever turns a check on; tests use it to pick a radio button or switch a box
    // on.
    Find<QAbstractButton>(window, name)->setChecked(true);
}

void Type(TfrmMain& window, const char* name, const QString& text)
{
    Find<QLineEdit>(window, name)->setText(text);
}

QString Status(const TfrmMain& window)
{
    // The status line under the list. The tests expect it to be empty while the list is empty.
    return Find<QLabel>(window, "lblPlanStatus")->text();
}

QStringList PreviewColumn(const TfrmMain& window, int role = Qt::DisplayRole)
{
    // Cells are read in the model's current row order, so comparisons follow whatever sort is in
    // effect.
    const RenamedModel* model = RenameList(window);
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, RenamedModel::kPreviewColumn).data(role).toString();
    return cells;
}

// What a message box showed, and how it was answered.
struct Question {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;
    // Captions of the box's default and escape buttons, or empty when the box has none.
    QString defaultButton;
    QString escapeButton;
};

// Answers the next message box with the button of that caption, or with Esc when none is given.
void Answer(const QString& button, Question& seen)
{
    // The box blocks the call that raises it, so a heap timer polling every 5 ms catches it inside
    // its nested event loop. seen is captured by reference and must outlive the answer.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer is stopped before the click, because the click closes the box and returns to
        // code that might raise another.
        poll->deleteLater();
        poll->stop();
        // The button list and the two captions are filled in below.
        seen = {box->icon(), box->windowTitle(), box->text(), {}, {}, {}};
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* each : box->buttons()) {
            seen.buttons << each->text();
            if (each->text() == button)
                chosen = each;
        }
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        // An empty or unmatched caption answers with Esc, which exercises the box's escape button.
        if (chosen)
            chosen->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start(5);
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewAndStatus_data();
    void previewAndStatus();
    void followsEveryChange();
    void conflictQuestion_data();
    void conflictQuestion();
    void noNameUsable();
    void f2LooksAtTheDiskAgain();
    void chainsRenamedAndUndoneAfterSorting_data();
    void chainsRenamedAndUndoneAfterSorting();

private:
    // Files (folders) of the temporary folder, each holding its own name, added as list rows.
    void AddItems(const QStringList& names, bool folders = false);
    // Files outside the list.
    void MakeFiles(const QStringList& names);
    Contents FolderContents() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_window;
};

void PreviewTest::init()
{
    // A new folder and window per test keep files and list rows from leaking between data rows.
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    m_window->activateWindow();
    // Key clicks sent to the window need it to be active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void PreviewTest::cleanup()
{
    // The window, which lists the folder's entries, goes before the folder.
    m_window.reset();
    m_dir.reset();
}

void PreviewTest::AddItems(const QStringList& names, bool folders)
{
    std::vector<RenameItem> rows;
    for (const QString& name : names) {
        if (folders) {
            QVERIFY(QDir(m_dir->path()).mkdir(name));
        } else {
            QFile file(m_dir->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file holds its own name, so after a rename FolderContents shows which original
            // file each new name came from.
            file.write(name.toUtf8());
        }
        RenameItem row;
        row[RenameItem::OriginalName] = name.toStdString();
        row[RenameItem::Path] = m_dir->path().toStdString() + "/";
        // Fixed dates keep the row data independent of the real file times.
        row[RenameItem::ModifiedDate] = row[RenameItem::Created] = row[RenameItem::Accessed] = "05/03/2009";
        rows.push_back(row);
    }
    RenameList(*m_window)->Append(rows);
}

void PreviewTest::MakeFiles(const QStringList& names)
{
    for (const QString& name : names) {
        QFile file(m_dir->filePath(name));
        // The file is only opened for writing and is closed at scope end, so it stays empty.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

Contents PreviewTest::FolderContents() const
{
    Contents contents;
    for (const QString& name : QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(m_dir->filePath(name));
        // Entries that cannot be read as files, such as folders, are recorded with a marker.
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return contents;
}

void PreviewTest::previewAndStatus_data()
{
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("outside");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("preview");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("status");

    const Setup upper = [](TfrmMain& window) { Check(window, "rbUpper"); };
    const Setup counterFrom = [](TfrmMain& window) {
        Check(window, "cbCountPre");
        Type(window, "edSFrom", QStringLiteral("5"));
    };
    const Setup renumber = [](TfrmMain& window) {
        Check(window, "cbNum");
        Check(window, "cbCountPre");
        Type(window, "edSFrom", QStringLiteral("2"));
    };
    const QString exists = QStringLiteral("a file of that name exists");
    // The counter starts at 5 and is placed before the extension, so a, b and c become a5, b6 and
    // c7.
    QTest::newRow("counter") << false << QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s} << QStringList{} << counterFrom
                             << QStringList{u"a5.txt"_s, u"b6.txt"_s, u"c7.txt"_s} << QStringList{QString(), QString(), QString()}
                             << QStringLiteral("3 files: 3 to rename, 0 unchanged, 0 conflicts");
    // A.txt already exists outside the list, so a.txt's upper-case name collides while b.txt
    // renames.
    QTest::newRow("target exists") << false << QStringList{u"a.txt"_s, u"b.txt"_s} << QStringList{u"A.txt"_s} << upper
                                   << QStringList{u"A.txt"_s, u"B.txt"_s} << QStringList{exists, QString()}
                                   << QStringLiteral("2 files: 1 to rename, 0 unchanged, 1 conflict");
    // With cbNum, digits leave the names: a1 and a2 both become a.txt and are both marked. b.txt
    // keeps its name and counts as unchanged.
    QTest::newRow("one name twice, one unchanged")
        << false << QStringList{u"a1.txt"_s, u"a2.txt"_s, u"b.txt"_s} << QStringList{}
        << Setup([](TfrmMain& window) { Check(window, "cbNum"); }) << QStringList{u"a.txt"_s, u"a.txt"_s, u"b.txt"_s}
        << QStringList{u"another row gets the same name"_s, u"another row gets the same name"_s, QString()}
        << QStringLiteral("3 files: 0 to rename, 1 unchanged, 2 conflicts");
    // Numbering f1, f2 and f3 from 2 gives f2, f3 and f4. f2 and f3 are held by rows of the same
    // pass, so they are no conflict.
    QTest::newRow("a shift frees its own targets")
        << false << QStringList{u"f1.txt"_s, u"f2.txt"_s, u"f3.txt"_s} << QStringList{} << renumber
        << QStringList{u"f2.txt"_s, u"f3.txt"_s, u"f4.txt"_s} << QStringList{QString(), QString(), QString()}
        << QStringLiteral("3 files: 3 to rename, 0 unchanged, 0 conflicts");
    QTest::newRow("done rows apart")
        << false << QStringList{u"a.txt"_s, u"b.txt"_s} << QStringList{}
        << Setup([](TfrmMain& window) {
               // Row 0 already has a New Name, so it counts as done: its preview cell is empty and
               // it is left out of the other counts.
               RenameList(window)->MutableRows()[0][RenameItem::NewName] = "x.txt";
               Check(window, "rbUpper");
           })
        << QStringList{QString(), u"B.txt"_s} << QStringList{QString(), QString()}
        << QStringLiteral("2 files: 1 to rename, 0 unchanged, 0 conflicts, 1 done");
    QTest::newRow("folders") << true << QStringList{u"a"_s, u"b"_s} << QStringList{u"A"_s} << upper
                             << QStringList{u"A"_s, u"B"_s} << QStringList{exists, QString()}
                             << QStringLiteral("2 folders: 1 to rename, 0 unchanged, 1 conflict");
    // An empty start number empties every preview cell and puts the parse error in the status
    // line.
    QTest::newRow("unreadable start number")
        << false << QStringList{u"a.txt"_s} << QStringList{}
        << Setup([](TfrmMain& window) { Type(window, "edSFrom", QString()); }) << QStringList{QString()} << QStringList{QString()}
        << QStringLiteral("'' is not a valid integer value.");
}

// Conflicts show in the error colour with the warning icon and their reason as the tooltip.
void PreviewTest::previewAndStatus()
{
    QFETCH(bool, folders);
    QFETCH(QStringList, items);
    QFETCH(QStringList, outside);
    QFETCH(Setup, setup);
    QFETCH(QStringList, preview);
    QFETCH(QStringList, reasons);
    QFETCH(QString, status);
    // Switching to folders empties the list, so it must come before AddItems.
    if (folders)
        Check(*m_window, "rbShowFolders");
    MakeFiles(outside);
    AddItems(items, folders);
    MessageCatcher catcher;
    setup(*m_window);

    // The value is polled, since the status line may update only after pending events are
    // processed.
    QTRY_COMPARE(Status(*m_window), status);
    QCOMPARE(PreviewColumn(*m_window), preview);
    QCOMPARE(PreviewColumn(*m_window, Qt::ToolTipRole), reasons);
    for (int row = 0; row < reasons.size(); ++row) {
        const QModelIndex cell = RenameList(*m_window)->index(row, RenamedModel::kPreviewColumn);
        const QColor colour = cell.data(Qt::ForegroundRole).value<QBrush>().color();
        const bool conflict = !reasons[row].isEmpty();
        // The error colour is judged loosely: it must be valid, with red above 150 and green below
        // 80.
        QCOMPARE(conflict, colour.isValid() && colour.red() > 150 && colour.green() < 80);
        QCOMPARE(conflict, !cell.data(Qt::DecorationRole).value<QIcon>().isNull());
    }
}

// The preview follows typing, sorting, removing and clearing, beside "New Name"; an unreadable
// start number shows in the line under the list, not in a message box of its own.
void PreviewTest::followsEveryChange()
{
    auto* header = Find<QTableView>(*m_window, "lvwRenamed")->horizontalHeader();
    // The preview sits right after New Name in visual order and is not hidden.
    QCOMPARE(header->visualIndex(RenamedModel::kPreviewColumn), header->visualIndex(RenameItem::NewName) + 1);
    QVERIFY(!header->isSectionHidden(RenamedModel::kPreviewColumn));
    QCOMPARE(Status(*m_window), QString());

    AddItems({u"b.txt"_s, u"a.txt"_s, u"c.txt"_s});
    Check(*m_window, "cbCountPre");
    // Rows keep their insertion order b, a, c, and the counter starts at 1, giving 1, 2 and 3.
    QTRY_COMPARE(PreviewColumn(*m_window), (QStringList{u"b1.txt"_s, u"a2.txt"_s, u"c3.txt"_s}));
    auto* start = Find<QLineEdit>(*m_window, "edSFrom");
    // With everything selected, typing "12" replaces the old start number.
    start->selectAll();
    MessageCatcher catcher;
    QTest::keyClicks(start, QStringLiteral("12"));
    QTRY_COMPARE(PreviewColumn(*m_window), (QStringList{u"b12.txt"_s, u"a13.txt"_s, u"c14.txt"_s}));

    // Sorting by the original name reorders the rows, and the counter follows the new order: a12,
    // b13, c14.
    emit header->sectionClicked(RenameItem::OriginalName);
    QTRY_COMPARE(PreviewColumn(*m_window), (QStringList{u"a12.txt"_s, u"b13.txt"_s, u"c14.txt"_s}));
    // The preview has no order of its own: a click on its header changes nothing.
    const bool sortFlag = RenameList(*m_window)->SortFlag();
    emit header->sectionClicked(RenamedModel::kPreviewColumn);
    QCOMPARE(RenameList(*m_window)->SortFlag(), sortFlag);
    QCOMPARE(PreviewColumn(*m_window), (QStringList{u"a12.txt"_s, u"b13.txt"_s, u"c14.txt"_s}));
    // Removing the middle row renumbers the rest, so c drops from 14 to 13.
    Find<QTableView>(*m_window, "lvwRenamed")->selectRow(1);
    Find<QAction>(*m_window, "actRemoveSel")->trigger();
    QTRY_COMPARE(Status(*m_window), QStringLiteral("2 files: 2 to rename, 0 unchanged, 0 conflicts"));
    QCOMPARE(PreviewColumn(*m_window), (QStringList{u"a12.txt"_s, u"c13.txt"_s}));

    // Two backspaces empty "12", which makes the start number unreadable.
    QTest::keyClick(start, Qt::Key_Backspace);
    QTest::keyClick(start, Qt::Key_Backspace);
    QTRY_COMPARE(Status(*m_window), QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(PreviewColumn(*m_window), (QStringList{QString(), QString()}));
    QVERIFY(catcher.Messages().isEmpty());  // shown in place, never in a box
    // A command still stops with its box.
    Find<QAction>(*m_window, "actRename")->trigger();
    QCOMPARE(catcher.Texts(), QStringList{u"'' is not a valid integer value."_s});
    catcher.Clear();
    // Typing 7 into the empty edit makes the start number valid again.
    QTest::keyClick(start, Qt::Key_7);
    QTRY_COMPARE(PreviewColumn(*m_window), (QStringList{u"a7.txt"_s, u"c8.txt"_s}));
    QVERIFY(catcher.Messages().isEmpty());

    Find<QAction>(*m_window, "actClearList")->trigger();
    // Clearing the list empties the status line again.
    QTRY_COMPARE(Status(*m_window), QString());
}

void PreviewTest::conflictQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("Cancel") << u"Cancel"_s << false;
    QTest::newRow("Esc") << QString() << false;
    QTest::newRow("Rename Others") << u"Rename Others"_s << true;
}

// F2 asks before renaming around conflicts; only "Rename Others" renames, and only the others.
void PreviewTest::conflictQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, renamed);
    // B.txt and C.txt exist outside the list, so b.txt's and c.txt's upper-case names conflict,
    // while a and d do not.
    MakeFiles({u"B.txt"_s, u"C.txt"_s});
    AddItems({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s});
    Check(*m_window, "rbUpper");
    // By default the folder must end as it began. When renamed, a and d become A and D, the empty
    // B and C stay, and b and c keep their names.
    Contents expected = FolderContents();
    if (renamed)
        expected = {{u"A.txt"_s, "a.txt"}, {u"B.txt"_s, ""}, {u"C.txt"_s, ""}, {u"D.txt"_s, "d.txt"}, {u"b.txt"_s, "b.txt"}, {u"c.txt"_s, "c.txt"}};

    Question seen;
    // The answer is armed before F2, because the question blocks the key handler.
    Answer(answer, seen);
    QTest::keyClick(m_window.get(), Qt::Key_F2);

    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.title, QStringLiteral("Quillmark"));
    QCOMPARE(seen.text, QStringLiteral("2 of 4 new names conflict (first: B.txt: a file of that name exists). "
                                       "Rename the other 2?"));
    QCOMPARE(seen.buttons, (QStringList{u"Rename Others"_s, u"Cancel"_s}));
    // Cancel is both the default and the escape button, so neither Enter nor Esc renames anything.
    QCOMPARE(seen.defaultButton, QStringLiteral("Cancel"));
    QCOMPARE(seen.escapeButton, QStringLiteral("Cancel"));
    QCOMPARE(FolderContents(), expected);
    const std::vector<RenameItem>& rows = RenameList(*m_window)->Rows();
    // Row 1, b.txt, is in conflict and keeps an empty NewName and Org whichever answer is given.
    QCOMPARE(rows[1][RenameItem::NewName], std::string());
    QCOMPARE(rows[1][RenameItem::Org], std::string());
    // Row 0 is done only when "Rename Others" was chosen.
    QCOMPARE(rows[0].IsDone(), renamed);
}

// With every new name in conflict there is nothing to ask: a warning, and nothing renamed.
void PreviewTest::noNameUsable()
{
    // Both upper-case targets already exist, so no row has a usable name.
    MakeFiles({u"A.txt"_s, u"B.txt"_s});
    AddItems({u"a.txt"_s, u"b.txt"_s});
    Check(*m_window, "rbUpper");
    const Contents before = FolderContents();
    MessageCatcher catcher;
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    QCOMPARE(catcher.Texts(), QStringList{u"None of the new names can be used (first: A.txt: a file of that name exists)."_s});
    QCOMPARE(catcher.Messages().constFirst().icon, QMessageBox::Warning);
    QCOMPARE(FolderContents(), before);
}

// F2 reads the folder again: a file that appeared after the preview was worked out is a conflict,
// and the list shows it while the question waits.
void PreviewTest::f2LooksAtTheDiskAgain()
{
    AddItems({u"a.txt"_s, u"b.txt"_s});
    Check(*m_window, "rbUpper");
    QTRY_COMPARE(Status(*m_window), u"2 files: 2 to rename, 0 unchanged, 0 conflicts"_s);
    // A.txt is created after the preview showed no conflict, and F2 must still see it.
    MakeFiles({u"A.txt"_s});
    MessageCatcher catcher;
    QString statusWhileAsked;
    // The callback runs while the question is open and records the status line at that moment.
    catcher.AnswerWith(u"Cancel"_s, [&] { statusWhileAsked = Status(*m_window); });
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    QCOMPARE(catcher.Texts(), QStringList{u"1 of 2 new names conflicts (first: A.txt: a file of that name exists). Rename the other 1?"_s});
    QCOMPARE(statusWhileAsked, u"2 files: 1 to rename, 0 unchanged, 1 conflict"_s);
    QCOMPARE(PreviewColumn(*m_window, Qt::ToolTipRole), (QStringList{u"a file of that name exists"_s, QString()}));
}

void PreviewTest::chainsRenamedAndUndoneAfterSorting_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Contents>("after");
    // Each target is the next row's current name: f3 must become f4 before f2 can become f3, and
    // so on.
    QTest::newRow("shift") << QStringList{u"f1.txt"_s, u"f2.txt"_s, u"f3.txt"_s} << QStringLiteral("2")
                           << Contents{{u"f2.txt"_s, "f1.txt"}, {u"f3.txt"_s, "f2.txt"}, {u"f4.txt"_s, "f3.txt"}};
    // x2 and x1 exchange names, which no plain one-by-one order allows; each file ends holding the
    // other's old bytes.
    QTest::newRow("swap") << QStringList{u"x2.txt"_s, u"x1.txt"_s} << QStringLiteral("1")
                          << Contents{{u"x1.txt"_s, "x2.txt"}, {u"x2.txt"_s, "x1.txt"}};
    // With the digits stripped and renumbered from 1 in row order, r2 becomes r1, r3 becomes r2
    // and r1 becomes r3, a three-file cycle.
    QTest::newRow("rotation") << QStringList{u"r2.txt"_s, u"r3.txt"_s, u"r1.txt"_s} << QStringLiteral("1")
                              << Contents{{u"r1.txt"_s, "r2.txt"}, {u"r2.txt"_s, "r3.txt"}, {u"r3.txt"_s, "r1.txt"}};
}

// Names held by other rows of the same pass are no conflict: F2 renames them in a working order,
// and Undo gives every file its name back whatever the list's order has become.
void PreviewTest::chainsRenamedAndUndoneAfterSorting()
{
    QFETCH(QStringList, items);
    QFETCH(QString, start);
    QFETCH(Contents, after);
    AddItems(items);
    const Contents before = FolderContents();
    Check(*m_window, "cbNum");
    Check(*m_window, "cbCountPre");
    Type(*m_window, "edSFrom", start);
    MessageCatcher catcher;
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    // No box appears, because names held by rows of the same pass raise no question.
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(FolderContents(), after);
    // Every row counts as done; the "N files:" part in front is not compared.
    QTRY_VERIFY(Status(*m_window).endsWith(QStringLiteral(" 0 to rename, 0 unchanged, 0 conflicts, %1 done").arg(items.size())));

    auto* header = Find<QTableView>(*m_window, "lvwRenamed")->horizontalHeader();
    // The list is re-sorted by New Name, so Undo meets the rows in an order other than the one
    // used for the rename.
    emit header->sectionClicked(RenameItem::NewName);
    emit header->sectionClicked(RenameItem::NewName);
    Find<QAction>(*m_window, "actUndoRen")->trigger();
    QCOMPARE(catcher.Texts(), QStringList());
    // Every file is back under its old name with its old bytes, and no row stays done.
    QCOMPARE(FolderContents(), before);
    for (const RenameItem& row : RenameList(*m_window)->Rows())
        QVERIFY(!row.IsDone());
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"

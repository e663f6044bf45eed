/*
 * Tests whole rename passes driven from the main window against real files in a temporary folder.
 * It covers refusals, rename and undo, copying, CSV and M3U export, conflict questions, failure
 * counts, plan errors, and the file list's refresh. init gives each slot a fresh QTemporaryDir and
 * a shown, active window, and cleanup destroys the window before the folder. AddFiles and
 * AddFolders create entries on disk and append matching rows. MakeFiles creates files outside the
 * list so that a pass meets names already taken. File dialogs run modally, so AnswerFileDialog is
 * armed before the action that opens one.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "source/FileFilter.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

void Trigger(const TfrmMain& window, const char* action)
{
    Find<QAction>(window, action)->trigger();
}

// Answers the next file dialog with `path`.
void AnswerFileDialog(const QString& path)
{
    // The 50 ms timer fires inside the modal dialog's event loop. It types the path into the
    // dialog's name field and accepts, which returns control to the triggering action.
    QTimer::singleShot(50, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QStringList FilesIn(const QString& folder)
{
    // Files only, sorted by name, so expected lists are alphabetical rather than in pass order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class PassesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusals();
    void renameUndoCopyAndExport();
    void refusedNamesRenameNothing_data();
    void refusedNamesRenameNothing();
    void playlistLeavesOutLineBreaks();
    void failureMessagesSayHowMany();
    void foldersInConflictAreLeftAlone();
    void planErrorRenamesNothing_data();
    void planErrorRenamesNothing();
    void fileListFollowsPasses();

private:
    std::vector<RenameItem> AddFiles(std::initializer_list<const char*> names);
    void AddFolders(std::initializer_list<const char*> names);
    void MakeFiles(std::initializer_list<const char*> names);

    // Each slot gets a new folder and window, so no state carries between slots.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_window;
};

void PassesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    m_window->activateWindow();
    // Waiting until the window is active lets the F2 and Ctrl+Z key clicks reach its shortcuts.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void PassesTest::cleanup()
{
    // The window goes first so it stops using the folder before the folder is deleted.
    m_window.reset();
    m_dir.reset();
}

std::vector<RenameItem> PassesTest::AddFiles(std::initializer_list<const char*> names)
{
    std::vector<RenameItem> rows;
    for (const char* name : names) {
        QFile file(m_dir->filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        // Each file holds its own name as content. The open result is not checked here, unlike in
        // MakeFiles.
        file.write(name);
        RenameItem row;
        row[RenameItem::OriginalName] = name;
        row[RenameItem::Path] = m_dir->path().toStdString() + "/";
        row[RenameItem::Type] = "Text";
        // The fixed date "05/03/2009" is what the CSV export check expects in its date column.
        row[RenameItem::ModifiedDate] = row[RenameItem::Created] = row[RenameItem::Accessed] = "05/03/2009";
        rows.push_back(row);
    }
    RenameList(*m_window)->Append(rows);
    return rows;
}

void PassesTest::AddFolders(std::initializer_list<const char*> names)
{
    std::vector<RenameItem> rows;
    for (const char* name : names) {
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf8(name)));
        RenameItem row;
        row[RenameItem::OriginalName] = name;
        row[RenameItem::Path] = m_dir->path().toStdString() + "/";
        // Folder rows carry no Type, unlike file rows.
        row[RenameItem::ModifiedDate] = row[RenameItem::Created] = row[RenameItem::Accessed] = "05/03/2009";
        rows.push_back(row);
    }
    RenameList(*m_window)->Append(rows);
}

// Files outside the list, which take the names a pass wants.
void PassesTest::MakeFiles(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        QFile file(m_dir->filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void PassesTest::refusals()
{
    MessageCatcher catcher;
    // On an empty window each of the five commands refuses, giving the first five expected
    // messages in this order.
    for (const char* action : {"actRename", "actUndoRen", "actCopyRen", "actSaveCSV", "actSaveM3U"})
        Trigger(*m_window, action);
    AddFiles({"a.txt"});
    Find<QAbstractButton>(*m_window, "cbFDatePre")->setChecked(true);
    // With a date stamp on and a format always chosen, this rename goes through with no message at
    // all.
    Trigger(*m_window, "actRename");
    Find<QAbstractButton>(*m_window, "cbFDatePre")->setChecked(false);
    // A row with a NewName counts as renamed, so a second rename is refused.
    RenameList(*m_window)->MutableRows()[0][RenameItem::NewName] = "b.txt";
    Trigger(*m_window, "actRename");
    // With NewName cleared, no row looks renamed, so undo refuses.
    RenameList(*m_window)->MutableRows()[0][RenameItem::NewName].clear();
    Trigger(*m_window, "actUndoRen");
    Trigger(*m_window, "actCopyRen");  // nothing renamed: silent
    Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);
    // In folder mode, copying is refused with its own message.
    Trigger(*m_window, "actCopyRen");
    QCOMPARE(catcher.Texts(), (QStringList{
        QStringLiteral("Please select at least one file / folder to rename !"),
        QStringLiteral("The rename file list is empty !"),
        QStringLiteral("The file list is empty, add some files and rename them first !"),
        QStringLiteral("The file list is empty, add some files to the list and rename them first !"),
        QStringLiteral("Only MP3 files can be saved to a M3U playlist !"),
        QStringLiteral("All items in the rename list are already renamed !"),
        QStringLiteral("Cannot undo rename as no file or folder has been renamed yet !"),
        QStringLiteral("Only files can be copied to another location !"),
    }));
    // The date-format refusal cannot occur through the list box, which always has a choice.
}

void PassesTest::renameUndoCopyAndExport()
{
    AddFiles({"one.txt", "two.txt", "three.txt"});
    Find<QLineEdit>(*m_window, "edSFrom")->setText(QStringLiteral("5"));
    Find<QAbstractButton>(*m_window, "cbCountPre")->setChecked(true);
    MessageCatcher catcher;
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    QCOMPARE(catcher.Texts(), QStringList());
    // The counter starts at 5 and follows list order: one5, two6, three7. FilesIn then sorts these
    // by name.
    QCOMPARE(FilesIn(m_dir->path()), (QStringList{QStringLiteral("one5.txt"), QStringLiteral("three7.txt"), QStringLiteral("two6.txt")}));
    QVERIFY(Find<QWidget>(*m_window, "TfrmRenProg")->isHidden());

    QTemporaryDir copies;
    AnswerFileDialog(copies.path());
    Trigger(*m_window, "actCopyRen");
    QCOMPARE(FilesIn(copies.path()).size(), 3);
    // The success message ends the target folder with "/".
    QCOMPARE(catcher.Texts().last(), QStringLiteral("Files copied to ") + copies.path() + QStringLiteral("/ successfully !"));

    const QString csv = copies.filePath(QStringLiteral("list"));
    AnswerFileDialog(csv);
    Trigger(*m_window, "actSaveCSV");
    // The export adds ".csv" to the name typed in the dialog.
    QFile report(csv + QStringLiteral(".csv"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    QVERIFY(text.startsWith("Quillmark - Renamed Files List \r\n"));
    // Lines end in CRLF. A row holds the old name, new name, folder, type and date.
    QVERIFY(text.contains("\r\none.txt,one5.txt," + m_dir->path().toUtf8() + "/,Text,05/03/2009\r\n"));

    // The file dialogs took focus, so the window is made active again before Ctrl+Z.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FilesIn(m_dir->path()), (QStringList{QStringLiteral("one.txt"), QStringLiteral("three.txt"), QStringLiteral("two.txt")}));
    QCOMPARE(RenameList(*m_window)->Rows()[1][RenameItem::NewName], std::string());
    // Only the copy's success box was shown; the rename, the export and the undo were silent.
    QCOMPARE(catcher.Messages().size(), 1);
}

// A blank name, or one holding "/", refuses the whole pass before the disk is touched, and
// before any question about conflicts (a.txt is taken).
void PassesTest::refusedNamesRenameNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank") << QString() << QStringLiteral("A file name cannot be blank !");
    QTest::newRow("slash") << QStringLiteral("x/") << QStringLiteral("A file name cannot contain the character / !");
}

void PassesTest::refusedNamesRenameNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // a.txt is taken outside the list. cbNum and the prefix text shape the new names, and the
    // catcher must then hold only the refusal.
    MakeFiles({"a.txt"});
    AddFiles({"a1.txt", "22.txt", "b3.txt"});
    Find<QAbstractButton>(*m_window, "cbNum")->setChecked(true);
    Find<QLineEdit>(*m_window, "edText")->setText(text);
    // The prefix is switched on only for the "x/" case. The blank case relies on a list name
    // coming out empty.
    Find<QAbstractButton>(*m_window, "cbTextPre")->setChecked(!text.isEmpty());
    MessageCatcher catcher;
    Trigger(*m_window, "actRename");
    QCOMPARE(catcher.Texts(), QStringList{message});
    QCOMPARE(FilesIn(m_dir->path()), (QStringList{QStringLiteral("22.txt"), QStringLiteral("a.txt"), QStringLiteral("a1.txt"), QStringLiteral("b3.txt")}));
    for (const RenameItem& row : RenameList(*m_window)->Rows())
        QCOMPARE(row[RenameItem::Org], std::string());
}

// The playlist holds the other files; one message after it names what was left out.
void PassesTest::playlistLeavesOutLineBreaks()
{
    AddFiles({"one.mp3", "two\nlines.mp3", "three.mp3"});
    // The filter under which M3U export proceeds here.
    Find<QComboBox>(*m_window, "cboFilter")->setCurrentIndex(2);
    const QString playlist = m_dir->filePath(QStringLiteral("list.m3u"));
    MessageCatcher catcher;
    AnswerFileDialog(playlist);
    Trigger(*m_window, "actSaveM3U");

    const QString folder = m_dir->path() + u'/';
    QCOMPARE(catcher.Texts(), QStringList{
        QStringLiteral("Some files were left out of the playlist because their names hold a line break !\r\n"
                       "1 of 3 files, first: ") + folder + QStringLiteral("two\u21B5lines.mp3")});
    QCOMPARE(catcher.Messages().constFirst().icon, QMessageBox::Warning);
    QFile file(playlist);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dir = QFile::encodeName(folder);
    // A #EXTM3U header, then an #EXTINF line and the full path (encoded with QFile::encodeName)
    // for each kept file, all CRLF-ended.
    QCOMPARE(file.readAll(), "#EXTM3U\r\n#EXTINF:0, - \r\n" + dir + "one.mp3\r\n#EXTINF:0, - \r\n" + dir + "three.mp3\r\n");
}

// Each failure message says how many of how many items failed and names the first three. The
// plan leaves A.txt and B.txt alone; C.txt and D.txt appear while F2's question waits.
void PassesTest::failureMessagesSayHowMany()
{
    AddFiles({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    MakeFiles({"A.txt", "B.txt"});
    Find<QAbstractButton>(*m_window, "rbUpper")->setChecked(true);
    MessageCatcher catcher;
    // The answer's callback makes C.txt and D.txt after the question, so c and d then fail at the
    // disk with "File exists".
    catcher.AnswerWith(QStringLiteral("Rename Others"), [this] { MakeFiles({"C.txt", "D.txt"}); });
    Trigger(*m_window, "actRename");
    // Two boxes: the conflict question, then the failure report of 2 out of the 3 attempted (c, d,
    // e).
    QCOMPARE(catcher.Texts().size(), 2);
    QCOMPARE(catcher.Texts().last(), QStringLiteral(
        "Some files could not be renamed !\r\nPossible Reason: File exists\r\n2 of 3 files, first: c.txt, d.txt"));

    catcher.Clear();
    // Only E.txt was renamed, so deleting it makes the undo fail for 1 of 1.
    QFile::remove(m_dir->filePath(QStringLiteral("E.txt")));
    Trigger(*m_window, "actUndoRen");
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral(
        "Some files could not be renamed back !\r\nPossible Reason: No such file or directory\r\n1 of 1 files, first: E.txt")});

    RenameList(*m_window)->Clear();
    // rbUpper is still on, so x, y and z become X, Y and Z.
    AddFiles({"x", "y", "z"});
    Trigger(*m_window, "actRename");
    // Deleting Y makes the copy fail for 1 of the 3 renamed files.
    QFile::remove(m_dir->filePath(QStringLiteral("Y")));
    QTemporaryDir copies;
    catcher.Clear();
    AnswerFileDialog(copies.path());
    Trigger(*m_window, "actCopyRen");
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral(
        "Some files could not be copied !\r\nPossible Reason: No such file or directory\r\n1 of 3 files, first: Y")});
}

// A folder or a file of the target name makes a conflict: F2 asks, and renames only the others.
void PassesTest::foldersInConflictAreLeftAlone()
{
    Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);
    // The counter gives a1, b2 and c3. A folder b2 and a file c3 already exist, so b and c
    // conflict.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("b2")));
    MakeFiles({"c3"});
    AddFolders({"a", "b", "c"});
    Find<QAbstractButton>(*m_window, "cbCountPre")->setChecked(true);
    MessageCatcher catcher;
    catcher.AnswerWith(QStringLiteral("Rename Others"));
    Trigger(*m_window, "actRename");
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral(
        "2 of 3 new names conflict (first: b2: a folder of that name exists). Rename the other 1?")});
    // Only a became a1; b and c are untouched beside the existing b2 and c3.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("a1"), QStringLiteral("b"), QStringLiteral("b2"), QStringLiteral("c"), QStringLiteral("c3")}));
    QCOMPARE(RenameList(*m_window)->Rows()[1][RenameItem::NewName], std::string());
}

// Row 1's date text is no date: the plan fails before the disk is touched, and the error goes
// to the general error display.
void PassesTest::planErrorRenamesNothing_data()
{
    QTest::addColumn<bool>("filesMode");
    QTest::newRow("files") << true;
    QTest::newRow("folders") << false;
}

void PassesTest::planErrorRenamesNothing()
{
    QFETCH(bool, filesMode);
    if (filesMode) {
        AddFiles({"a", "b"});
    } else {
        Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);
        AddFolders({"a", "b"});
    }
    // Row 1's Created date names a day that does not exist, which is enough to fail the plan.
    RenameList(*m_window)->MutableRows()[1][RenameItem::Created] = "31/02/2009";
    Find<QAbstractButton>(*m_window, "cbCountPre")->setChecked(true);
    MessageCatcher catcher;
    Trigger(*m_window, "actRename");
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("'31/02/2009' is not a valid date.")});
    QCOMPARE(catcher.Messages().constFirst().icon, QMessageBox::Critical);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Row 0 gets no Org value either, so the whole pass is refused, not only row 1.
    QCOMPARE(RenameList(*m_window)->Rows()[0][RenameItem::Org], std::string());
}

// The listed folder is shown again after a rename and its undo: Z to A as the user sorted it,
// the untouched selected name still selected.
void PassesTest::fileListFollowsPasses()
{
    MakeFiles({"keep.txt"});
    AddFiles({"one.txt", "two.txt", "three.txt"});
    auto* filter = Find<QComboBox>(*m_window, "cboFilter");
    // All files are shown, so keep.txt lists beside the renamed files.
    filter->setCurrentIndex(kAllFilesFilter);
    auto* tree = Find<QTreeView>(*m_window, "tvwFolders");
    // Making the temporary folder current in the tree fills lvwFiles with its files.
    tree->setCurrentIndex(qobject_cast<QFileSystemModel*>(tree->model())->index(m_dir->path()));
    auto* files = Find<QTableView>(*m_window, "lvwFiles");
    const auto shown = [files] {
        QStringList names;
        for (int row = 0; row < files->model()->rowCount(); ++row)
            names << files->model()->index(row, 0).data().toString();
        return names.join(u' ');
    };
    const auto selected = [files] {
        QStringList names;
        for (const QModelIndex& index : files->selectionModel()->selectedRows())
            names << index.data().toString();
        return names.join(u' ');
    };
    // The first click sorts ascending and the second descending, giving two, three, one, keep.
    for (int click = 0; click < 2; ++click)
        emit files->horizontalHeader()->sectionClicked(0);
    QCOMPARE(shown(), QStringLiteral("two.txt three.txt one.txt keep.txt"));
    // Row 3 is keep.txt, which is not in the rename list and stays untouched through both passes.
    files->selectRow(3);

    Find<QLineEdit>(*m_window, "edSFrom")->setText(QStringLiteral("5"));
    Find<QAbstractButton>(*m_window, "cbCountPre")->setChecked(true);
    MessageCatcher catcher;
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    // After the rename, the list is refilled in the same descending order: two6, three7, one5,
    // keep.
    QCOMPARE(shown(), QStringLiteral("two6.txt three7.txt one5.txt keep.txt"));
    QCOMPARE(selected(), QStringLiteral("keep.txt"));
    Trigger(*m_window, "actUndoRen");
    QCOMPARE(shown(), QStringLiteral("two.txt three.txt one.txt keep.txt"));
    QCOMPARE(selected(), QStringLiteral("keep.txt"));
    QCOMPARE(catcher.Texts(), QStringList());
}

QTEST_MAIN(PassesTest)
#include "tst_passes.moc"

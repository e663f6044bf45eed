/*
 * Drives the main window through Qt Test to check how entries get from the folder tree into the
 * file list and on to the rename list. Each test starts from a fresh temporary folder that init
 * fills with files of several extensions, an MP3 with an ID3v1 block and a two-level subfolder. By
 * then the window already shows that folder, and cleanup destroys both. Helpers find controls by
 * object name, read a model column sorted and select tree folders. Filter changes set the combo
 * box and then emit activated by hand, since setCurrentIndex alone does not emit that signal.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "tests/support/Id3v2Bytes.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Every cell of one column, sorted so that a comparison does not depend on the order the view
// lists its rows in.
QStringList Column(const QAbstractItemModel* model, int column)
{
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    cells.sort();
    return cells;
}

// A 128-byte ID3v1 block: TAG, then title, artist and album padded with spaces to 30 bytes and the
// year to 4. A comment of 30 zero bytes follows, so there is no track number, and then genre byte
// 17, which the tests expect to show as Rock. Each text must fit its field, since the pad length
// is the width minus the text's size.
QByteArray TagBlock(const char* title, const char* artist)
{
    QByteArray block("TAG");
    for (const char* text : {title, artist, "Album", "1999"}) {
        QByteArray field(text);
        // The year is told apart by its text, so only the fourth field gets the 4-byte width.
        field.append(QByteArray((field == "1999" ? 4 : 30) - field.size(), ' '));
        block += field;
    }
    block += QByteArray(30, '\0');
    block += char(17);
    return block;
}

} // namespace

// Each slot runs with its own temporary folder and window, made by init and destroyed by cleanup.
class AddingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheTreeFolder();
    void addCommandsAndMessages();
    void mp3TagsAndColumns();
    void modeSwitchClearsTheList();
    void walkAddsTheSubtree();
    void listChangedWhileAdding();
    void treeFollowsTheDisk();
    void refreshRelists();

private:
    void Write(const QString& name, const QByteArray& content = "x");
    void ShowFolder(const QString& path);
    QTableView* FileList() const { return Find<QTableView>(*m_window, "lvwFiles"); }
    RenamedModel* RenameList() const { return qobject_cast<RenamedModel*>(Find<QTableView>(*m_window, "lvwRenamed")->model()); }

    // Destroying it removes the folder and everything the test wrote into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_window;
};

void AddingTest::init()
{
    // Names chosen to cover the filters: two pictures whose extensions differ in case, a name
    // without an extension, an .mp that is not .mp3, an .mp3 without a tag, and a hidden file
    // starting with a dot.
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* name : {"b.jpg", "a.JPG", "notes", "clip.mp", "song.mp3", ".hidden.png"})
        Write(QString::fromLatin1(name));
    // Fifty filler bytes come before the block, so the tag sits at the end of real content; the
    // padded title is expected to show trimmed.
    Write(QStringLiteral("tagged.mp3"), QByteArray(50, 'x') + TagBlock("  Title  ", "Artist"));
    QDir(m_dir->path()).mkpath(QStringLiteral("sub/deeper"));
    Write(QStringLiteral("sub/c.jpg"));
    Write(QStringLiteral("sub/deeper/d.jpg"));
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    ShowFolder(m_dir->path());
}

void AddingTest::cleanup()
{
    // The window goes first, so it is never left showing a folder that has already been deleted.
    m_window.reset();
    m_dir.reset();
}

void AddingTest::Write(const QString& name, const QByteArray& content)
{
    QFile file(m_dir->filePath(name));
    // A failed QVERIFY in a helper returns only from the helper, but the test is still marked
    // failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void AddingTest::ShowFolder(const QString& path)
{
    // Selecting the folder's index in the tree is what makes the file list show that folder.
    auto* tree = Find<QTreeView>(*m_window, "tvwFolders");
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(folders->index(path));
}

void AddingTest::listsTheTreeFolder()
{
    // The default filter lists only the picture names, whatever the case of their extension,
    // includes the hidden file and leaves out subfolders.
    QCOMPARE(Column(FileList()->model(), 0),
             (QStringList{QStringLiteral(".hidden.png"), QStringLiteral("a.JPG"), QStringLiteral("b.jpg")}));
    auto* filter = Find<QComboBox>(*m_window, "cboFilter");
    // Index 2 is expected to list both .mp3 files and also clip.mp, while notes never shows.
    filter->setCurrentIndex(2);
    emit filter->activated(2);
    QCOMPARE(Column(FileList()->model(), 0),
             (QStringList{QStringLiteral("clip.mp"), QStringLiteral("song.mp3"), QStringLiteral("tagged.mp3")}));
    // Folders mode lists only the subfolder, typed File Folder, and disables the filter box.
    Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);
    QCOMPARE(Column(FileList()->model(), 0), QStringList{QStringLiteral("sub")});
    QCOMPARE(FileList()->model()->index(0, 1).data().toString(), QStringLiteral("File Folder"));
    QVERIFY(!filter->isEnabled());
}

void AddingTest::addCommandsAndMessages()
{
    MessageCatcher catcher;
    Find<QAction>(*m_window, "actAddFiles")->trigger();  // nothing selected: nothing added, no message
    QVERIFY(RenameList()->Rows().empty());
    // With an empty rename list, the old-name preview shows a built-in sample name.
    QCOMPARE(Find<QLineEdit>(*m_window, "lblOldName")->text(), QStringLiteral("A SAMPLE FILE-(name)-1900-#2.JPG"));

    // Row 1 is whichever file the list shows second, so its name is read back from the model
    // rather than assumed.
    FileList()->selectRow(1);
    Find<QPushButton>(*m_window, "btnMoveRight")->click();
    QCOMPARE(RenameList()->Rows().size(), std::size_t(1));
    const RenameItem& row = RenameList()->Rows()[0];
    // Path holds the folder in local 8-bit encoding with a trailing slash.
    QCOMPARE(row[RenameItem::Path], QFile::encodeName(m_dir->path()).toStdString() + "/");
    QCOMPARE(QString::fromStdString(row[RenameItem::OriginalName]), FileList()->model()->index(1, 0).data().toString());
    QCOMPARE(Find<QLineEdit>(*m_window, "lblOldName")->text(), QString::fromStdString(row[RenameItem::OriginalName]));

    // The row added earlier plus two adds of all three files gives 1 + 3 + 3 = 7.
    Find<QPushButton>(*m_window, "btnAddAllFiles")->click();
    Find<QPushButton>(*m_window, "btnAddAllFiles")->click();
    QCOMPARE(RenameList()->Rows().size(), std::size_t(7));  // duplicates are kept

    // Giving a row a new name marks the list as already renamed. Each of the next two adds then
    // refuses with its own wording of the message.
    RenameList()->MutableRows()[3][RenameItem::NewName] = "renamed";
    Find<QAction>(*m_window, "actAddAll")->trigger();
    Find<QAction>(*m_window, "actAddFolder")->trigger();
    // sub/deeper holds a file but no folder, so add-all in folders mode finds nothing and says so.
    ShowFolder(m_dir->filePath(QStringLiteral("sub/deeper")));
    Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);  // clears the rename list
    Find<QAction>(*m_window, "actAddAll")->trigger();
    // One message per refused or empty add, in order; the empty add-files at the start gave none.
    QCOMPARE(catcher.Texts(), (QStringList{
        QStringLiteral("Please remove all the previously renamed files first (use Clear List toolbar button) !"),
        QStringLiteral("Please remove all the previously renamed files first (use \"Clear List\" toolbar button) !"),
        QStringLiteral("No files found, please select a folder where files are present !"),
    }));
}

// The columns show the ID3v1 block, or the ID3v2 tag of a file without one.
void AddingTest::mp3TagsAndColumns()
{
    // An ID3v2.4 tag with text frames, followed by two MPEG audio frames and no ID3v1 block.
    Write(QStringLiteral("v2only.mp3"),
          Id3Tag(4, {Id3Text(4, "TIT2", "A title longer than thirty characters"), Id3Text(4, "TPE1", "Band"),
                     Id3Text(4, "TALB", "Disc"), Id3Text(4, "TDRC", "2003-04-05"), Id3Text(4, "TCON", "(17)")}, 100)
              + MpegAudio(2));
    // Carries both kinds of tag with different titles, to show which one the columns use.
    Write(QStringLiteral("both.mp3"), Id3Tag(3, {Id3Text(3, "TIT2", "From v2")}, 0) + TagBlock("From v1", "Artist"));
    auto* filter = Find<QComboBox>(*m_window, "cboFilter");
    filter->setCurrentIndex(2);
    emit filter->activated(2);
    auto* renamed = Find<QTableView>(*m_window, "lvwRenamed");
    // With the .mp3 filter the title column is shown at width 200; index 4 later hides it.
    QVERIFY(!renamed->isColumnHidden(RenameItem::Title));
    QCOMPARE(renamed->columnWidth(RenameItem::Title), 200);
    Find<QAction>(*m_window, "actAddAll")->trigger();
    QMap<QString, QStringList> shown;
    // Rows are keyed by file name, so the checks do not depend on the order of the adds.
    for (const RenameItem& row : RenameList()->Rows()) {
        QStringList cells;
        for (const RenameItem::Column column : {RenameItem::Title, RenameItem::Artist, RenameItem::Album, RenameItem::Year, RenameItem::Genre})
            cells << QString::fromStdString(row[column]);
        shown[QString::fromStdString(row[RenameItem::OriginalName])] = cells;
    }
    const QStringList none = {QString(), QString(), QString(), QString(), QString()};
    // A file without any tag leaves all five columns empty, whatever its extension.
    QCOMPARE(shown.value(QStringLiteral("song.mp3")), none);
    QCOMPARE(shown.value(QStringLiteral("clip.mp")), none);
    // The ID3v1 title comes back without its padding blanks, and genre byte 17 shows as Rock.
    QCOMPARE(shown.value(QStringLiteral("tagged.mp3")),
             (QStringList{QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("1999"), QStringLiteral("Rock")}));
    // From ID3v2 the title is kept whole past 30 characters. The date 2003-04-05 gives only the
    // year 2003, and a genre written as (17) maps to the same Rock.
    QCOMPARE(shown.value(QStringLiteral("v2only.mp3")),
             (QStringList{QStringLiteral("A title longer than thirty characters"), QStringLiteral("Band"), QStringLiteral("Disc"),
                          QStringLiteral("2003"), QStringLiteral("Rock")}));
    QCOMPARE(shown.value(QStringLiteral("both.mp3")).first(), QStringLiteral("From v1"));
    filter->setCurrentIndex(4);
    emit filter->activated(4);
    QVERIFY(renamed->isColumnHidden(RenameItem::Title));
}

void AddingTest::modeSwitchClearsTheList()
{
    // Add-all in files mode fills the list, so the later switch has rows to clear.
    Find<QAction>(*m_window, "actAddAll")->trigger();
    QVERIFY(!RenameList()->Rows().empty());
    Find<QAbstractButton>(*m_window, "rbShowFolders")->setChecked(true);
    QVERIFY(RenameList()->Rows().empty());
    // Folders mode relabels the first tab, hides the second and relabels the add buttons.
    auto* tabs = Find<QTabWidget>(*m_window, "pcParam");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Folder"));
    QVERIFY(!tabs->isTabVisible(1));
    QCOMPARE(Find<QPushButton>(*m_window, "btnAddAllFiles")->text(), QStringLiteral("Add All Folders >>"));
    // The temporary folder has the one subfolder sub, so exactly one File Folder row is added.
    Find<QAction>(*m_window, "actAddAll")->trigger();
    QCOMPARE(RenameList()->Rows().size(), std::size_t(1));
    QCOMPARE(RenameList()->Rows()[0][RenameItem::Type], std::string("File Folder"));
    // The end of the add leaves the files-mode controls off.
    QVERIFY(!Find<QWidget>(*m_window, "cboFilter")->isEnabled());
    QVERIFY(!Find<QWidget>(*m_window, "cbIncSub")->isEnabled());
    // Back in files mode the list is cleared again, and the third tab shows.
    Find<QAbstractButton>(*m_window, "rbShowFiles")->setChecked(true);
    QVERIFY(RenameList()->Rows().empty());
    QCOMPARE(Find<QPushButton>(*m_window, "btnMoveRight")->text(), QStringLiteral("Add Selected Files >>"));
    QVERIFY(tabs->isTabVisible(2));
}

void AddingTest::walkAddsTheSubtree()
{
    // With subfolders included, add-all also walks sub and sub/deeper. Only picture files are
    // added, folder names are not, and the progress window is hidden once the add ends.
    Find<QAbstractButton>(*m_window, "cbIncSub")->setChecked(true);
    Find<QPushButton>(*m_window, "btnAddAllFiles")->click();
    QStringList names;
    for (const RenameItem& row : RenameList()->Rows())
        names << QString::fromStdString(row[RenameItem::OriginalName]);
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral(".hidden.png"), QStringLiteral("a.JPG"), QStringLiteral("b.jpg"),
                                 QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
    QVERIFY(Find<QWidget>(*m_window, "TfrmProg")->isHidden());
}

// The tag reads make the add of a few thousand rows let events through several times; each
// time the tree's folder or the filter changes and the file list is listed anew under it.
void AddingTest::listChangedWhileAdding()
{
    // Enough files that the add lets events through several times; the names are zero-padded to
    // five digits, 00000 to 19999.
    const int count = 20000;
    QDir(m_dir->path()).mkdir(QStringLiteral("many"));
    for (int i = 0; i < count; ++i)
        Write(QStringLiteral("many/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
    auto* filter = Find<QComboBox>(*m_window, "cboFilter");
    filter->setCurrentIndex(2);
    emit filter->activated(2);
    ShowFolder(m_dir->filePath(QStringLiteral("many")));
    // Kept in the order the file list shows them, which the added rows must match at the end.
    QStringList listed;
    for (int row = 0; row < FileList()->model()->rowCount(); ++row)
        listed << FileList()->model()->index(row, 0).data().toString();
    QCOMPARE(listed.size(), count);

    // Controls that could change what is listed; each must stay disabled for the whole add.
    const char* controls[] = {"tvwFolders", "cboFilter", "cbIncSub", "rbShowFiles", "rbShowFolders"};
    QStringList enabledWhileAdding;
    // One change per timer firing, swapping folder and filter in turn, so the listing changes
    // under the running add four times.
    const std::function<void()> changes[] = {
        [&] { ShowFolder(m_dir->filePath(QStringLiteral("sub"))); },
        [&] { filter->setCurrentIndex(0); emit filter->activated(0); },
        [&] { ShowFolder(m_dir->path()); },
        [&] { filter->setCurrentIndex(4); emit filter->activated(4); },
    };
    std::size_t changed = 0;
    QTimer changer;
    // Each firing first records any control it finds enabled, then makes the next change. The
    // changes are made by code, which also works on disabled widgets.
    connect(&changer, &QTimer::timeout, this, [&] {
        for (const char* name : controls) {
            if (Find<QWidget>(*m_window, name)->isEnabled() && !enabledWhileAdding.contains(QLatin1String(name)))
                enabledWhileAdding << QLatin1String(name);
        }
        if (changed < std::size(changes))
            changes[changed++]();
    });
    // The 1 ms timer can fire only while the add lets events through, since trigger returns only
    // after the add and stop follows at once.
    changer.start(1);
    Find<QAction>(*m_window, "actAddAll")->trigger();
    changer.stop();

    // All four changes ran, so events were let through at least four times during the add.
    QCOMPARE(changed, std::size(changes));
    QCOMPARE(enabledWhileAdding, QStringList());
    for (const char* name : controls)
        QVERIFY2(Find<QWidget>(*m_window, name)->isEnabled(), name);
    // Every row must come from many and keep the original order, even though folder and filter
    // changed meanwhile.
    const std::string folder = QFile::encodeName(m_dir->filePath(QStringLiteral("many"))).toStdString() + "/";
    QStringList added;
    for (const RenameItem& row : RenameList()->Rows()) {
        QCOMPARE(row[RenameItem::Path], folder);
        added << QString::fromStdString(row[RenameItem::OriginalName]);
    }
    QCOMPARE(added, listed);
}

// Folders made, renamed and removed while the program runs show in the tree.
void AddingTest::treeFollowsTheDisk()
{
    // QFileSystemModel lists folders in the background and picks up disk changes through its
    // watcher, so each check polls with QTRY_COMPARE.
    auto* tree = Find<QTreeView>(*m_window, "tvwFolders");
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex listed = folders->index(m_dir->path());
    // Expanding the folder makes the model fetch its children.
    tree->expand(listed);
    const auto children = [&] {
        QStringList names;
        for (int row = 0; row < folders->rowCount(listed); ++row)
            names << folders->index(row, 0, listed).data().toString();
        names.sort();
        return names;
    };
    // Only sub shows, because the tree lists folders and not the files beside them.
    QTRY_COMPARE(children(), QStringList{QStringLiteral("sub")});
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("made")));
    QTRY_COMPARE(children(), (QStringList{QStringLiteral("made"), QStringLiteral("sub")}));
    // The rename and the removal happen back to back, and only the end state is awaited.
    QVERIFY(dir.rename(QStringLiteral("sub"), QStringLiteral("moved")));
    QVERIFY(dir.rmdir(QStringLiteral("made")));
    QTRY_COMPARE(children(), QStringList{QStringLiteral("moved")});
}

// Refresh shows the disk again, scrolled as it was.
void AddingTest::refreshRelists()
{
    // One file is added and one removed behind the window's back, and refresh must show both
    // changes.
    Write(QStringLiteral("c.jpg"));
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("b.jpg"))));
    Find<QAction>(*m_window, "actRefresh")->trigger();
    QCOMPARE(Column(FileList()->model(), 0),
             (QStringList{QStringLiteral(".hidden.png"), QStringLiteral("a.JPG"), QStringLiteral("c.jpg")}));

    // Two hundred more files make the list tall enough to scroll.
    for (int i = 0; i < 200; ++i)
        Write(QStringLiteral("p%1.jpg").arg(i));
    Find<QAction>(*m_window, "actRefresh")->trigger();
    QScrollBar* scroll = FileList()->verticalScrollBar();
    // The scroll range is set only after layout, so it is polled.
    QTRY_VERIFY(scroll->maximum() > 100);
    scroll->setValue(100);
    Find<QAction>(*m_window, "actRefresh")->trigger();
    // The wait lets any deferred relayout run, so the check sees the position after the refresh
    // has settled.
    QTest::qWait(100);
    QCOMPARE(scroll->value(), 100);
}

QTEST_MAIN(AddingTest)
#include "tst_adding.moc"

/*
 * Drives the main window through its named actions and buttons and checks what reaches the
 * FakeShell handed to it: the URLs the fake records as opened and the calls it records by name and
 * arguments. init gives every case a fresh temporary folder holding four empty pictures and a
 * fresh window, and cleanup tears both down. Cases set fields on the fake to make opening,
 * choosing, starting or running programs fail or succeed, and catch message boxes with
 * MessageCatcher. Modal dialogs are answered by a polling timer that WhenShown sets up before the
 * action that opens them.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "platform/ShellOpen.h"
#include "platform/WebPages.h"
#include "tests/support/FakeShell.h"
#include "tests/support/MessageCatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Looks up a descendant by type and object name. A missing one ends the whole run through qFatal
// rather than failing a single case, so callers can dereference the result directly.
template <typename Widget = QWidget>
Widget* Find(const QObject& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Acts on the modal dialog named dialogName once it is up, as a user would; the act must
// close it.
void WhenShown(const char* dialogName, std::function<void(QDialog&)> act)
{
    // The timer has no parent and starts before the triggering action enters its modal loop. That
    // loop serves the 5 ms ticks, so act runs inside the dialog's exec.
    auto* timer = new QTimer;
    const QString name = QString::fromLatin1(dialogName);
    // act is captured by value so it outlives this call; the timer is the context object, so the
    // connection ends when the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks that find no modal dialog, or one with another object name, do nothing and keep
        // polling.
        if (!dialog || dialog->objectName() != name)
            return;
        // Stopping before act runs keeps a tick that arrives while act's clicks spin events from
        // calling act a second time.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start(5);
}

// Clicks the named button inside the dialog; Find ends the run if the dialog has no such button.
void Click(QDialog& dialog, const char* button)
{
    Find<QAbstractButton>(dialog, button)->click();
}

} // namespace

// Each private slot is a QtTest case, and each _data slot supplies the rows for the slot of the
// same name. init and cleanup run around every case and every row.
class ShellCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void renameListPath_data();
    void renameListPath();
    void fileListPath_data();
    void fileListPath();
    void nothingWithoutSelection();
    void commandsReachTheShell_data();
    void commandsReachTheShell();
    void userGuideWindow_data();
    void userGuideWindow();
    void cannotOpenWarns_data();
    void cannotOpenWarns();
    void fileManagerOpensTreeFolder();
    void openWithOurChooser_data();
    void openWithOurChooser();
    void propertiesOfOurOwn();
    void connectNetworkLocation();
    void disconnectNetworkLocation();
    void withoutGio_data();
    void withoutGio();

private:
    // The temporary folder in the file system's encoding with a trailing slash, the form
    // AddRenameRow puts into RenameItem::Path.
    std::string Folder() const { return QFile::encodeName(m_dir->path()).toStdString() + "/"; }
    void Write(const char* name);
    void AddRenameRow(const char* original, const char* newName);
    void SelectRows(QTableView* view, std::initializer_list<int> rows);
    void ShowFolder(const QString& path);
    QTableView* FileList() const { return Find<QTableView>(*m_window, "lvwFiles"); }
    QTableView* RenameList() const { return Find<QTableView>(*m_window, "lvwRenamed"); }
    // Triggers a main-window action by object name, the same path a menu click takes.
    void Trigger(const char* action) const { Find<QAction>(*m_window, action)->trigger(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_window;
    // Points at the FakeShell that m_window owns after init moves it there; it is usable only
    // while m_window lives.
    FakeShell* m_shell = nullptr;
};

void ShellCommandsTest::init()
{
    // A new empty folder for every case. The name with leading and trailing spaces serves the
    // untrimmed new-name row of renameListPath.
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* name : {"a.jpg", "b.jpg", "renamed.jpg", " spaced.jpg "})
        Write(name);
    // The raw pointer is taken before ownership moves into the window, so cases can still set the
    // fake's answers and read what it recorded.
    auto shell = std::make_unique<FakeShell>();
    m_shell = shell.get();
    m_window = std::make_unique<TfrmMain>(std::move(shell));
    m_window->show();
}

void ShellCommandsTest::cleanup()
{
    // The window is released before the folder, the reverse of the order init built them in.
    m_window.reset();
    m_dir.reset();
}

void ShellCommandsTest::Write(const char* name)
{
    // Opening for writing is enough to create the empty file; QFile closes it when it leaves
    // scope.
    QFile file(m_dir->filePath(QString::fromUtf8(name)));
    // A failed QVERIFY here returns only from Write. The failure is recorded, but the calling case
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void ShellCommandsTest::AddRenameRow(const char* original, const char* newName)
{
    RenameItem item;
    item[RenameItem::OriginalName] = original;
    item[RenameItem::NewName] = newName;
    item[RenameItem::Path] = Folder();
    // Appends one row whose Path is the temporary folder. An empty newName gives a row without a
    // new name, which renameListPath shows falls back to the original name.
    qobject_cast<RenamedModel*>(RenameList()->model())->Append({item});
}

// Selects the rows one after the other, in the order given.
void ShellCommandsTest::SelectRows(QTableView* view, std::initializer_list<int> rows)
{
    // QItemSelectionModel::Select adds to the current selection instead of replacing it, and Rows
    // widens each index to its whole row. So {1, 0} leaves both rows selected, with row 1 selected
    // first.
    for (const int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ShellCommandsTest::ShowFolder(const QString& path)
{
    // Makes path the tree's current folder through the tree's QFileSystemModel; the file list is
    // expected to follow the tree's current index.
    auto* tree = Find<QTreeView>(*m_window, "tvwFolders");
    tree->setCurrentIndex(qobject_cast<QFileSystemModel*>(tree->model())->index(path));
}

void ShellCommandsTest::renameListPath_data()
{
    // newName goes into row 0 (original a.jpg), and opened is the file name expected at the shell.
    // Empty and blank new names fall back to a.jpg, while " spaced.jpg " is used with its spaces.
    // secondSelectedFirst selects row 1 (b.jpg, no new name) before row 0.
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("secondSelectedFirst");
    QTest::addColumn<QString>("opened");
    QTest::newRow("new name") << QStringLiteral("renamed.jpg") << false << QStringLiteral("renamed.jpg");
    QTest::newRow("no new name") << QString() << false << QStringLiteral("a.jpg");
    QTest::newRow("blank new name") << QStringLiteral("   ") << false << QStringLiteral("a.jpg");
    QTest::newRow("new name used untrimmed") << QStringLiteral(" spaced.jpg ") << false << QStringLiteral(" spaced.jpg ");
    QTest::newRow("several selected: the first in the list") << QStringLiteral("renamed.jpg") << true << QStringLiteral("renamed.jpg");
}

void ShellCommandsTest::renameListPath()
{
    QFETCH(QString, newName);
    QFETCH(bool, secondSelectedFirst);
    QFETCH(QString, opened);
    AddRenameRow("a.jpg", newName.toUtf8().constData());
    AddRenameRow("b.jpg", "");
    // With {1, 0} row 1 is selected first, yet row 0's file is still expected, so the actions take
    // the first selected row in list order, not in selection order.
    SelectRows(RenameList(), secondSelectedFirst ? std::initializer_list<int>{1, 0} : std::initializer_list<int>{0});
    const QString expected = m_dir->filePath(opened);

    // Open must record one URL, and Open With must record one ChooseProgramFor call with the same
    // local path, so both actions resolve the row the same way.
    Trigger("OpenRenamed1");
    QCOMPARE(m_shell->opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    Trigger("OpenWithRenamed1");
    QCOMPARE(m_shell->calls, QList<QStringList>{(QStringList{QStringLiteral("ChooseProgramFor"), expected})});
}

void ShellCommandsTest::fileListPath_data()
{
    QTest::addColumn<bool>("root");
    QTest::newRow("root folder") << true;
    QTest::newRow("deeper folder") << false;
}

// The root lists folders (it may hold no pictures); the deeper folder lists its pictures. Two
// rows are selected, the second shown first: the first shown is the item.
void ShellCommandsTest::fileListPath()
{
    QFETCH(bool, root);
    // This radio button makes the list show folders, which the root needs because it may hold no
    // pictures.
    if (root)
        Find<QRadioButton>(*m_window, "rbShowFolders")->setChecked(true);
    ShowFolder(root ? QStringLiteral("/") : m_dir->path());
    // Two rows are needed to select two; for the root this depends on the root folder holding at
    // least two entries.
    QVERIFY(FileList()->model()->rowCount() >= 2);
    SelectRows(FileList(), {1, 0});
    const QString name = FileList()->model()->index(0, 0).data().toString();
    // Row 0's displayed name is joined to the shown folder. For the root only a slash is prefixed,
    // giving for example /usr with no doubled slash.
    const QString expected = root ? QStringLiteral("/") + name : m_dir->filePath(name);

    Trigger("OpenFile1");
    QCOMPARE(m_shell->opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    Trigger("OpenWithFile1");
    Trigger("Properties1");
    // Open With and Properties each record one call with the same path, in the order they were
    // triggered.
    QCOMPARE(m_shell->calls, (QList<QStringList>{{QStringLiteral("ChooseProgramFor"), expected},
                                                 {QStringLiteral("ShowProperties"), expected}}));
}

void ShellCommandsTest::nothingWithoutSelection()
{
    MessageCatcher catcher;
    // Every item action runs twice, first with both lists empty and then with rows present but
    // none selected. Neither pass may reach the shell or show any message.
    const char* entries[] = {"OpenRenamed1", "OpenWithRenamed1", "OpenFile1", "OpenWithFile1", "Properties1"};
    for (const char* entry : entries)  // both lists empty
        Trigger(entry);
    ShowFolder(m_dir->path());
    AddRenameRow("a.jpg", "");
    for (const char* entry : entries)  // rows, none selected
        Trigger(entry);
    QVERIFY(m_shell->opened.isEmpty());
    QVERIFY(m_shell->calls.isEmpty());
    QVERIFY(catcher.Messages().isEmpty());
}

void ShellCommandsTest::commandsReachTheShell_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QUrl>("opened");
    // Each control is paired with the URL it must open. actLaunchExp opens the home folder while
    // the tree has no folder chosen.
    QTest::newRow("actContact") << QStringLiteral("actContact") << WebPages::Contact();
    QTest::newRow("btnContact") << QStringLiteral("btnContact") << WebPages::Contact();
    QTest::newRow("CompanySite1") << QStringLiteral("CompanySite1") << WebPages::CompanySite();
    QTest::newRow("actLaunchExp") << QStringLiteral("actLaunchExp") << QUrl::fromLocalFile(QDir::homePath());
}

void ShellCommandsTest::commandsReachTheShell()
{
    QFETCH(QString, control);
    QFETCH(QUrl, opened);
    // The name is tried as a QAction first. A name that is not an action is looked up as a button,
    // and Find ends the run if that fails too.
    if (auto* action = m_window->findChild<QAction*>(control))
        action->trigger();
    else
        Find<QAbstractButton>(*m_window, control.toLatin1().constData())->click();
    QCOMPARE(m_shell->opened, QList<QUrl>{opened});
}

void ShellCommandsTest::userGuideWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("actUserManual") << QStringLiteral("actUserManual");
    QTest::newRow("btnUsersGuide") << QStringLiteral("btnUsersGuide");
}

// The guide opens in the program's own window even where no browser could; pages elsewhere
// and "Open in Browser" still go to the desktop.
void ShellCommandsTest::userGuideWindow()
{
    QFETCH(QString, control);
    // Writes a small guide at the path HelpFileUrl points to; the help window must take its title
    // "Fixture Guide".
    const QString guide = HelpFileUrl().toLocalFile();
    {
        QFile file(guide);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Fixture Guide</title></head><body><p>Guide</p>"
                   "<a href=\"https://example.org/page\">page</a></body></html>");
    }
    // Removes the guide when the case ends, including when a failed check returns early.
    const auto removeGuide = qScopeGuard([&guide] { QFile::remove(guide); });
    // Every desktop open fails, so the checks below show the guide took no shell path: no message
    // and nothing recorded as opened.
    m_shell->openSucceeds = false;
    MessageCatcher catcher;
    if (auto* action = m_window->findChild<QAction*>(control))
        action->trigger();
    else
        Find<QAbstractButton>(*m_window, control.toLatin1().constData())->click();
    auto* help = m_window->findChild<QWidget*>(QStringLiteral("frmHelp"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Fixture Guide"));
    QVERIFY(catcher.Messages().isEmpty());
    QVERIFY(m_shell->opened.isEmpty());

    m_shell->openSucceeds = true;
    // Emitting anchorClicked directly acts as a click on the link. The external page and then the
    // help file from Open in Browser must each reach the shell, in that order.
    emit Find<QTextBrowser>(*help, "tbHelp")->anchorClicked(QUrl(QStringLiteral("https://example.org/page")));
    Find<QAbstractButton>(*help, "btnOpenBrowser")->click();
    QCOMPARE(m_shell->opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page")), HelpFileUrl()}));
}

void ShellCommandsTest::cannotOpenWarns_data()
{
    // An empty shown means the expected name is the file-list item's path, which the case works
    // out. fileGone deletes that file before the action.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("fileGone");
    QTest::addColumn<QString>("shown");  // empty: the file-list item
    QTest::newRow("guide missing") << QStringLiteral("actUserManual") << false << HelpFileUrl().toLocalFile();
    QTest::newRow("page") << QStringLiteral("actContact") << false << WebPages::Contact().toString();
    QTest::newRow("file nothing opens") << QStringLiteral("OpenFile1") << false << QString();
    QTest::newRow("open: file gone") << QStringLiteral("OpenFile1") << true << QString();
    QTest::newRow("open with: file gone") << QStringLiteral("OpenWithFile1") << true << QString();
    QTest::newRow("properties: file gone") << QStringLiteral("Properties1") << true << QString();
}

void ShellCommandsTest::cannotOpenWarns()
{
    QFETCH(QString, action);
    QFETCH(bool, fileGone);
    QFETCH(QString, shown);
    // All shell opens fail, so even a file that still exists gets a warning, as in the "file
    // nothing opens" row.
    m_shell->openSucceeds = false;
    ShowFolder(m_dir->path());
    SelectRows(FileList(), {0});
    const QString item = m_dir->filePath(FileList()->model()->index(0, 0).data().toString());
    if (fileGone)
        QVERIFY(QFile::remove(item));
    MessageCatcher catcher;
    Find<QAction>(*m_window, action.toLatin1().constData())->trigger();
    // Exactly one message is expected, for example "Cannot open " + <folder>/a.jpg + " !" for a
    // file-list item. It must have a warning icon and the program's title.
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("Cannot open ") + (shown.isEmpty() ? item : shown) + QStringLiteral(" !")});
    QCOMPARE(catcher.Messages().first().icon, QMessageBox::Warning);
    QCOMPARE(catcher.Messages().first().title, QStringLiteral("Quillmark"));
    // For a deleted file the warning must come before anything reaches the shell, so neither list
    // may hold an entry.
    if (fileGone)
        QVERIFY(m_shell->opened.isEmpty() && m_shell->calls.isEmpty());
}

// The tree's folder, home while none is chosen; a folder nothing opens is named in the warning.
void ShellCommandsTest::fileManagerOpensTreeFolder()
{
    ShowFolder(m_dir->path());
    Trigger("actLaunchExp");
    // An empty index leaves no folder chosen, so the second launch must open the home folder.
    Find<QTreeView>(*m_window, "tvwFolders")->setCurrentIndex({});
    Trigger("actLaunchExp");
    QCOMPARE(m_shell->opened, (QList<QUrl>{QUrl::fromLocalFile(m_dir->path()), QUrl::fromLocalFile(QDir::homePath())}));

    // With opens failing, the warning must name the tree's folder itself.
    m_shell->openSucceeds = false;
    ShowFolder(m_dir->path());
    MessageCatcher catcher;
    Trigger("actLaunchExp");
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("Cannot open ") + m_dir->path() + QStringLiteral(" !")});
}

void ShellCommandsTest::openWithOurChooser_data()
{
    // started holds the program and arguments expected after the desktop chooser declines; %1
    // marks the slot the file path fills, replaced in the case. The registered "viewer --new %U"
    // splits into viewer, --new and the file. The typed "\"my tool\" -x" keeps the quoted name
    // with its space as one argument.
    QTest::addColumn<QString>("typed");  // empty: the registered program as listed
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("registered program") << QString() << true
                                        << QStringList{QStringLiteral("viewer"), QStringLiteral("--new"), QStringLiteral("%1")};
    QTest::newRow("typed command") << QStringLiteral("\"my tool\" -x") << true
                                   << QStringList{QStringLiteral("my tool"), QStringLiteral("-x"), QStringLiteral("%1")};
    QTest::newRow("program does not start") << QString() << false
                                            << QStringList{QStringLiteral("viewer"), QStringLiteral("--new"), QStringLiteral("%1")};
}

// No desktop chooser answers: ours lists the registered programs and starts the chosen one.
void ShellCommandsTest::openWithOurChooser()
{
    QFETCH(QString, typed);
    QFETCH(bool, starts);
    QFETCH(QStringList, started);
    // The desktop chooser declines, so the program's own TfrmOpenWith dialog must open;
    // startSucceeds sets what StartProgram returns.
    m_shell->chooserAnswers = false;
    m_shell->startSucceeds = starts;
    // A single registered program, which the dialog must list and preselect as "Viewer (default)".
    m_shell->applications = {{QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("viewer --new %U"), {}, true}};
    AddRenameRow("a.jpg", "");
    SelectRows(RenameList(), {0});
    const QString path = m_dir->filePath(QStringLiteral("a.jpg"));
    QString listed;
    // Installed before the trigger so the poll runs inside the dialog's modal loop. The
    // preselected item is read before anything is typed.
    WhenShown("TfrmOpenWith", [&](QDialog& dialog) {
        listed = Find<QListWidget>(dialog, "lstPrograms")->currentItem()->text();
        if (!typed.isEmpty())
            Find<QLineEdit>(dialog, "edCommand")->setText(typed);
        Click(dialog, "btnOpen");
    });
    MessageCatcher catcher;
    Trigger("OpenWithRenamed1");
    QCOMPARE(listed, QStringLiteral("Viewer (default)"));
    // Replaces the %1 slot with the real path, giving viewer, --new and <folder>/a.jpg for the
    // registered row.
    started.replace(2, path);
    // The desktop chooser is always asked first, then StartProgram gets the split command. A start
    // that fails gives the same warning as a failed open.
    QCOMPARE(m_shell->calls, (QList<QStringList>{{QStringLiteral("ChooseProgramFor"), path},
                                                 QStringList{QStringLiteral("StartProgram")} + started}));
    QCOMPARE(catcher.Texts(), starts ? QStringList() : QStringList{QStringLiteral("Cannot open ") + path + QStringLiteral(" !")});
}

void ShellCommandsTest::propertiesOfOurOwn()
{
    // The desktop properties decline, so TfrmProperties must open and show the selected item's
    // name in lblName.
    m_shell->propertiesAnswer = false;
    ShowFolder(m_dir->path());
    SelectRows(FileList(), {0});
    const QString name = FileList()->model()->index(0, 0).data().toString();
    QString shownName;
    WhenShown("TfrmProperties", [&](QDialog& dialog) {
        shownName = Find<QLabel>(dialog, "lblName")->text();
        Click(dialog, "btnOK");
    });
    Trigger("Properties1");
    QCOMPARE(shownName, name);
}

void ShellCommandsTest::connectNetworkLocation()
{
    // run sets what the fake returns for RunProgram: first a failure whose third field is the
    // reason quoted in the warning, later a success. All three Connect clicks happen within one
    // showing of the dialog.
    m_shell->run = {false, {}, QStringLiteral("Host not found")};
    MessageCatcher catcher;
    bool closed = false;
    WhenShown("TfrmMapDrive", [&](QDialog& dialog) {
        Click(dialog, "btnConnect");  // no address: refused before gio runs
        // The surrounding spaces must be trimmed before the address reaches gio mount.
        Find<QLineEdit>(dialog, "edAddress")->setText(QStringLiteral("  smb://server/share "));
        Click(dialog, "btnConnect");  // gio fails: its reason, and the dialog stays
        m_shell->run = {true, {}, {}};
        Click(dialog, "btnConnect");
        // A dialog still open is rejected so its modal loop ends and the case cannot hang; the
        // check after the trigger then fails.
        closed = !dialog.isVisible();
        if (!closed)
            dialog.reject();
    });
    Trigger("actMapDrive");
    const QStringList mount{QStringLiteral("RunProgram"), QStringLiteral("gio"), QStringLiteral("mount"), QStringLiteral("smb://server/share")};
    // Only the second and third clicks reach gio, each with the trimmed address; the empty-address
    // click runs nothing.
    QCOMPARE(m_shell->calls, (QList<QStringList>{mount, mount}));
    QCOMPARE(catcher.Texts(), (QStringList{QStringLiteral("Please type the address of a network location !"),
                                           QStringLiteral("Cannot connect to smb://server/share !\r\nPossible Reason: Host not found")}));
    QVERIFY(closed);
}

void ShellCommandsTest::disconnectNetworkLocation()
{
    // The fake's mount listing holds a local disk mount nested under its volume and two network
    // mounts. Only the network ones must be listed, in output order, so row 1 is the sftp one,
    // which is unmounted with -u.
    m_shell->run = {true,
                    QStringLiteral("Volume(0): disk\n  Mount(0): disk -> file:///media/disk\n"
                                   "Mount(1): share on server -> smb://server/share/\n"
                                   "Mount(2): files on host -> sftp://host/home/\n"),
                    {}};
    int listed = 0;
    WhenShown("TfrmDisconnect", [&](QDialog& dialog) {
        auto* mounts = Find<QListWidget>(dialog, "lstMounts");
        listed = mounts->count();
        mounts->setCurrentRow(1);
        Click(dialog, "btnDisconnect");
    });
    Trigger("actDisconnect");
    QCOMPARE(listed, 2);
    QCOMPARE(m_shell->calls,
             (QList<QStringList>{{QStringLiteral("RunProgram"), QStringLiteral("gio"), QStringLiteral("mount"), QStringLiteral("-l")},
                                 {QStringLiteral("RunProgram"), QStringLiteral("gio"), QStringLiteral("mount"), QStringLiteral("-u"), QStringLiteral("sftp://host/home/")}}));
}

void ShellCommandsTest::withoutGio_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("gio");
    QTest::addColumn<QString>("message");
    // Without gio both actions must stop with this message and run nothing. With gio present but
    // nothing mounted, disconnect runs one listing and then reports that nothing is connected.
    const QString missing = QStringLiteral("Network locations are connected with the program gio, which is not installed "
                                           "(it comes with the package libglib2.0-bin) !");
    QTest::newRow("map without gio") << QStringLiteral("actMapDrive") << false << missing;
    QTest::newRow("disconnect without gio") << QStringLiteral("actDisconnect") << false << missing;
    QTest::newRow("disconnect with nothing mounted") << QStringLiteral("actDisconnect") << true << QStringLiteral("No network location is connected !");
}

void ShellCommandsTest::withoutGio()
{
    QFETCH(QString, action);
    QFETCH(bool, gio);
    QFETCH(QString, message);
    m_shell->gioPresent = gio;
    MessageCatcher catcher;
    Find<QAction>(*m_window, action.toLatin1().constData())->trigger();
    QCOMPARE(catcher.Texts(), QStringList{message});
    QCOMPARE(catcher.Messages().first().icon, QMessageBox::Information);
    // The single call with gio present is the mount listing; without gio no program is run.
    QCOMPARE(m_shell->calls.size(), gio ? 1 : 0);
}

// QTEST_MAIN builds the QApplication that the windows and timers need and runs the slots in
// declaration order.
QTEST_MAIN(ShellCommandsTest)
#include "tst_shellcommands.moc"

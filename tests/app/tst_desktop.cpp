/*
 * Checks the main window as a desktop user sees it: that it fits a small screen and which arrow
 * the list headers show after clicks. It also checks that cut-off texts show whole as tooltips,
 * what the status bar reports after add, rename and undo, and which folder each file dialog opens
 * in. Each test builds its own window and, where it needs files, its own temporary folder. The
 * locale is fixed to US English first, so counts print with a comma. A timer queued before the
 * action answers each modal dialog, and a message catcher takes message boxes so that none blocks
 * a run.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "source/FilesModel.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

namespace {

// Selecting the folder in the tree makes the file list show it.
void ShowFolder(const TfrmMain& window, const QString& path)
{
    auto* tree = Find<QTreeView>(window, "tvwFolders");
    tree->setCurrentIndex(qobject_cast<QFileSystemModel*>(tree->model())->index(path));
}

// Empty files p0.jpg up to p<count-1>.jpg; each one is closed when its QFile goes out of scope.
void MakeFiles(const QString& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/p%1.jpg").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// Clicks the middle of a header section. Positions are in viewport coordinates, so a scrolled
// header still gets the right section.
void ClickHeader(QTableView* view, int column)
{
    QHeaderView* header = view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Checks the folder the next file dialog starts in, then answers it with path, or cancels it
// when path is empty.
void AnswerFileDialog(const QString& expectedFolder, const QString& path, bool& checked)
{
    // Reset first, so that a dialog that never opens leaves it false and the caller's check fails.
    // It is captured by reference and must outlive the dialog.
    checked = false;
    // Queued before the action that opens the dialog, so the timer fires inside the dialog's own
    // modal event loop.
    QTimer::singleShot(50, [=, &checked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), expectedFolder);
        checked = true;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Fills the file name box of Qt's own dialog, found by its object name, and then accepts
        // the dialog.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QString Status(const TfrmMain& window)
{
    return Find<QStatusBar>(window, "sbStatus")->currentMessage();
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsSmallScreen_data();
    void fitsSmallScreen();
    void sortIndicator_data();
    void sortIndicator();
    void longTextsElide();
    void statusBarSaysWhatWasDone();
    void dialogsStartInTreeThenLastFolder();
};

void DesktopTest::initTestCase()
{
    // Fixed so that counts such as 1,200 in the status bar use a comma as the group separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A 1024x768 screen less a panel holds the whole window, every button caption whole.
void DesktopTest::fitsSmallScreen_data()
{
    QTest::addColumn<bool>("folders");
    QTest::newRow("files") << false;
    QTest::newRow("folders") << true;
}

void DesktopTest::fitsSmallScreen()
{
    QFETCH(bool, folders);
    TfrmMain window;
    Find<QRadioButton>(window, folders ? "rbShowFolders" : "rbShowFiles")->setChecked(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The least size the window can take is the larger of its layout hint and its set minimum, and
    // both sides must fit.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(least.width() <= 1024 && least.height() <= 740,
             qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
    window.resize(1024, 740);
    // The short wait lets the layout settle before the button widths are read.
    QTest::qWait(50);
    // A button narrower than its size hint would show a cut caption, and the failure names that
    // caption.
    for (const QPushButton* button : Find(window, "pnlLeft")->findChildren<QPushButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
}

void DesktopTest::sortIndicator_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("section");
    QTest::addColumn<Qt::SortOrder>("order");
    // Before any click the indicator is shown with no section (-1), and the order is then not
    // checked.
    QTest::newRow("unsorted") << "lvwRenamed" << QList<int>{} << -1 << Qt::AscendingOrder;
    QTest::newRow("name A first") << "lvwRenamed" << QList<int>{RenameItem::OriginalName} << int(RenameItem::OriginalName) << Qt::AscendingOrder;
    QTest::newRow("name Z first") << "lvwRenamed" << QList<int>{RenameItem::OriginalName, RenameItem::OriginalName}
                                  << int(RenameItem::OriginalName) << Qt::DescendingOrder;
    // The flag is shared: the second click finds it false, which sorts dates oldest first.
    QTest::newRow("date after name") << "lvwRenamed" << QList<int>{RenameItem::OriginalName, RenameItem::ModifiedDate}
                                     << int(RenameItem::ModifiedDate) << Qt::AscendingOrder;
    QTest::newRow("date newest first") << "lvwRenamed" << QList<int>{RenameItem::ModifiedDate} << int(RenameItem::ModifiedDate) << Qt::DescendingOrder;
    // A click on the preview column leaves the arrow on the Type column clicked before it.
    QTest::newRow("preview keeps the arrow") << "lvwRenamed" << QList<int>{RenameItem::Type, RenamedModel::kPreviewColumn}
                                             << int(RenameItem::Type) << Qt::AscendingOrder;
    QTest::newRow("files name") << "lvwFiles" << QList<int>{FilesModel::Name} << int(FilesModel::Name) << Qt::AscendingOrder;
    // The file list shows the same pattern: size sorts largest first, but after a name click the
    // next click sorts it ascending.
    QTest::newRow("files size largest first") << "lvwFiles" << QList<int>{FilesModel::Size} << int(FilesModel::Size) << Qt::DescendingOrder;
    QTest::newRow("files size after name") << "lvwFiles" << QList<int>{FilesModel::Name, FilesModel::Size} << int(FilesModel::Size) << Qt::AscendingOrder;
}

void DesktopTest::sortIndicator()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, clicks);
    QFETCH(int, section);
    QFETCH(Qt::SortOrder, order);
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = Find<QTableView>(window, qPrintable(list));
    for (const int column : clicks)
        ClickHeader(view, column);
    // The indicator must be shown even when no column was clicked.
    QVERIFY(view->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), section);
    if (section >= 0)
        QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), order);
}

// A text too long for its cell or box shows whole as the tooltip.
void DesktopTest::longTextsElide()
{
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* filter = Find<QComboBox>(window, "cboFilter");
    // At this narrow width the current filter text no longer fits. grab renders the box, and after
    // that its tooltip must be the full text.
    filter->setFixedWidth(120);
    filter->grab();
    QCOMPARE(filter->toolTip(), filter->currentText());

    RenameItem row;
    row[RenameItem::OriginalName] = "a.bmp";
    row[RenameItem::Path] = "/tmp/";
    row[RenameItem::Type] = "Windows BMP image of a very long description";
    RenameList(window)->Append({row});
    auto* view = Find<QTableView>(window, "lvwRenamed");
    // The Type column is too narrow for its text and the Path column is wide enough for /tmp/, so
    // only the Type cell should give a tooltip.
    view->setColumnWidth(RenameItem::Type, 60);
    view->setColumnWidth(RenameItem::Path, 300);
    for (const auto& [column, tip] : {std::pair{int(RenameItem::Path), QString()},
                                      std::pair{int(RenameItem::Type), QString::fromStdString(row[RenameItem::Type])}}) {
        const QRect cell = view->visualRect(RenameList(window)->index(0, column));
        // A tooltip event at the cell centre, sent straight to the viewport as hovering would send
        // it.
        QHelpEvent event(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(view->viewport(), &event);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    }
}

void DesktopTest::statusBarSaysWhatWasDone()
{
    QTemporaryDir dir;
    // 1,200 files, enough that the count prints with a group separator.
    MakeFiles(dir.path(), 1200);
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ShowFolder(window, dir.path());
    Find<QAction>(window, "actAddAll")->trigger();
    QCOMPARE(Status(window), QStringLiteral("Added 1,200 files"));

    Find<QAbstractButton>(window, "cbCountPre")->setChecked(true);
    // Turning on the counter changes the plan label, and the status bar is expected to follow it.
    // This is polled because the update may come later.
    QTRY_COMPARE(Status(window), Find<QLabel>(window, "lblPlanStatus")->text());
    MessageCatcher catcher;
    Find<QAction>(window, "actRename")->trigger();
    // The rename time is printed between the count and a trailing s.
    QVERIFY(Status(window).startsWith(QStringLiteral("Renamed 1,200 files in ")));
    QVERIFY(Status(window).endsWith(QStringLiteral(" s")));
    // After a short wait the rename message must still be there, not replaced by a later update.
    QTest::qWait(50);
    QVERIFY(Status(window).startsWith(QStringLiteral("Renamed")));
    Find<QAction>(window, "actUndoRen")->trigger();
    QCOMPARE(Status(window), QStringLiteral("Undid 1,200 renames"));
    // No message box came up during the rename or the undo.
    QCOMPARE(catcher.Texts(), QStringList());
}

void DesktopTest::dialogsStartInTreeThenLastFolder()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    MakeFiles(dir.path(), 2);
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ShowFolder(window, dir.path());
    // The files are added and renamed first, so the copy and save actions have a renamed list to
    // work on.
    Find<QAction>(window, "actAddAll")->trigger();
    Find<QAbstractButton>(window, "cbCountPre")->setChecked(true);
    MessageCatcher catcher;
    Find<QAction>(window, "actRename")->trigger();

    bool checked = false;
    const QString copies = elsewhere.filePath(QStringLiteral("copies"));
    QVERIFY(QDir().mkpath(copies));
    // The first copy dialog starts in the tree's folder, and the answer is the copies folder.
    AnswerFileDialog(dir.path(), copies, checked);
    Find<QAction>(window, "actCopyRen")->trigger();
    QVERIFY(checked);
    // The next one starts in the folder chosen last, and is cancelled.
    AnswerFileDialog(copies, {}, checked);
    Find<QAction>(window, "actCopyRen")->trigger();
    QVERIFY(checked);

    // The CSV dialog keeps its own start: the tree's folder again, not the copies folder.
    AnswerFileDialog(dir.path(), elsewhere.filePath(QStringLiteral("list")), checked);
    Find<QAction>(window, "actSaveCSV")->trigger();
    QVERIFY(checked);
    // After that it starts in the folder of the last list file it saved.
    AnswerFileDialog(elsewhere.path(), {}, checked);
    Find<QAction>(window, "actSaveCSV")->trigger();
    QVERIFY(checked);
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"

/*
 * Builds the main window and ties its parts together. The folder tree and file list on the left
 * feed the rename list on the right, and a LivePreview plans that list again whenever the rules or
 * rows change. The Preview box runs one sample name through the current file-name and extension
 * rules. A running pass (a rename or a tag write) sets m_passRunning. That stops the preview and
 * disables the actions and controls that change rows or disk, and it holds back re-sorting,
 * replanning and closing until the pass ends.
 */
#include "app/untMain.h"

#include "app/ElidedText.h"
#include "app/ErrorDisplay.h"
#include "app/RuleTab.h"
#include "app/Skin.h"
#include "app/TagsTab.h"
#include "app/WindowProgress.h"
#include "app/untAbout.h"
#include "app/untTip.h"
#include "batch/LivePreview.h"
#include "batch/PlanSummary.h"
#include "batch/RenamedModel.h"
#include "batch/TagPass.h"
#include "batch/untRenProg.h"
#include "engine/DateStamp.h"
#include "engine/NewName.h"
#include "engine/untGenLib.h"
#include "platform/DesktopShell.h"
#include "platform/FileOps.h"
#include "source/FileFilter.h"
#include "source/FilesModel.h"
#include "source/untProg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>

namespace {


// Sets the object name and returns the same pointer, so a widget can be made and named in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Report-style list: grid lines, whole rows, several selected, never edited.
void MakeReportList(QTableView* view)
{
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->verticalHeader()->hide();
    // Each row is the font height plus 6 pixels, e.g. 14 + 6 = 20, so rows stay compact at any
    // font size.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setSortIndicatorShown(true);
    // Column -1 shows no arrow until a first sort sets one.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setItemDelegate(new ElidedCellDelegate(Qt::ElideRight, view));
}

// The header's arrow follows the model's order, never the header's own flip on a click.
template <typename Model>
void ShowSortIndicator(QTableView* view, const Model& model)
{
    view->horizontalHeader()->setSortIndicator(model.SortedColumn(),
                                               model.SortedAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Widths go to columns in order from 0, and a width of 0 hides that column instead; e.g. {150, 0}
// makes column 0 150 pixels wide and hides column 1.
void SetColumnWidths(QTableView* view, std::initializer_list<int> widths)
{
    int column = 0;
    for (const int width : widths) {
        if (width == 0)
            view->setColumnHidden(column, true);
        else
            view->setColumnWidth(column, width);
        ++column;
    }
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : TfrmMain(std::make_unique<SystemShell>(), parent)
{
}

TfrmMain::TfrmMain(std::unique_ptr<DesktopShell> shell, QWidget* parent)
    : QMainWindow(parent)
    , m_showTips(m_store.ReadShowTips())
    , m_shell(std::move(shell))
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Quillmark"));
    resize(1368, 608);
    // The starting 1368 by 608 size shrinks in any direction where the screen's available area is
    // smaller.
    if (const QScreen* shown = screen())
        resize(size().boundedTo(shown->availableGeometry().size()));
    ApplySkin();

    m_renamed = new RenamedModel(this);
    m_files = new FilesModel(this);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePopupMenus();

    auto* splitter = Named(new QSplitter(Qt::Horizontal), "Splitter1");
    splitter->addWidget(BuildLeftPanel());
    splitter->addWidget(BuildRightPanel());
    splitter->setStretchFactor(1, 1);
    // The left panel starts at 285 pixels and the right panel gets the rest; the stretch factor
    // gives any later growth to the right panel.
    splitter->setSizes({285, width() - 285});
    splitter->setChildrenCollapsible(false);

    auto* bottomStrip = Named(new QWidget, "Panel3");
    bottomStrip->setFixedHeight(7);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(bottomStrip);
    setCentralWidget(central);
    Named(statusBar(), "sbStatus")->setSizeGripEnabled(false);

    ConfigureFileList();
    ConfigureRenameList();
    ConnectLeftPanel();
    SetSampleName(kSampleName);
    // Both preview fields start with the same unchanged sample name; the rules are applied only
    // once they change or a rename row is selected.
    m_lblNewName->setText(m_lblOldName->text());

    m_prog = new TfrmProg(this);
    m_renProg = new TfrmRenProg(this);
    // The Stop buttons only raise flags; nothing is interrupted from here.
    connect(m_prog, &TfrmProg::stopClicked, this, [this] { m_addingStop = true; });
    connect(m_renProg, &TfrmRenProg::stopClicked, this, [this] { m_renameStop = true; });
}

TfrmMain::~TfrmMain()
{
    // The tips choice is saved only when the window is destroyed, so it holds whatever the last
    // tips dialog returned.
    m_store.WriteShowTips(m_showTips);
}

QWidget* TfrmMain::BuildLeftPanel()
{
    // No narrower than its buttons, whose captions stay whole.
    auto* panel = Named(new QWidget, "pnlLeft");

    auto* treeLabel = new QLabel(QStringLiteral("Folder Tree:"));
    QFont bold = treeLabel->font();
    bold.setBold(true);
    treeLabel->setFont(bold);

    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true);
    // Starts the model reading from the file system root, so the whole tree can be browsed.
    m_folders->setRootPath(QDir::rootPath());
    m_tvwFolders = Named(new QTreeView, "tvwFolders");
    m_tvwFolders->setModel(m_folders);
    // Leaves only the name column; the model's other columns (size, type, date) are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_tvwFolders->hideColumn(column);
    m_tvwFolders->setHeaderHidden(true);
    m_tvwFolders->setUniformRowHeights(true);
    m_tvwFolders->setFixedHeight(245);

    m_rbShowFiles = Named(new QRadioButton(QStringLiteral("Show Files")), "rbShowFiles");
    m_rbShowFolders = Named(new QRadioButton(QStringLiteral("Show Folders")), "rbShowFolders");
    m_rbShowFiles->setChecked(true);
    auto* mode = new QHBoxLayout;
    mode->addWidget(m_rbShowFiles);
    mode->addWidget(m_rbShowFolders);
    mode->addStretch();

    m_cboFilter = Named(new ElidedComboBox, "cboFilter");
    for (const std::string_view filter : kFilterTexts)
        m_cboFilter->addItem(QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())));
    m_cboFilter->setCurrentIndex(0);
    m_cboFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboFilter->setMinimumContentsLength(20);

    m_cbIncSub = Named(new QCheckBox(QStringLiteral("Include Subfolder files")), "cbIncSub");
    m_cbIncSub->setToolTip(QStringLiteral("Check this to include files from all subfolders"));

    m_btnAddAllFiles = Named(new QPushButton(QStringLiteral("Add All Files >>")), "btnAddAllFiles");
    m_btnAddAllFiles->setToolTip(QStringLiteral("Add all items present in the below list to the rename list (right side list)"));
    m_btnMoveRight = Named(new QPushButton(QStringLiteral("Add Selected files >>")), "btnMoveRight");
    m_btnMoveRight->setToolTip(QStringLiteral("Add selected items from below list to the rename list (right side list)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAddAllFiles);
    buttons->addWidget(m_btnMoveRight);

    m_lvwFiles = Named(new QTableView, "lvwFiles");

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(treeLabel);
    layout->addWidget(m_tvwFolders);
    layout->addLayout(mode);
    layout->addWidget(m_cboFilter);
    layout->addWidget(m_cbIncSub);
    layout->addLayout(buttons);
    layout->addWidget(m_lvwFiles, 1);
    return panel;
}

QWidget* TfrmMain::BuildRightPanel()
{
    auto* panel = Named(new QWidget, "pnlRight");

    m_pcParam = Named(new QTabWidget, "pcParam");
    m_tsFile = Named(new RuleTab(RuleTab::Part::FileName), "tsFile");
    m_tsExt = Named(new RuleTab(RuleTab::Part::Extension), "tsExt");
    m_tsTags = Named(new TagsTab, "tsTags");
    m_tsTags->FillGenreList(m_tag.Genres());
    // Must follow FillGenreList, because the genre is picked by its position in the filled list.
    m_tsTags->SelectGenre(12);
    m_pcParam->addTab(m_tsFile, QStringLiteral("File Name"));
    m_pcParam->addTab(m_tsExt, QStringLiteral("Extension"));
    m_pcParam->addTab(m_tsTags, QStringLiteral("MP3 Tags"));
    m_pcParam->setCurrentIndex(0);
    m_pcParam->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The list's preview starts first, so the sample's error, shown after it, holds the status
    // line.
    for (RuleTab* tab : {m_tsFile, m_tsExt}) {
        connect(tab, &RuleTab::rulesChanged, this, &TfrmMain::RefreshPlan);
        connect(tab, &RuleTab::rulesChanged, this, &TfrmMain::RefreshPreviewGuarded);
    }

    m_lvwRenamed = Named(new QTableView, "lvwRenamed");
    m_lblPlanStatus = Named(new QLabel, "lblPlanStatus");
    m_lblPlanStatus->setTextFormat(Qt::PlainText);

    // The option pages scroll sideways on a narrow screen rather than widen the window.
    auto* options = Named(new QScrollArea, "saParam");
    options->setWidget(m_pcParam);
    options->setWidgetResizable(true);
    options->setFrameShape(QFrame::NoFrame);
    options->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    options->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sets the height to the tabs' preferred height plus one horizontal scroll bar, so the bar can
    // appear without covering the pages or changing the panel's height.
    options->setFixedHeight(m_pcParam->sizeHint().height() + options->horizontalScrollBar()->sizeHint().height());

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(5, 3, 5, 5);
    layout->setSpacing(5);
    layout->addWidget(options);
    layout->addWidget(BuildPreviewGroup());
    layout->addWidget(m_lvwRenamed, 1);
    layout->addWidget(m_lblPlanStatus);
    return panel;
}

QWidget* TfrmMain::BuildPreviewGroup()
{
    m_lblOldName = Named(new QLineEdit, "lblOldName");
    m_lblNewName = Named(new QLineEdit, "lblNewName");
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 2, 6, 4);
    for (auto [caption, field] : {std::pair{QStringLiteral("Old Name"), m_lblOldName}, std::pair{QStringLiteral("New Name"), m_lblNewName}}) {
        field->setReadOnly(true);
        row->addWidget(new QLabel(caption));
        row->addWidget(field, 1);
    }
    auto* group = Named(new QGroupBox(QStringLiteral("Preview")), "gbSample");
    group->setLayout(row);
    return group;
}

void TfrmMain::ConfigureFileList()
{
    m_lvwFiles->setModel(m_files);
    MakeReportList(m_lvwFiles);
    m_lvwFiles->setIconSize(QSize(16, 16));
    m_lvwFiles->setDragEnabled(true);
    m_lvwFiles->setDragDropMode(QAbstractItemView::DragOnly);
    // Column 4 of the file list is hidden (width 0).
    SetColumnWidths(m_lvwFiles, {150, 120, 80, 80, 0, 80, 80});
    connect(m_lvwFiles->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                // The model sorts first, and the arrow is then set from its order, overriding the
                // header's own toggle.
                m_files->Sort(column);
                ShowSortIndicator(m_lvwFiles, *m_files);
            });
    connect(m_lvwFiles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popLeft->popup(m_lvwFiles->viewport()->mapToGlobal(at)); });
}

void TfrmMain::ConnectLeftPanel()
{
    ConnectFolderTree();
    // activated fires only on a user's choice, never when code calls setCurrentIndex, so the reset
    // in showEvent does not run FilterChosen.
    connect(m_cboFilter, &QComboBox::activated, this, [this] { RunCommand(this, [this] { FilterChosen(); }); });
    for (QRadioButton* mode : {m_rbShowFiles, m_rbShowFolders}) {
        connect(mode, &QRadioButton::toggled, this, [this, mode](bool checked) {
            // toggled fires for both buttons when the choice moves; only the one turning on acts,
            // so each switch runs ModeChosen once.
            if (checked)
                RunCommand(this, [this, mode] { ModeChosen(mode == m_rbShowFiles); });
        });
    }
    // The button triggers the same action as the menu entry, so both share one handler.
    connect(m_btnMoveRight, &QPushButton::clicked, m_actAddFiles, &QAction::trigger);
    connect(m_btnAddAllFiles, &QPushButton::clicked, this, &TfrmMain::AddAllClicked);
}

void TfrmMain::ConfigureRenameList()
{
    m_lvwRenamed->setModel(m_renamed);
    MakeReportList(m_lvwRenamed);
    m_lvwRenamed->horizontalHeader()->setStretchLastSection(true);
    // Subfolders of one tree differ near their end.
    m_lvwRenamed->setItemDelegateForColumn(RenameItem::Path, new ElidedCellDelegate(Qt::ElideMiddle, m_lvwRenamed));
    m_lvwRenamed->setAcceptDrops(true);
    m_lvwRenamed->setDragDropMode(QAbstractItemView::DropOnly);
    m_lvwRenamed->setDropIndicatorShown(false);
    // Fourteen widths: columns 5 through 12 are hidden.
    SetColumnWidths(m_lvwRenamed, {140, 140, 200, 120, 130, 0, 0, 0, 0, 0, 0, 0, 0, 140});
    // Moves the preview column on screen to just after the new-name column; the model's column
    // numbers stay the same, so code still addresses it as kPreviewColumn.
    m_lvwRenamed->horizontalHeader()->moveSection(RenamedModel::kPreviewColumn, RenameItem::NewName + 1);
    m_livePreview = new LivePreview(*m_renamed, *m_lvwRenamed, SystemFileOps(), this);
    connect(m_livePreview, &LivePreview::planShown, this, &TfrmMain::ShowPlanStatus);
    // Rows that come, go or move change their counters, so their names. Connected after the
    // preview's own connections, which end the refresh that no longer fits.
    connect(m_renamed, &QAbstractItemModel::rowsInserted, this, &TfrmMain::RefreshPlan);
    connect(m_renamed, &QAbstractItemModel::rowsRemoved, this, &TfrmMain::RefreshPlan);
    connect(m_renamed, &QAbstractItemModel::modelReset, this, &TfrmMain::RefreshPlan);
    connect(m_renamed, &QAbstractItemModel::layoutChanged, this, &TfrmMain::RefreshPlan);
    // Queued, so the add action runs after the drop handling has returned rather than inside it.
    connect(m_renamed, &RenamedModel::dropRequested, m_actAddFiles, &QAction::trigger, Qt::QueuedConnection);
    // The preview has no order of its own: it follows the list's.
    connect(m_lvwRenamed->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                // During a pass the list keeps its order, and a click on the preview column never
                // sorts. The arrow is still reset from the model, which undoes the header's own
                // flip.
                if (!m_passRunning && column != RenamedModel::kPreviewColumn)
                    m_renamed->Sort(column);
                ShowSortIndicator(m_lvwRenamed, *m_renamed);
            });
    connect(m_lvwRenamed->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMain::OnRenamedSelectionChanged);
    connect(m_lvwRenamed, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popRenamed->popup(m_lvwRenamed->viewport()->mapToGlobal(at)); });
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show sets the start folder, the filter and the tips; later show events run
    // just the base handler.
    if (m_shown)
        return;
    m_shown = true;
    const QModelIndex home = m_folders->index(QDir::homePath());
    m_tvwFolders->setCurrentIndex(home);
    // The tree reads and sorts folders in the background: show the start folder once the
    // first sorted rows are in.
    connect(m_folders, &QFileSystemModel::layoutChanged, this,
            [this] { m_tvwFolders->scrollTo(m_tvwFolders->currentIndex(), QAbstractItemView::PositionAtCenter); },
            Qt::SingleShotConnection);
    // setCurrentIndex does not emit activated, so FilterChosen does not run here.
    m_cboFilter->setCurrentIndex(0);
    m_tvwFolders->setFocus();
    // The main window is on screen before the tips dialog opens over it.
    if (m_showTips == u"1")
        QTimer::singleShot(0, this, &TfrmMain::ShowTipsDialog);
}

// Closing the window while a pass runs would pull its rows away under it: ask the pass to stop,
// and close once it has.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Both stop flags are raised, because either kind of work may be running.
    // SetPassRunning(false) then closes the window once m_closeAfterPass is set.
    if (m_passRunning) {
        m_renameStop = true;
        m_addingStop = true;
        m_closeAfterPass = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmMain::RefreshPreview()
{
    const std::string today = FormatListDate(LocalNow());
    const RenameRules fileRules = m_tsFile->Rules();
    const std::int32_t start = ParseInt(fileRules.countstart);
    std::string newName;
    // In files mode the base name and the extension each get their own rules and counter start
    // before they are joined; in folders mode the extension tab is not consulted.
    if (m_rbShowFiles->isChecked()) {
        const NameParts parts = SplitName(m_sampleName);
        const std::string base = NewBaseName(fileRules, parts.base, start, today);
        const RenameRules extRules = m_tsExt->Rules();
        const std::string ext = NewExtension(extRules, parts.ext, ParseInt(extRules.countstart), true);
        newName = JoinName(base, ext);
    } else {
        // A folder name has no extension: the whole name is the base name.
        newName = NewBaseName(fileRules, m_sampleName, start, today);
    }
    m_lblNewName->setText(QString::fromStdString(newName));
}

// While options change, an error is shown in place: in the new name, on the field that holds
// it and in the status line, never in a box that would stop the typing.
void TfrmMain::RefreshPreviewGuarded()
{
    // Reads the flag MarkInvalid left on the field, so once an error is fixed the plan status that
    // the error text had replaced is shown again.
    const bool hadError = m_lblNewName->property("invalid").toBool();
    QString error;
    try {
        RefreshPreview();
    } catch (const std::exception& failure) {
        error = ErrorText(failure);
    }
    for (RuleTab* tab : {m_tsFile, m_tsExt})
        tab->MarkInvalidNumbers(!error.isEmpty());
    MarkInvalid(m_lblNewName, !error.isEmpty());
    if (!error.isEmpty()) {
        m_lblNewName->setText(error);
        m_lblNewName->setCursorPosition(0);
        m_lblPlanStatus->setText(error);
    } else if (hadError) {
        // If there was no earlier error, the status line is left to the list preview.
        ShowPlanStatus();
    }
}

void TfrmMain::RefreshPlan()
{
    // A pass changes the rows under the preview; its end starts it again.
    if (m_passRunning)
        return;
    // A new plan clears the done flag, so its status will again replace the last pass's message in
    // the status bar.
    m_doneShown = false;
    // An empty list refreshes with default settings and skips PassSettings, so a rule error never
    // shows while there is nothing to rename.
    if (m_renamed->Rows().empty()) {
        m_livePreview->Refresh({});
        return;
    }
    RenamePassSettings settings;
    try {
        settings = PassSettings();
    } catch (const std::exception& error) {
        m_livePreview->ShowError(error.what());
        return;
    }
    m_livePreview->Refresh(settings);
}

void TfrmMain::ShowPlanStatus()
{
    m_lblPlanStatus->setText(QString::fromStdString(PlanSummary(m_renamed->ShownPlan(), m_rbShowFiles->isChecked())));
    // After a finished pass, its done message keeps the status bar until the next RefreshPlan
    // clears m_doneShown; the plan label below the list is updated either way.
    if (!m_doneShown)
        statusBar()->showMessage(m_lblPlanStatus->text());
}

void TfrmMain::ShowDone(const QString& text)
{
    m_doneShown = true;
    statusBar()->showMessage(text);
}

QString TfrmMain::Counted(qsizetype count, const char* one, const char* many)
{
    // Groups the number in the user's locale and picks the singular only for exactly 1, e.g. 1
    // gives "1 file", 0 gives "0 files" and 1500 gives "1,500 files" in an English locale.
    return QLocale().toString(count) + u' ' + QLatin1StringView(count == 1 ? one : many);
}

void TfrmMain::SetSampleName(const std::string& name)
{
    m_sampleName = name;
    m_lblOldName->setText(QString::fromStdString(name));
    m_lblOldName->setCursorPosition(0);
}

// Every row whose selection changed sets the sample in turn; the last one decides, so the
// newly selected row wins over those that lost the selection.
void TfrmMain::OnRenamedSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Selection changes that come while rows are removed are ignored; they only report rows that
    // are going away.
    if (m_removingRows)
        return;
    int lastRow = -1;
    // Deselected ranges are read first and selected ranges last, so lastRow ends on the bottom row
    // of the last selected range when there is one.
    for (const QItemSelection* changes : {&deselected, &selected}) {
        for (const QItemSelectionRange& range : *changes)
            lastRow = range.bottom();
    }
    // Rows outside the current list leave the sample as it is.
    if (lastRow < 0 || lastRow >= static_cast<int>(m_renamed->Rows().size()))
        return;
    SetSampleName(m_renamed->Rows()[lastRow][RenameItem::OriginalName]);
    RefreshPreviewGuarded();
}

void TfrmMain::RemoveSelected()
{
    if (m_renamed->Rows().empty()) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("The file list is empty !"));
        return;
    }
    const QModelIndexList selected = m_lvwRenamed->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("Nothing is selected to remove from the list !"));
        return;
    }
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& index : selected)
        rows.push_back(index.row());
    // Row numbers are handed to RemoveRows in ascending order.
    std::sort(rows.begin(), rows.end());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repaints are held off while the rows go, and m_removingRows silences the selection handler
    // for that time.
    m_lvwRenamed->setUpdatesEnabled(false);
    m_removingRows = true;
    m_renamed->RemoveRows(rows);
    m_removingRows = false;
    m_lvwRenamed->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // Once the list is empty, SampleFromList sets the sample again.
    if (m_renamed->Rows().empty())
        SampleFromList();
}

void TfrmMain::ClearList()
{
    if (m_renamed->Rows().empty()) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("The file / folder list is empty !"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lvwRenamed->setUpdatesEnabled(false);
    m_renamed->Clear();
    m_lvwRenamed->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    SampleFromList();
}

void TfrmMain::ShowTipsDialog()
{
    TfrmTip tips(m_showTips, *m_shell, this);
    tips.exec();
    // The dialog's answer replaces m_showTips, which the destructor saves.
    m_showTips = tips.ShowTips();
}

void TfrmMain::ShowAbout()
{
    TfrmAbout about(*m_shell, this);
    about.exec();
}

// A pass may change the rows and the disk: the preview stops, and starts afresh when it ends.
void TfrmMain::SetPassRunning(bool running)
{
    m_passRunning = running;
    if (running) {
        // The preview stops and forgets its folders only when a pass starts; the RefreshPlan at
        // the end of this method starts it again when the pass ends.
        m_livePreview->Stop();
        m_livePreview->ForgetFolders();
    }
    for (QAction* action : {m_actRename, m_actUndoRen, m_actHistory, m_actCopyRen, m_actSaveCSV, m_actSaveM3U, m_actAddFiles,
                            m_actAddAll, m_actAddFolder, m_actRemoveSel, m_actClearList, m_actNewPreset,
                            m_actLoadPreset})
        action->setEnabled(!running);
    // The close is posted to the event loop, so the code that ended the pass returns first.
    // closeEvent then finds m_passRunning false and lets the window close.
    if (!running && m_closeAfterPass)
        QTimer::singleShot(0, this, &QWidget::close);
    for (QWidget* control : {m_btnRenTag, static_cast<QWidget*>(m_btnAddAllFiles), static_cast<QWidget*>(m_btnMoveRight),
                             static_cast<QWidget*>(m_rbShowFiles), static_cast<QWidget*>(m_rbShowFolders),
                             static_cast<QWidget*>(m_tvwFolders)})
        control->setEnabled(!running);
    // The filter and the subfolder box serve files mode only.
    const bool filesMode = m_rbShowFiles->isChecked();
    // The filter and the subfolder box need both no running pass and files mode, so in folders
    // mode they stay off after a pass too.
    m_cboFilter->setEnabled(!running && filesMode);
    m_cbIncSub->setEnabled(!running && filesMode);
    if (!running)
        RefreshPlan();
}

// Every exit from a pass, an error included, leaves the window as it was before the pass.
void TfrmMain::HideRenameProgress()
{
    // The bar goes back to 0 and the stop flag is cleared, so the next pass starts with an empty
    // bar and is not stopped at once.
    m_renProg->Bar()->setValue(0);
    m_renProg->hide();
    m_renameStop = false;
    SetPassRunning(false);
}

void TfrmMain::RenameTags()
{
    if (m_renamed->Rows().empty()) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("Please select at least one file to rename !"));
        return;
    }
    // Position 2 of the filter list must be chosen; any other filter stops here with the warning.
    if (m_cboFilter->currentIndex() != 2) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("You must have MP3 files in the rename list to rename ID3 tags !"));
        return;
    }
    if (!m_tsTags->AnyFieldOn()) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("You must select something to add to the MP3 tags !"));
        return;
    }
    const TagFields fields = m_tsTags->Fields();
    // Tags are written into the rows in place. The guard's CellsChanged then tells the view that
    // rows 0 to lastRow may have changed.
    std::vector<RenameItem>& rows = m_renamed->MutableRows();
    const int lastRow = static_cast<int>(rows.size()) - 1;
    RunRenameProgress(lastRow + 1);
    TagPassResult result;
    std::exception_ptr error;
    {
        // The guard runs on every exit from the block, errors included, repainting the rows and
        // hiding the progress before any message box opens.
        const auto tidy = qScopeGuard([&] {
            m_renamed->CellsChanged(0, lastRow);
            HideRenameProgress();
        });
        WindowProgress progress(m_renameStop, m_renProg->Bar());
        // The files counted as failures are shown before the error that ended the pass.
        try {
            // Any exception is kept rather than let through, so the guard tidies the window and
            // the failures box shows before the error is thrown again.
            WriteTags(rows, fields, m_tag, progress, result);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (result.failures.count > 0)
        ShowMessage(this, QMessageBox::Warning,
                    QString::fromStdString(FailureMessage("Some MP3 tags could not be written", result.failures, result.handled, "files")));
    if (error)
        std::rethrow_exception(error);
    // Counts the files handled minus the failures, e.g. 10 handled with 2 failures reads "Wrote
    // tags into 8 files".
    ShowDone(QStringLiteral("Wrote tags into ") + Counted(result.handled - result.failures.count, "file", "files"));
}

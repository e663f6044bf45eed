// The commands of the main window over the left panel: listing the tree's folder into the
// file list, the two list modes, the filter, and adding rows to the rename list.
#include "app/untMain.h"

#include "app/ErrorDisplay.h"
#include "app/RuleTab.h"
#include "app/TagsTab.h"
#include "app/WindowProgress.h"
#include "batch/LivePreview.h"
#include "batch/RenamedModel.h"
#include "engine/TextUtil.h"
#include "source/FileFilter.h"
#include "source/FilesModel.h"
#include "source/FolderListing.h"
#include "source/RenameRows.h"
#include "source/SubfolderWalk.h"
#include "source/untProg.h"
#include "tags/Id3v2Tag.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// A newer listing takes the place of a running one, which then stops at its next entry.
class ListingProgress : public PassProgress {
public:
    // The reference is the window's listing counter, which each Relist raises. For example,
    // listing 3 is running and the user picks another folder, so the counter becomes 4. Listing
    // 3's next Continue compares 4 with 3 and stops.
    ListingProgress(const int& currentListing, int thisListing)
        : m_current(currentListing)
        , m_this(thisListing)
    {
    }
    bool Continue() override { return m_current == m_this; }
    // Letting events through on each entry keeps the window responsive. It is also how a newer
    // Relist can start while an older one is still running.
    void Advance(std::size_t) override { m_pump.Pump(); }

private:
    // Only a reference is held, so the counter must outlive this object. The object lives just for
    // one Relist call.
    const int& m_current;
    const int m_this;
    EventPump m_pump;
};

} // namespace

std::string TfrmMain::TreeFolderPath() const
{
    const QModelIndex current = m_tvwFolders->currentIndex();
    // With no current folder the result is empty, and callers treat empty as nothing to list.
    if (!current.isValid())
        return {};
    // encodeName turns the display path back into local file name bytes before FolderPathOf shapes
    // it.
    return FolderPathOf(QFile::encodeName(m_folders->filePath(current)).toStdString());
}

void TfrmMain::Relist(bool showHourglass)
{
    // Listing anew is looking at the disk anew: so does the rename list's preview.
    m_livePreview->ForgetFolders();
    RefreshPlan();
    // Taking a new number makes any listing still running further down the call stack stop at its
    // next entry.
    const int listing = ++m_listing;
    if (showHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lvwFiles->setUpdatesEnabled(false);
    // The guard turns updates back on and restores the cursor on every exit, including the early
    // return when no folder is chosen.
    const auto tidy = qScopeGuard([this, showHourglass] {
        m_lvwFiles->setUpdatesEnabled(true);
        if (showHourglass)
            QApplication::restoreOverrideCursor();
    });
    // The list is cleared before the folder check, so with no tree folder it stays empty.
    m_files->Clear();
    const std::string folder = TreeFolderPath();
    if (folder.empty())
        return;
    std::vector<FileEntry> rows;
    ListingProgress progress(m_listing, listing);
    const ListMode mode = m_rbShowFiles->isChecked() ? ListMode::Files : ListMode::Folders;
    // Rows are appended only when ListFolder returns true. Otherwise the cleared list stays empty.
    if (ListFolder(folder, mode, FileFilter::ForEntry(m_cboFilter->currentIndex()), progress, rows))
        m_files->Append(std::move(rows));
}

// After a pass changed the listed folder the list shows the disk again, in the order the user
// chose, with the selected names that still exist still selected; the view keeps its scroll
// position through the relisting.
void TfrmMain::RelistKeepingView()
{
    // Names are kept rather than row numbers, because relisting and sorting move rows.
    std::set<std::string> selected;
    for (const QModelIndex& index : m_lvwFiles->selectionModel()->selectedRows())
        selected.insert(m_files->Row(index.row()).name);
    Relist(false);
    m_files->SortAgain();
    QItemSelection selection;
    for (int row = 0; row < m_files->rowCount(); ++row) {
        if (selected.contains(m_files->Row(row).name))
            selection.select(m_files->index(row, 0), m_files->index(row, 0));
    }
    // ClearAndSelect replaces the old selection, so names no longer on disk drop out. For example,
    // if a.txt and b.txt were selected and the pass renamed b.txt to c.txt, only a.txt stays
    // selected.
    m_lvwFiles->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmMain::RelistIfListed(const std::string& folder)
{
    // An empty folder never matches. Any other folder is relisted only when the tree is showing
    // it.
    if (!folder.empty() && folder == TreeFolderPath())
        RelistKeepingView();
}

// A press that moves the tree's current folder lists it through the change; the click that
// ends the press must not list it again. A click on the current folder lists it anew.
void TfrmMain::ConnectFolderTree()
{
    connect(m_tvwFolders->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // A mouse button held down when the current index changes marks a change made by a press.
        // The clicked signal that follows reads this mark.
        m_treeChangedByPress = QApplication::mouseButtons() != Qt::NoButton;
        RunCommand(this, [this] { Relist(true); });
    });
    connect(m_tvwFolders, &QTreeView::clicked, this, [this] {
        // std::exchange reads and clears the flag in one step, so only the first click after a
        // press-driven change is skipped.
        if (std::exchange(m_treeChangedByPress, false))
            return;
        RunCommand(this, [this] { Relist(true); });
    });
}

void TfrmMain::ShowTagColumns(bool shown)
{
    // The widths apply in order to the five consecutive columns starting at Title.
    const int widths[] = {200, 130, 130, 50, 50};
    for (int i = 0; i < 5; ++i) {
        const int column = RenameItem::Title + i;
        m_lvwRenamed->setColumnHidden(column, !shown);
        // Widths are set only when showing, so hiding leaves each column's width alone.
        if (shown)
            m_lvwRenamed->setColumnWidth(column, widths[i]);
    }
}

void TfrmMain::FilterChosen()
{
    Relist(false);
    ShowTagColumns(m_cboFilter->currentIndex() == kMp3Filter);
}

void TfrmMain::ModeChosen(bool files)
{
    // The subfolder box and the filter only apply to file listings.
    m_cbIncSub->setEnabled(files);
    m_cboFilter->setEnabled(files);
    m_btnAddAllFiles->setText(files ? QStringLiteral("Add All Files >>") : QStringLiteral("Add All Folders >>"));
    m_btnMoveRight->setText(files ? QStringLiteral("Add Selected Files >>") : QStringLiteral("Add Selected Folders >>"));
    Relist(true);
    m_pcParam->setTabVisible(m_pcParam->indexOf(m_tsExt), files);
    m_pcParam->setTabVisible(m_pcParam->indexOf(m_tsTags), files);
    m_pcParam->setTabText(m_pcParam->indexOf(m_tsFile), files ? QStringLiteral("File Name") : QStringLiteral("Folder"));
    // The rename list never mixes files and folders.
    m_renamed->Clear();
    // Folder mode always hides the tag columns. File mode shows them only for the MP3 filter, and
    // otherwise leaves them as they are.
    if (!files)
        ShowTagColumns(false);
    else if (m_cboFilter->currentIndex() == kMp3Filter)
        ShowTagColumns(true);
}

bool TfrmMain::AnyRowRenamed() const
{
    const std::vector<RenameItem>& rows = m_renamed->Rows();
    // A single row already renamed is enough to block adding. Both add commands check this.
    return std::any_of(rows.begin(), rows.end(), [](const RenameItem& row) { return row.IsDone(); });
}

TagReader TfrmMain::TagReaderForAdding()
{
    // An empty reader means rows are added without tag columns, unless the list shows files under
    // the MP3 filter.
    if (m_cboFilter->currentIndex() != kMp3Filter || !m_rbShowFiles->isChecked())
        return {};
    // The reader shares the window's m_tag across every file of an add, pointing it at each file
    // in turn.
    return [this](const std::string& fullPath, RenameItem& row) {
        const auto show = [&row](const auto& tag) {
            row[RenameItem::Title] = TrimBlanks(tag.Title());
            row[RenameItem::Artist] = TrimBlanks(tag.Artist());
            row[RenameItem::Album] = TrimBlanks(tag.Album());
            row[RenameItem::Year] = TrimBlanks(tag.Year());
            row[RenameItem::Genre] = TrimBlanks(tag.Genre());
        };
        m_tag.SetFilename(fullPath);
        // A file without an ID3v1 block shows its ID3v2 tag, where it has one.
        if (!m_tag.Valid()) {
            TId3v2Tag v2;
            v2.SetFilename(fullPath);
            if (v2.Present()) {
                show(v2);
                return;
            }
        }
        show(m_tag);
    };
}

void TfrmMain::SampleFromList()
{
    const std::vector<RenameItem>& rows = m_renamed->Rows();
    // The sample is the first row's original name, or kSampleName when the list is empty.
    SetSampleName(rows.empty() ? kSampleName : rows.front()[RenameItem::OriginalName]);
    RefreshPreview();
}

void TfrmMain::AddListRows(bool selectedOnly)
{
    if (m_files->rowCount() == 0) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("No files found, please select a folder where files are present !"));
        return;
    }
    if (AnyRowRenamed()) {
        ShowMessage(this, QMessageBox::Warning,
                    QStringLiteral("Please remove all the previously renamed files first (use Clear List toolbar button) !"));
        return;
    }
    std::vector<int> shownRows;
    if (selectedOnly) {
        for (const QModelIndex& index : m_lvwFiles->selectionModel()->selectedRows())
            shownRows.push_back(index.row());
        // Sorting turns selection order into the shown order, so rows are added top to bottom.
        std::sort(shownRows.begin(), shownRows.end());
    } else {
        shownRows.resize(static_cast<std::size_t>(m_files->rowCount()));
        // iota numbers every row. For example, 3 rows give {0, 1, 2}.
        std::iota(shownRows.begin(), shownRows.end(), 0);
    }
    // The add reads copies: a listing that runs while it lets events through replaces the
    // file list's rows.
    std::vector<FileEntry> listed;
    listed.reserve(shownRows.size());
    for (const int row : shownRows)
        listed.push_back(m_files->Row(row));
    // The pointers aim into listed, which is complete and never changes afterwards, so none of
    // them is invalidated.
    std::vector<const FileEntry*> entries;
    entries.reserve(listed.size());
    for (const FileEntry& entry : listed)
        entries.push_back(&entry);

    const std::size_t rowsBefore = m_renamed->Rows().size();
    std::vector<RenameItem> rows;
    {
        if (!selectedOnly)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        SetPassRunning(true);
        // Rows made before a failed tag read stay in the list.
        const auto tidy = qScopeGuard([&] {
            m_renamed->Append(std::move(rows));
            SetPassRunning(false);
            if (!selectedOnly)
                QApplication::restoreOverrideCursor();
        });
        // The stop flag here is a constant false, so nothing in this method asks the add to stop.
        const bool neverStop = false;
        WindowProgress progress(neverStop);
        AddFileRows(entries, TreeFolderPath(), TagReaderForAdding(), progress, rows);
    }
    SampleFromList();
    ShowAdded(rowsBefore);
}

void TfrmMain::AddSelectedFiles()
{
    AddListRows(true);
}

void TfrmMain::AddAllFiles()
{
    AddListRows(false);
}

void TfrmMain::AddFolderFiles()
{
    const std::string folder = TreeFolderPath();
    if (folder.empty())
        return;
    if (AnyRowRenamed()) {
        ShowMessage(this, QMessageBox::Warning,
                    QStringLiteral("Please remove all the previously renamed files first (use \"Clear List\" toolbar button) !"));
        return;
    }
    const std::size_t rowsBefore = m_renamed->Rows().size();
    std::vector<RenameItem> rows;
    {
        SetPassRunning(true);
        m_prog->show();
        const auto tidy = qScopeGuard([&] {
            // Clearing the stop request here means the next walk does not start already stopped.
            m_addingStop = false;
            m_prog->hide();
            m_renamed->Append(std::move(rows));
            SetPassRunning(false);
        });
        WindowProgress progress(m_addingStop);
        // Each folder the walk enters is named in the progress window while it is being read.
        const FolderEntered entered = [this](const std::string& name) { m_prog->SetFolderName(QString::fromStdString(name)); };
        WalkSubfolders(folder, FileFilter::ForEntry(m_cboFilter->currentIndex()), entered, TagReaderForAdding(), progress, rows);
    }
    SampleFromList();
    ShowAdded(rowsBefore);
}

void TfrmMain::ShowAdded(std::size_t rowsBefore)
{
    // Append only adds rows, so the difference is never negative.
    const auto added = static_cast<qsizetype>(m_renamed->Rows().size() - rowsBefore);
    ShowDone(QStringLiteral("Added ") + (m_rbShowFiles->isChecked() ? Counted(added, "file", "files") : Counted(added, "folder", "folders")));
}

void TfrmMain::AddAllClicked()
{
    // In file mode with subfolders ticked, adding all goes through the folder walk. Otherwise it
    // adds the listed rows.
    if (m_rbShowFiles->isChecked() && m_cbIncSub->isChecked())
        m_actAddFolder->trigger();
    else
        m_actAddAll->trigger();
}

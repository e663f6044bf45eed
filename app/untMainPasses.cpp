// The commands of the main window that run a pass over the rename list: rename, undo, copy
// and the two exports.
#include "app/untMain.h"

#include "app/ErrorDisplay.h"
#include "app/RuleTab.h"
#include "app/WindowProgress.h"
#include "app/untHistory.h"
#include "batch/CopyPass.h"
#include "batch/FolderNamesCache.h"
#include "batch/ListExport.h"
#include "batch/LivePreview.h"
#include "batch/PassFailures.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePass.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "batch/RenamedModel.h"
#include "batch/untRenProg.h"
#include "engine/DateStamp.h"
#include "engine/TextUtil.h"
#include "engine/untGenLib.h"
#include "platform/FileOps.h"
#include "platform/FileWrite.h"
#include "platform/StateFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

namespace {

void Warn(QWidget* parent, const QString& text)
{
    ShowMessage(parent, QMessageBox::Warning, text);
}

// No message box appears when nothing failed. Otherwise FailureMessage builds the text from the
// headline, the failures, the total handled and the noun.
void WarnFailures(QWidget* parent, std::string_view headline, const PassFailures& failures, int total,
                  std::string_view noun)
{
    if (failures.count > 0)
        Warn(parent, QString::fromStdString(FailureMessage(headline, failures, total, noun)));
}

std::string_view ItemNoun(bool filesMode)
{
    return filesMode ? "files" : "folders";
}

// Runs a pass and keeps the error that ends it, so the command shows what the pass counted
// before the error goes on to the general error display.
std::exception_ptr ErrorOf(const std::function<void()>& pass)
{
    try {
        pass();
    } catch (...) {
        return std::current_exception();
    }
    // A null exception_ptr means the pass ran to its end. The catch-all also keeps exceptions that
    // are not std::exception.
    return nullptr;
}

std::string EncodedPath(const QString& path)
{
    // QFile::encodeName gives the bytes the file system uses for the path, which is the form in
    // which the passes and file operations take paths.
    return QFile::encodeName(path).toStdString();
}

void WriteOrThrow(const std::string& path, const std::function<void(const TextOutput&)>& produce)
{
    // The write is done by the produce callback. A failed status becomes an exception that carries
    // the path and the status's error text. No caller here catches it, so it reaches the general
    // error display.
    const FileStatus status = WriteWholeFile(path, produce);
    if (!status.ok)
        throw std::runtime_error("Cannot write file \"" + path + "\". " + status.error);
}

} // namespace

void TfrmMain::RunRenameProgress(int rowCount)
{
    // The bar runs from 0 to one less than the number of rows. For 5 rows that is 0..4, and 0 rows
    // gives 0..0 rather than a negative maximum.
    m_renProg->Bar()->setRange(0, std::max(rowCount - 1, 0));
    // The stop flag is cleared before each pass, so a Stop left over from an earlier pass does not
    // end this one at once.
    m_renameStop = false;
    SetPassRunning(true);
    m_renProg->show();
}

RenamePassSettings TfrmMain::PassSettings() const
{
    RenamePassSettings settings;
    settings.fileRules = m_tsFile->Rules();
    settings.extRules = m_tsExt->Rules();
    // The start number is parsed from the file rules' count start text, which is where this method
    // throws when that text cannot be read.
    settings.start = ParseInt(settings.fileRules.countstart);
    settings.filesMode = m_rbShowFiles->isChecked();
    settings.dateKind = m_tsFile->DateKind();
    return settings;
}

bool TfrmMain::AcceptConflicts(const RenamePlan& plan)
{
    // When nothing conflicts there is nothing to ask.
    if (plan.conflicts == 0)
        return true;
    const auto first = std::find_if(plan.rows.begin(), plan.rows.end(),
                                    [](const PlannedRow& row) { return row.status == PlanStatus::Conflict; });
    const QString firstText = QString::fromStdString(first->newName + ": " + first->reason);
    // The rows that are not conflicts are those to rename plus those unchanged. For example, 2
    // conflicts, 7 to rename and 1 unchanged give "2 of 10 new names conflict (first: ...). Rename
    // the other 8?".
    const std::size_t others = plan.toRename + plan.unchanged;
    // When every row conflicts there is nothing to offer, so only a warning is shown and nothing
    // is renamed.
    if (others == 0) {
        Warn(this, QStringLiteral("None of the new names can be used (first: %1).").arg(firstText));
        return false;
    }
    const QString text = QStringLiteral("%1 of %2 new names %3 (first: %4). Rename the other %5?")
                             .arg(plan.conflicts)
                             .arg(others + plan.conflicts)
                             .arg(plan.conflicts == 1 ? QStringLiteral("conflicts") : QStringLiteral("conflict"))
                             .arg(firstText)
                             .arg(others);
    QMessageBox question(QMessageBox::Question, QStringLiteral("Quillmark"), text, QMessageBox::NoButton, this);
    const QPushButton* renameOthers = question.addButton(QStringLiteral("Rename Others"), QMessageBox::AcceptRole);
    QPushButton* cancel = question.addButton(QMessageBox::Cancel);
    // Cancel is both the default and the escape button, so Enter, Esc or closing the box never
    // renames. Only a click on Rename Others returns true.
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    return question.clickedButton() == renameOthers;
}

// A rename or undo changes the folders its rows are in; the file list shows one of them again.
void TfrmMain::RelistRowFolders()
{
    const std::string listed = TreeFolderPath();
    const std::vector<RenameItem>& rows = m_renamed->Rows();
    // The check compares exact path strings. The list is relisted only when some row's folder is
    // the one the tree shows.
    if (std::any_of(rows.begin(), rows.end(), [&](const RenameItem& row) { return row[RenameItem::Path] == listed; }))
        RelistKeepingView();
}

// Every check comes before the disk is touched: the refusals, the plan read afresh from the
// disk, its blank names, then its conflicts.
void TfrmMain::RenameFiles()
{
    // This is a reference to the model's rows. PerformRecorded later changes them through
    // MutableRows, and the later counts read the changed rows.
    const std::vector<RenameItem>& rows = m_renamed->Rows();
    if (rows.empty()) {
        Warn(this, QStringLiteral("Please select at least one file / folder to rename !"));
        return;
    }
    const RenameRules fileRules = m_tsFile->Rules();
    // A date in the name needs a format that is not all blanks. For example, a format of "  " is
    // refused here.
    if (fileRules.fdate && TrimBlanks(fileRules.dateformat).empty()) {
        Warn(this, QStringLiteral("Date format must be entered if you wish to add date to the filename !"));
        return;
    }
    if (std::all_of(rows.begin(), rows.end(), [](const RenameItem& row) { return row.IsDone(); })) {
        Warn(this, QStringLiteral("All items in the rename list are already renamed !"));
        return;
    }
    // PassSettings can throw here, before the disk or the list is touched.
    const RenamePassSettings settings = PassSettings();
    // The live preview drops its remembered folder names, and the plan gets a new cache, so the
    // plan is built from the disk as it is now. The same cache is passed to PerformRecorded
    // afterwards.
    m_livePreview->ForgetFolders();
    FolderNamesCache folders(SystemFileOps());
    const RenamePlan plan = PlanRename(rows, settings, folders);
    // A planning error goes to the general error display as an exception, and nothing is renamed.
    if (!plan.error.empty())
        throw std::invalid_argument(plan.error);
    // The list shows what this fresh look at the disk found, while the question below is asked.
    m_livePreview->Stop();
    m_renamed->ShowPlan(plan);
    ShowPlanStatus();
    // The refusals are checked only after the plan is shown, so the list already marks the rows
    // they concern.
    if (plan.refusal == RenamePassResult::End::BlankName) {
        Warn(this, QStringLiteral("A file name cannot be blank !"));
        return;
    }
    if (plan.refusal == RenamePassResult::End::SlashInName) {
        Warn(this, QStringLiteral("A file name cannot contain the character / !"));
        return;
    }
    if (!AcceptConflicts(plan))
        return;

    // The lambda counts again on each call. For example, 3 rows done before and 10 after gives
    // "Renamed 7 files".
    const auto doneRows = [&rows] { return std::count_if(rows.begin(), rows.end(), [](const RenameItem& row) { return row.IsDone(); }); };
    const auto doneBefore = doneRows();
    QElapsedTimer clock;
    clock.start();
    RenamePassResult result;
    std::exception_ptr error;
    {
        // The guard runs at the end of this block, before the relisting and the message boxes, so
        // the progress window is already hidden and the rows repainted when they appear. The rows
        // are known not to be empty here, so the range is 0..size-1.
        RunRenameProgress(static_cast<int>(rows.size()));
        const auto tidy = qScopeGuard([this] {
            m_renamed->CellsChanged(0, static_cast<int>(m_renamed->Rows().size()) - 1);
            HideRenameProgress();
        });
        // The progress reads m_renameStop, so Stop in the progress window ends the pass between
        // rows. It also moves the bar.
        WindowProgress progress(m_renameStop, m_renProg->Bar());
        error = ErrorOf([&] {
            // The pass records what it renames in the model's log and under RecordFolder, which is
            // what Undo and Rename History read.
            PerformRecorded(m_renamed->MutableRows(), plan, settings.filesMode, SystemFileOps(), progress,
                            m_renamed->Log(), result, folders, RecordFolder());
        });
    }
    RelistRowFolders();
    // The failures are reported before the kept error is rethrown, so the user still sees them
    // when the pass ended in an error.
    WarnFailures(this, "Some files could not be renamed", result.failures, result.handled, ItemNoun(settings.filesMode));
    if (error)
        std::rethrow_exception(error);
    // The elapsed milliseconds become seconds with one decimal in the user's locale. For example,
    // 2345 ms shows as "2.3", or "2,3" where a comma is the decimal mark.
    const QString seconds = QLocale().toString(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1);
    ShowDone(QStringLiteral("Renamed %1 in %2 s")
                 .arg(settings.filesMode ? Counted(doneRows() - doneBefore, "file", "files")
                                         : Counted(doneRows() - doneBefore, "folder", "folders"),
                      seconds));
}

void TfrmMain::UndoRename()
{
    if (m_renamed->Rows().empty()) {
        Warn(this, QStringLiteral("The rename file list is empty !"));
        return;
    }
    // The mode is read before the pass starts and is used for both the undo and the noun in the
    // failure message.
    const bool filesMode = m_rbShowFiles->isChecked();
    UndoPassResult result;
    std::exception_ptr error;
    {
        SetPassRunning(true);
        const auto tidy = qScopeGuard([this] {
            // The list is known not to be empty here, so every row is repainted after the undo.
            m_renamed->CellsChanged(0, static_cast<int>(m_renamed->Rows().size()) - 1);
            SetPassRunning(false);
        });
        // Undo has no Stop: it runs to the end, letting the window repaint meanwhile.
        const bool neverStop = false;
        WindowProgress progress(neverStop);
        error = ErrorOf([&] {
            UndoRecordedRows(m_renamed->MutableRows(), m_renamed->Log(), filesMode, SystemFileOps(), progress, result);
        });
    }
    RelistRowFolders();
    // A pass that handled no rows gets this warning. WarnFailures then stays silent, because
    // nothing failed.
    if (result.handled == 0)
        Warn(this, QStringLiteral("Cannot undo rename as no file or folder has been renamed yet !"));
    WarnFailures(this, "Some files could not be renamed back", result.failures, result.handled, ItemNoun(filesMode));
    if (error)
        std::rethrow_exception(error);
    if (result.handled > 0)
        ShowDone(QStringLiteral("Undid ") + Counted(result.handled - result.failures.count, "rename", "renames"));
}

void TfrmMain::ShowHistory()
{
    // The dialog is modal and gets the records the log holds along with the record folder, so it
    // can undo passes from earlier runs.
    TfrmHistory history(RecordFolder(), HeldRecords(m_renamed->Log()), this);
    history.exec();
    // An undo there renamed items under both lists.
    Relist(false);
}

void TfrmMain::CopyRenamed()
{
    // Copying is refused in folders mode.
    if (m_rbShowFolders->isChecked()) {
        Warn(this, QStringLiteral("Only files can be copied to another location !"));
        return;
    }
    const std::vector<RenameItem>& rows = m_renamed->Rows();
    if (rows.empty()) {
        Warn(this, QStringLiteral("The file list is empty, add some files and rename them first !"));
        return;
    }
    // When no row has been renamed yet, the command returns without a message.
    if (std::none_of(rows.begin(), rows.end(), [](const RenameItem& row) { return row.IsDone(); }))
        return;

    QFileDialog browFold(this, QStringLiteral("Select folder"));
    browFold.setObjectName(QStringLiteral("browFold"));
    browFold.setFileMode(QFileDialog::Directory);
    browFold.setOption(QFileDialog::ShowDirsOnly);
    // The dialog starts in the last folder chosen, or in the tree's folder the first time. The
    // tree's path bytes are decoded back into a QString for the dialog.
    browFold.setDirectory(m_copyFolder.isEmpty() ? QFile::decodeName(QByteArray::fromStdString(TreeFolderPath())) : m_copyFolder);
    if (browFold.exec() != QDialog::Accepted || browFold.selectedFiles().isEmpty())
        return;
    QString target = browFold.selectedFiles().constFirst();
    if (target.trimmed().isEmpty())
        return;
    // The choice is remembered before the slash is added. For example, "/home/a/out" is kept as it
    // is, while the copy and the messages use "/home/a/out/".
    m_copyFolder = target;
    if (!target.endsWith(u'/'))
        target += u'/';

    CopyPassResult result;
    std::exception_ptr error;
    {
        // The guard restores the cursor and hides the progress even when the copy ends in an
        // error.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunRenameProgress(static_cast<int>(rows.size()));
        const auto tidy = qScopeGuard([this] {
            HideRenameProgress();
            QApplication::restoreOverrideCursor();
        });
        WindowProgress progress(m_renameStop, m_renProg->Bar());
        error = ErrorOf([&] { CopyRows(rows, EncodedPath(target), SystemFileOps(), progress, result); });
    }
    // The file list is relisted only if the tree shows the target folder, because that is the only
    // listing the copy changed.
    RelistIfListed(EncodedPath(target));
    const int handled = result.copied + result.failures.count;
    // The copy counts as interrupted when Stop ended it or when it handled no file at all.
    const bool interrupted = result.stopped || handled == 0;
    if (interrupted)
        Warn(this, QStringLiteral("File copy operation interrupted !"));
    WarnFailures(this, "Some files could not be copied", result.failures, handled, "files");
    if (error)
        std::rethrow_exception(error);
    // The success box appears only for a copy that was complete and had no failures. The status
    // line is shown for any copy that was not interrupted.
    if (!interrupted && result.failures.count == 0)
        Warn(this, QStringLiteral("Files copied to ") + target + QStringLiteral(" successfully !"));
    if (!interrupted)
        ShowDone(QStringLiteral("Copied %1 to %2").arg(Counted(result.copied, "file", "files"), target));
}

// The save dialog keeps the file name of its last confirmed use, whichever export chose it; its
// first use starts in the tree's folder.
QString TfrmMain::AskSaveTarget(const QString& filter, const QString& suffix)
{
    // The dialog is created once, parented to the window, and reused by both exports.
    if (!m_dlgSave) {
        m_dlgSave = new QFileDialog(this);
        m_dlgSave->setObjectName(QStringLiteral("dlgSave"));
        m_dlgSave->setAcceptMode(QFileDialog::AcceptSave);
        m_dlgSave->setFileMode(QFileDialog::AnyFile);
        m_dlgSave->setDirectory(QFile::decodeName(QByteArray::fromStdString(TreeFolderPath())));
    }
    m_dlgSave->setNameFilter(filter);
    m_dlgSave->setDefaultSuffix(suffix);
    if (m_dlgSave->exec() != QDialog::Accepted || m_dlgSave->selectedFiles().isEmpty())
        return {};
    const QString target = m_dlgSave->selectedFiles().constFirst();
    // Selecting the chosen file again makes the next export's dialog start with this file name.
    m_dlgSave->selectFile(target);
    // A name of only blanks is returned empty, which the callers treat as a cancel.
    return target.trimmed().isEmpty() ? QString() : target;
}

void TfrmMain::SaveCsv()
{
    if (m_renamed->Rows().empty()) {
        Warn(this, QStringLiteral("The file list is empty, add some files to the list and rename them first !"));
        return;
    }
    const QString target = AskSaveTarget(QStringLiteral("CSV Files(*.csv)"), QStringLiteral("csv"));
    if (target.isEmpty())
        return;
    // The time is taken once, so every line of the file gets the same moment. The month name comes
    // from the system locale in long form, for example month 3 gives "March" in an English locale.
    const DateTime now = LocalNow();
    const std::string month = QLocale::system().monthName(now.month, QLocale::LongFormat).toStdString();
    SetPassRunning(true);
    // The guard also runs when WriteOrThrow throws, so the commands come back on before the error
    // display shows the write error.
    const auto tidy = qScopeGuard([this] { SetPassRunning(false); });
    const bool neverStop = false;
    WindowProgress progress(neverStop);
    WriteOrThrow(EncodedPath(target), [&](const TextOutput& output) {
        WriteCsv(m_renamed->Rows(), now, month, output, progress);
    });
    ShowDone(QStringLiteral("Saved the list to ") + target);
}

namespace {

// A line break in a name shows as a mark, so the message keeps its own lines.
QString LeftOutText(const std::vector<RenameItem>& rows, const std::vector<std::size_t>& leftOut)
{
    PassFailures failures;
    for (const std::size_t row : leftOut) {
        std::string name = CurrentPath(rows[row]);
        // "\r\n" is replaced first, so each CRLF becomes one mark rather than two. The search
        // resumes at the mark, and because the mark holds no line break it is never matched again.
        for (const std::string_view lineBreak : {"\r\n", "\r", "\n"}) {
            for (std::size_t at = name.find(lineBreak); at != std::string::npos; at = name.find(lineBreak, at))
                name.replace(at, lineBreak.size(), "\u21B5");
        }
        // Each left-out name is noted with an empty reason. FailureCountLine then counts these
        // against all the rows.
        failures.Note(name, {});
    }
    return QStringLiteral("Some files were left out of the playlist because their names hold a line break !\r\n")
        + QString::fromStdString(FailureCountLine(failures, static_cast<int>(rows.size()), "files"));
}

} // namespace

void TfrmMain::SaveM3u()
{
    // The M3U export is refused unless the filter's entry at index 2 is chosen and the list is in
    // files mode.
    if (m_cboFilter->currentIndex() != 2 || m_rbShowFolders->isChecked()) {
        Warn(this, QStringLiteral("Only MP3 files can be saved to a M3U playlist !"));
        return;
    }
    if (m_renamed->Rows().empty()) {
        Warn(this, QStringLiteral("The file list is empty, add some files to the list and rename them first !"));
        return;
    }
    const QString target = AskSaveTarget(QStringLiteral("M3U Playlist (*.m3u)"), QStringLiteral("m3u"));
    if (target.isEmpty())
        return;
    std::vector<std::size_t> leftOut;
    {
        SetPassRunning(true);
        const auto tidy = qScopeGuard([this] { SetPassRunning(false); });
        const bool neverStop = false;
        WindowProgress progress(neverStop);
        WriteOrThrow(EncodedPath(target), [&](const TextOutput& output) {
            // WriteM3u returns the indexes of the rows it did not write. LeftOutText turns them
            // back into names.
            leftOut = WriteM3u(m_renamed->Rows(), m_tag, output, progress);
        });
    }
    // The warning comes after the block, so the commands are already on again when it shows.
    if (!leftOut.empty())
        Warn(this, LeftOutText(m_renamed->Rows(), leftOut));
    ShowDone(QStringLiteral("Saved the playlist to ") + target);
}

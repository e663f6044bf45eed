// The commands that hand work to the desktop: open, open with, properties, the file manager,
// network locations, the user guide and the web pages.
#include "app/untMain.h"

#include "app/ErrorDisplay.h"
#include "app/HelpWindow.h"
#include "app/ShellOpenOrWarn.h"
#include "app/untNetDrive.h"
#include "app/untOpenWith.h"
#include "app/untProperties.h"
#include "batch/RenamedModel.h"
#include "platform/DesktopShell.h"
#include "platform/ItemStatus.h"
#include "platform/ShellOpen.h"
#include "platform/WebPages.h"
#include "source/FilesModel.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace {

// The first selected row in the list's shown order, which is not the order of selecting.
std::optional<int> FirstSelectedRow(const QTableView& view)
{
    // selectedRows lists the rows in the order they were selected, not in the order the list shows
    // them.
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // The lowest row number is the topmost row on screen. For example, if rows 5, 2 and 7 were
    // selected in that order, the result is row 2.
    const auto first = std::min_element(selected.cbegin(), selected.cend(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return first->row();
}

QString Shown(const std::string& path)
{
    // The path's bytes are read as UTF-8 with an explicit length, so the whole string is converted
    // for display.
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

QString FileNameOf(const std::string& path)
{
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    // For example, "/home/a/song.mp3" gives "song.mp3", and "song.mp3" stays "song.mp3".
    return Shown(path.substr(path.find_last_of('/') + 1));
}

} // namespace

std::optional<std::string> TfrmMain::RenameListItemPath() const
{
    // An empty list has nothing to index, so it is tested before the selection is read.
    if (m_renamed->Rows().empty())
        return std::nullopt;
    const std::optional<int> row = FirstSelectedRow(*m_lvwRenamed);
    if (!row)
        return std::nullopt;
    // The view's row number is used directly as a position in Rows(), so the view must show Rows()
    // in that same order.
    return CurrentPath(m_renamed->Rows()[static_cast<std::size_t>(*row)]);
}

std::optional<std::string> TfrmMain::FileListItemPath() const
{
    if (m_files->rowCount() == 0)
        return std::nullopt;
    const std::optional<int> row = FirstSelectedRow(*m_lvwFiles);
    if (!row)
        return std::nullopt;
    // The file list holds bare names from the tree's current folder. The path is that folder's
    // path with the row's name appended, and no separator is added here.
    return TreeFolderPath() + m_files->Row(*row).name;
}

bool TfrmMain::ExistsOrWarn(const std::string& path)
{
    // An item whose status cannot be read counts as missing. The user gets the cannot-open
    // warning, and the caller stops.
    if (ReadItemStatus(path))
        return true;
    WarnCannotOpen(this, Shown(path));
    return false;
}

void TfrmMain::OpenItem(const std::string& path)
{
    if (ExistsOrWarn(path))
        OpenOrWarn(*m_shell, this, LocalFileUrl(path));
}

// The desktop's chooser where it has one, else ours; ours also steps in when the desktop's
// chooser gives up without starting anything.
void TfrmMain::OpenItemWith(const std::string& path)
{
    if (!ExistsOrWarn(path))
        return;
    // The desktop's chooser can report giving up after this window is gone. The QPointer becomes
    // null then, and the callback does nothing.
    const QPointer<TfrmMain> window(this);
    const auto chooserGaveUp = [window, path] {
        if (window)
            RunCommand(window, [window, path] { window->ChooseProgramOurselves(path); });
    };
    // A false result means no desktop chooser was started, so ours runs at once. Otherwise ours
    // waits until the chooser gives up.
    if (!m_shell->ChooseProgramFor(path, windowHandle(), chooserGaveUp))
        ChooseProgramOurselves(path);
}

void TfrmMain::ChooseProgramOurselves(const std::string& path)
{
    TfrmOpenWith chooser(FileNameOf(path), m_shell->ApplicationsFor(path), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The chosen command is expanded with the path, decoded from local file name bytes, into a
    // list whose first entry is the program.
    QStringList arguments = ExecArguments(chooser.Command(), QFile::decodeName(QByteArray::fromStdString(path)));
    // An empty expansion and a failed start both end in the same cannot-open warning.
    if (arguments.isEmpty() || !m_shell->StartProgram(arguments.takeFirst(), arguments))
        WarnCannotOpen(this, Shown(path));
}

void TfrmMain::OpenRenamedItem()
{
    if (const std::optional<std::string> path = RenameListItemPath())
        OpenItem(*path);
}

void TfrmMain::OpenRenamedItemWith()
{
    if (const std::optional<std::string> path = RenameListItemPath())
        OpenItemWith(*path);
}

void TfrmMain::OpenFileItem()
{
    if (const std::optional<std::string> path = FileListItemPath())
        OpenItem(*path);
}

void TfrmMain::OpenFileItemWith()
{
    if (const std::optional<std::string> path = FileListItemPath())
        OpenItemWith(*path);
}

void TfrmMain::ShowFileItemProperties()
{
    const std::optional<std::string> path = FileListItemPath();
    if (!path)
        return;
    // The status is read once. It serves both to warn about a missing item and to fill our own
    // properties dialog.
    const std::optional<ItemStatus> status = ReadItemStatus(*path);
    if (!status) {
        WarnCannotOpen(this, Shown(*path));
        return;
    }
    // The desktop's properties window comes first. Ours opens only when ShowProperties returns
    // false.
    if (m_shell->ShowProperties(*path))
        return;
    TfrmProperties properties(*path, *status, this);
    properties.exec();
}

// Opens the folder the user is looking at in the tree, or home while none is chosen.
void TfrmMain::LaunchFileManager()
{
    const QModelIndex current = m_tvwFolders->currentIndex();
    const QString folder = current.isValid() ? m_folders->filePath(current) : QDir::homePath();
    OpenOrWarn(*m_shell, this, QUrl::fromLocalFile(folder));
}

// Both network commands call this first, so neither one goes on without the gio program.
bool TfrmMain::GioPresent()
{
    if (m_shell->HasProgram(QStringLiteral("gio")))
        return true;
    ShowMessage(this, QMessageBox::Information,
                QStringLiteral("Network locations are connected with the program gio, which is not installed "
                               "(it comes with the package libglib2.0-bin) !"));
    return false;
}

void TfrmMain::MapNetworkDrive()
{
    if (!GioPresent())
        return;
    TfrmMapDrive dialog(*m_shell, this);
    dialog.exec();
}

void TfrmMain::DisconnectNetworkDrive()
{
    if (!GioPresent())
        return;
    // The network locations are read from the output of "gio mount -l". On failure, the warning
    // shows the reason the run reports.
    const ProgramRun listing = m_shell->RunProgram(QStringLiteral("gio"), {QStringLiteral("mount"), QStringLiteral("-l")});
    if (!listing.succeeded) {
        ShowMessage(this, QMessageBox::Warning,
                    QStringLiteral("Cannot list the network locations !\r\nPossible Reason: ") + listing.reason);
        return;
    }
    std::vector<NetworkMount> mounts = NetworkMountsIn(listing.output);
    // An empty parse shows a message instead of opening an empty dialog. Otherwise the mounts move
    // into the dialog.
    if (mounts.empty()) {
        ShowMessage(this, QMessageBox::Information, QStringLiteral("No network location is connected !"));
        return;
    }
    TfrmDisconnect dialog(*m_shell, std::move(mounts), this);
    dialog.exec();
}

void TfrmMain::OpenUserGuide()
{
    ShowUserGuide(*m_shell, this);
}

void TfrmMain::OpenContactPage()
{
    OpenOrWarn(*m_shell, this, WebPages::Contact());
}

void TfrmMain::OpenCompanySite()
{
    OpenOrWarn(*m_shell, this, WebPages::CompanySite());
}

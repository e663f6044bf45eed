#pragma once

#include "batch/FolderNamesCache.h"
#include "batch/RenamePlan.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QTableView;
class QThread;
class RenamedModel;

// Keeps the rename list's Preview column in step with the rules as the user types. The rows in
// sight get their pending names at once, the others in slices of a few milliseconds between
// events; then the whole list is checked and its plan shown. The check of a long list holds the
// window longer than a keystroke may (100 ms at 100,000 rows), so it runs on a worker thread,
// over copies of the cells it reads and with the folder names that only it touches meanwhile.
// A newer refresh takes the place of a running one.
class LivePreview : public QObject {
    Q_OBJECT

public:
    // view shows model; folders are read through ops, which the worker thread calls too.
    LivePreview(RenamedModel& model, const QTableView& view, FileOps& ops, QObject* parent = nullptr);
    ~LivePreview() override;

    void Refresh(const RenamePassSettings& settings);
    // The rules cannot be read: the plan is that error, with no names.
    void ShowError(const std::string& message);
    // Ends a running refresh (a pass is about to change the rows); the column keeps what it shows.
    void Stop();
    // The disk may have changed under the list: the next check reads its folders again.
    void ForgetFolders();

signals:
    // A whole plan, or an error, is in the model.
    void planShown();

private:
    struct Check;

    // Names rows from m_next on until the slice's time is up; checks the list once all are named.
    void NameSlice();
    void NameRows(std::size_t first, std::size_t last);
    // Copies the cells of the rows from m_copied up to last.
    void CopyCells(std::size_t last);
    // Hands the names to the worker, or leaves them for it while it still checks older ones.
    void StartCheck();
    void CheckDone();
    void Show(RenamePlan plan);

    RenamedModel& m_model;
    const QTableView& m_view;
    // Away with the worker while it checks.
    std::unique_ptr<FolderNamesCache> m_folders;
    bool m_forgetFolders = false;
    QTimer m_slices;
    RenamePassSettings m_settings;
    std::vector<std::string> m_names;
    // The cells of each row that a plan reads, copied as the rows are named.
    std::vector<RenameItem> m_cells;
    std::size_t m_copied = 0;
    std::size_t m_next = 0;
    // The rows named first, being in sight; the slices skip them.
    std::size_t m_seenFirst = 0;
    std::size_t m_seenEnd = 0;
    // Counts refreshes and stops: a check made for an older one is not shown.
    unsigned m_refresh = 0;
    bool m_namesReady = false;
    std::unique_ptr<Check> m_check;
    std::unique_ptr<QThread> m_worker;
};

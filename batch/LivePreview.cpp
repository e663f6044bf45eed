/*
 * Refresh names the rows in sight at once, then NameSlice, rerun by a zero-delay single-shot
 * timer, names the rest a few milliseconds at a time and copies the cells a plan reads. Once all
 * are named, StartCheck moves names, cells and the folder cache into a Check and runs CheckPlan on
 * a worker thread; CheckDone takes the cache and cells back. m_refresh, bumped by each Stop, tells
 * whether the finished check still fits the list.
 */
#include "batch/LivePreview.h"

#include "batch/RenamedModel.h"

#include <QElapsedTimer>
#include <QTableView>
#include <QThread>

#include <exception>
#include <utility>

namespace {

// A slice names a few thousand rows and still leaves the window free between two keystrokes.
constexpr qint64 kSliceNs = 4'000'000;
// Rows named between two looks at the clock.
constexpr std::size_t kRowsPerLook = 64;

} // namespace

struct LivePreview::Check {
    std::vector<RenameItem> rows;
    std::vector<std::string> names;
    bool filesMode = true;
    std::unique_ptr<FolderNamesCache> folders;
    unsigned refresh = 0;
    RenamePlan plan;
};

LivePreview::LivePreview(RenamedModel& model, const QTableView& view, FileOps& ops, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_view(view)
    , m_folders(std::make_unique<FolderNamesCache>(ops))
{
    // Zero interval, single shot: the next slice runs after the queued events are handled, so
    // keystrokes get in between slices.
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &LivePreview::NameSlice);
    // Names worked out for rows that have since moved, come or gone fit them no more.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &LivePreview::Stop);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &LivePreview::Stop);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &LivePreview::Stop);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &LivePreview::Stop);
}

LivePreview::~LivePreview()
{
    // The worker uses the Check and the folder cache kept here, so it must finish before they are
    // destroyed.
    if (m_worker)
        m_worker->wait();
}

void LivePreview::Refresh(const RenamePassSettings& settings)
{
    Stop();
    const std::size_t count = m_model.Rows().size();
    if (count == 0) {
        Show({});
        return;
    }
    m_settings = settings;
    m_names.assign(count, {});
    // Reserved, not filled: the copies go in as the slices pass, so a fresh vector's pages are
    // touched a slice at a time, not all before the first keystroke's names show.
    if (m_cells.size() > count)
        m_cells.resize(count);
    m_cells.reserve(count);
    m_copied = 0;
    m_next = 0;
    // rowAt gives -1 where no row is: no top row means none in sight, no bottom row means the rows
    // in sight run on to the list's end.
    const int top = m_view.rowAt(0);
    const int bottom = m_view.rowAt(m_view.viewport()->height() - 1);
    m_seenFirst = top < 0 ? 0 : static_cast<std::size_t>(top);
    m_seenEnd = top < 0 ? 0 : bottom < 0 ? count : static_cast<std::size_t>(bottom) + 1;
    try {
        NameRows(m_seenFirst, m_seenEnd);
    } catch (const std::exception& error) {
        ShowError(error.what());
        return;
    }
    if (m_seenEnd > m_seenFirst)
        m_model.ShowPendingNames(static_cast<int>(m_seenFirst), static_cast<int>(m_seenEnd) - 1, m_names);
    NameSlice();
}

void LivePreview::ShowError(const std::string& message)
{
    Stop();
    RenamePlan plan;
    plan.error = message;
    Show(std::move(plan));
}

void LivePreview::Stop()
{
    // Any check running now becomes stale; the worker goes on, but its plan is not shown.
    ++m_refresh;
    m_slices.stop();
    m_namesReady = false;
}

void LivePreview::ForgetFolders()
{
    // While the worker holds the cache, the flag asks CheckDone to clear it once it comes back.
    if (m_folders)
        m_folders->Clear();
    else
        m_forgetFolders = true;
}

void LivePreview::NameRows(std::size_t first, std::size_t last)
{
    const std::vector<RenameItem>& rows = m_model.Rows();
    for (std::size_t row = first; row < last; ++row) {
        if (!rows[row].IsDone())
            m_names[row] = PendingName(rows[row], row, m_settings);
    }
}

// A plan reads each row's names and folder; copying just those keeps the copy small and lets
// it reuse the strings of the last refresh.
void LivePreview::CopyCells(std::size_t last)
{
    const std::vector<RenameItem>& rows = m_model.Rows();
    for (; m_copied < last; ++m_copied) {
        if (m_copied == m_cells.size())
            m_cells.emplace_back();
        for (const RenameItem::Column column : {RenameItem::OriginalName, RenameItem::NewName, RenameItem::Path})
            m_cells[m_copied][column] = rows[m_copied][column];
    }
}

void LivePreview::NameSlice()
{
    QElapsedTimer clock;
    clock.start();
    const std::size_t count = m_names.size();
    const std::size_t first = m_next;
    try {
        while (m_next < count && clock.nsecsElapsed() < kSliceNs) {
            if (m_next >= m_seenFirst && m_next < m_seenEnd)
                m_next = m_seenEnd;
            // A batch stops at 64 rows, the list's end or the first row in sight. Example: m_next
            // 10, rows 40 to 60 in sight: rows 10 to 40 are named, then the loop jumps to 60.
            const std::size_t end = std::min({count, m_next + kRowsPerLook, m_next < m_seenFirst ? m_seenFirst : count});
            NameRows(m_next, end);
            m_next = end;
            CopyCells(m_next);
        }
    } catch (const std::exception& error) {
        ShowError(error.what());
        return;
    }
    if (m_next > first)
        m_model.ShowPendingNames(static_cast<int>(first), static_cast<int>(m_next) - 1, m_names);
    if (m_next < count) {
        m_slices.start();
        return;
    }
    m_namesReady = true;
    StartCheck();
}

void LivePreview::StartCheck()
{
    // Newer names wait while a worker runs; CheckDone calls here again to pick them up.
    if (m_worker || !m_namesReady)
        return;
    m_namesReady = false;
    m_check = std::make_unique<Check>();
    // CheckDone gives these rows back when m_cells is empty then, so later copies can reuse their
    // strings.
    m_check->rows = std::move(m_cells);
    m_check->names = std::move(m_names);
    m_check->filesMode = m_settings.filesMode;
    m_check->folders = std::move(m_folders);
    m_check->refresh = m_refresh;
    Check* check = m_check.get();
    // A raw pointer is enough: m_check keeps the Check until CheckDone, which waits for the thread
    // first.
    m_worker.reset(QThread::create([check] {
        check->plan = CheckPlan(check->rows, std::move(check->names), check->filesMode, *check->folders);
    }));
    connect(m_worker.get(), &QThread::finished, this, &LivePreview::CheckDone);
    m_worker->start();
}

void LivePreview::CheckDone()
{
    m_worker->wait();
    m_worker.reset();
    const std::unique_ptr<Check> check = std::move(m_check);
    m_folders = std::move(check->folders);
    if (std::exchange(m_forgetFolders, false))
        m_folders->Clear();
    if (m_cells.empty())
        m_cells = std::move(check->rows);
    // A stale plan is dropped unseen.
    if (check->refresh == m_refresh)
        Show(std::move(check->plan));
    else
        StartCheck();
}

void LivePreview::Show(RenamePlan plan)
{
    m_names.clear();
    m_model.ShowPlan(std::move(plan));
    emit planShown();
}

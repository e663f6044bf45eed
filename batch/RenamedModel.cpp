/*
 * Holds the rename list's rows, a plan of the same length and an undo log, and shows them as a
 * flat Qt table whose last column previews each row's planned name. Every change of row count or
 * order goes through Qt's begin/end or layout signals. Each change also resizes, trims or permutes
 * the plan's rows, so that plan row i keeps describing list row i. Sorting takes its permutation
 * from RenameSortOrder and applies it through Reorder, which carries persistent indexes along;
 * removing scattered rows reuses the same Reorder. Drops are accepted and only announced.
 */
#include "batch/RenamedModel.h"

#include "batch/RenameSort.h"

#include <QApplication>
#include <QBrush>
#include <QMimeData>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <iterator>

RenamedModel::RenamedModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RenamedModel::CellsChanged(int firstRow, int lastRow)
{
    // Covers the 13 data columns but not Preview, whose changes go through PreviewChanged.
    emit dataChanged(index(firstRow, 0), index(lastRow, RenameItem::ColumnCount - 1),
                     {Qt::DisplayRole});
}

void RenamedModel::Append(std::vector<RenameItem> rows)
{
    if (rows.empty())
        return;
    // The new rows take indexes from the current end, so n rows become first..first+n-1.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    // Into an empty list the batch is taken whole: moving 100,000 rows one by one held the
    // event loop for tens of milliseconds.
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    // A shown plan grows with the list, and the added rows get default entries with an empty name,
    // so their Preview cells are blank. An empty plan stays empty.
    if (!m_plan.rows.empty())
        m_plan.rows.resize(m_rows.size());
    endInsertRows();
}

void RenamedModel::RemoveRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const int first = rows.front();
    const int last = rows.back();
    // With ascending, unique input, the span equals the count only when the rows are contiguous,
    // e.g. {4,5,6}; that case needs a single erase.
    if (last - first + 1 == static_cast<int>(rows.size())) {
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        if (!m_plan.rows.empty())
            m_plan.rows.erase(m_plan.rows.begin() + first, m_plan.rows.begin() + last + 1);
        // Removing every row is always a contiguous range, so only this branch can empty the list
        // and give its memory back.
        ReleaseIfEmpty();
        endRemoveRows();
        return;
    }
    // Erasing range by range would move the tail once per range. Move the kept rows to the
    // front in one layout change instead, then drop the tail at once.
    std::vector<int> order;
    order.reserve(m_rows.size());
    std::size_t next = 0;
    for (int row = 0; row < rowCount(); ++row) {
        if (next < rows.size() && rows[next] == row)
            ++next;
        else
            order.push_back(row);
    }
    const int kept = static_cast<int>(order.size());
    // For example, with five rows and {1,3} removed, order becomes 0,2,4,1,3 and kept is 3, so the
    // removed rows end at positions 3 and 4.
    order.insert(order.end(), rows.begin(), rows.end());
    Reorder(order);
    // Reorder moved the removed rows' persistent indexes to the tail, and this removal invalidates
    // them there.
    beginRemoveRows({}, kept, rowCount() - 1);
    m_rows.resize(static_cast<std::size_t>(kept));
    if (!m_plan.rows.empty())
        m_plan.rows.resize(m_rows.size());
    endRemoveRows();
}

void RenamedModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    ReleaseIfEmpty();
    endResetModel();
}

void RenamedModel::ReleaseIfEmpty()
{
    if (!m_rows.empty())
        return;
    // clear() keeps the capacity; swapping with an empty vector frees it.
    std::vector<RenameItem>().swap(m_rows);
    m_plan = {};
    m_log = {};
}

void RenamedModel::Sort(int column)
{
    // The flag flips on every click, even for a column out of range or one with no comparison, so
    // the next click's direction depends on the number of clicks.
    m_sortFlag = !m_sortFlag;
    if (column < 0 || column >= RenameItem::ColumnCount)
        return;
    const auto key = static_cast<RenameItem::Column>(column);
    // Columns with no comparison leave the recorded sorted column and direction as they were.
    if (const std::optional<bool> ascending = RenameSortAscending(key, m_sortFlag)) {
        m_sortedColumn = column;
        m_sortedAscending = *ascending;
    }
    const std::vector<int> order = RenameSortOrder(m_rows, key, m_sortFlag);
    // An order equal to 0..n-1 moves nothing. Skipping Reorder avoids a layout change and its
    // persistent-index rewrite.
    if (!std::is_sorted(order.begin(), order.end()))
        Reorder(order);
}

// Announced as a vertical sort (rows move, columns stay), which lets the selection model save
// one persistent index per selected row range instead of one per selected cell.
void RenamedModel::Reorder(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Inverts the permutation. For order {2,0,1}, old row 2 lands at 0, row 0 at 1 and row 1 at 2,
    // so newRowOf is {1,2,0}.
    std::vector<int> newRowOf(order.size());
    for (std::size_t position = 0; position < order.size(); ++position)
        newRowOf[order[position]] = static_cast<int>(position);
    // Persistent indexes are looked up by old row, so they must be remapped between the two layout
    // signals and before the data moves.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& persistent : from)
        to.append(index(newRowOf[persistent.row()], persistent.column()));
    changePersistentIndexList(from, to);

    std::vector<RenameItem> reordered;
    reordered.reserve(m_rows.size());
    for (int oldRow : order)
        reordered.push_back(std::move(m_rows[oldRow]));
    m_rows = std::move(reordered);
    // Plan rows move by the same permutation, so each stays beside its list row.
    if (!m_plan.rows.empty()) {
        std::vector<PlannedRow> planned;
        planned.reserve(m_plan.rows.size());
        for (int oldRow : order)
            planned.push_back(std::move(m_plan.rows[oldRow]));
        m_plan.rows = std::move(planned);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RenamedModel::ShowPendingNames(int first, int last, const std::vector<std::string>& names)
{
    if (first > last)
        return;
    // An empty plan first takes the list's length. names must hold an entry for every row up to
    // last.
    m_plan.rows.resize(m_rows.size());
    for (int row = first; row <= last; ++row) {
        PlannedRow& planned = m_plan.rows[row];
        // Rows an earlier pass already renamed show as Done and the others as Ok. Any earlier
        // conflict reason is cleared, so its tooltip disappears.
        planned.status = m_rows[row].IsDone() ? PlanStatus::Done : PlanStatus::Ok;
        planned.newName = names[row];
        planned.reason.clear();
    }
    PreviewChanged(first, last);
}

void RenamedModel::ShowPlan(RenamePlan plan)
{
    m_plan = std::move(plan);
    // For an empty list this asks for rows 0..-1, which PreviewChanged ignores.
    PreviewChanged(0, rowCount() - 1);
}

// Only the Preview column changes: the view keeps its selection and scroll position.
void RenamedModel::PreviewChanged(int firstRow, int lastRow)
{
    if (firstRow <= lastRow)
        emit dataChanged(index(firstRow, kPreviewColumn), index(lastRow, kPreviewColumn),
                         {Qt::DisplayRole, Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole});
}

int RenamedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RenamedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPreviewColumn + 1;
}

QVariant RenamedModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The Preview column answers several roles, so it is routed off before the other columns are
    // limited to display text.
    if (index.column() == kPreviewColumn)
        return PreviewData(index.row(), role);
    if (role != Qt::DisplayRole)
        return {};
    const std::string& cell = m_rows[index.row()][static_cast<RenameItem::Column>(index.column())];
    // The explicit size keeps any bytes past an embedded NUL.
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

namespace {

// A red that reads on the list's background, light or dark: the palette has no role for errors.
QColor ConflictColour()
{
    // A base colour with lightness under 128 counts as dark and gets the lighter red.
    const bool darkList = QApplication::palette().color(QPalette::Base).lightness() < 128;
    return darkList ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC8, 0x10, 0x10);
}

} // namespace

QVariant RenamedModel::PreviewData(int row, int role) const
{
    // Rows beyond the plan, including every row while no plan is shown, have an empty Preview
    // cell.
    if (static_cast<std::size_t>(row) >= m_plan.rows.size())
        return {};
    const PlannedRow& planned = m_plan.rows[row];
    const bool conflict = planned.status == PlanStatus::Conflict;
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(planned.newName.data(), static_cast<qsizetype>(planned.newName.size()));
    case Qt::ToolTipRole:
        return conflict ? QString::fromStdString(planned.reason) : QVariant();
    case Qt::ForegroundRole:
        return conflict ? QBrush(ConflictColour()) : QVariant();
    case Qt::DecorationRole:
        if (!conflict)
            return {};
        // The icon is built on first use and kept. If the theme has none, the style's standard
        // warning icon is used.
        if (m_conflictIcon.isNull())
            m_conflictIcon = QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                              QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
        return m_conflictIcon;
    default:
        return {};
    }
}

QVariant RenamedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kCaptions[kPreviewColumn + 1] = {
        "Original Name", "New Name", "Path", "Type", "Modified Date", "Title", "Artist",
        "Album", "Year", "Genre", "Org", "Created", "Accessed", "Preview"};
    // Only horizontal display captions come from the table: sections 0 to 12 are the row columns
    // and 13 is Preview.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section > kPreviewColumn)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kCaptions[section]);
}

Qt::ItemFlags RenamedModel::flags(const QModelIndex& index) const
{
    // The list itself is the drop target, so a drop lands anywhere on it.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Rows are not drop targets themselves, so Qt offers a drop to the list as a whole.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QStringList RenamedModel::mimeTypes() const
{
    return {QStringLiteral("application/x-quillmark-files"), QStringLiteral("text/uri-list")};
}

Qt::DropActions RenamedModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool RenamedModel::canDropMimeData(const QMimeData*, Qt::DropAction, int, int,
                                   const QModelIndex&) const
{
    // Every drop is accepted whatever its data or action.
    return true;
}

bool RenamedModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    // The dropped data is not read here; the connected slot decides what to add.
    emit dropRequested();
    return true;
}

#pragma once

#include "batch/RenameItem.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

// The rename list's rows, in the order every pass visits them. Cells show as UTF-8; a byte that
// is not valid UTF-8 shows as the replacement character while the row keeps its exact bytes.
// The list accepts every drop and leaves the adding to the window (dropRequested).
// A 14th column, "Preview", shows the plan kept beside the rows: what the next rename would call
// each row. The passes and the exports read the rows' own 13 cells only.
class RenamedModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kPreviewColumn = RenameItem::ColumnCount;

    explicit RenamedModel(QObject* parent = nullptr);

    const std::vector<RenameItem>& Rows() const { return m_rows; }

    // For passes that rewrite cells in place; announce the touched rows with CellsChanged.
    std::vector<RenameItem>& MutableRows() { return m_rows; }
    void CellsChanged(int firstRow, int lastRow);

    void Append(std::vector<RenameItem> rows);
    // rows: ascending and unique.
    void RemoveRows(const std::vector<int>& rows);
    void Clear();

    // A header click: flips the sort direction flag, then sorts by column (RenameSort.h).
    // Persistent indexes, and so the view's selection, follow their rows.
    void Sort(int column);
    bool SortFlag() const { return m_sortFlag; }
    // The column the rows were last sorted by (-1: none yet) and whether A comes first.
    int SortedColumn() const { return m_sortedColumn; }
    bool SortedAscending() const { return m_sortedAscending; }

    // The plan the Preview column shows; a change of the rows' order or number drops it, as it
    // no longer fits them.
    const RenamePlan& ShownPlan() const { return m_plan; }
    // Pending names worked out before the list is checked: rows first..last take names[row],
    // shown without a status until ShowPlan.
    void ShowPendingNames(int first, int last, const std::vector<std::string>& names);
    // plan has one row per list row, or none (an error, or an empty list).
    void ShowPlan(RenamePlan plan);

    // What the rename passes over these rows did, for Undo; cleared with the list.
    RenameLog& Log() { return m_log; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Something was dropped on the list. Emitted while the drop is still being delivered: a
    // slot that shows a modal message is best connected queued.
    void dropRequested();

private:
    // order[i] is the old index of the row that moves to position i.
    void Reorder(const std::vector<int>& order);
    // An emptied list gives its memory back: a list of a million rows must not keep its peak.
    void ReleaseIfEmpty();
    void PreviewChanged(int firstRow, int lastRow);
    QVariant PreviewData(int row, int role) const;

    std::vector<RenameItem> m_rows;
    bool m_sortFlag = false;
    int m_sortedColumn = -1;
    bool m_sortedAscending = true;
    RenamePlan m_plan;
    RenameLog m_log;
    mutable QIcon m_conflictIcon;
};

#pragma once

#include "source/FileEntry.h"
#include "source/FilesSort.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

// The file list's rows: the entries of the listed folder. Rows can be dragged onto the rename
// list, which looks only at the selection, not at what is dragged.
//
// Sorting changes only the order in which rows are shown; the rows themselves stay where they
// were appended, so a sort of 100,000 rows moves ints, not entries.
class FilesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Type, Size, ModifiedDate, ExactSize, Created, LastAccessed, ColumnCount };

    explicit FilesModel(QObject* parent = nullptr);

    // The row shown at position row.
    const FileEntry& Row(int row) const;
    // Every row, in the order they were appended.
    const std::vector<FileEntry>& Rows() const { return m_rows; }
    void Append(std::vector<FileEntry> rows);
    void Clear();

    // A header click: flips the list's sort direction flag, then sorts by column. With the
    // flag true "Name" and "Type" run A to Z, "Size" largest first by the exact size,
    // "Modified Date" newest first; false reverses each (FilesSort.h). "Created", "Last
    // Accessed" and the hidden size have no comparison: the order stays. Persistent indexes,
    // and so the view's selection, follow their rows.
    void Sort(int column);
    bool SortFlag() const { return m_sortFlag; }
    // The column the rows were last sorted by (-1: none yet) and whether A, the smallest or the
    // oldest comes first.
    int SortedColumn() const { return m_sortColumn; }
    bool SortedAscending() const { return m_sortedAscending; }
    // Sorts again as the last header click did, without flipping the flag: a relisting of the
    // same folder keeps the order the user chose.
    void SortAgain();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void SortBy(FilesSortKey key, bool ascending);
    void ShowInOrder(std::vector<int> shown);

    std::vector<FileEntry> m_rows;  // in the order they were appended
    std::vector<int> m_shown;       // m_shown[i]: the index in m_rows of the row shown at i
    bool m_sortFlag = false;
    int m_sortColumn = -1;  // of the last header click; -1 before any
    bool m_sortedAscending = true;
    QIcon m_fileIcon;
    QIcon m_folderIcon;
};

/*
 * Shows the recorded rename passes in a table and undoes the selected one from its record file.
 * HistoryModel holds the summaries ListRecords returns and turns each into four text columns; the
 * dialog reloads it after every undo. UndoSelected refuses a pass the rename list still holds or
 * another window has locked. Otherwise it reads the record, finds its made steps, settles it by
 * renaming back through the system file operations, and reports the items left over.
 */
#include "app/untHistory.h"

#include "app/ErrorDisplay.h"
#include "app/ReplayReport.h"
#include "batch/PassRecovery.h"
#include "platform/FileOps.h"
#include "platform/StateFiles.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// The recorded passes as the history lists them.
class HistoryModel : public QAbstractTableModel {
public:
    enum Column { Date, Folder, Items, Undone, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Swaps all rows at once between beginResetModel and endResetModel, so attached views drop
    // their selection and ask again for every row.
    void Reset(std::vector<RecordSummary> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    // The row must lie within the current records; callers take it from the view's selection.
    const RecordSummary& Record(int row) const { return m_records[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has rows, so no item ever shows children.
        return parent.isValid() ? 0 : static_cast<int>(m_records.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const RecordSummary& record = Record(index.row());
        switch (index.column()) {
        case Date:
            return ShownTime(record.head);
        case Folder:
            return ShownName(record.head.folder);
        case Items:
            return QString::number(record.head.items);
        case Undone:
            // Three states give three words: Undone shows Yes, Pending shows Cut short, and any
            // other state shows No.
            if (record.state == RecordState::Undone)
                return QStringLiteral("Yes");
            return record.state == RecordState::Pending ? QStringLiteral("Cut short") : QStringLiteral("No");
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kTitles[] = {"Date", "Folder", "Items", "Undone"};
        // Sections outside 0 to 3 get an empty variant, so kTitles is never read past its four
        // entries.
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
    }

private:
    std::vector<RecordSummary> m_records;
};

TfrmHistory::TfrmHistory(std::string recordFolder, std::vector<std::string> heldByList, QWidget* parent)
    : QDialog(parent)
    , m_recordFolder(std::move(recordFolder))
    , m_heldByList(std::move(heldByList))
{
    setObjectName(QStringLiteral("TfrmHistory"));
    setWindowTitle(QStringLiteral("Rename History"));
    resize(720, 360);

    m_model = new HistoryModel(this);
    m_lvwHistory = new QTableView(this);
    m_lvwHistory->setObjectName(QStringLiteral("lvwHistory"));
    m_lvwHistory->setModel(m_model);
    m_lvwHistory->verticalHeader()->hide();
    m_lvwHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvwHistory->setWordWrap(false);
    m_lvwHistory->horizontalHeader()->setHighlightSections(false);
    m_lvwHistory->horizontalHeader()->setSectionResizeMode(HistoryModel::Folder, QHeaderView::Stretch);
    m_lvwHistory->setColumnWidth(HistoryModel::Date, 150);
    m_lvwHistory->setColumnWidth(HistoryModel::Items, 80);
    m_lvwHistory->setColumnWidth(HistoryModel::Undone, 80);

    m_btnUndo = new QPushButton(QStringLiteral("&Undo"), this);
    m_btnUndo->setObjectName(QStringLiteral("btnUndo"));
    auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // The undo runs inside RunCommand, so the exception UndoSelected throws for an unreadable
    // record goes to RunCommand rather than straight out of the slot.
    connect(m_btnUndo, &QPushButton::clicked, this, [this] { RunCommand(this, [this] { UndoSelected(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnUndo);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lvwHistory, 1);
    layout->addLayout(buttons);

    // Loads the rows before the selection signal is connected. SelectionChanged is then called by
    // hand, so the Undo button gets its state even on an empty table, where no selection change
    // ever fires.
    Reload();
    connect(m_lvwHistory->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmHistory::SelectionChanged);
    if (m_model->rowCount() > 0)
        m_lvwHistory->selectRow(0);
    SelectionChanged();
}

void TfrmHistory::Reload()
{
    m_model->Reset(ListRecords(m_recordFolder));
}

// A pass that is undone already has nothing left to put back.
void TfrmHistory::SelectionChanged()
{
    const QModelIndexList rows = m_lvwHistory->selectionModel()->selectedRows();
    // Only the first selected row counts; the table allows a single selection anyway.
    m_btnUndo->setEnabled(!rows.isEmpty() && m_model->Record(rows.front().row()).state != RecordState::Undone);
}

void TfrmHistory::UndoSelected()
{
    const QModelIndexList rows = m_lvwHistory->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.front().row();
    const RecordSummary summary = m_model->Record(row);
    // Checks against the record paths handed in when the dialog was built; the list is not asked
    // again, so this reflects the moment the dialog opened.
    if (std::find(m_heldByList.begin(), m_heldByList.end(), summary.path) != m_heldByList.end()) {
        ShowMessage(this, QMessageBox::Information,
                    QStringLiteral("This rename is still in the rename list: undo it there with Undo Rename (Ctrl+Z)."));
        return;
    }
    if (FileLockedElsewhere(summary.path)) {
        ShowMessage(this, QMessageBox::Information,
                    QStringLiteral("This rename is still going on in another Quillmark window."));
        return;
    }
    // An unreadable record throws before anything is renamed, leaving the table as it was.
    std::optional<PassRecord> record = ReadRecord(summary.path);
    if (!record)
        throw std::runtime_error("Cannot read the record \"" + summary.path + "\"");
    ReplayResult result;
    {
        // The guard puts the cursor back even when FindMadeSteps or SettleRecord throws. The block
        // also ends before any message box, so the box opens with the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FindMadeSteps(*record);
        SettleRecord(summary.path, *record, Settle::RenameBack, SystemFileOps(), result);
    }
    Reload();
    // The reload reset the model and so dropped the selection. Picking the same row again
    // reselects it, and SelectionChanged then turns Undo off now that the pass is undone.
    m_lvwHistory->selectRow(row);
    ShowLeftItems(this, QStringLiteral("Some items were not renamed back"), result);
}

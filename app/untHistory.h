#pragma once

#include "batch/PassRecords.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTableView;
class HistoryModel;

// Rename History: the recorded passes, newest first, with their date and time, folder, number of
// items and whether they were undone; "Undo" renames the selected pass's items back from its
// record, even after a restart. A pass the rename list still holds is undone there (Ctrl+Z), so
// the two never fight over it.
class TfrmHistory : public QDialog {
    Q_OBJECT

public:
    // heldByList: the records of the passes the rename list can still undo.
    TfrmHistory(std::string recordFolder, std::vector<std::string> heldByList, QWidget* parent = nullptr);

private:
    void Reload();
    void SelectionChanged();
    void UndoSelected();

    std::string m_recordFolder;
    std::vector<std::string> m_heldByList;
    HistoryModel* m_model = nullptr;
    QTableView* m_lvwHistory = nullptr;
    QPushButton* m_btnUndo = nullptr;
};

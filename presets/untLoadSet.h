#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// Lists the saved presets, sorted without regard to letter case, for Load or, with other
// captions, for Delete. It opens with the first preset current and selected, so the arrows,
// Return (or a double-click) and Esc work as in any list dialog; it closes with OK only while a
// preset is selected. A name is shown decoded as UTF-8 and kept as the bytes it was given, so
// a name the file holds in another encoding still reaches its section.
class TfrmLoadSet : public QDialog {
    Q_OBJECT

public:
    explicit TfrmLoadSet(const std::vector<std::string>& names, QWidget* parent = nullptr);

    void SetDeleteCaptions();
    // The bytes of the selected name as given; empty while none is selected.
    std::string SelectedName() const;

private:
    void ChooseClicked();

    QListWidget* m_list;
    QPushButton* m_choose;
};

/*
 * Shows preset names in a fixed-size dialog and hands back the one picked. The constructor fills
 * and sorts the list, and SetDeleteCaptions only relabels the dialog for deleting. Both the Select
 * button and a double-click go through ChooseClicked, which accepts only while an item is
 * selected. Each item keeps the name's original bytes under its own role, and SelectedName returns
 * them after the dialog closes.
 */
#include "presets/untLoadSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The item role that holds a name's bytes.
constexpr int kNameBytes = Qt::UserRole;

} // namespace

TfrmLoadSet::TfrmLoadSet(const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_list(new QListWidget)
    , m_choose(new QPushButton(QStringLiteral("&Select")))
{
    setObjectName(QStringLiteral("TfrmLoadSet"));
    setWindowTitle(QStringLiteral("Load Rename Preset"));
    m_list->setObjectName(QStringLiteral("lbSet"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are made first and sorted before insertion; stable_sort keeps names that differ only
    // in case, such as "Mp3" and "mp3", in the order they were given.
    QList<QListWidgetItem*> items;
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name));
        item->setData(kNameBytes, QByteArray::fromStdString(name));
        items << item;
    }
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
        return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
    });
    for (QListWidgetItem* item : items)
        m_list->addItem(item);
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmLoadSet::ChooseClicked);

    m_choose->setObjectName(QStringLiteral("btnLoad"));
    m_choose->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Not auto-default, so Return pressed while Cancel has focus still triggers the default Select
    // button.
    cancel->setAutoDefault(false);
    connect(m_choose, &QPushButton::clicked, this, &TfrmLoadSet::ChooseClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose a preset ")));
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    setFixedSize(300, 320);
}

void TfrmLoadSet::SetDeleteCaptions()
{
    setWindowTitle(QStringLiteral("Delete Rename settings"));
    m_choose->setText(QStringLiteral("&Delete"));
}

std::string TfrmLoadSet::SelectedName() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::string() : selected.constFirst()->data(kNameBytes).toByteArray().toStdString();
}

void TfrmLoadSet::ChooseClicked()
{
    // With nothing selected the dialog stays open after the message, so accept() is reached only
    // when SelectedName will return a listed name.
    if (m_list->selectedItems().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Quillmark"), QStringLiteral("You must select a preset to proceed !"));
        return;
    }
    accept();
}

#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

// A list cell too narrow for its text ends it with "…" (or, with Qt::ElideMiddle, cuts out its
// middle) and shows the whole text as its tooltip; a cell the model gives a tooltip keeps it.
class ElidedCellDelegate : public QStyledItemDelegate {
public:
    explicit ElidedCellDelegate(Qt::TextElideMode mode, QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Qt::TextElideMode m_mode;
};

// A drop-down list whose chosen text, when too long for the box, ends with "…" and shows
// whole as the tooltip.
class ElidedComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

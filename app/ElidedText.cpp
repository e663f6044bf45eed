/*
 * Ends text that does not fit its space with an ellipsis and offers the whole text as a tooltip,
 * for list cells and for a combo box's current item. The delegate measures a cell on each tooltip
 * request, and the combo box elides its label and updates its tooltip on every paint.
 */
#include "app/ElidedText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

ElidedCellDelegate::ElidedCellDelegate(Qt::TextElideMode mode, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_mode(mode)
{
}

void ElidedCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base has filled the option, so it overrides the elide mode the view put in.
    option->textElideMode = m_mode;
}

bool ElidedCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A tooltip the model supplies, and any help event other than a tooltip, is left to the base.
    if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The room for text is the cell's width, less the focus margin plus one on each side, and less
    // the icon's width plus 4 when the cell shows an icon.
    const int room = view->visualRect(index).width() - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1)
        - (cell.features.testFlag(QStyleOptionViewItem::HasDecoration) ? cell.decorationSize.width() + 4 : 0);
    if (cell.fontMetrics.horizontalAdvance(cell.text) > room)
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), view->visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QString whole = option.currentText;
    // Elided on every paint, so a resize or a new choice updates both label and tooltip; an empty
    // tooltip means the text fit.
    option.currentText = fontMetrics().elidedText(whole, Qt::ElideRight, room.width() - 2);
    setToolTip(option.currentText == whole ? QString() : whole);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

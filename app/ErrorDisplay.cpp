/*
 * Shared helpers for showing messages and errors: a plain-text message box, error text taken from
 * an exception, an error frame on a field, and a wrapper that turns a thrown standard exception
 * into an error box.
 */
#include "app/ErrorDisplay.h"

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QStringLiteral("Quillmark"), text, QMessageBox::Ok, parent);
    // A file name such as "<b>x</b>" is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString ErrorText(const std::exception& error)
{
    QString text = QString::fromUtf8(error.what());
    // An empty message becomes a lone full stop.
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

void MarkInvalid(QWidget* field, bool invalid)
{
    field->setProperty("invalid", invalid);
    field->setStyleSheet(invalid ? QStringLiteral("border: 1px solid #c00000; color: #c00000;") : QString());
}

void RunCommand(QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ShowMessage(parent, QMessageBox::Critical, ErrorText(error));
    }
}

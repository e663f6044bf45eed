/*
 * Formats recovery data for messages: names with their line breaks made visible, a record's start
 * time in local time, and a capped list of the items a replay left behind.
 */
#include "app/ReplayReport.h"

#include "app/ErrorDisplay.h"

#include <QDateTime>

namespace {

constexpr std::size_t kItemsShown = 10;

} // namespace

QString ShownName(const std::string& name)
{
    QString shown = QString::fromStdString(name);
    // CRLF is replaced first, so the pair becomes one mark rather than two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
    shown.replace(u'\r', u'\u21B5');
    shown.replace(u'\n', u'\u21B5');
    return shown;
}

QString ShownTime(const RecordHead& head)
{
    const QDateTime utc = QDateTime::fromString(QString::fromStdString(head.started), Qt::ISODateWithMs);
    // A start time that does not parse is shown as it is stored.
    return utc.isValid() ? utc.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                         : QString::fromStdString(head.started);
}

void ShowLeftItems(QWidget* parent, const QString& headline, const ReplayResult& result)
{
    if (result.left.empty())
        return;
    QString text = headline + QStringLiteral(" !");
    for (std::size_t i = 0; i < result.left.size() && i < kItemsShown; ++i) {
        text += QStringLiteral("\r\n") + ShownName(result.left[i].name) + QStringLiteral(": ")
            + QString::fromStdString(result.left[i].reason);
    }
    // With 13 items left, the first 10 are listed and the text ends with "... and 3 more".
    if (result.left.size() > kItemsShown)
        text += QStringLiteral("\r\n... and %1 more").arg(result.left.size() - kItemsShown);
    ShowMessage(parent, QMessageBox::Warning, text);
}

#pragma once

#include "batch/PassRecord.h"
#include "batch/PassRecovery.h"

#include <QString>

#include <string>

class QWidget;

// A name or path as a message shows it: a line break shows as a mark, so the message keeps its
// own lines.
QString ShownName(const std::string& name);

// "12/12/2026 22:30:05": the record's UTC start time in local time, in the program's fixed form.
QString ShownTime(const RecordHead& head);

// One message for the items a replay left as they were: headline, then each item's name and
// reason, the first few of them. Nothing when none was left.
void ShowLeftItems(QWidget* parent, const QString& headline, const ReplayResult& result);

/*
 * At start-up, goes through the pass records and skips any that is not pending or whose file is
 * locked elsewhere. For each remaining record it can read, it asks whether to rename the items
 * back, finish the pass, or leave it for later. A Rename Back or Finish answer settles the record
 * through the system file operations under a wait cursor. Any items that could not be renamed are
 * then reported in one message.
 */
#include "app/RecoveryQuestion.h"

#include "app/ReplayReport.h"
#include "batch/PassRecords.h"
#include "batch/PassRecovery.h"
#include "platform/FileOps.h"
#include "platform/StateFiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

std::size_t StepCount(const PassRecord& record)
{
    std::size_t steps = 0;
    // Sums the steps over all groups; this gives the "of its N steps" total in the question.
    for (const RecordedGroup& group : record.groups)
        steps += group.steps.size();
    return steps;
}

void Ask(const std::string& path, PassRecord& record, QWidget* parent)
{
    // Must run before MadeStepCount, which the question text below uses.
    FindMadeSteps(record);
    const QString text =
        QStringLiteral("Quillmark was stopped while renaming %1 in \"%2\" on %3: %4 of its %5 steps were made.\r\n\r\n"
                       "Rename Back gives every item its old name again; Finish gives the others their new names.")
            .arg(record.head.filesMode ? QStringLiteral("files") : QStringLiteral("folders"))
            .arg(ShownName(record.head.folder))
            .arg(ShownTime(record.head))
            .arg(MadeStepCount(record))
            .arg(StepCount(record));
    QMessageBox question(QMessageBox::Question, QStringLiteral("Quillmark"), text, QMessageBox::NoButton, parent);
    question.setObjectName(QStringLiteral("dlgRecovery"));
    const QPushButton* back = question.addButton(QStringLiteral("Rename Back"), QMessageBox::AcceptRole);
    const QPushButton* finish = question.addButton(QStringLiteral("Finish"), QMessageBox::AcceptRole);
    QPushButton* later = question.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    // Later is both the default and the escape button, so Enter or Esc leaves the record untouched
    // for the next start.
    question.setDefaultButton(later);
    question.setEscapeButton(later);
    question.exec();
    // Closing the box in any other way counts as Later.
    if (question.clickedButton() != back && question.clickedButton() != finish)
        return;
    ReplayResult result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even if settling throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        SettleRecord(path, record, question.clickedButton() == back ? Settle::RenameBack : Settle::Finish,
                     SystemFileOps(), result);
    }
    ShowLeftItems(parent,
                  question.clickedButton() == back ? QStringLiteral("Some items could not be renamed back")
                                                   : QStringLiteral("Some items could not be renamed"),
                  result);
}

} // namespace

void AskAboutCutShortPasses(const std::string& recordFolder, QWidget* parent)
{
    for (const RecordSummary& summary : ListRecords(recordFolder)) {
        if (summary.state != RecordState::Pending || FileLockedElsewhere(summary.path))
            continue;
        // A record that cannot be read is skipped without a question.
        if (std::optional<PassRecord> record = ReadRecord(summary.path))
            Ask(summary.path, *record, parent);
    }
}

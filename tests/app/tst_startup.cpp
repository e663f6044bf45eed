/*
 * Runs the whole program through RunQuillmark with the per-user store and the record folder
 * prepared per case, and watches it with polling timers. The checks cover which top-level windows
 * and modal dialogs appear, in what order, and what the store and rename records hold afterwards.
 * RunWhile waits for the visible main window, runs a check while it is up, then closes it so the
 * run can end. CutShortPass writes records of interrupted rename passes, and MessageCatcher
 * answers the startup question with a chosen button.
 */
#include "app/Startup.h"
#include "app/untMain.h"
#include "platform/StateFiles.h"
#include "tests/support/CutShortPass.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/RawFolder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <functional>

namespace {

// The per-user store: XDG_CONFIG_HOME points into the build folder for each test.
QString StorePath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quillmark.conf");
}

void WriteStore(const QByteArray& content)
{
    QFile file(StorePath());
    // Truncate drops whatever an earlier write left; a failed QVERIFY returns only from this
    // helper.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Runs the program; `whileRunning` is called once the main window is up, then the window is closed.
int RunWhile(const std::function<void(TfrmMain&)>& whileRunning)
{
    // The timer lives on this stack frame and ticks inside RunQuillmark's event loop. Because it
    // starts before the run, the first tick that finds a visible TfrmMain runs the check while the
    // program is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TfrmMain*>(widget);
            if (window && window->isVisible()) {
                // Stopping before the callback keeps a later tick from calling whileRunning again;
                // closing the window is expected to end the run.
                poll.stop();
                whileRunning(*window);
                window->close();
                return;
            }
        }
    });
    poll.start(10);
    return RunQuillmark(*qApp);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // No record that an earlier test left behind is asked about.
    void init()
    {
        // The store is deleted too, so each case starts from only what it writes itself.
        QFile::remove(StorePath());
        for (const std::string& name : FileNamesEndingWith(RecordFolder(), kRecordSuffix))
            RemoveFile(RecordFolder() + name);
    }

    void missingStoreStopsTheProgram();
    void absentShowTipsIsWrittenEmpty();
    void showTipsOneOpensTheTips();
    void cutShortPassIsAskedAbout_data();
    void cutShortPassIsAskedAbout();
    void runningPassIsNotAskedAbout();
};

void StartupTest::missingStoreStopsTheProgram()
{
    MessageCatcher catcher;
    bool windowSeen = false;
    QTimer poll;
    // The 1 ms poll notes any TfrmMain ever created. The program must return 1 after one plain
    // message without creating one, and without creating the store.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            windowSeen = windowSeen || qobject_cast<TfrmMain*>(widget);
    });
    poll.start(1);
    QCOMPARE(RunQuillmark(*qApp), 1);
    QCOMPARE(catcher.Messages().size(), 1);
    QCOMPARE(catcher.Messages()[0].text, QStringLiteral("Quillmark is not installed properly, please reinstall !"));
    QCOMPARE(catcher.Messages()[0].icon, QMessageBox::NoIcon);
    QCOMPARE(catcher.Messages()[0].title, QStringLiteral("Quillmark"));
    QVERIFY(!windowSeen);
    QVERIFY(!QFile::exists(StorePath()));
}

void StartupTest::absentShowTipsIsWrittenEmpty()
{
    // A store without ShowTips must get the key written with an empty value, and no modal dialog
    // may be up once the main window shows.
    WriteStore("[General]\n");
    bool tipsSeen = false;
    QCOMPARE(RunWhile([&](TfrmMain&) { tipsSeen = QApplication::activeModalWidget() != nullptr; }), 0);
    QVERIFY(!tipsSeen);
    QSettings store(StorePath(), QSettings::IniFormat);
    QVERIFY(store.contains(QStringLiteral("ShowTips")));
    QCOMPARE(store.value(QStringLiteral("ShowTips")).toString(), QString());
}

void StartupTest::showTipsOneOpensTheTips()
{
    WriteStore("[General]\nShowTips=1\n");
    bool mainVisibleFirst = false;
    QTimer answerTips;
    // With ShowTips=1, TfrmTip must come up after the main window is visible. Clicking chkShowTip
    // and closing the tips must store ShowTips as 0.
    connect(&answerTips, &QTimer::timeout, this, [&] {
        auto* tips = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!tips || tips->objectName() != u"TfrmTip")
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            mainVisibleFirst = mainVisibleFirst || (qobject_cast<TfrmMain*>(widget) && widget->isVisible());
        tips->findChild<QAbstractButton*>(QStringLiteral("chkShowTip"))->click();
        tips->reject();
    });
    answerTips.start(10);
    QCOMPARE(RunWhile([](TfrmMain&) {}), 0);
    QVERIFY(mainVisibleFirst);
    QSettings store(StorePath(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("ShowTips")).toString(), QStringLiteral("0"));
}

void StartupTest::cutShortPassIsAskedAbout_data()
{
    QTest::addColumn<QString>("answer");
    // Each answer is the text of the button MessageCatcher presses on the startup question.
    QTest::newRow("rename back") << QStringLiteral("Rename Back");
    QTest::newRow("finish") << QStringLiteral("Finish");
    QTest::newRow("later") << QStringLiteral("Later");
}

// A pass that a crash cut short in the middle of a swap is asked about once, before the main
// window shows: every answer leaves each file under its old or its new name with its own
// content, and "Later" leaves the disk and the record for the next start.
void StartupTest::cutShortPassIsAskedAbout()
{
    QFETCH(QString, answer);
    WriteStore("[General]\n");
    const RawFolder folder;
    for (const char* name : {"a", "b", "c"})
        folder.AddFile(name);
    const auto before = folder.Snapshot();
    // Renames a, b and c to b, a and d, stopping after step 2. The question must report 2 of 4
    // steps for these three renames, and the crashed snapshot is taken after the stop.
    const std::string record = CutShortPass({folder.Row("a"), folder.Row("b"), folder.Row("c")}, {"b", "a", "d"}, 2,
                                            RecordFolder());
    const auto crashed = folder.Snapshot();

    MessageCatcher catcher;
    catcher.AnswerWith(answer);
    bool windowBeforeQuestion = false;
    QTimer poll;
    // Flags any TfrmMain that exists while no message has been shown yet, which would mean the
    // window came before the question.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            windowBeforeQuestion = windowBeforeQuestion || (qobject_cast<TfrmMain*>(widget) && catcher.Messages().isEmpty());
    });
    poll.start(1);
    QCOMPARE(RunWhile([](TfrmMain&) {}), 0);

    QVERIFY(!windowBeforeQuestion);
    QCOMPARE(catcher.Messages().size(), 1);
    const QString& text = catcher.Messages()[0].text;
    QVERIFY2(text.contains(QStringLiteral("2 of its 4 steps were made")), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(folder.Path())), qPrintable(text));
    // The finished pass: a holds b's old content, b holds a's, and d holds c's.
    std::map<std::string, std::string> renamed{{"a", "content of b"}, {"b", "content of a"}, {"d", "content of c"}};
    const std::map<QString, std::map<std::string, std::string>> expected{
        {QStringLiteral("Rename Back"), before}, {QStringLiteral("Finish"), renamed}, {QStringLiteral("Later"), crashed}};
    QCOMPARE(folder.Snapshot(), expected.at(answer));
    // The record must end up Undone, Complete or Pending according to the answer.
    const std::map<QString, RecordState> state{{QStringLiteral("Rename Back"), RecordState::Undone},
                                               {QStringLiteral("Finish"), RecordState::Complete},
                                               {QStringLiteral("Later"), RecordState::Pending}};
    QCOMPARE(ReadRecord(record)->state, state.at(answer));
}

// A pass another run of the program is still carrying out holds its record: it is no crash to
// ask about, and the disk is left to that run.
void StartupTest::runningPassIsNotAskedAbout()
{
    WriteStore("[General]\n");
    const RawFolder folder;
    for (const char* name : {"a", "b"})
        folder.AddFile(name);
    const std::string record = CutShortPass({folder.Row("a"), folder.Row("b")}, {"b", "a"}, 1, RecordFolder());
    const auto running = folder.Snapshot();
    {
        // While this lock on the record is held, the program must start without any message and
        // leave the half-done folder alone; the lock is released at the closing brace, before the
        // record is read.
        const FileLock otherRun(record);
        MessageCatcher catcher;
        QCOMPARE(RunWhile([](TfrmMain&) {}), 0);
        QCOMPARE(catcher.Texts(), QStringList());
    }
    QCOMPARE(folder.Snapshot(), running);
    QCOMPARE(ReadRecord(record)->state, RecordState::Pending);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

#include "batch/FolderNamesCache.h"
#include "batch/PassRecord.h"
#include "batch/PassRecords.h"
#include "batch/PassRecovery.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePlan.h"
#include "platform/FileOps.h"
#include "platform/PassProgress.h"
#include "platform/StateFiles.h"
#include "tests/support/RawFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string_view>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t kFiles = 20000;

std::string FileName(std::size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "f%05zu", i);
    return name;
}

// The pending name of each file: a rotation is one cycle of all of them, a shift one chain onto
// a free name, swaps are many cycles of two.
std::vector<std::string> PendingNames(std::string_view shape, std::size_t count)
{
    std::vector<std::string> names(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (shape == "rotation")
            names[i] = FileName((i + 1) % count);
        else if (shape == "shift")
            names[i] = FileName(i + 1);
        else
            names[i] = FileName(i ^ 1);
    }
    return names;
}

std::vector<RenameItem> Rows(const std::string& folder, std::size_t count)
{
    std::vector<RenameItem> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i][RenameItem::OriginalName] = FileName(i);
        rows[i][RenameItem::Path] = folder;
    }
    return rows;
}

// The steps a pass has made when its nth item gets its new name.
std::size_t StepsMadeAt(std::string_view shape, std::size_t items)
{
    if (shape == "rotation")
        return items + 1;
    if (shape == "shift")
        return items;
    return items / 2 * 3 + (items % 2 == 0 ? 0 : 2);
}

// Raises a signal as the nth item gets its new name: SIGKILL, as a crash or a lost power would
// end the pass, or SIGSTOP, as a pass still at work looks from outside.
class SignallingProgress : public PassProgress {
public:
    SignallingProgress(std::size_t at, int signal)
        : m_at(at)
        , m_signal(signal)
    {
    }
    bool Continue() override { return true; }
    void Advance(std::size_t) override
    {
        if (++m_done == m_at)
            ::kill(::getpid(), m_signal);
    }

private:
    std::size_t m_at;
    int m_signal;
    std::size_t m_done = 0;
};

// The child: the real pass over the files of folder, with its record in recordFolder, killed
// (or stopped) after `at` items.
int RunKilledPass(std::string_view shape, std::size_t count, const std::string& folder, const std::string& recordFolder,
                  std::size_t at, int signal)
{
    std::vector<RenameItem> rows = Rows(folder, count);
    FolderNamesCache folders(SystemFileOps());
    const RenamePlan plan = CheckPlan(rows, PendingNames(shape, count), true, folders);
    if (plan.toRename != count)
        return 2;
    SignallingProgress progress(at, signal);
    RenameLog log;
    RenamePassResult result;
    PerformRecorded(rows, plan, true, SystemFileOps(), progress, log, result, folders, recordFolder);
    return 3;
}

void StartPass(QProcess& child, const QString& shape, std::size_t count, const std::string& folder,
               const std::string& recordFolder, int at, const QString& signal)
{
    child.start(QCoreApplication::applicationFilePath(),
                {u"--child"_s, shape, QString::number(count), QFile::decodeName(QByteArray::fromStdString(folder)),
                 QFile::decodeName(QByteArray::fromStdString(recordFolder)), QString::number(at), signal});
}

// Runs the child and gives the path of the record it left.
void KillPass(const QString& shape, std::size_t count, const std::string& folder, const std::string& recordFolder,
              int at, std::string& record)
{
    QProcess child;
    StartPass(child, shape, count, folder, recordFolder, at, u"kill"_s);
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const std::vector<std::string> names = FileNamesEndingWith(recordFolder, kRecordSuffix);
    QCOMPARE(names.size(), std::size_t(1));
    record = recordFolder + names[0];
}

// Makes an entry look as old as the user's own files often are.
void MakeOld(const std::string& path)
{
    const timespec times[2] = {{978350400, 0}, {978350400, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

class PassCrashTest : public QObject {
    Q_OBJECT

private slots:
    void killedPassRecovers_data();
    void killedPassRecovers();
    void itemAsideOutlivesACopy();
    void runningPassIsTold();
};

void PassCrashTest::killedPassRecovers_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("back");
    QTest::addColumn<int>("killAt");
    QRandomGenerator random = QRandomGenerator::securelySeeded();
    for (const QString& shape : {u"rotation"_s, u"shift"_s, u"swaps"_s}) {
        for (const bool back : {true, false}) {
            const int at = 1 + static_cast<int>(random.bounded(static_cast<quint32>(kFiles - 1)));
            const QString name = shape + (back ? u" back"_s : u" finish"_s) + u" after "_s + QString::number(at);
            QTest::newRow(name.toUtf8().constData()) << shape << back << at;
        }
    }
}

// A real pass over 20,000 files in a child process, killed after a random number of items
// (inside one long cycle, one long chain, or between and inside swaps); then the record tells
// how far it got, and either way out leaves the folder byte for byte as it was, or as the pass
// would have left it.
void PassCrashTest::killedPassRecovers()
{
    QFETCH(QString, shape);
    QFETCH(bool, back);
    QFETCH(int, killAt);
    const std::string shapeText = shape.toStdString();

    const RawFolder folder;
    for (std::size_t i = 0; i < kFiles; ++i)
        folder.AddFile(FileName(i));
    const auto before = folder.Snapshot();
    std::map<std::string, std::string> renamed;
    const std::vector<std::string> pending = PendingNames(shapeText, kFiles);
    for (std::size_t i = 0; i < kFiles; ++i)
        renamed[pending[i]] = before.at(FileName(i));
    QTemporaryDir records;
    const std::string recordFolder = QFile::encodeName(records.path()).toStdString() + "/quillmark/";

    std::string path;
    KillPass(shape, kFiles, folder.Path(), recordFolder, killAt, path);
    std::optional<PassRecord> record = ReadRecord(path);
    QVERIFY(record);
    QCOMPARE(record->state, RecordState::Pending);
    FindMadeSteps(*record);
    QCOMPARE(MadeStepCount(*record), StepsMadeAt(shapeText, static_cast<std::size_t>(killAt)));

    // As the crash left it: each file under its old name, its new one, or a cycle's temporary one.
    std::size_t temporaries = 0;
    for (const auto& [name, content] : folder.Snapshot()) {
        if (name.starts_with(".quillmark-"))
            ++temporaries;
        else
            QVERIFY2(content == "content of " + name || renamed.at(name) == content, name.c_str());
    }
    QVERIFY(temporaries <= 1);

    ReplayResult result;
    SettleRecord(path, *record, back ? Settle::RenameBack : Settle::Finish, SystemFileOps(), result);
    QCOMPARE(result.left.size(), std::size_t(0));
    QCOMPARE(folder.Snapshot(), back ? before : renamed);
    QCOMPARE(ReadRecord(path)->state, back ? RecordState::Undone : RecordState::Complete);
}

// A swap cut short leaves an old file under the name it stepped aside to. Copying into that
// folder before the question is answered sweeps away what killed copies left, but not that
// file: Rename Back still has it to bring home.
void PassCrashTest::itemAsideOutlivesACopy()
{
    const RawFolder folder;
    const RawFolder elsewhere;
    for (std::size_t i = 0; i < 2; ++i)
        folder.AddFile(FileName(i));
    elsewhere.AddFile("copied");
    auto before = folder.Snapshot();
    QTemporaryDir records;
    const std::string recordFolder = QFile::encodeName(records.path()).toStdString() + "/quillmark/";
    std::string path;
    KillPass(u"swaps"_s, 2, folder.Path(), recordFolder, 1, path);
    for (const auto& [name, content] : folder.Snapshot())
        MakeOld(folder.Path() + name);

    QVERIFY(SystemFileOps().ShellCopy(elsewhere.Path() + "copied", folder.Path() + "copied").ok);
    std::optional<PassRecord> record = ReadRecord(path);
    QVERIFY(record);
    FindMadeSteps(*record);
    ReplayResult result;
    SettleRecord(path, *record, Settle::RenameBack, SystemFileOps(), result);
    QCOMPARE(result.left.size(), std::size_t(0));
    before["copied"] = "content of copied";
    QCOMPARE(folder.Snapshot(), before);
}

// A pass still at work in another process holds its record, so no other run takes it for one a
// crash cut short; once that process is gone, it is one.
void PassCrashTest::runningPassIsTold()
{
    const RawFolder folder;
    for (std::size_t i = 0; i < 4; ++i)
        folder.AddFile(FileName(i));
    QTemporaryDir records;
    const std::string recordFolder = QFile::encodeName(records.path()).toStdString() + "/quillmark/";
    QProcess child;
    StartPass(child, u"shift"_s, 4, folder.Path(), recordFolder, 2, u"stop"_s);
    QVERIFY(child.waitForStarted());
    const QString stat = u"/proc/%1/stat"_s.arg(child.processId());
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        QFile file(stat);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(") T ");
    }(), 60000);
    const std::vector<std::string> names = FileNamesEndingWith(recordFolder, kRecordSuffix);
    QCOMPARE(names.size(), std::size_t(1));
    QVERIFY(FileLockedElsewhere(recordFolder + names[0]));

    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(!FileLockedElsewhere(recordFolder + names[0]));
    std::optional<PassRecord> record = ReadRecord(recordFolder + names[0]);
    QVERIFY(record);
    QCOMPARE(record->state, RecordState::Pending);
    FindMadeSteps(*record);
    QCOMPARE(MadeStepCount(*record), std::size_t(2));
}

int main(int argc, char* argv[])
{
    if (argc == 8 && std::string_view(argv[1]) == "--child")
        return RunKilledPass(argv[2], std::stoul(argv[3]), argv[4], argv[5], std::stoul(argv[6]),
                             std::string_view(argv[7]) == "stop" ? SIGSTOP : SIGKILL);
    QCoreApplication app(argc, argv);
    PassCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_passcrash.moc"

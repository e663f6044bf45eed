/*
 * Checks the record a recorded rename pass leaves on disk. Real passes run through PerformRecorded
 * over RawFolder files, and the record text is read back and parsed. SettleRecord or
 * UndoRecordedRows must then return the folder to its earlier state and mark the record. PlanOf
 * builds a checked plan from given pending names. kMinimalRecord is hand-written text used to test
 * marks, damage, head parsing and pruning without running a pass.
 */
#include "batch/FolderNamesCache.h"
#include "batch/PassRecord.h"
#include "batch/PassRecords.h"
#include "batch/PassRecovery.h"
#include "batch/RecordedRename.h"
#include "batch/RenamePlan.h"
#include "platform/FileOps.h"
#include "platform/StateFiles.h"
#include "tests/support/ByteText.h"
#include "tests/support/CountingProgress.h"
#include "tests/support/FakeFileOps.h"
#include "tests/support/RawFolder.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the escaped bytes and line ends exactly as written, so the printable-only
    // check and the parser see the file as it is.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// A plan whose pending names are given: rows[i] -> names[i].
RenamePlan PlanOf(const std::vector<RenameItem>& rows, std::vector<std::string> names)
{
    // Each call gets its own cache over the real file system rather than sharing one between
    // plans.
    FolderNamesCache folders(SystemFileOps());
    return CheckPlan(rows, std::move(names), true, folders);
}

// Three items in four steps. The first group swaps a and b through a temporary name, so its first
// and last steps carry the same id, 11. The second group moves one item whose name holds an
// escaped blank. The text ends with no mark line, so as written it reads as a pass cut short;
// tests append marks to it or damage it.
const char* const kMinimalRecord =
    "quillmark rename record 1\n"
    "started 2026-12-12T21:30:05.123Z\n"
    "mode files\n"
    "folder /f/\n"
    "items 3\n"
    "steps 4\n"
    "in /f/\n"
    "group\n"
    "step 11 a .quillmark-00000000.mov\n"
    "step 12 b a\n"
    "step 11 .quillmark-00000000.mov b\n"
    "group\n"
    "step 13 c%20d e\n";

} // namespace

class PassRecordTest : public QObject {
    Q_OBJECT

private slots:
    void hostileNamesSurvive_data();
    void hostileNamesSurvive();
    void marksAndDamage_data();
    void marksAndDamage();
    void listUndoMarksWholePasses();
    void pruning_data();
    void pruning();
};

void PassRecordTest::hostileNamesSurvive_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("line break") << QByteArray("a\nb");
    QTest::newRow("carriage return and tab") << QByteArray("a\r\tb");
    QTest::newRow("leading blanks") << QByteArray("  lead");
    QTest::newRow("trailing blank") << QByteArray("trail ");
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\x80z");
    QTest::newRow("percent") << QByteArray("100%");
    QTest::newRow("escape look-alike") << QByteArray("%41%2");
    QTest::newRow("DEL and UTF-8") << QByteArray("\x7f\xc3\xa9");
    QTest::newRow("255 bytes") << QByteArray(255, 'n');
    QByteArray every;
    // NUL and '/' are left out because neither can be part of a file name.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '/')
            every += static_cast<char>(byte);
    }
    QTest::newRow("every byte") << every;
}

// A swap through a temporary name and a move onto a fresh name, in a folder that bears the
// hostile name too: the record is plain printable lines, holds every name exactly, and puts the
// folder back byte for byte.
void PassRecordTest::hostileNamesSurvive()
{
    QFETCH(QByteArray, name);
    const std::string hostile = Str(name);
    // fresh differs from hostile only in its first byte, so it keeps the same length, 255 bytes in
    // that row.
    const std::string fresh = "2" + hostile.substr(1);
    const RawFolder folder(hostile);
    for (const std::string& file : {hostile, std::string("x"), std::string("y")})
        folder.AddFile(file);
    const auto before = folder.Snapshot();
    std::vector<RenameItem> rows{folder.Row(hostile), folder.Row("x"), folder.Row("y")};
    // hostile and x swap, which needs a temporary name and three steps. y moves onto the free name
    // fresh in its own group. That makes four steps in two groups.
    const RenamePlan plan = PlanOf(rows, {"x", hostile, fresh});
    QCOMPARE(plan.toRename, std::size_t(3));

    QTemporaryDir records;
    const std::string recordFolder = QFile::encodeName(records.path()).toStdString() + "/quillmark/";
    FolderNamesCache folders(SystemFileOps());
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PerformRecorded(rows, plan, true, SystemFileOps(), progress, log, result, folders, recordFolder);
    QCOMPARE(result.failures.count, 0);
    QCOMPARE(log.records.size(), std::size_t(1));
    QVERIFY(log.records[0].starts_with(recordFolder));

    const std::string text = ReadAll(log.records[0]);
    // Every byte of the record must be printable ASCII, a blank or a line break, so the hostile
    // bytes have to be stored escaped.
    for (const char c : text)
        QVERIFY2(c == '\n' || (c >= 0x21 && c <= 0x7E) || c == ' ', text.c_str());
    const std::optional<PassRecord> record = ParseRecord(text);
    QVERIFY(record);
    QCOMPARE(record->state, RecordState::Complete);
    QCOMPARE(record->head.folder, folder.Path());
    QCOMPARE(record->head.items, std::size_t(3));
    QCOMPARE(record->head.steps, std::size_t(4));
    QCOMPARE(record->groups.size(), std::size_t(2));
    const std::vector<RecordedStep>& swap = record->groups[0].steps;
    QCOMPARE(swap.size(), std::size_t(3));
    QCOMPARE(swap[0].from, folder.Path() + hostile);
    QVERIFY(swap[0].to.starts_with(folder.Path() + ".quillmark-") && swap[0].to.ends_with(".mov"));
    QCOMPARE(swap[1].from, folder.Path() + "x");
    QCOMPARE(swap[1].to, folder.Path() + hostile);
    QCOMPARE(swap[2].to, folder.Path() + "x");
    QCOMPARE(swap[2].id, swap[0].id);
    // A step's id belongs to the file, not the name. The hostile file ends up at x, and both of
    // its steps carry the identity read from x after the pass.
    QCOMPARE(swap[0].id, ItemIdentity(folder.Path() + "x"));
    QCOMPARE(record->groups[1].steps[0].to, folder.Path() + fresh);
    QCOMPARE(record->groups[1].steps[0].id, ItemIdentity(folder.Path() + fresh));

    PassRecord back = *record;
    ReplayResult replay;
    SettleRecord(log.records[0], back, Settle::RenameBack, SystemFileOps(), replay);
    QCOMPARE(replay.left.size(), std::size_t(0));
    // handled counts items, 3, not steps, 4.
    QCOMPARE(replay.handled, 3);
    QCOMPARE(folder.Snapshot(), before);
    QCOMPARE(ParseRecord(ReadAll(log.records[0]))->state, RecordState::Undone);
}

void PassRecordTest::marksAndDamage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<int>>("made");  // per group; -1 unknown

    const QByteArray record(kMinimalRecord);
    const int pending = static_cast<int>(RecordState::Pending);
    const int complete = static_cast<int>(RecordState::Complete);
    const int undone = static_cast<int>(RecordState::Undone);
    // With no mark line, every group's made count is unknown, since a crash could have stopped
    // anywhere.
    QTest::newRow("cut short by a crash") << record << true << pending << QList<int>{-1, -1};
    QTest::newRow("complete") << record + "complete\n" << true << complete << QList<int>{3, 1};
    QTest::newRow("undone after complete") << record + "complete\nundone\n" << true << undone << QList<int>{3, 1};
    // made 0 0 sets group 0's count to 0, while group 1 keeps its full count of one step. In the
    // next row, unstarted 1 leaves group 1 at 0.
    QTest::newRow("a group taken back") << record + "made 0 0\ncomplete\n" << true << complete << QList<int>{0, 1};
    QTest::newRow("stopped") << record + "unstarted 1\ncomplete\n" << true << complete << QList<int>{3, 0};
    // A made line followed by an unfinished mark still leaves the record pending with unknown
    // counts. In the next row, the cut line's newline ends it, and the complete after it counts.
    QTest::newRow("mark cut short") << record + "made 0 1\ncompl" << true << pending << QList<int>{-1, -1};
    QTest::newRow("mark after a cut line") << record + "compl\ncomplete\n" << true << complete << QList<int>{3, 1};
    // Damaged or foreign text gives no record at all. The cases are a truncated body, a step count
    // that no longer matches, another format number, an escape without two digits or with
    // lower-case hex, a step before any in line, and no head.
    QTest::newRow("body cut short") << record.left(record.size() - 5) << false << pending << QList<int>{};
    QTest::newRow("a step missing") << QByteArray(record).replace("step 12 b a\n", "") << false << pending << QList<int>{};
    QTest::newRow("other version") << QByteArray(record).replace("record 1", "record 2") << false << pending << QList<int>{};
    QTest::newRow("broken escape") << QByteArray(record).replace("c%20d", "c%2") << false << pending << QList<int>{};
    QTest::newRow("escape in lower case") << QByteArray(record).replace("c%20d", "c%2a") << false << pending << QList<int>{};
    QTest::newRow("step before its folder") << QByteArray(record).replace("in /f/\n", "") << false << pending << QList<int>{};
    QTest::newRow("no head") << QByteArray("group\n") << false << pending << QList<int>{};
}

// What a record says about its pass: the marks its end and its undo appended (a line that a
// crash cut short counts for nothing), and nothing at all from a damaged or foreign file. The
// list's quick look at the last bytes agrees with the whole read.
void PassRecordTest::marksAndDamage()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QFETCH(int, state);
    QFETCH(QList<int>, made);

    const std::optional<PassRecord> record = ParseRecord(Str(text));
    QCOMPARE(record.has_value(), readable);
    if (!record)
        return;
    QCOMPARE(static_cast<int>(record->state), state);
    QCOMPARE(static_cast<int>(ParseRecordState(Str(text.right(64)))), state);
    QCOMPARE(record->groups.size(), static_cast<std::size_t>(made.size()));
    for (int g = 0; g < made.size(); ++g) {
        const std::size_t expected = made[g] < 0 ? RecordedGroup::kUnknown : static_cast<std::size_t>(made[g]);
        QCOMPARE(record->groups[g].made, expected);
    }
    // Every readable row keeps the second group, whose escaped name decodes to a blank.
    QCOMPARE(record->groups[1].steps[0].from, std::string("/f/c d"));
    // The head ends at byte 110, just before the first step line, so a 120-byte prefix cut
    // mid-line is enough to parse it.
    const std::optional<RecordHead> head = ParseRecordHead(Str(text.left(120)));
    QVERIFY(head);
    QCOMPARE(head->started, std::string("2026-12-12T21:30:05.123Z"));
    QCOMPARE(head->items, std::size_t(3));
}

// Undo Rename marks a pass's record undone once none of its groups is left to put back, so
// the history never offers it again; a pass whose group could not go back stays unmarked.
void PassRecordTest::listUndoMarksWholePasses()
{
    const RawFolder folder;
    for (const char* name : {"m", "n", "taken"})
        folder.AddFile(name);
    QTemporaryDir records;
    const std::string recordFolder = QFile::encodeName(records.path()).toStdString() + "/";
    std::vector<RenameItem> rows{folder.Row("m"), folder.Row("n")};
    FolderNamesCache folders(SystemFileOps());
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    // Two passes, each writing its own record. The first plan names m m2 and n taken. The second
    // gives m an empty name, leaving it alone, and names n n2.
    PerformRecorded(rows, PlanOf(rows, {"m2", "taken"}), true, SystemFileOps(), progress, log, result, folders,
                    recordFolder);
    FolderNamesCache again(SystemFileOps());
    PerformRecorded(rows, PlanOf(rows, {"", "n2"}), true, SystemFileOps(), progress, log, result, again, recordFolder);
    QCOMPARE(log.records.size(), std::size_t(2));
    // HeldRecords lists the records not yet marked undone; here that is both.
    QCOMPARE(HeldRecords(log), log.records);

    FakeFileOps refuseM;
    // Undo works newest pass first. The first move puts n2 back to n, and the second, m2 back to
    // m, is refused.
    refuseM.FailCall(FakeFileOps::Op::MoveFile, 2, "Device or resource busy");  // m2 -> m
    UndoPassResult undone;
    UndoRecordedRows(rows, log, true, refuseM, progress, undone);
    QCOMPARE(undone.failures.count, 1);
    // The older pass's group could not go back, so its record stays complete and still held, while
    // the newer one is marked undone.
    QCOMPARE(ReadRecord(log.records[0])->state, RecordState::Complete);
    QCOMPARE(ReadRecord(log.records[1])->state, RecordState::Undone);
    QCOMPARE(HeldRecords(log), std::vector<std::string>{log.records[0]});

    // A second undo with the real file system takes only the record still held and finishes it.
    UndoRecordedRows(rows, log, true, SystemFileOps(), progress, undone);
    QCOMPARE(undone.failures.count, 0);
    QCOMPARE(ReadRecord(log.records[0])->state, RecordState::Undone);
    QVERIFY(HeldRecords(log).empty());
}

void PassRecordTest::pruning_data()
{
    QTest::addColumn<int>("young");    // records of the last days
    QTest::addColumn<int>("old");      // records older than 30 days, the oldest first of all
    QTest::addColumn<int>("pending");  // the oldest old ones a crash cut short
    QTest::addColumn<int>("kept");
    // Kept is max(50, young) of the newest plus any cut-short ones. 10+30 keeps all 40, 0+60 keeps
    // the newest 50, 40+20 keeps the 40 young and the 10 newest old, and 70+5 keeps all 70 young.
    QTest::newRow("fewer than 50") << 10 << 30 << 0 << 40;
    QTest::newRow("the newest 50") << 0 << 60 << 0 << 50;
    QTest::newRow("young ones first") << 40 << 20 << 0 << 50;
    QTest::newRow("30 days keep more") << 70 << 5 << 0 << 70;
    // Of 55 old records, the newest 50 stay; of the 5 oldest, the 3 cut short stay too, which
    // gives 53.
    QTest::newRow("cut short ones stay") << 0 << 55 << 3 << 53;
}

// A new record prunes the folder: the last 50 records or those of the last 30 days, whichever
// keeps more, and never one the user has not settled since a crash.
void PassRecordTest::pruning()
{
    QFETCH(int, young);
    QFETCH(int, old);
    QFETCH(int, pending);
    QFETCH(int, kept);
    QTemporaryDir records;
    const std::string folder = QFile::encodeName(records.path()).toStdString() + "/";
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> expected;
    for (int i = 0; i < young + old; ++i) {
        // Ages grow with i, so index order is newest first. Young records are i hours old, and old
        // ones are over 31 days old.
        const auto age = i < young ? std::chrono::hours(i) : std::chrono::hours(24 * 31 + i);
        const bool cutShort = i >= young + old - pending;
        const std::string name = RecordFileName(now - age);
        // Cut-short records lack the complete line, so they read as pending.
        std::ofstream(folder + name) << kMinimalRecord << (cutShort ? "" : "complete\n");
        // The expected list mirrors the rule: the first max(50, young) by age, plus every
        // cut-short one.
        if (i < std::max(50, young) || cutShort)
            expected.push_back(name);
    }
    PruneRecords(folder, now);
    std::vector<std::string> names = FileNamesEndingWith(folder, kRecordSuffix);
    // Both lists are sorted because the folder listing has no set order.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(names.size(), static_cast<std::size_t>(kept));
    QCOMPARE(names, expected);
}

QTEST_GUILESS_MAIN(PassRecordTest)
#include "tst_passrecord.moc"

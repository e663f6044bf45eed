/*
 * Tests the batch rename pass end to end against real temporary folders. Each test builds rows
 * with `Folder::Rows`, plans and performs a pass through `PlanAndPerform`, then checks the rows'
 * NewName and Org cells and a `Snapshot` of the folder. Each file's content is its own name, so a
 * lost, swapped or overwritten file shows up. `FakeFileOps` makes a chosen numbered call fail, and
 * `CountingProgress` or `ThrowingProgress` stops or breaks a pass part way. `init` and `cleanup`
 * pin the clock through `SetNowSource` around every test function. The same rows and `RenameLog`
 * then feed undo, copy, CSV and M3U export, and a seeded randomized sweep checks that no file is
 * ever lost.
 */
#include "batch/CopyPass.h"
#include "batch/CsvLine.h"
#include "batch/FolderNamesCache.h"
#include "batch/ListExport.h"
#include "batch/RenamePass.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "engine/DateStamp.h"
#include "platform/FileOps.h"
#include "tags/MP3Tag.h"
#include "tests/support/CountingProgress.h"
#include "tests/support/FakeFileOps.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// name -> content of every entry of a folder; a subfolder shows as "<folder>".
std::map<std::string, std::string> Snapshot(const QString& folder)
{
    std::map<std::string, std::string> entries;
    const QDir dir(folder);
    // Hidden is included so that dot-named leftovers still appear in the map; `randomizedSafety`
    // checks for those. NoDotAndDotDot keeps the "." and ".." entries out.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile file(info.filePath());
        // `encodeName` gives the local 8-bit bytes, so keys compare byte for byte with the names
        // that `Folder::Path` builds.
        const std::string name = QFile::encodeName(info.fileName()).toStdString();
        if (info.isDir()) {
            entries[name] = "<folder>";
        } else if (file.open(QIODevice::ReadOnly)) {
            entries[name] = file.readAll().toStdString();
        }
    }
    return entries;
}

DateTime FixedNow()
{
    // Reading the fields as year, month, day, hour, minute, second, the "today" row of
    // `dateTextPerKind` gets YYYYMMDD 20261210 from this value.
    return {2026, 12, 10, 14, 5, 9};
}

// Owns a `QTemporaryDir`, which by default is removed with its contents when the `Folder` goes out
// of scope, so each test starts from an empty folder.
class Folder {
public:
    // The trailing slash matches the Path cell of the rows and the target that `CopyRows` takes;
    // names are simply appended to it.
    std::string Path() const { return QFile::encodeName(m_dir.path()).toStdString() + "/"; }
    QString QPath() const { return m_dir.path(); }

    // A file whose content is its own name, so a lost or swapped file shows.
    void AddFile(const std::string& name)
    {
        // `decodeName` turns the byte path back into a `QString`, the reverse of `Path`'s
        // `encodeName`.
        QFile file(QFile::decodeName(QByteArray::fromStdString(Path() + name)));
        // A QVERIFY failure here returns from this helper only; the test is still marked as
        // failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString("content of " + name));
    }
    // `mkdir` fails if the name already exists, so a duplicate folder name fails the test.
    void AddFolder(const std::string& name) { QVERIFY(QDir().mkdir(QFile::decodeName(QByteArray::fromStdString(Path() + name)))); }

    // Builds rows without touching the disk, so a row may name a file that doesn't exist
    // (`renamedRowsAreSkipped` lists "b"). NewName and Org stay empty, which marks the row as not
    // yet renamed.
    std::vector<RenameItem> Rows(std::initializer_list<std::string> names) const
    {
        std::vector<RenameItem> rows;
        for (const std::string& name : names) {
            RenameItem row;
            row[RenameItem::OriginalName] = name;
            row[RenameItem::Path] = Path();
            // The dates are day first: Created 01/02/2003 becomes 20030201 under the YYYYMMDD
            // format in `dateTextPerKind`.
            row[RenameItem::Created] = "01/02/2003";
            row[RenameItem::ModifiedDate] = "04/05/2006";
            row[RenameItem::Accessed] = "07/08/2009";
            rows.push_back(row);
        }
        return rows;
    }

private:
    QTemporaryDir m_dir;
};

// Pulls one cell from every row, in row order, so a whole column compares against a `Names` list
// at once.
std::vector<std::string> Column(const std::vector<RenameItem>& rows, RenameItem::Column column)
{
    std::vector<std::string> cells;
    for (const RenameItem& row : rows)
        cells.push_back(row[column]);
    return cells;
}

using Names = std::vector<std::string>;

// F2 without the window: the plan, its refusals, then the perform step; an engine error throws
// as it does in the window.
RenamePlan PlanAndPerform(std::vector<RenameItem>& rows, const RenamePassSettings& settings, FileOps& ops,
                      PassProgress& progress, RenameLog& log, RenamePassResult& result)
{
    // The cache reads folder contents through the same `ops` that perform the moves, so a fake
    // sees every call.
    FolderNamesCache folders(ops);
    RenamePlan plan = PlanRename(rows, settings, folders);
    // A plan error, such as the impossible date 31/02/2009 in `countsSurviveAnError`, throws
    // before any file call is made.
    if (!plan.error.empty())
        throw std::invalid_argument(plan.error);
    // The result is cleared first, so a result object reused across calls carries no counts from
    // the last pass.
    result = {};
    // A refused plan sets only the end state and skips `PerformPlan`, so no row and no file
    // changes.
    if (plan.refusal != RenamePassResult::End::Completed)
        result.end = plan.refusal;
    else
        PerformPlan(rows, plan, settings.filesMode, ops, progress, log, result);
    // The plan is returned so that a test can read the reason given for each row.
    return plan;
}

// Ends a pass with an error after `limit` items, as an error in a later row would.
class ThrowingProgress : public PassProgress {
public:
    explicit ThrowingProgress(int limit)
        : m_limit(limit)
    {
    }
    bool Continue() override { return true; }
    void Advance(std::size_t) override
    {
        // The count is pre-incremented, so limit 1 throws on the first call and limit 2 on the
        // second. A limit of 0 or less is never reached and never throws.
        if (++m_done == m_limit)
            throw std::runtime_error("late error");
    }

private:
    int m_limit;
    int m_done = 0;
};

// The field as written into a buffer of just its bound; a write past the field's end fails.
std::string CsvField(std::string_view field)
{
    // The 16 spare bytes of '#' after the bound act as a guard; any write beyond the reported end
    // changes one of them.
    std::string buffer(CsvFieldBound(field.size()) + 16, '#');
    // `WriteCsvField` returns one past the last byte it wrote, so the difference from the start is
    // the field's length.
    char* end = WriteCsvField(buffer.data(), field);
    const std::string written(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // The search starts at the reported end, so any byte other than '#' found after it means the
    // writer went beyond the bytes it claims.
    if (buffer.find_first_not_of('#', written.size()) != std::string::npos)
        return "written past the end";
    return written;
}

} // namespace

class RenamePassTest : public QObject {
    Q_OBJECT

private slots:
    // Qt calls `init` before each test function and each data row, so date rules and "Todays Date"
    // always see the `FixedNow` value.
    void init() { SetNowSource(&FixedNow); }
    // Passing nullptr afterwards keeps the fixed clock from leaking into code that runs after the
    // test.
    void cleanup() { SetNowSource(nullptr); }

    void counterFromStartNumber();
    void counterWrapsAt32Bits();
    void dateTextPerKind_data();
    void dateTextPerKind();
    void foldersMode();
    void stopAfterThirdRow();
    void blankNameRenamesNothing();
    void dotNames_data();
    void dotNames();
    void slashInNameRenamesNothing();
    void renamedRowsAreSkipped();
    void refusedMoveClaimsNoName();
    void undoRestoresAChain();
    void undoFailureKeepsTheRow();
    void countsSurviveAnError();
    void copyReplacesAndCounts();
    void csvBytes();
    void csvQuotingAtEveryPlace();
    void m3uBytes();
    void randomizedSafety();
};

// With start 5 the counter runs 5, 6, 7 over the three rows, and the extension uses the same
// number: "a.txt" becomes "a5.txt5". "c" has no extension, yet it still gets ".7".
void RenamePassTest::counterFromStartNumber()
{
    Folder folder;
    for (const char* name : {"a.txt", "b.txt", "c"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"a.txt", "b.txt", "c"});
    RenamePassSettings settings;
    settings.start = 5;
    settings.fileRules.counter = true;
    settings.extRules.counter = true;
    settings.extRules.countstart = "99";  // the extension counts from the file-name start too
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, RenamePassResult::End::Completed);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"a5.txt5", "b6.txt6", "c7.7"}));
    // Org keeps each row's name from before the rename; that is what undo later restores.
    QCOMPARE(Column(rows, RenameItem::Org), (Names{"a.txt", "b.txt", "c"}));
    const auto files = Snapshot(folder.QPath());
    QCOMPARE(files.at("a5.txt5"), std::string("content of a.txt"));
    QCOMPARE(files.at("c7.7"), std::string("content of c"));
    // Exactly three entries: no file was duplicated or left under a second name.
    QCOMPARE(files.size(), std::size_t(3));
}

void RenamePassTest::counterWrapsAt32Bits()
{
    Folder folder;
    for (const char* name : {"a", "b", "c"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"a", "b", "c"});
    RenamePassSettings settings;
    // The counter is 32-bit and wraps: 2147483647, then -2147483648, then -2147483647, as the
    // expected names show.
    settings.start = INT32_MAX;
    settings.fileRules.counter = true;
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"a2147483647", "b-2147483648", "c-2147483647"}));
}

void RenamePassTest::dateTextPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    // Kind 0 to 3 pairs with the matching type text. The expected dates come from the fixed cells
    // in `Folder::Rows`, and "today" comes from `FixedNow`.
    QTest::newRow("created") << 0 << QStringLiteral("Created Date") << QStringLiteral("photo20030201.jpg");
    QTest::newRow("modified") << 1 << QStringLiteral("Modified Date") << QStringLiteral("photo20060504.jpg");
    QTest::newRow("accessed") << 2 << QStringLiteral("Accessed Date") << QStringLiteral("photo20090807.jpg");
    QTest::newRow("today") << 3 << QStringLiteral("Todays Date") << QStringLiteral("photo20261210.jpg");
}

void RenamePassTest::dateTextPerKind()
{
    QFETCH(int, kind);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    Folder folder;
    folder.AddFile("photo.jpg");
    std::vector<RenameItem> rows = folder.Rows({"photo.jpg"});
    RenamePassSettings settings;
    // Both the numeric kind and the type text are set, as the window would set them together.
    settings.dateKind = kind;
    settings.fileRules.fdate = true;
    settings.fileRules.fdatetype = type.toStdString();
    settings.fileRules.dateformat = "YYYYMMDD";
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(QString::fromStdString(rows[0][RenameItem::NewName]), expected);
}

// Folder mode: replacing "alpha" case-insensitively with "Beta" sends "Alpha" onto the existing
// folder "Beta", so the plan refuses that row. "alpha2" becomes "Beta2", and "Trip.2024" has no
// match and is unchanged.
void RenamePassTest::foldersMode()
{
    Folder folder;
    for (const char* name : {"Alpha", "Beta", "alpha2", "Trip.2024"})
        folder.AddFolder(name);
    std::vector<RenameItem> rows = folder.Rows({"Alpha", "alpha2", "Trip.2024"});
    RenamePassSettings settings;
    settings.filesMode = false;
    settings.fileRules.textrep = true;
    settings.fileRules.textreptext = "alpha";  // any case: «Alpha» onto the existing «Beta»
    settings.fileRules.textreptextw = "Beta";
    settings.fileRules.textadd = true;
    rows[1][RenameItem::OriginalName] = "alpha2";
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    const RenamePlan plan = PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    // The refusal is a per-row reason in the plan, not a pass-wide end state, so the other rows
    // still go ahead.
    QCOMPARE(plan.rows[0].reason, std::string("a folder of that name exists"));
    // A row refused at plan time is not counted as a failure.
    QCOMPARE(result.failures.count, 0);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"", "Beta2", "Trip.2024"}));
    // The plan leaves a row whose name clashes alone: the pass never handles it.
    QCOMPARE(rows[0][RenameItem::Org], std::string());
    const auto entries = Snapshot(folder.QPath());
    // "Alpha" is still there next to "Beta", so the refused row neither overwrote nor merged into
    // the existing folder.
    QVERIFY(entries.count("Alpha") && entries.count("Beta") && entries.count("Beta2") && entries.count("Trip.2024"));

    // A change of letter case alone is carried out; a folder name keeps its dot.
    std::vector<RenameItem> again = folder.Rows({"Alpha", "Trip.2024"});
    RenamePassSettings upper;
    upper.filesMode = false;
    upper.fileRules.upper = true;
    upper.fileRules.textadd = true;
    upper.fileRules.text = "";
    // The same progress, log and result are reused; `PlanAndPerform` clears the result before this
    // pass.
    PlanAndPerform(again, upper, SystemFileOps(), progress, log, result);
    QCOMPARE(result.failures.count, 0);
    // The whole folder name is uppercased, the part after the dot included, so "Trip.2024" becomes
    // "TRIP.2024".
    QCOMPARE(Column(again, RenameItem::NewName), (Names{"ALPHA", "TRIP.2024"}));
    QVERIFY(Snapshot(folder.QPath()).count("TRIP.2024"));
}

void RenamePassTest::stopAfterThirdRow()
{
    Folder folder;
    std::vector<RenameItem> rows;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "f" + std::to_string(i);
        folder.AddFile(name);
        rows.push_back(folder.Rows({name})[0]);
    }
    RenamePassSettings settings;
    settings.fileRules.upper = true;
    // `CountingProgress(3)` lets three items through and then stops, so rows 0 to 2 are renamed
    // and rows 3 to 9 keep an empty NewName.
    CountingProgress progress(3);
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, RenamePassResult::End::Stopped);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rows[i][RenameItem::NewName].empty(), i >= 3);
    // "F2" shows the last handled row went to disk, and "f3" shows the first unhandled file kept
    // its name.
    QVERIFY(Snapshot(folder.QPath()).count("F2") && Snapshot(folder.QPath()).count("f3"));
}

void RenamePassTest::blankNameRenamesNothing()
{
    Folder folder;
    for (const char* name : {"a0.txt", "a1.txt", "a2.txt", "a3.txt", "4.txt", "a5.txt"})
        folder.AddFile(name);
    // The snapshot is taken before the pass so the refused pass can be compared byte for byte
    // against it.
    const auto before = Snapshot(folder.QPath());
    std::vector<RenameItem> rows = folder.Rows({"a0.txt", "a1.txt", "a2.txt", "a3.txt", "4.txt", "a5.txt"});
    RenamePassSettings settings;
    // Removing digits turns "4.txt" into ".txt", whose base name is empty.
    settings.fileRules.remnum = true;
    settings.fileRules.textadd = true;
    settings.fileRules.text = "";
    CountingProgress progress;
    // The digits-only name of row 4 comes out blank: the pass refuses before the disk is touched,
    // though rows 0 to 3 come first.
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, RenamePassResult::End::BlankName);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"", "", "", "", "", ""}));
    QCOMPARE(Column(rows, RenameItem::Org), (Names{"", "", "", "", "", ""}));
    // `handled` 0 with all rows blank confirms the refusal came from the plan, before
    // `PerformPlan` ran.
    QCOMPARE(result.handled, 0);
    QCOMPARE(Snapshot(folder.QPath()), before);
}

// Only a whole name of "." or ".." (or an empty base name) is blank; dots in a longer name are
// ordinary characters.
void RenamePassTest::dotNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filesMode");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");  // empty: refused as blank
    QTest::newRow("dot base, extension") << QStringLiteral("x.txt") << true << QStringLiteral(".") << QStringLiteral("..txt");
    QTest::newRow("two dots base, extension") << QStringLiteral("x.txt") << true << QStringLiteral("..") << QStringLiteral("...txt");
    QTest::newRow("dotted folder") << QStringLiteral("x.b") << false << QStringLiteral(".") << QStringLiteral("..b");
    QTest::newRow("whole name dot") << QStringLiteral("x") << true << QStringLiteral(".") << QString();
    QTest::newRow("whole name dot dot") << QStringLiteral("x") << true << QStringLiteral("..") << QString();
    // "x." with its "x" replaced by "." comes out as "..", a whole name of two dots, so it is
    // refused.
    QTest::newRow("dot, empty extension") << QStringLiteral("x.") << true << QStringLiteral(".") << QString();
    QTest::newRow("folder dot") << QStringLiteral("x") << false << QStringLiteral(".") << QString();
    QTest::newRow("folder dot dot") << QStringLiteral("x") << false << QStringLiteral("..") << QString();
}

void RenamePassTest::dotNames()
{
    QFETCH(QString, name);
    QFETCH(bool, filesMode);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    Folder folder;
    // Folder mode needs a real folder so the plan treats the name as a whole, with no extension
    // split off.
    if (filesMode)
        folder.AddFile(name.toStdString());
    else
        folder.AddFolder(name.toStdString());
    std::vector<RenameItem> rows = folder.Rows({name.toStdString()});
    RenamePassSettings settings;
    settings.filesMode = filesMode;
    settings.fileRules.textrep = true;
    settings.fileRules.textreptext = "x";
    settings.fileRules.textreptextw = replacement.toStdString();
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, expected.isEmpty() ? RenamePassResult::End::BlankName : RenamePassResult::End::Completed);
    QCOMPARE(QString::fromStdString(rows[0][RenameItem::NewName]), expected);
    // On refusal the original still exists; otherwise the file bears the expected new name, so the
    // disk matches the row.
    QVERIFY(Snapshot(folder.QPath()).count(expected.isEmpty() ? name.toStdString() : expected.toStdString()));
}

// Replacing "-" with "/" gives "b/c", a name that would be a path. The whole pass is refused, so
// row "a", which has no match, stays untouched too.
void RenamePassTest::slashInNameRenamesNothing()
{
    Folder folder;
    for (const char* name : {"a", "b-c"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"a", "b-c"});
    RenamePassSettings settings;
    settings.fileRules.textrep = true;
    settings.fileRules.textreptext = "-";
    settings.fileRules.textreptextw = "/";
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, RenamePassResult::End::SlashInName);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"", ""}));
    QCOMPARE(Column(rows, RenameItem::Org), (Names{"", ""}));
}

void RenamePassTest::renamedRowsAreSkipped()
{
    Folder folder;
    for (const char* name : {"a", "b2", "c"})
        folder.AddFile(name);
    // Row 1 looks already renamed (NewName "b2", Org "b"), and only "b2" exists on disk, as after
    // an earlier pass.
    std::vector<RenameItem> rows = folder.Rows({"a", "b", "c"});
    rows[1][RenameItem::NewName] = "b2";
    rows[1][RenameItem::Org] = "b";
    RenamePassSettings settings;
    settings.start = 10;
    settings.fileRules.counter = true;
    // With start 10 and a length of 2, row 0 gets 10, and row 2 gets 12: the skipped row still
    // uses up 11.
    settings.fileRules.countlen = "2";
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"a10", "b2", "c12"}));
    // The skipped row's file keeps its content, so no other row was moved onto "b2".
    QCOMPARE(Snapshot(folder.QPath()).at("b2"), std::string("content of b2"));
}

void RenamePassTest::refusedMoveClaimsNoName()
{
    Folder folder;
    for (const char* name : {"a", "b", "c"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"a", "b", "c"});
    RenamePassSettings settings;
    settings.fileRules.upper = true;
    FakeFileOps ops;
    // The second move call, row "b" in row order, fails with the given reason.
    ops.FailCall(FakeFileOps::Op::MoveFile, 2, "Permission denied");
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, ops, progress, log, result);
    // A single failed move doesn't end the pass; it completes and counts one failure with its
    // first reason.
    QCOMPARE(result.end, RenamePassResult::End::Completed);
    QCOMPARE(result.failures.count, 1);
    QCOMPARE(result.failures.firstReason, std::string("Permission denied"));
    // The refused row gets no NewName, so it doesn't claim "B", and undo won't try to move it
    // back.
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"A", "", "C"}));
    QCOMPARE(Column(rows, RenameItem::Org), (Names{"a", "b", "c"}));
    QVERIFY(Snapshot(folder.QPath()).count("b"));
}

void RenamePassTest::undoRestoresAChain()
{
    Folder folder;
    for (const char* name : {"a", "b"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"a", "b"});
    // Row 1 takes the name row 0 gave up: a -> z, b -> a.
    RenamePassSettings settings;
    settings.fileRules.textrep = true;
    settings.fileRules.textreptext = "a";
    settings.fileRules.textreptextw = "z";
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    // Clearing row 1's NewName makes the second pass handle it again; row 0 keeps "z" and is
    // skipped.
    rows[1][RenameItem::NewName].clear();
    settings.fileRules.textreptext = "b";
    settings.fileRules.textreptextw = "a";
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"z", "a"}));

    UndoPassResult undo;
    // Undo moves "a" back to "b" before "z" back to "a", or the second move would land on an
    // occupied name.
    UndoRows(rows, log, true, SystemFileOps(), progress, undo);
    QCOMPARE(undo.handled, 2);
    QCOMPARE(undo.failures.count, 0);
    const auto files = Snapshot(folder.QPath());
    QCOMPARE(files.at("a"), std::string("content of a"));
    QCOMPARE(files.at("b"), std::string("content of b"));
    // A restored row has its NewName cleared, which marks it as not renamed.
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"", ""}));
    UndoRows(rows, log, true, SystemFileOps(), progress, undo);
    // A second undo finds nothing left to restore in the log and the rows, so it handles nothing.
    QCOMPARE(undo.handled, 0);
}

void RenamePassTest::undoFailureKeepsTheRow()
{
    Folder folder;
    for (const char* name : {"x", "y"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"x", "y"});
    RenamePassSettings settings;
    settings.fileRules.upper = true;
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, result);
    FakeFileOps ops;
    // Undo works from the last rename back, so the first move call is row 1's, Y back to y.
    ops.FailCall(FakeFileOps::Op::MoveFile, 1, "Device or resource busy");  // the last row goes first
    UndoPassResult undo;
    UndoRows(rows, log, true, ops, progress, undo);
    QCOMPARE(undo.failures.count, 1);
    QCOMPARE(undo.failures.firstReason, std::string("Device or resource busy"));
    // Row 1 stays "Y" after its failed undo, so it can be undone again later; row 0 went back and
    // is cleared.
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"", "Y"}));
    UndoRows(rows, log, true, SystemFileOps(), progress, undo);
    // The reused undo result shows 0 failures, so `UndoRows` starts from zero and the failure
    // above is not carried over.
    QCOMPARE(undo.failures.count, 0);
    // Exactly one "y" after the retry: the row left in place was restored once.
    QCOMPARE(Snapshot(folder.QPath()).count("y"), std::size_t(1));
}

// What a pass counted before an error ended it stays in the caller's result.
void RenamePassTest::countsSurviveAnError()
{
    Folder folder;
    for (const char* name : {"x", "y", "z"})
        folder.AddFile(name);
    std::vector<RenameItem> rows = folder.Rows({"x", "y", "z"});
    // 31/02/2009 is not a real date; it makes the plan fail while it computes names, before any
    // file call.
    rows[1][RenameItem::Created] = "31/02/2009";
    RenamePassSettings settings;
    settings.fileRules.upper = true;
    FakeFileOps refuseFirst;
    refuseFirst.FailCall(FakeFileOps::Op::MoveFile, 1, "Permission denied");
    CountingProgress progress;
    RenameLog log;
    RenamePassResult renamed;
    // Every name is computed before the disk is touched: the error leaves all rows alone.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PlanAndPerform(rows, settings, refuseFirst, progress, log, renamed));
    // The fake saw no move call at all, so the planned failure on call 1 was never reached.
    QCOMPARE(refuseFirst.Calls(FakeFileOps::Op::MoveFile), 0);
    QCOMPARE(Column(rows, RenameItem::Org), (Names{"", "", ""}));

    rows[1][RenameItem::Created] = "01/02/2009";
    PlanAndPerform(rows, settings, SystemFileOps(), progress, log, renamed);
    QCOMPARE(Column(rows, RenameItem::NewName), (Names{"X", "Y", "Z"}));

    Folder target;
    FakeFileOps copyFails;
    // The first copy, row X, fails. Row Y is then copied, and the second `Advance` throws, so the
    // pass breaks off with one copy and one failure counted.
    copyFails.FailCall(FakeFileOps::Op::ShellCopy, 1, "No space left on device");
    ThrowingProgress copyEnds(2);
    CopyPassResult copied;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, CopyRows(rows, target.Path(), copyFails, copyEnds, copied));
    QCOMPARE(copied.copied, 1);
    QCOMPARE(copied.failures.count, 1);
    QCOMPARE(copied.failures.firstNames, (Names{"X"}));

    FakeFileOps undoFails;
    undoFails.FailCall(FakeFileOps::Op::MoveFile, 1, "Device or resource busy");
    ThrowingProgress undoEnds(2);
    UndoPassResult undone;
    // Undo runs from Z back: the first move (Z) fails, Y is restored, and the second `Advance`
    // throws. `handled` counts both attempts, the failed one included.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, UndoRows(rows, log, true, undoFails, undoEnds, undone));
    QCOMPARE(undone.handled, 2);
    QCOMPARE(undone.failures.count, 1);
    QCOMPARE(undone.failures.firstNames, (Names{"Z"}));
}

void RenamePassTest::copyReplacesAndCounts()
{
    Folder source;
    Folder target;
    for (const char* name : {"one", "two", "three"})
        source.AddFile(name);
    // The target already holds "one" with old content, to show that copying replaces an existing
    // file.
    target.AddFile("one");
    QFile old(target.QPath() + QStringLiteral("/one"));
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    std::vector<RenameItem> rows = source.Rows({"one", "two", "three"});
    // Only rows with a NewName count as renamed; row "two" has none, so it isn't copied.
    rows[0][RenameItem::NewName] = "one";
    rows[2][RenameItem::NewName] = "three";
    CountingProgress progress;
    CopyPassResult result;
    CopyRows(rows, target.Path(), SystemFileOps(), progress, result);
    QCOMPARE(result.copied, 2);
    QCOMPARE(result.failures.count, 0);
    // The existing "one" now has the source's content, and "two" is absent.
    QCOMPARE(Snapshot(target.QPath()), (std::map<std::string, std::string>{{"one", "content of one"}, {"three", "content of three"}}));

    FakeFileOps ops;
    ops.FailCall(FakeFileOps::Op::ShellCopy, 1, "No space left on device");
    // Same result object: the counts show one copy and one failure for this call, so `CopyRows`
    // resets the counts first.
    CopyRows(rows, target.Path(), ops, progress, result);
    QCOMPARE(result.copied, 1);
    QCOMPARE(result.failures.count, 1);
    QCOMPARE(result.failures.firstReason, std::string("No space left on device"));

    // A limit of 0 stops before the first item, so nothing is copied and `stopped` is set.
    CountingProgress stopAtOnce(0);
    CopyRows(rows, target.Path(), SystemFileOps(), stopAtOnce, result);
    QVERIFY(result.stopped);
    QCOMPARE(result.copied, 0);
}

void RenamePassTest::csvBytes()
{
    std::vector<RenameItem> rows(3);
    rows[0][RenameItem::OriginalName] = "a.jpg";
    rows[0][RenameItem::NewName] = "b.jpg";
    rows[0][RenameItem::Path] = "/pics/";
    rows[0][RenameItem::Type] = "JPEG image";
    rows[0][RenameItem::ModifiedDate] = "05/01/2009";
    rows[1][RenameItem::OriginalName] = "x, \"y\".jpg";
    rows[1][RenameItem::Path] = "/pics/";
    rows[2][RenameItem::OriginalName] = "two\r\nlines";
    // The explicit length keeps the embedded NUL; a plain literal would end the string at it.
    rows[2][RenameItem::Type] = std::string("nul\0, then comma", 16);
    const auto csvOf = [](const std::vector<RenameItem>& list, const DateTime& now) {
        CountingProgress progress;
        std::string text;
        WriteCsv(list, now, "March", [&text](std::string_view piece) { text += piece; }, progress);
        return text;
    };
    // The expected text shows the format: lines end in CRLF, and the date uses the month name
    // passed in and a 12-hour clock (hour 14 gives "02:05:09 pm"). A field with a comma, quote,
    // CR, LF or NUL is quoted, with quotes doubled. The explicit length 217 again keeps the NUL.
    QCOMPARE(QByteArray::fromStdString(csvOf(rows, DateTime{2009, 3, 7, 14, 5, 9})),
             QByteArray("Quillmark - Renamed Files List \r\n\r\n"
                        "Date : 07, March 2009 02:05:09 pm\r\n\r\n"
                        "Original Name,New Name,Path,Type,Date\r\n\r\n"
                        "a.jpg,b.jpg,/pics/,JPEG image,05/01/2009\r\n"
                        "\"x, \"\"y\"\".jpg\",,/pics/,,\r\n"
                        "\"two\r\nlines\",,,\"nul\0, then comma\",\r\n", 217));
    // Hour 0 prints as 12 am, and hour 12 on the next line prints as 12 pm.
    QVERIFY(csvOf({}, DateTime{2009, 3, 7, 0, 5, 9}).find("12:05:09 am") != std::string::npos);
    QVERIFY(csvOf({}, DateTime{2009, 3, 7, 12, 0, 0}).find("12:00:00 pm") != std::string::npos);

    // A long list arrives in several pieces that join into every row, in order.
    std::vector<RenameItem> many(40000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i][RenameItem::OriginalName] = std::to_string(i);
    CountingProgress progress;
    std::string text;
    int pieces = 0;
    // The sink is called once per piece, so counting calls shows whether the writer sent the text
    // in more than one piece.
    WriteCsv(many, DateTime{2009, 3, 7, 0, 0, 0}, "March", [&](std::string_view piece) {
        text += piece;
        ++pieces;
    }, progress);
    QVERIFY(pieces > 1);
    QVERIFY(text.ends_with("\r\n39998,,,,\r\n39999,,,,\r\n"));
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    // Six CRLFs come before the rows (two each after the title, the date and the column names),
    // and each digit-only row adds one.
    QCOMPARE(lines, many.size() + 6);
}

// The check reads a field in blocks: a character that needs quotes is found at every place
// of every length around the block sizes, and no byte beside the field is taken for one.
void RenamePassTest::csvQuotingAtEveryPlace()
{
    // Every length from 1 to 40, with each of the four special characters put at each position,
    // must come out quoted.
    for (std::size_t size = 1; size <= 40; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (const char special : {',', '"', '\r', '\n'}) {
                std::string field(size, 'a');
                field[at] = special;
                const std::string out = CsvField(field);
                QVERIFY2(out.front() == '"' && out.back() == '"', qPrintable(u"size %1 at %2"_s.arg(size).arg(at)));
            }
        }
        // Ordinary bytes, a NUL and bytes with the high bit set stay as they are, even with a
        // comma right behind the field.
        const std::string line = std::string(size, '\0') + "\xAC\xA2," ;
        // The view starts one byte into the buffer and ends just before the comma, so a reader
        // that looks past the field's end would see the comma.
        const std::string_view plain(line.data() + 1, size + 1);
        QCOMPARE(CsvField(plain), std::string(plain));
    }
}

// Each row gives its tag's artist and title and its path. A path holding a line break would
// split into lines a player reads as entries: such a row is left out (its tag never read) and
// returned, the others still written. A line break inside a tag value stays on its line.
void RenamePassTest::m3uBytes()
{
    Folder folder;
    for (const char* name : {"a.mp3", "x\nevil.mp3", "c\r.mp3"})
        folder.AddFile(name);
    // b.mp3 gets a 128-byte ID3v1 block after some audio bytes: "TAG", then title, artist and
    // album of 30 bytes each, 4 year bytes, a 30-byte comment and a genre byte.
    QFile tagged(folder.QPath() + u"/b.mp3"_s);
    QVERIFY(tagged.open(QIODevice::WriteOnly));
    QByteArray block = "TAG";
    // The title and artist hold LF and CRLF; the expected output shows each break byte turned into
    // a space, so "Band\r\nName" becomes "Band  Name".
    for (const QByteArray& field : {"Line one\nhttp://evil.test/1"_ba, "Band\r\nName"_ba, ""_ba})
        block += field.leftJustified(30, '\0');
    block += QByteArray(4 + 30 + 1, '\0');
    tagged.write("audio" + block);
    tagged.close();
    std::vector<RenameItem> rows = folder.Rows({"old.mp3", "x\nevil.mp3", "c\r.mp3", "b.mp3", "d.mp3"});
    // Row 0 is listed under its NewName "a.mp3", the name the file has on disk; a file without a
    // tag gives an empty artist and title.
    rows[0][RenameItem::NewName] = "a.mp3";
    // Row 4's path has a line break, so it is left out even though "d.mp3" doesn't exist.
    rows[4][RenameItem::Path] = folder.Path() + "sub\nfolder/";

    CountingProgress progress;
    std::string text;
    // One tag reader serves every row.
    TMP3Tag tag;
    const std::vector<std::size_t> leftOut =
        WriteM3u(rows, tag, [&text](std::string_view piece) { text += piece; }, progress);

    QCOMPARE(QByteArray::fromStdString(text),
             QByteArray::fromStdString("#EXTM3U\r\n#EXTINF:0, - \r\n" + folder.Path() + "a.mp3\r\n"
                                       "#EXTINF:0,Band  Name - Line one http://evil.test/1\r\n" + folder.Path() + "b.mp3\r\n"));
    // Rows 1 and 2 have a break in the name and row 4 in the path; their indexes come back in row
    // order.
    QCOMPARE(leftOut, (std::vector<std::size_t>{1, 2, 4}));
}

namespace {

// Rules that make names collide or trade places. Counters over a list of "a1" to "ak" alone
// permute their names (start 1: swaps and rotations) or shift them onto each other's (chains).
void ChooseRules(QRandomGenerator& random, bool numbered, RenamePassSettings& settings)
{
    settings = {};
    // The start is 0, 1 or 2. Over "a1" to "ak", start 1 gives back the same set of names in some
    // order, and 0 or 2 shift them by one.
    settings.start = static_cast<std::int32_t>(random.bounded(3));
    RenameRules& rules = settings.fileRules;
    // A numbered list picks case 0 two times in three; otherwise one of the five cases is picked
    // evenly.
    switch (numbered && random.bounded(3) > 0 ? 0 : random.bounded(5)) {
    case 0:
        rules.remnum = true;
        rules.counter = true;
        break;
    case 1:  // a swap of letters
        rules.textrep = true;
        rules.textreptext = random.bounded(2) ? "a" : "b";
        // Every "a" turns into "b" or every "b" into "a", so names like "ab" and "ba" or "a1" and
        // "b1" can claim each other's names.
        rules.textreptextw = rules.textreptext == "a" ? "b" : "a";
        rules.textrepall = true;
        break;
    case 2:  // two names onto one
        // Removing letters sends "a1" and "b1" both to "1", which may also exist already.
        rules.remalpha = true;
        break;
    case 3:
        // Uppercasing sends "a1" onto "A1" when both are in the list.
        rules.upper = true;
        break;
    default:
        rules.remall = true;  // blank names: the pass refuses
        break;
    }
}

// A pass with a refused step now and then, anywhere in a chain or a cycle, and a Stop now and
// then; then every file bears its original name or its row's "New Name" with its own content,
// and none a temporary name.
void PassAndCheck(QRandomGenerator& random, bool numbered, std::vector<RenameItem>& rows, const QString& folder,
                  RenameLog& log)
{
    RenamePassSettings settings;
    ChooseRules(random, numbered, settings);
    FakeFileOps ops;
    // Half the passes fail one move call, chosen from 1 to the row count plus 2, so some chosen
    // calls are never reached.
    if (random.bounded(2) == 0)
        ops.FailCall(FakeFileOps::Op::MoveFile, 1 + static_cast<int>(random.bounded(static_cast<quint32>(rows.size()) + 2)),
                     "Permission denied");
    // A quarter of passes stop after 0 to rows-1 items; the others get SIZE_MAX, a limit no list
    // here reaches.
    CountingProgress progress(random.bounded(4) == 0 ? random.bounded(static_cast<quint32>(rows.size())) : SIZE_MAX);
    RenamePassResult result;
    // The entry count must not change: no file was lost, merged or left behind as an extra copy.
    const std::size_t entries = Snapshot(folder).size();
    PlanAndPerform(rows, settings, ops, progress, log, result);

    const auto after = Snapshot(folder);
    QCOMPARE(after.size(), entries);
    for (const auto& [name, content] : after)
        QVERIFY2(!name.starts_with(".quillmark-"), name.c_str());
    for (const RenameItem& row : rows) {
        const std::string& newName = row[RenameItem::NewName];
        // A row without a NewName must still sit under its original name; a renamed row must sit
        // under its NewName.
        const std::string bearer = newName.empty() ? row[RenameItem::OriginalName] : newName;
        QVERIFY2(after.count(bearer), bearer.c_str());
        // The content names the row's original file, so no two files traded places.
        QCOMPARE(after.at(bearer), "content of " + row[RenameItem::OriginalName]);
    }
}

} // namespace

// Two passes over a small folder, then undo from a shuffled list: whatever the system refused,
// no file is lost or overwritten, and undo gives the folder back byte for byte.
void RenamePassTest::randomizedSafety()
{
    // A fixed seed makes every run repeat exactly, so a failing case can be reproduced.
    QRandomGenerator random(20261210);
    const std::vector<std::string> pool = {"a1", "a2", "a3", "a4", "b1", "b2", "1", "2", "12", "ab", "ba",
                                           "a1.txt", "b1.txt", "A1"};
    for (int run = 0; run < 600; ++run) {
        Folder folder;
        // Half the runs use a numbered list "a1" to "ak" with k from 2 to 7, the shape that
        // counters turn into swaps and chains.
        const bool numbered = random.bounded(2) == 0;
        std::vector<std::string> names = pool;
        if (numbered) {
            names.clear();
            for (quint32 k = 2 + random.bounded(6); k > 0; --k)
                names.push_back("a" + std::to_string(k));
        }
        // The `mt19937` is seeded from the seeded generator, so the shuffle also repeats.
        std::shuffle(names.begin(), names.end(), std::mt19937(random.generate()));
        // The list is cut to 4 to 9 names; a numbered list with fewer names keeps them all.
        names.resize(std::min<std::size_t>(names.size(), 4 + random.bounded(6)));
        std::vector<RenameItem> rows;
        for (const std::string& name : names) {
            folder.AddFile(name);
            rows.push_back(folder.Rows({name})[0]);
        }
        const auto before = Snapshot(folder.QPath());

        RenameLog log;
        PassAndCheck(random, numbered, rows, folder.QPath(), log);
        PassAndCheck(random, numbered, rows, folder.QPath(), log);
        // The first failing run ends the test, so its state isn't buried under the failures of
        // later runs.
        if (QTest::currentTestFailed())
            return;

        // The rows are shuffled before undo, so the restore order must come from the log, not from
        // the list.
        std::shuffle(rows.begin(), rows.end(), std::mt19937(random.generate()));
        CountingProgress unlimited;
        UndoPassResult undo;
        UndoRows(rows, log, true, SystemFileOps(), unlimited, undo);
        QCOMPARE(undo.failures.count, 0);
        // The folder must match its state before both passes byte for byte, temporary names
        // included.
        QCOMPARE(Snapshot(folder.QPath()), before);
        // A complete undo uses up every group in the log.
        QVERIFY(log.groups.empty());
        for (const RenameItem& row : rows)
            QVERIFY(!row.IsDone());
    }
}

// Runs the test with a `QCoreApplication` and no GUI; none of these tests needs a window.
QTEST_GUILESS_MAIN(RenamePassTest)
#include "tst_renamepass.moc"

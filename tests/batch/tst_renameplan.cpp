/*
 * Tests that batch renames are planned, carried out and undone on real files in a temporary
 * folder. Scene builds the files from short words and later reads back which original each name
 * now holds. CheckPlan, or PlanRename when it must work out the names itself, looks up folder
 * listings through a FolderNamesCache. PerformPlan then moves the files through a file-ops object
 * and records each group of steps in a RenameLog, and UndoRows replays that log. FakeFileOps still
 * moves the real files, but it counts calls, can refuse the nth call of one operation, and can
 * report a folder as ignoring case; SystemFileOps works on the disk directly.
 */
#include "batch/FolderNamesCache.h"
#include "batch/RenamePass.h"
#include "batch/RenamePerform.h"
#include "batch/RenamePlan.h"
#include "batch/RenameSort.h"
#include "tests/support/CountingProgress.h"
#include "tests/support/FakeFileOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// A folder made from a table's words: "name" is a file holding "content of name", "name/" a
// folder holding a file of its name. Rows are "old>new" (new: the pending name) or "old=new" (renamed earlier to new).
// In names, "\0" stands for a NUL byte and "{long}" for 256 letters.
class Scene {
public:
    // Each word makes one entry. A trailing slash makes a folder plus a file inside it named after
    // the folder: "y/" gives folder y holding y/y, whose content is "content of y/". Entries()
    // later reads this back as origin "y/".
    explicit Scene(const QStringList& disk)
    {
        for (const QString& entry : disk) {
            // Escapes become raw bytes before any path is built, so the names on disk match what
            // Rows() puts in the rows.
            const std::string name = Bytes(entry);
            std::string file = name;
            if (name.ends_with('/')) {
                QVERIFY(QDir().mkdir(QFile::decodeName(QByteArray::fromStdString(Path() + name))));
                // Appends the name without its slash, so "y/" becomes the file path "y/y".
                file += name.substr(0, name.size() - 1);
            }
            QFile content(QFile::decodeName(QByteArray::fromStdString(Path() + file)));
            QVERIFY(content.open(QIODevice::WriteOnly));
            content.write(QByteArray::fromStdString("content of " + name));
        }
    }

    // The folder as 8-bit path bytes with a trailing slash. Rows store it as RenameItem::Path, and
    // names are appended to it directly.
    std::string Path() const { return QFile::encodeName(m_dir.path()).toStdString() + "/"; }

    // Each two-character "\0" becomes one NUL byte, and the search resumes one past it because the
    // replacement is a single byte: "x\0y" gives three bytes. Only the first "{long}" is expanded,
    // to 256 letters, one more than the 255-byte limit the plan checks.
    static std::string Bytes(const QString& word)
    {
        std::string bytes = word.toStdString();
        for (std::size_t at = bytes.find("\\0"); at != std::string::npos; at = bytes.find("\\0", at + 1))
            bytes.replace(at, 2, 1, '\0');
        if (const std::size_t at = bytes.find("{long}"); at != std::string::npos)
            bytes.replace(at, 6, std::string(256, 'x'));
        return bytes;
    }

    // The rows, and their pending names in `names`.
    std::vector<RenameItem> Rows(const QStringList& entries, std::vector<std::string>& names) const
    {
        std::vector<RenameItem> rows;
        for (const QString& entry : entries) {
            // Any entry without '>' is read as an earlier rename split on '='.
            const bool done = !entry.contains(u'>');
            const QStringList parts = entry.split(done ? u'=' : u'>');
            RenameItem row;
            row[RenameItem::OriginalName] = Bytes(parts[0]);
            row[RenameItem::Path] = Path();
            if (done) {
                row[RenameItem::NewName] = Bytes(parts[1]);
                // Org copied from OriginalName is how a row renamed earlier looks; perform()
                // checks that the pass leaves handled rows in the same state.
                row[RenameItem::Org] = row[RenameItem::OriginalName];
            }
            // names stays index-for-index with rows, so done rows still push an entry.
            names.push_back(done ? std::string() : Bytes(parts[1]));
            rows.push_back(row);
        }
        return rows;
    }

    // Every entry as "name<origin": the entry made as origin now bears name.
    QStringList Entries() const
    {
        QStringList entries;
        std::map<QString, QString> sorted;
        for (const QFileInfo& info : QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            QString path = info.filePath();
            if (info.isDir())
                path += u'/' + QDir(path).entryList(QDir::Files).value(0);
            QFile file(path);
            QString origin;
            // If the file cannot be opened, the origin stays empty and the entry reads as "name<".
            if (file.open(QIODevice::ReadOnly))
                origin = QString::fromUtf8(file.readAll()).remove(u"content of "_s);
            sorted[info.fileName()] = origin;
        }
        for (const auto& [name, origin] : sorted)
            entries << name + u'<' + origin;
        return entries;
    }

private:
    // QTemporaryDir removes the folder and everything in it when the Scene is destroyed, so no
    // test sees another test's files.
    QTemporaryDir m_dir;
};

// "ok", "ok after 1" (waits for row 1 to move), "unchanged", "done", or a conflict's reason.
QStringList Statuses(const RenamePlan& plan)
{
    QStringList statuses;
    for (const PlannedRow& row : plan.rows) {
        switch (row.status) {
        case PlanStatus::Ok:
            // The holder is the index of the row whose move must free this row's name first;
            // kNoRow means nothing is in the way.
            statuses << (row.holder == PlannedRow::kNoRow ? u"ok"_s : u"ok after %1"_s.arg(row.holder));
            break;
        case PlanStatus::Unchanged:
            statuses << u"unchanged"_s;
            break;
        case PlanStatus::Done:
            statuses << u"done"_s;
            break;
        case PlanStatus::Conflict:
            statuses << QString::fromStdString(row.reason);
            break;
        }
    }
    return statuses;
}

// Rows that were not renamed, or were taken back, give an empty string.
QStringList NewNames(const std::vector<RenameItem>& rows)
{
    QStringList names;
    for (const RenameItem& row : rows)
        names << QString::fromStdString(row[RenameItem::NewName]);
    return names;
}

// True when any entry starts with the prefix that the perform and undo tests expect of an item
// left under a temporary name.
bool HasTemporaryName(const QStringList& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const QString& entry) { return entry.startsWith(QStringLiteral(".quillmark-")); });
}

using Refusal = RenamePassResult::End;

} // namespace

// The data-driven slots plan and perform draw their cases from plan_data and perform_data; each
// other slot builds its own Scene.
class RenamePlanTest : public QObject {
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void pendingNames();
    void eachFolderReadOnce();
    void perform_data();
    void perform();
    void failedStepBackStaysLogged();
    void stopWaitsForTheGroup();
    void undoAfterSorting();
    void undoFailurePutsTheGroupBack();
};

// filesMode is true for files and false for folders. unreadable makes the first folder listing
// fail. refusal is the plan-wide verdict the pass would end with.
void RenamePlanTest::plan_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("filesMode");
    QTest::addColumn<bool>("ignoresCase");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Refusal>("refusal");

    const QString existsFile = u"a file of that name exists"_s;
    const QString existsFolder = u"a folder of that name exists"_s;
    const QString same = u"another row gets the same name"_s;
    const QString blank = u"the name is blank"_s;

    // A row whose new name equals its old one is counted as unchanged, not as a conflict.
    QTest::newRow("ok and unchanged") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>x"_s, u"b>b"_s}
        << true << false << false << QStringList{u"ok"_s, u"unchanged"_s} << Refusal::Completed;
    // Every row aiming at x is refused, not only the later one.
    QTest::newRow("two rows onto one name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>x"_s, u"b>y"_s, u"c>x"_s} << true << false << false
        << QStringList{same, u"ok"_s, same} << Refusal::Completed;
    QTest::newRow("three rows onto one name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>x"_s, u"b>x"_s, u"c>x"_s} << true << false << false
        << QStringList{same, same, same} << Refusal::Completed;
    // b keeps the name b, so a>b and b>b claim the same name and both are refused.
    QTest::newRow("onto an unchanged row") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>b"_s, u"b>b"_s}
        << true << false << false << QStringList{same, same} << Refusal::Completed;
    // Entries that no row moves block a name, and the reason says whether the blocker is a file or
    // a folder.
    QTest::newRow("existing file and folder") << QStringList{u"a"_s, u"b"_s, u"x"_s, u"y/"_s}
        << QStringList{u"a>x"_s, u"b>y"_s} << true << false << false
        << QStringList{existsFile, existsFolder} << Refusal::Completed;
    // z on disk is the item renamed earlier by row 0, so a>z meets an existing file.
    QTest::newRow("name of a row renamed earlier") << QStringList{u"a"_s, u"z"_s}
        << QStringList{u"y=z"_s, u"a>z"_s} << true << false << false
        << QStringList{u"done"_s, existsFile} << Refusal::Completed;
    // a1 needs a2's name, held by row 1, and a2 needs a3's, held by row 2; a3's target a4 is free,
    // so the chain can run from its end.
    QTest::newRow("freed by the pass: chain") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s}
        << QStringList{u"a1>a2"_s, u"a2>a3"_s, u"a3>a4"_s} << true << false << false
        << QStringList{u"ok after 1"_s, u"ok after 2"_s, u"ok"_s} << Refusal::Completed;
    // Each row holds the other's name. A cycle is still planned as ok, each row waiting on its
    // partner.
    QTest::newRow("freed by the pass: swap") << QStringList{u"a"_s, u"b"_s}
        << QStringList{u"a>b"_s, u"b>a"_s} << true << false << false
        << QStringList{u"ok after 1"_s, u"ok after 0"_s} << Refusal::Completed;
    // A row that stays keeps its name taken, and so on down the chain, whatever the list order.
    QTest::newRow("chain held at its end") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s}
        << QStringList{u"a1>a2"_s, u"a3>a4"_s, u"a2>a3"_s} << true << false << false
        << QStringList{existsFile, existsFile, existsFile} << Refusal::Completed;
    // b>x and c>x are duplicates, so b stays, and a>b then meets an existing file.
    QTest::newRow("chain held by a duplicate") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>b"_s, u"b>x"_s, u"c>x"_s} << true << false << false
        << QStringList{existsFile, same, same} << Refusal::Completed;
    // c cannot move because its new name is blank, which breaks the cycle for b and a. The blank
    // name also sets the plan-wide refusal.
    QTest::newRow("cycle held by a blank name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>b"_s, u"b>c"_s, u"c>"_s} << true << false << false
        << QStringList{existsFile, existsFile, blank} << Refusal::BlankName;
    // ".", ".." and a name holding a NUL byte all count as blank. The 256-letter name is too long,
    // and ".x" is accepted. In this case and the next, the refusal matches whichever of a blank
    // name or a slash comes first in the list.
    QTest::newRow("invalid names") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}
        << QStringList{u"a>."_s, u"b>.."_s, u"c>x/y"_s, u"d>x\\0y"_s, u"e>{long}"_s, u"f>.x"_s} << true << false << false
        << QStringList{blank, blank, u"the name holds /"_s, blank, u"the name is longer than 255 bytes"_s, u"ok"_s}
        << Refusal::BlankName;
    QTest::newRow("slash refused first") << QStringList{u"a"_s, u"b"_s}
        << QStringList{u"a>x/y"_s, u"b>"_s} << true << false << false
        << QStringList{u"the name holds /"_s, blank} << Refusal::SlashInName;
    // a is not on disk, so its row is refused, and that leaves the name a free for b.
    QTest::newRow("gone") << QStringList{u"b"_s} << QStringList{u"a>x"_s, u"b>a"_s} << true << false << false
        << QStringList{u"the file is gone"_s, u"ok"_s} << Refusal::Completed;
    // Both rows naming a are refused, so a stays where it is and blocks b>a.
    QTest::newRow("one file in two rows") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>x"_s, u"a>y"_s, u"b>a"_s}
        << true << false << false
        << QStringList{u"another row is the same file"_s, u"another row is the same file"_s, existsFile}
        << Refusal::Completed;
    // z is both the result of the earlier rename and the source of a new row, so the new row is
    // refused as the same file.
    QTest::newRow("row renamed earlier listed again") << QStringList{u"z"_s}
        << QStringList{u"y=z"_s, u"z>w"_s} << true << false << false
        << QStringList{u"done"_s, u"another row is the same file"_s} << Refusal::Completed;
    // In folder mode the rows name folders. Only x is a plain file, folder a stays put because its
    // row is refused, and the missing c is reported as a gone folder.
    QTest::newRow("folders") << QStringList{u"a/"_s, u"b/"_s, u"x"_s}
        << QStringList{u"a>x"_s, u"b>a"_s, u"c>d"_s} << false << false << false
        << QStringList{existsFile, existsFolder, u"the folder is gone"_s} << Refusal::Completed;

    // Case-ignoring folders, reported so by the fake.
    QTest::newRow("case: existing") << QStringList{u"a"_s, u"B"_s, u"\u00e9"_s} << QStringList{u"a>b"_s, u"B>\u00c9"_s}
        << true << true << false << QStringList{existsFile, existsFile} << Refusal::Completed;
    // The same rows as the previous case, with case respected: no names meet.
    QTest::newRow("case: same names sensitive") << QStringList{u"a"_s, u"B"_s, u"\u00e9"_s} << QStringList{u"a>b"_s, u"B>\u00c9"_s}
        << true << false << false << QStringList{u"ok"_s, u"ok"_s} << Refusal::Completed;
    // Changing only the case of a name is allowed even when case is ignored; it is neither
    // unchanged nor a clash with itself.
    QTest::newRow("case: onto itself") << QStringList{u"a"_s} << QStringList{u"a>A"_s}
        << true << true << false << QStringList{u"ok"_s} << Refusal::Completed;
    // X and x are one name when case is ignored.
    QTest::newRow("case: duplicates") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>X"_s, u"b>x"_s}
        << true << true << false << QStringList{same, same} << Refusal::Completed;
    // B and A are taken by each other's rows, so this is a swap as in "freed by the pass: swap".
    QTest::newRow("case: freed") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>B"_s, u"b>A"_s}
        << true << true << false << QStringList{u"ok after 1"_s, u"ok after 0"_s} << Refusal::Completed;
    // Ignoring case, the row a finds the file A, so it is not gone.
    QTest::newRow("case: gone") << QStringList{u"A"_s} << QStringList{u"a>x"_s}
        << true << true << false << QStringList{u"ok"_s} << Refusal::Completed;

    // Without a listing only the rows' own names are known; the disk refuses the rest.
    QTest::newRow("unreadable folder") << QStringList{u"a"_s, u"b"_s, u"x"_s}
        << QStringList{u"a>x"_s, u"b>a"_s, u"c>y"_s, u"d>y"_s} << true << false << true
        << QStringList{u"ok"_s, u"ok after 0"_s, same, same} << Refusal::Completed;
}

void RenamePlanTest::plan()
{
    QFETCH(QStringList, disk);
    QFETCH(QStringList, rows);
    QFETCH(bool, filesMode);
    QFETCH(bool, ignoresCase);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, expected);
    QFETCH(Refusal, refusal);
    const Scene scene(disk);
    std::vector<std::string> names;
    const std::vector<RenameItem> items = scene.Rows(rows, names);
    FakeFileOps ops;
    if (ignoresCase)
        ops.IgnoreCaseIn(scene.Path());
    if (unreadable)
        ops.FailCall(FakeFileOps::Op::ReadFolderNames, 1, "Permission denied");
    FolderNamesCache folders(ops);

    const RenamePlan plan = CheckPlan(items, names, filesMode, folders);

    QCOMPARE(Statuses(plan), expected);
    QCOMPARE(plan.refusal, refusal);
    // Rows already done count in none of the three totals. In "name of a row renamed earlier", two
    // rows minus one done leaves a total of 1.
    QCOMPARE(plan.toRename + plan.unchanged + plan.conflicts,
             static_cast<std::size_t>(expected.size() - expected.count(u"done"_s)));
    // A conflict is any status that is not an ok form, "unchanged" or "done".
    QCOMPARE(plan.conflicts, static_cast<std::size_t>(std::count_if(expected.begin(), expected.end(), [](const QString& s) {
        return !s.startsWith(u"ok"_s) && s != u"unchanged"_s && s != u"done"_s;
    })));
    // The plan keeps each row's pending name as given, even for refused rows such as a blank one.
    for (std::size_t i = 0; i < names.size(); ++i)
        QCOMPARE(plan.rows[i].newName, names[i]);
}

// The names are the pass's: counter from start + row index over the whole list, the chosen
// date text, files or folders mode; an engine error is the plan's, with no names.
void RenamePlanTest::pendingNames()
{
    const Scene scene({u"a.txt"_s, u"b.txt"_s, u"4.txt"_s});
    std::vector<std::string> unused;
    // Row 0 was renamed earlier. Rows 1 and 2 have empty pending names, so PlanRename works them
    // out from the settings.
    std::vector<RenameItem> rows = scene.Rows({u"a.txt=a.txt"_s, u"b.txt>"_s, u"4.txt>"_s}, unused);
    rows[1][RenameItem::ModifiedDate] = "04/05/2006";
    rows[2][RenameItem::ModifiedDate] = "07/08/2009";
    RenamePassSettings settings;
    // The counter starts at 7 plus the row index, so row 1 gets 8 and row 2 gets 9. With the year
    // 2006 and an upper-cased extension, "b.txt" becomes "b" + "2006" + "8" + ".TXT".
    settings.start = 7;
    settings.dateKind = 1;
    settings.fileRules.counter = true;
    settings.fileRules.fdate = true;
    // The date text is taken from the RenameItem::ModifiedDate values set above.
    settings.fileRules.fdatetype = "Modified Date";
    settings.fileRules.dateformat = "YYYY";
    settings.extRules.upper = true;
    FakeFileOps ops;
    FolderNamesCache folders(ops);
    RenamePlan plan = PlanRename(rows, settings, folders);
    QCOMPARE(plan.error, std::string());
    QCOMPARE(Statuses(plan), (QStringList{u"done"_s, u"ok"_s, u"ok"_s}));
    QCOMPARE(plan.rows[1].newName, std::string("b20068.TXT"));
    QCOMPARE(plan.rows[2].newName, std::string("420099.TXT"));

    settings.fileRules.remnum = true;  // "4" loses its digits: an empty base is a blank name
    settings.fileRules.counter = false;
    settings.fileRules.fdate = false;
    plan = PlanRename(rows, settings, folders);
    // The blank name stays in the plan row instead of being dropped.
    QCOMPARE(plan.rows[2].newName, std::string());
    QCOMPARE(plan.refusal, Refusal::BlankName);

    // With the date rule on again, an impossible day makes the whole pass fail: the error text is
    // set and no rows are planned.
    rows[1][RenameItem::ModifiedDate] = "31/02/2006";
    settings.fileRules.fdate = true;
    plan = PlanRename(rows, settings, folders);
    QCOMPARE(plan.error, std::string("'31/02/2006' is not a valid date"));
    QVERIFY(plan.rows.empty());
}

void RenamePlanTest::eachFolderReadOnce()
{
    const Scene one({u"a"_s, u"b"_s});
    const Scene two({u"c"_s});
    std::vector<std::string> names;
    // Four rows drawn from two folders, with folder one appearing again in the last row.
    std::vector<RenameItem> rows = one.Rows({u"a>x"_s, u"b>y"_s}, names);
    for (RenameItem& row : two.Rows({u"c>z"_s}, names))
        rows.push_back(row);
    rows.push_back(one.Rows({u"a>w"_s}, names)[0]);
    FakeFileOps ops;
    FolderNamesCache folders(ops);
    CheckPlan(rows, names, true, folders);
    CheckPlan(rows, names, true, folders);
    // Two plans over the same cache read each of the two folders once.
    QCOMPARE(ops.Calls(FakeFileOps::Op::ReadFolderNames), 2);
    folders.Clear();
    CheckPlan(rows, names, true, folders);
    // After Clear, both folders are read again.
    QCOMPARE(ops.Calls(FakeFileOps::Op::ReadFolderNames), 4);
}

// moves counts MoveFile calls in files mode and ShellRename calls in folder mode; failCall refuses
// only MoveFile. failures counts the rows of failed groups.
void RenamePlanTest::perform_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("filesMode");
    QTest::addColumn<int>("failCall");  // the nth move refused; 0 for none
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("moves");

    const QStringList abc{u"a"_s, u"b"_s, u"c"_s};
    const QStringList untouched{u"a<a"_s, u"b<b"_s, u"c<c"_s};
    const QStringList none{u""_s, u""_s, u""_s};

    // A chain of three needs exactly three moves.
    QTest::newRow("shift") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s} << QStringList{u"a1>a2"_s, u"a2>a3"_s, u"a3>a4"_s}
        << true << 0 << QStringList{u"a2<a1"_s, u"a3<a2"_s, u"a4<a3"_s} << QStringList{u"a2"_s, u"a3"_s, u"a4"_s} << 0 << 3;
    QTest::newRow("shift listed backwards") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s}
        << QStringList{u"a3>a4"_s, u"a2>a3"_s, u"a1>a2"_s} << true << 0
        << QStringList{u"a2<a1"_s, u"a3<a2"_s, u"a4<a3"_s} << QStringList{u"a4"_s, u"a3"_s, u"a2"_s} << 0 << 3;
    // A cycle of n rows takes n+1 moves, one item going through a temporary name: 3 for this swap,
    // 4 for the rotation below.
    QTest::newRow("swap") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>b"_s, u"b>a"_s} << true << 0
        << QStringList{u"a<b"_s, u"b<a"_s} << QStringList{u"b"_s, u"a"_s} << 0 << 3;
    // "a<b/" means folder a now holds the file made for folder b.
    QTest::newRow("folders swap") << QStringList{u"a/"_s, u"b/"_s} << QStringList{u"a>b"_s, u"b>a"_s} << false << 0
        << QStringList{u"a<b/"_s, u"b<a/"_s} << QStringList{u"b"_s, u"a"_s} << 0 << 3;
    QTest::newRow("rotation") << abc << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s} << true << 0
        << QStringList{u"a<c"_s, u"b<a"_s, u"c<b"_s} << QStringList{u"b"_s, u"c"_s, u"a"_s} << 0 << 4;
    // Only c>d moves. b>x is refused because x exists, and its NewName stays empty.
    QTest::newRow("unchanged, conflict and ok") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"x"_s}
        << QStringList{u"a>a"_s, u"b>x"_s, u"c>d"_s} << true << 0
        << QStringList{u"a<a"_s, u"b<b"_s, u"d<c"_s, u"x<x"_s} << QStringList{u"a"_s, u""_s, u"d"_s} << 0 << 1;
    // A refused step takes back what its group did; the other groups go on.
    QTest::newRow("refused inside a chain") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"x"_s}
        << QStringList{u"a1>a2"_s, u"a2>a3"_s, u"a3>a4"_s, u"x>y"_s} << true << 2
        << QStringList{u"a1<a1"_s, u"a2<a2"_s, u"a3<a3"_s, u"y<x"_s} << QStringList{u""_s, u""_s, u""_s, u"y"_s} << 3 << 4;
    // The first move, into the temporary name, is refused, so nothing needs taking back: one move
    // in all.
    QTest::newRow("refused into the temporary name") << abc << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s} << true << 1
        << untouched << none << 3 << 1;
    // One move stands, one is refused, and one takes the first back: three moves.
    QTest::newRow("refused inside a cycle") << abc << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s} << true << 2
        << untouched << none << 3 << 3;
    // Three moves stand, the fourth is refused, and three more take them back: seven moves.
    QTest::newRow("refused last step of a cycle") << abc << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s} << true << 4
        << untouched << none << 3 << 7;
}

void RenamePlanTest::perform()
{
    QFETCH(QStringList, disk);
    QFETCH(QStringList, rows);
    QFETCH(bool, filesMode);
    QFETCH(int, failCall);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, newNames);
    QFETCH(int, failures);
    QFETCH(int, moves);
    const Scene scene(disk);
    // A snapshot of the disk before the pass; undo must restore exactly this.
    const QStringList before = scene.Entries();
    std::vector<std::string> names;
    std::vector<RenameItem> items = scene.Rows(rows, names);
    FakeFileOps ops;
    FolderNamesCache folders(ops);
    const RenamePlan plan = CheckPlan(items, names, filesMode, folders);
    if (failCall > 0)
        ops.FailCall(FakeFileOps::Op::MoveFile, failCall, "Permission denied");
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;

    PerformPlan(items, plan, filesMode, ops, progress, log, result);

    QCOMPARE(scene.Entries(), entries);
    QCOMPARE(NewNames(items), newNames);
    QCOMPARE(result.failures.count, failures);
    // Rows of a group that was taken back still count as handled.
    QCOMPARE(result.handled, static_cast<int>(plan.toRename + plan.unchanged));
    if (failures > 0) {
        QCOMPARE(result.failures.firstReason, std::string("Permission denied"));
        // In each failing case here the first row belongs to the failed group.
        QCOMPARE(result.failures.firstNames.front(), items.front()[RenameItem::OriginalName]);
    }
    QCOMPARE(ops.Calls(filesMode ? FakeFileOps::Op::MoveFile : FakeFileOps::Op::ShellRename), moves);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Rows the pass handled get Org set to their OriginalName; refused rows keep an empty Org.
        const bool handled = plan.rows[i].status != PlanStatus::Conflict;
        QCOMPARE(items[i][RenameItem::Org], handled ? items[i][RenameItem::OriginalName] : std::string());
    }

    UndoPassResult undone;
    // Undo must restore the snapshot, clear every NewName and empty the log.
    UndoRows(items, log, filesMode, ops, progress, undone);
    QCOMPARE(undone.failures.count, 0);
    QCOMPARE(scene.Entries(), before);
    QCOMPARE(NewNames(items), QStringList(items.size(), QString()));
    QVERIFY(log.groups.empty());
}

// Should the step back fail too, the steps that stand stay logged and their rows marked, and
// Undo takes the items back from there, the one under a temporary name too.
void RenamePlanTest::failedStepBackStaysLogged()
{
    const Scene scene({u"a"_s, u"b"_s, u"c"_s});
    std::vector<std::string> names;
    std::vector<RenameItem> rows = scene.Rows({u"a>b"_s, u"b>c"_s, u"c>a"_s}, names);
    FakeFileOps ops;
    FolderNamesCache folders(ops);
    const RenamePlan plan = CheckPlan(rows, names, true, folders);
    ops.FailCall(FakeFileOps::Op::MoveFile, 3, "Permission denied");  // b -> c
    ops.FailCall(FakeFileOps::Op::MoveFile, 4, "Input/output error");  // a -> c, taking c -> a back
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PerformPlan(rows, plan, true, ops, progress, log, result);

    // One failure for each of the group's three rows. The move into the temporary name and c's
    // move onto a stand, so they stay logged as the group's two steps.
    QCOMPARE(result.failures.count, 3);
    QCOMPARE(NewNames(rows), (QStringList{u""_s, u""_s, u"a"_s}));
    QCOMPARE(log.groups.size(), std::size_t(1));
    QCOMPARE(log.groups[0].steps.size(), std::size_t(2));
    const QStringList entries = scene.Entries();
    // c's content now sits under a, b never moved, and a's item is still under a temporary name.
    QVERIFY(entries.contains(u"a<c"_s) && entries.contains(u"b<b"_s) && HasTemporaryName(entries));

    UndoPassResult undone;
    // SystemFileOps refuses nothing, so undo can finish what the failed step back left.
    UndoRows(rows, log, true, SystemFileOps(), progress, undone);
    QCOMPARE(undone.failures.count, 0);
    QCOMPARE(scene.Entries(), (QStringList{u"a<a"_s, u"b<b"_s, u"c<c"_s}));
    QCOMPARE(NewNames(rows), (QStringList{u""_s, u""_s, u""_s}));
    QVERIFY(log.groups.empty());
}

// Stop is seen between groups: a chain once begun is carried to its end.
void RenamePlanTest::stopWaitsForTheGroup()
{
    const Scene scene({u"a1"_s, u"a2"_s, u"a3"_s, u"x"_s});
    std::vector<std::string> names;
    std::vector<RenameItem> rows = scene.Rows({u"a1>a2"_s, u"a2>a3"_s, u"a3>a4"_s, u"x>y"_s}, names);
    FolderNamesCache folders(SystemFileOps());
    // Both the listing and the moves below go through SystemFileOps.
    const RenamePlan plan = CheckPlan(rows, names, true, folders);
    CountingProgress progress(1);
    RenameLog log;
    RenamePassResult result;
    // With the progress object built from 1, the pass ends Stopped after the whole chain and
    // before x>y.
    PerformPlan(rows, plan, true, SystemFileOps(), progress, log, result);
    QCOMPARE(result.end, RenamePassResult::End::Stopped);
    QCOMPARE(NewNames(rows), (QStringList{u"a2"_s, u"a3"_s, u"a4"_s, u""_s}));
    QCOMPARE(scene.Entries(), (QStringList{u"a2<a1"_s, u"a3<a2"_s, u"a4<a3"_s, u"x<x"_s}));
}

// Undo follows the log, not the list: two passes, the list sorted in between, and every item
// is back under its old name, each row with it.
void RenamePlanTest::undoAfterSorting()
{
    const Scene scene({u"a"_s, u"b"_s, u"c"_s, u"x1"_s, u"x2"_s, u"u"_s, u"y"_s});
    const QStringList before = scene.Entries();
    std::vector<std::string> names;
    std::vector<RenameItem> rows =
        scene.Rows({u"a>b"_s, u"b>c"_s, u"c>a"_s, u"x1>x2"_s, u"x2>x3"_s, u"u>u"_s}, names);
    FolderNamesCache folders(SystemFileOps());
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PerformPlan(rows, CheckPlan(rows, names, true, folders), true, SystemFileOps(), progress, log, result);
    QCOMPARE(result.failures.count, 0);

    // y>x1 relies on x1 being freed by the first pass's chain.
    rows.push_back(scene.Rows({u"y>x1"_s}, names)[0]);  // the name the first pass freed
    // The earlier rows, now done, get empty pending names; only the new row asks for one.
    names.assign(rows.size(), std::string());
    names.back() = "x1";
    // The cache still holds the listing from before the first pass, which is stale once files have
    // moved.
    folders.Clear();
    PerformPlan(rows, CheckPlan(rows, names, true, folders), true, SystemFileOps(), progress, log, result);
    QCOMPARE(result.failures.count, 0);
    // Three logged groups: the rotation, the x chain and y>x1. The unchanged row adds none.
    QCOMPARE(log.groups.size(), std::size_t(3));

    std::vector<RenameItem> sorted;
    // RenameSortOrder returns row indices ordered by NewName, so the sorted copy no longer matches
    // log order.
    for (const int from : RenameSortOrder(rows, RenameItem::NewName, true))
        sorted.push_back(rows[static_cast<std::size_t>(from)]);
    UndoPassResult undone;
    UndoRows(sorted, log, true, SystemFileOps(), progress, undone);
    // All seven rows are handled, the unchanged u included.
    QCOMPARE(undone.handled, 7);
    QCOMPARE(undone.failures.count, 0);
    QCOMPARE(scene.Entries(), before);
    for (const RenameItem& row : sorted) {
        QVERIFY(!row.IsDone());
        QCOMPARE(row[RenameItem::OriginalName], row[RenameItem::Org]);
    }
    QVERIFY(log.groups.empty());
}

// A failed step back puts the group back as the pass left it, so Undo can run again; should
// putting back fail as well, the rows tell where their items are and the log what to undo.
void RenamePlanTest::undoFailurePutsTheGroupBack()
{
    const Scene scene({u"a"_s, u"b"_s, u"c"_s});
    std::vector<std::string> names;
    std::vector<RenameItem> rows = scene.Rows({u"a>b"_s, u"b>c"_s, u"c>a"_s}, names);
    FolderNamesCache folders(SystemFileOps());
    CountingProgress progress;
    RenameLog log;
    RenamePassResult result;
    PerformPlan(rows, CheckPlan(rows, names, true, folders), true, SystemFileOps(), progress, log, result);
    const QStringList renamed = scene.Entries();

    FakeFileOps refuseSecond;
    // The second move of the rotation's undo is refused.
    refuseSecond.FailCall(FakeFileOps::Op::MoveFile, 2, "Device or resource busy");
    UndoPassResult undone;
    UndoRows(rows, log, true, refuseSecond, progress, undone);
    // All three rows fail with their group. The disk and the rows are back exactly as the pass
    // left them, with the group's four steps still logged.
    QCOMPARE(undone.handled, 3);
    QCOMPARE(undone.failures.count, 3);
    QCOMPARE(undone.failures.firstReason, std::string("Device or resource busy"));
    QCOMPARE(scene.Entries(), renamed);
    QCOMPARE(NewNames(rows), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    QCOMPARE(log.groups.size(), std::size_t(1));
    QCOMPARE(log.groups[0].steps.size(), std::size_t(4));

    FakeFileOps refuseAgain;
    refuseAgain.FailCall(FakeFileOps::Op::MoveFile, 2, "Device or resource busy");
    // Refusing the second and third moves also makes putting the group back fail. Row 0 is back
    // under its old name, and one item sits under a temporary name.
    refuseAgain.FailCall(FakeFileOps::Op::MoveFile, 3, "Device or resource busy");
    UndoRows(rows, log, true, refuseAgain, progress, undone);
    QCOMPARE(undone.failures.count, 3);
    QCOMPARE(NewNames(rows), (QStringList{u""_s, u"c"_s, u"a"_s}));
    QVERIFY(HasTemporaryName(scene.Entries()));

    // A third undo with nothing refused works from the rows and the log and restores everything.
    UndoRows(rows, log, true, SystemFileOps(), progress, undone);
    QCOMPARE(undone.failures.count, 0);
    QCOMPARE(scene.Entries(), (QStringList{u"a<a"_s, u"b<b"_s, u"c<c"_s}));
    QCOMPARE(NewNames(rows), (QStringList{u""_s, u""_s, u""_s}));
    QVERIFY(log.groups.empty());
}

// Runs the tests with a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(RenamePlanTest)
#include "tst_renameplan.moc"

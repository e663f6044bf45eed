#include "batch/FolderNamesCache.h"
#include "batch/RenamePlan.h"
#include "tests/support/FakeFileOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A folder made from a table's words: "name" is a file holding "content of name", "name/" a
// folder holding a file of its name. Rows are "old>new" (new: the pending name) or "old=new" (renamed earlier to new).
// In names, "\0" stands for a NUL byte and "{long}" for 256 letters.
class Scene {
public:
    explicit Scene(const QStringList& disk)
    {
        for (const QString& entry : disk) {
            const std::string name = Bytes(entry);
            std::string file = name;
            if (name.ends_with('/')) {
                QVERIFY(QDir().mkdir(QFile::decodeName(QByteArray::fromStdString(Path() + name))));
                file += name.substr(0, name.size() - 1);
            }
            QFile content(QFile::decodeName(QByteArray::fromStdString(Path() + file)));
            QVERIFY(content.open(QIODevice::WriteOnly));
            content.write(QByteArray::fromStdString("content of " + name));
        }
    }

    std::string Path() const { return QFile::encodeName(m_dir.path()).toStdString() + "/"; }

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
    std::vector<RenameItem> Rows(const QStringList& specs, std::vector<std::string>& names) const
    {
        std::vector<RenameItem> rows;
        for (const QString& spec : specs) {
            const bool done = !spec.contains(u'>');
            const QStringList parts = spec.split(done ? u'=' : u'>');
            RenameItem row;
            row[RenameItem::OriginalName] = Bytes(parts[0]);
            row[RenameItem::Path] = Path();
            if (done) {
                row[RenameItem::NewName] = Bytes(parts[1]);
                row[RenameItem::Org] = row[RenameItem::OriginalName];
            }
            names.push_back(done ? std::string() : Bytes(parts[1]));
            rows.push_back(row);
        }
        return rows;
    }

private:
    QTemporaryDir m_dir;
};

// "ok", "ok after 1" (waits for row 1 to move), "unchanged", "done", or a conflict's reason.
QStringList Statuses(const RenamePlan& plan)
{
    QStringList statuses;
    for (const PlannedRow& row : plan.rows) {
        switch (row.status) {
        case PlanStatus::Ok:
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

using Refusal = RenamePassResult::End;

} // namespace

class RenamePlanTest : public QObject {
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void pendingNames();
    void eachFolderReadOnce();
};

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

    QTest::newRow("ok and unchanged") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>x"_s, u"b>b"_s}
        << true << false << false << QStringList{u"ok"_s, u"unchanged"_s} << Refusal::Completed;
    QTest::newRow("two rows onto one name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>x"_s, u"b>y"_s, u"c>x"_s} << true << false << false
        << QStringList{same, u"ok"_s, same} << Refusal::Completed;
    QTest::newRow("three rows onto one name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>x"_s, u"b>x"_s, u"c>x"_s} << true << false << false
        << QStringList{same, same, same} << Refusal::Completed;
    QTest::newRow("onto an unchanged row") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>b"_s, u"b>b"_s}
        << true << false << false << QStringList{same, same} << Refusal::Completed;
    QTest::newRow("existing file and folder") << QStringList{u"a"_s, u"b"_s, u"x"_s, u"y/"_s}
        << QStringList{u"a>x"_s, u"b>y"_s} << true << false << false
        << QStringList{existsFile, existsFolder} << Refusal::Completed;
    QTest::newRow("name of a row renamed earlier") << QStringList{u"a"_s, u"z"_s}
        << QStringList{u"y=z"_s, u"a>z"_s} << true << false << false
        << QStringList{u"done"_s, existsFile} << Refusal::Completed;
    QTest::newRow("freed by the pass: chain") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s}
        << QStringList{u"a1>a2"_s, u"a2>a3"_s, u"a3>a4"_s} << true << false << false
        << QStringList{u"ok after 1"_s, u"ok after 2"_s, u"ok"_s} << Refusal::Completed;
    QTest::newRow("freed by the pass: swap") << QStringList{u"a"_s, u"b"_s}
        << QStringList{u"a>b"_s, u"b>a"_s} << true << false << false
        << QStringList{u"ok after 1"_s, u"ok after 0"_s} << Refusal::Completed;
    // A row that stays keeps its name taken, and so on down the chain, whatever the list order.
    QTest::newRow("chain held at its end") << QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s}
        << QStringList{u"a1>a2"_s, u"a3>a4"_s, u"a2>a3"_s} << true << false << false
        << QStringList{existsFile, existsFile, existsFile} << Refusal::Completed;
    QTest::newRow("chain held by a duplicate") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>b"_s, u"b>x"_s, u"c>x"_s} << true << false << false
        << QStringList{existsFile, same, same} << Refusal::Completed;
    QTest::newRow("cycle held by a blank name") << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a>b"_s, u"b>c"_s, u"c>"_s} << true << false << false
        << QStringList{existsFile, existsFile, blank} << Refusal::BlankName;
    QTest::newRow("invalid names") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}
        << QStringList{u"a>."_s, u"b>.."_s, u"c>x/y"_s, u"d>x\\0y"_s, u"e>{long}"_s, u"f>.x"_s} << true << false << false
        << QStringList{blank, blank, u"the name holds /"_s, blank, u"the name is longer than 255 bytes"_s, u"ok"_s}
        << Refusal::BlankName;
    QTest::newRow("slash refused first") << QStringList{u"a"_s, u"b"_s}
        << QStringList{u"a>x/y"_s, u"b>"_s} << true << false << false
        << QStringList{u"the name holds /"_s, blank} << Refusal::SlashInName;
    QTest::newRow("gone") << QStringList{u"b"_s} << QStringList{u"a>x"_s, u"b>a"_s} << true << false << false
        << QStringList{u"the file is gone"_s, u"ok"_s} << Refusal::Completed;
    QTest::newRow("one file in two rows") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>x"_s, u"a>y"_s, u"b>a"_s}
        << true << false << false
        << QStringList{u"another row is the same file"_s, u"another row is the same file"_s, existsFile}
        << Refusal::Completed;
    QTest::newRow("row renamed earlier listed again") << QStringList{u"z"_s}
        << QStringList{u"y=z"_s, u"z>w"_s} << true << false << false
        << QStringList{u"done"_s, u"another row is the same file"_s} << Refusal::Completed;
    QTest::newRow("folders") << QStringList{u"a/"_s, u"b/"_s, u"x"_s}
        << QStringList{u"a>x"_s, u"b>a"_s, u"c>d"_s} << false << false << false
        << QStringList{existsFile, existsFolder, u"the folder is gone"_s} << Refusal::Completed;

    // Case-ignoring folders, reported so by the fake.
    QTest::newRow("case: existing") << QStringList{u"a"_s, u"B"_s, u"\u00e9"_s} << QStringList{u"a>b"_s, u"B>\u00c9"_s}
        << true << true << false << QStringList{existsFile, existsFile} << Refusal::Completed;
    QTest::newRow("case: same names sensitive") << QStringList{u"a"_s, u"B"_s, u"\u00e9"_s} << QStringList{u"a>b"_s, u"B>\u00c9"_s}
        << true << false << false << QStringList{u"ok"_s, u"ok"_s} << Refusal::Completed;
    QTest::newRow("case: onto itself") << QStringList{u"a"_s} << QStringList{u"a>A"_s}
        << true << true << false << QStringList{u"ok"_s} << Refusal::Completed;
    QTest::newRow("case: duplicates") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>X"_s, u"b>x"_s}
        << true << true << false << QStringList{same, same} << Refusal::Completed;
    QTest::newRow("case: freed") << QStringList{u"a"_s, u"b"_s} << QStringList{u"a>B"_s, u"b>A"_s}
        << true << true << false << QStringList{u"ok after 1"_s, u"ok after 0"_s} << Refusal::Completed;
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
    QCOMPARE(plan.toRename + plan.unchanged + plan.conflicts,
             static_cast<std::size_t>(expected.size() - expected.count(u"done"_s)));
    QCOMPARE(plan.conflicts, static_cast<std::size_t>(std::count_if(expected.begin(), expected.end(), [](const QString& s) {
        return !s.startsWith(u"ok"_s) && s != u"unchanged"_s && s != u"done"_s;
    })));
    for (std::size_t i = 0; i < names.size(); ++i)
        QCOMPARE(plan.rows[i].newName, names[i]);
}

// The names are the pass's: counter from start + row index over the whole list, the chosen
// date text, files or folders mode; an engine error is the plan's, with no names.
void RenamePlanTest::pendingNames()
{
    const Scene scene({u"a.txt"_s, u"b.txt"_s, u"4.txt"_s});
    std::vector<std::string> unused;
    std::vector<RenameItem> rows = scene.Rows({u"a.txt=a.txt"_s, u"b.txt>"_s, u"4.txt>"_s}, unused);
    rows[1][RenameItem::ModifiedDate] = "04/05/2006";
    rows[2][RenameItem::ModifiedDate] = "07/08/2009";
    RenamePassSettings settings;
    settings.start = 7;
    settings.dateKind = 1;
    settings.fileRules.counter = true;
    settings.fileRules.fdate = true;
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
    QCOMPARE(plan.rows[2].newName, std::string());
    QCOMPARE(plan.refusal, Refusal::BlankName);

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
    std::vector<RenameItem> rows = one.Rows({u"a>x"_s, u"b>y"_s}, names);
    for (RenameItem& row : two.Rows({u"c>z"_s}, names))
        rows.push_back(row);
    rows.push_back(one.Rows({u"a>w"_s}, names)[0]);
    FakeFileOps ops;
    FolderNamesCache folders(ops);
    CheckPlan(rows, names, true, folders);
    CheckPlan(rows, names, true, folders);
    QCOMPARE(ops.Calls(FakeFileOps::Op::ReadFolderNames), 2);
    folders.Clear();
    CheckPlan(rows, names, true, folders);
    QCOMPARE(ops.Calls(FakeFileOps::Op::ReadFolderNames), 4);
}

QTEST_GUILESS_MAIN(RenamePlanTest)
#include "tst_renameplan.moc"

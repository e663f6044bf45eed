/*
 * Tests how file rows are built. RowFromEntry turns one FileEntry into a RenameItem under a folder
 * path. WalkSubfolders recurses from a root, reporting each folder it enters, filtering entries,
 * reading tags and asking progress whether to stop. AddFileRows builds rows for chosen entries of
 * one listing. The walk tests share one tree from initTestCase, which holds a FIFO, a symlink back
 * to the parent and a folder name that is not UTF-8; walkInNameOrder builds its own tree.
 */
#include "platform/TypeNames.h"
#include "source/FolderListing.h"
#include "source/SubfolderWalk.h"

#include "Fixture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// Path and name of every row, sorted.
QStringList Places(const std::vector<RenameItem>& rows, const std::string& root)
{
    // Joins path and name and strips the root, so places read relative to the test tree. Latin-1
    // keeps each byte, the non-UTF-8 one included, as one character.
    QStringList places;
    for (const RenameItem& row : rows) {
        std::string place = row[RenameItem::Path] + row[RenameItem::OriginalName];
        if (place.starts_with(root))
            place.erase(0, root.size());
        places << QString::fromLatin1(place);
    }
    // Sorted so the comparison does not depend on walk order.
    places.sort();
    return places;
}

} // namespace

class AddRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rowFromEntry();
    void walkFindsFilesOnly();
    void walkStopsEveryLevel();
    void walkInNameOrder();
    void tagsOnlyFromRegularFiles();
    void throwingTagReadDropsItsRow();

private:
    // m_root is the tree's path with a trailing slash, so appending a relative name gives a full
    // path.
    QTemporaryDir m_dir;
    std::string m_root;
};

// top: a.jpg, notes, pipe.mp3 (FIFO), sub/ (b.jpg, deep/ (c.mp3), up -> .. ), caf\xE9/ (d.jpg)
void AddRowsTest::initTestCase()
{
    m_root = m_dir.path().toStdString() + '/';
    WriteFile(m_root + "a.jpg");
    WriteFile(m_root + "notes");
    MakeFifo(m_root + "pipe.mp3");
    MakeFolder(m_root + "sub");
    WriteFile(m_root + "sub/b.jpg");
    MakeFolder(m_root + "sub/deep");
    WriteFile(m_root + "sub/deep/c.mp3", 200);
    // A link back to the parent; a walk that followed it would visit the tree again.
    QVERIFY(symlink("..", (m_root + "sub/up").c_str()) == 0);
    MakeFolder(m_root + "caf\xE9");
    WriteFile(m_root + "caf\xE9/d.jpg");
}

void AddRowsTest::rowFromEntry()
{
    FileEntry entry;
    entry.name = "photo\xFF.jpg";
    entry.type = "JPEG image";
    entry.sizeText = "2 KB";
    entry.modifiedDate = "01/02/2003";
    entry.size = 1600;
    entry.createdDate = "31/12/2002";
    entry.accessedDate = "02/02/2003";
    // The row takes the name, path, type and three dates. Neither the size text nor the size
    // number lands in any column, and the other columns stay empty.
    const RenameItem row = RowFromEntry(entry, "/data/");
    const std::array<std::string, RenameItem::ColumnCount> expected = {
        "photo\xFF.jpg", "", "/data/", "JPEG image", "01/02/2003", "", "", "", "", "", "",
        "31/12/2002", "02/02/2003"};
    // Checking every column, not only the filled ones, catches a value written to the wrong
    // column.
    for (int column = 0; column < RenameItem::ColumnCount; ++column)
        QCOMPARE(row[static_cast<RenameItem::Column>(column)], expected[static_cast<std::size_t>(column)]);
}

void AddRowsTest::walkFindsFilesOnly()
{
    StopAfter progress;
    std::vector<std::string> entered;
    std::vector<RenameItem> rows;
    // The callback receives the names of entered folders, not full paths.
    QVERIFY(WalkSubfolders(m_root, FileFilter::ForEntry(kAllFilesFilter),
                           [&](const std::string& name) { entered.push_back(name); }, {},
                           progress, rows));
    // Under the all-files filter, files of every kind get rows, the FIFO included. Folders and the
    // symlink give no rows, and the link is not followed.
    QCOMPARE(Places(rows, m_root),
             (QStringList{QStringLiteral("a.jpg"), QString::fromLatin1("caf\xE9/d.jpg"),
                          QStringLiteral("notes"), QStringLiteral("pipe.mp3"),
                          QStringLiteral("sub/b.jpg"), QStringLiteral("sub/deep/c.mp3")}));
    // Sorted because the order of entering folders is not fixed. The root itself is not reported.
    std::sort(entered.begin(), entered.end());
    QVERIFY((entered == std::vector<std::string>{"caf\xE9", "deep", "sub"}));

    const RenameItem& deep = *std::find_if(rows.begin(), rows.end(), [](const RenameItem& row) {
        return row[RenameItem::OriginalName] == "c.mp3";
    });
    QCOMPARE(deep[RenameItem::Path], m_root + "sub/deep/");
    QCOMPARE(deep[RenameItem::Type], TypeNameOf(".mp3"));
    // Each date is a ten-character text such as 01/02/2003.
    QCOMPARE(deep[RenameItem::ModifiedDate].size(), std::size_t(10));
    QCOMPARE(deep[RenameItem::Created].size(), std::size_t(10));
    QCOMPARE(deep[RenameItem::Accessed].size(), std::size_t(10));

    std::vector<RenameItem> pictures;
    // Filter entry 0 keeps only the .jpg files of this tree.
    QVERIFY(WalkSubfolders(m_root, FileFilter::ForEntry(0), {}, {}, progress, pictures));
    QCOMPARE(Places(pictures, m_root),
             (QStringList{QStringLiteral("a.jpg"), QString::fromLatin1("caf\xE9/d.jpg"),
                          QStringLiteral("sub/b.jpg")}));
}

// Ten entries in four folders: the whole walk asks 14 times. Wherever Stop falls, nothing is
// asked after it at any level.
void AddRowsTest::walkStopsEveryLevel()
{
    // 14 is the 10 entries plus the 4 folders (root, sub, deep and the non-UTF-8 one). For every
    // limit below 14, the walk must return false.
    for (std::size_t limit = 0; limit < 14; ++limit) {
        StopAfter progress(limit);
        std::vector<RenameItem> rows;
        QVERIFY(!WalkSubfolders(m_root, FileFilter::ForEntry(kAllFilesFilter), {}, {}, progress,
                                rows));
        QVERIFY(rows.size() <= limit);
        QCOMPARE(progress.AskedAfterStop(), std::size_t(1));
    }
    // With 14 answers allowed, the walk finishes and yields the six file rows.
    StopAfter enough(14);
    std::vector<RenameItem> rows;
    QVERIFY(WalkSubfolders(m_root, FileFilter::ForEntry(kAllFilesFilter), {}, {}, enough, rows));
    QCOMPARE(rows.size(), std::size_t(6));
}

// Each folder's entries in name order, a subfolder's files where the subfolder sorts.
void AddRowsTest::walkInNameOrder()
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + '/';
    // "Disc2/" and "disc2" make two folders on a case-sensitive file system; the trailing slash
    // does not change the folder's name.
    for (const char* folder : {"Disc10", "disc2", "Disc2/"})
        MakeFolder(root + folder);
    for (const char* file : {"track10.mp3", "Disc10/Track1.mp3", "disc2/track11.mp3",
                             "disc2/Track3.mp3", "Disc2/t.mp3", "cover.jpg", "Z.txt"})
        WriteFile(root + file);
    StopAfter progress;
    std::vector<RenameItem> rows;
    QVERIFY(WalkSubfolders(root, FileFilter::ForEntry(kAllFilesFilter), {}, {}, progress, rows));
    QStringList places;
    for (const RenameItem& row : rows)
        places << QString::fromStdString(row[RenameItem::Path].substr(root.size()) +
                                         row[RenameItem::OriginalName]);
    // Names compare regardless of case, with digit runs compared by value, so disc2 precedes
    // Disc10 and Track3 precedes track11. Of Disc2 and disc2, which are equal up to case, the
    // upper-case one comes first. Each subfolder's files sit where the subfolder sorts.
    QCOMPARE(places, QStringLiteral("cover.jpg Disc2/t.mp3 disc2/Track3.mp3 disc2/track11.mp3 "
                                    "Disc10/Track1.mp3 track10.mp3 Z.txt").split(u' '));
}

void AddRowsTest::tagsOnlyFromRegularFiles()
{
    // The mp3 filter matches both the FIFO pipe.mp3 and sub/deep/c.mp3.
    const FileFilter music = FileFilter::ForEntry(kMp3Filter);
    std::vector<std::string> read;
    const TagReader readTags = [&](const std::string& path, RenameItem& row) {
        read.push_back(path);
        row[RenameItem::Title] = "title";
    };
    StopAfter progress;
    std::vector<RenameItem> walked;
    // Both get rows, but tags are read only from the regular file.
    QVERIFY(WalkSubfolders(m_root, music, {}, readTags, progress, walked));
    QCOMPARE(walked.size(), std::size_t(2));
    QVERIFY((read == std::vector<std::string>{m_root + "sub/deep/c.mp3"}));

    std::vector<FileEntry> listed;
    // A top-level listing with the mp3 filter finds just the FIFO.
    QVERIFY(ListFolder(m_root, ListMode::Files, music, progress, listed));
    QCOMPARE(listed.size(), std::size_t(1));
    read.clear();
    std::vector<RenameItem> added;
    // AddFileRows also skips the tag reader for the FIFO, so its Title stays empty.
    QVERIFY(AddFileRows({&listed[0]}, m_root, readTags, progress, added));
    QVERIFY(read.empty());
    QCOMPARE(added.size(), std::size_t(1));
    QCOMPARE(added[0][RenameItem::Title], std::string());
}

void AddRowsTest::throwingTagReadDropsItsRow()
{
    std::vector<FileEntry> entries(3);
    entries[0].name = "a.mp3";
    entries[1].name = "b.mp3";
    entries[2].name = "c.mp3";
    // Each successful read puts the full path, folder plus name, into Title.
    const TagReader readTags = [](const std::string& path, RenameItem& row) {
        if (path == "/music/b.mp3")
            throw std::runtime_error("Unable to read /music/b.mp3");
        row[RenameItem::Title] = path;
    };
    StopAfter progress;
    std::vector<RenameItem> rows;
    // Entries are passed as c, b, a. c gets its row; b's reader throws and the exception leaves
    // AddFileRows, so neither b nor a has a row.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             AddFileRows({&entries[2], &entries[1], &entries[0]}, "/music/",
                                         readTags, progress, rows));
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0][RenameItem::OriginalName], std::string("c.mp3"));
    QCOMPARE(rows[0][RenameItem::Title], std::string("/music/c.mp3"));
}

QTEST_GUILESS_MAIN(AddRowsTest)
#include "tst_addrows.moc"

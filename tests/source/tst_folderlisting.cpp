/*
 * Checks the folder listing code from two sides. The pure helpers for size text, list dates, file
 * filters and folder paths are fed tables of inputs. ListFolder itself runs against a scratch
 * folder that initTestCase fills once with files, a fifo, folders, a symlink and a name that is
 * not UTF-8. The zone is set before any date is formatted, so a date converted to local time would
 * show. Each ListFolder call gets a StopAfter object, and most results are compared as sorted
 * names; nameOrder instead checks the order ListFolder itself returns.
 */
#include "platform/TypeNames.h"
#include "source/EntryTexts.h"
#include "source/FolderListing.h"

#include "Fixture.h"

#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <map>

namespace {

// Reads each name as Latin-1 so a name that is not UTF-8 still compares as fixed bytes, then
// sorts, so the checks do not depend on the order ListFolder returns.
QStringList Names(const std::vector<FileEntry>& rows)
{
    QStringList names;
    for (const FileEntry& row : rows)
        names << QString::fromLatin1(row.name);
    names.sort();
    return names;
}

} // namespace

class FolderListingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeText_data();
    void sizeText();
    void listDate_data();
    void listDate();
    void filter_data();
    void filter();
    void folderPath_data();
    void folderPath();
    void filesMode();
    void folderRows();
    void stopKeepsRowsSoFar();
    void nameOrder();

private:
    // Removed with the test object; m_root is its path plus a trailing slash, the form every
    // ListFolder call here is given.
    QTemporaryDir m_dir;
    std::string m_root;
};

// A zone fourteen hours ahead of UTC, so any local-time conversion shows in the dates.
void FolderListingTest::initTestCase()
{
    // tzset makes the C library read TZ again; without it, a zone read earlier could stay in use
    // for the date conversions.
    qputenv("TZ", "Pacific/Kiritimati");
    tzset();
    m_root = m_dir.path().toStdString() + '/';
    // 1600 bytes, so the listed size shows rounding: 1600 / 1024 = 1.5625, listed as "2 KB".
    WriteFile(m_root + "Photo.JPG", 1600);
    // "x.jp" and "clip.mp" have extensions that are only prefixes of longer ones; filesMode shows
    // that the picture filter takes the first and the music filter takes the second.
    WriteFile(m_root + "x.jp");
    WriteFile(m_root + "clip.mp");
    WriteFile(m_root + "notes");
    WriteFile(m_root + ".hidden.png");
    // Holds a byte that is not valid UTF-8; filesMode checks that the byte reaches the row
    // unchanged.
    WriteFile(m_root + "caf\xE9.jpg");
    // A fifo with a music extension: the music filter lists it, but with kind Other rather than
    // File.
    MakeFifo(m_root + "song.mp3");
    // A folder whose name the picture filter would accept must still appear only in Folders mode.
    MakeFolder(m_root + "Trip.jpg");
    MakeFolder(m_root + "caf\xE9");
    // The relative link points at a folder: folderRows lists it among the folders, and the
    // Files-mode count of 7 leaves it out.
    QVERIFY(symlink("Trip.jpg", (m_root + "toTrip").c_str()) == 0);
    // 1 January 2003, 23:30 UTC: 2 January in the zone above.
    const timespec times[2] = {{1041463800 - 86400, 0}, {1041463800, 0}};
    // Access time becomes 31 December 2002 23:30 UTC and modification time the moment named above.
    // filesMode expects 31/12/2002 and 01/01/2003, the UTC days, so a listing in the local zone
    // would be a day late for both.
    QVERIFY(utimensat(AT_FDCWD, (m_root + "Photo.JPG").c_str(), times, 0) == 0);
}

void FolderListingTest::sizeText_data()
{
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QString c = QStringLiteral("C");
    // Below 1024 the exact byte count is shown; from 1024 on, whole KB.
    QTest::newRow("0") << 0ULL << c << QStringLiteral("0 bytes");
    QTest::newRow("1023") << 1023ULL << c << QStringLiteral("1023 bytes");
    QTest::newRow("1024") << 1024ULL << c << QStringLiteral("1 KB");
    QTest::newRow("1600 rounds up") << 1600ULL << c << QStringLiteral("2 KB");
    // 1536 / 1024 = 1.5 exactly, and it becomes 2, so halves round up.
    QTest::newRow("1536 half away from zero") << 1536ULL << c << QStringLiteral("2 KB");
    // 1048575 bytes is 1023.999 KB, which rounds to 1024 KB instead of moving on to MB.
    QTest::newRow("just under 1 MB") << 1048575ULL << c << QStringLiteral("1024 KB");
    QTest::newRow("1 MB") << 1048576ULL << c << QStringLiteral("1 MB");
    // From a gigabyte on, two decimals appear, with the default locale's decimal mark, as the
    // de_DE row shows.
    QTest::newRow("1 GB") << 1073741824ULL << c << QStringLiteral("1.00 GB");
    QTest::newRow("1 GB, comma locale") << 1073741824ULL << QStringLiteral("de_DE")
                                        << QStringLiteral("1,00 GB");
    // GB is the top unit and no grouping is added: 5497558138880 / 1073741824 = 5120.
    QTest::newRow("5 TB, no separator") << 5497558138880ULL << c << QStringLiteral("5120.00 GB");
    // 1127428915 / 1073741824 ≈ 1.05; the zero after the point must not be dropped to give "1.5".
    QTest::newRow("fraction keeps its zero") << 1127428915ULL << c << QStringLiteral("1.05 GB");
}

void FolderListingTest::sizeText()
{
    QFETCH(qulonglong, size);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // SizeText follows the default QLocale. C is put back before QCOMPARE, because a failing
    // compare returns early and would leave de_DE in place for the rows after it.
    QLocale::setDefault(QLocale(locale));
    const std::string text = SizeText(size);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(QString::fromStdString(text), expected);
}

void FolderListingTest::listDate_data()
{
    QTest::addColumn<qlonglong>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("epoch") << 0LL << QStringLiteral("01/01/1970");
    // In the zone set by initTestCase this moment already falls on 2 January, so "01/01/2003"
    // proves ListDateOf works in UTC.
    QTest::newRow("23:30 UTC stays that day") << 1041463800LL << QStringLiteral("01/01/2003");
    // Negative seconds must round down to the day before the epoch, not toward zero.
    QTest::newRow("last second before 1970") << -1LL << QStringLiteral("31/12/1969");
    QTest::newRow("leap day") << 951825600LL << QStringLiteral("29/02/2000");
    // Times far before the epoch still give a correct day/month/year.
    QTest::newRow("1601") << -11644473600LL << QStringLiteral("01/01/1601");
}

void FolderListingTest::listDate()
{
    QFETCH(qlonglong, seconds);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ListDateOf(seconds)), expected);
}

void FolderListingTest::filter_data()
{
    QTest::addColumn<QByteArray>("name");
    // Holds each filter index, counted from 0 to kFilterTexts.size() - 1, whose Admits accepts the
    // name; filter 4 accepted every name in these rows.
    QTest::addColumn<QList<int>>("admittedBy");
    QTest::newRow("Photo.JPG") << QByteArray("Photo.JPG") << QList<int>{0, 4};
    // An extension that is only the start of a listed one is still accepted: "jp" passes the
    // filter that takes ".jpg".
    QTest::newRow("x.jp: prefix of .jpg") << QByteArray("x.jp") << QList<int>{0, 4};
    QTest::newRow("x.mp: prefix of .mpg, .mp3, .mp4") << QByteArray("x.mp") << QList<int>{1, 2, 4};
    QTest::newRow("x.au: .au and .aud") << QByteArray("x.au") << QList<int>{3, 4};
    // Letter case of ASCII extensions is ignored.
    QTest::newRow("song.Mp3") << QByteArray("song.Mp3") << QList<int>{2, 4};
    QTest::newRow("no extension") << QByteArray("notes") << QList<int>{4};
    // Only the text after the last dot is checked.
    QTest::newRow("last dot counts") << QByteArray("a.jpg.txt") << QList<int>{4};
    // A name that starts with its only dot is matched by the part after that dot.
    QTest::newRow("dot file") << QByteArray(".png") << QList<int>{0, 4};
    // The extension's two bytes are above 0x7F, so no case folding applies and only filter 4
    // accepts it.
    QTest::newRow("non-ASCII not folded") << QByteArray("x.\xC3\xA9") << QList<int>{4};
}

void FolderListingTest::filter()
{
    QFETCH(QByteArray, name);
    QFETCH(QList<int>, admittedBy);
    QList<int> admitted;
    for (int index = 0; index < int(kFilterTexts.size()); ++index) {
        if (FileFilter::ForEntry(index).Admits(name.toStdString()))
            admitted << index;
    }
    QCOMPARE(admitted, admittedBy);
    // Index -1 gives the same answer as filter 0 for every name above.
    QCOMPARE(FileFilter::ForEntry(-1).Admits(name.toStdString()), admittedBy.contains(0));
}

void FolderListingTest::folderPath_data()
{
    QTest::addColumn<QString>("treePath");
    QTest::addColumn<QString>("expected");
    // A slash is added only when the path does not already end in one.
    QTest::newRow("root unchanged") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("folder gets /") << QStringLiteral("/home/data") << QStringLiteral("/home/data/");
    QTest::newRow("ending in / unchanged") << QStringLiteral("/mnt/") << QStringLiteral("/mnt/");
}

void FolderListingTest::folderPath()
{
    QFETCH(QString, treePath);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FolderPathOf(treePath.toStdString())), expected);
}

void FolderListingTest::filesMode()
{
    StopAfter progress;
    std::vector<FileEntry> pictures;
    // Filter 0 takes the hidden name, the uppercase JPG, the short "x.jp" and the name that is not
    // UTF-8, but not the "Trip.jpg" folder.
    QVERIFY(ListFolder(m_root, ListMode::Files, FileFilter::ForEntry(0), progress, pictures));
    QCOMPARE(Names(pictures), (QStringList{QStringLiteral(".hidden.png"),
                                           QStringLiteral("Photo.JPG"),
                                           QString::fromLatin1("caf\xE9.jpg"),
                                           QStringLiteral("x.jp")}));
    // The row is found by its raw byte, which shows the name kept that byte unconverted.
    const auto nonUtf8 = std::find_if(pictures.begin(), pictures.end(), [](const FileEntry& row) {
        return row.name.find('\xE9') != std::string::npos;
    });
    QCOMPARE(nonUtf8->name, std::string("caf\xE9.jpg"));

    const FileEntry& photo =
        *std::find_if(pictures.begin(), pictures.end(),
                      [](const FileEntry& row) { return row.name == "Photo.JPG"; });
    // The file's 1600 bytes give the rounded "2 KB" text, while size keeps the exact count.
    QCOMPARE(photo.sizeText, std::string("2 KB"));
    QCOMPARE(photo.size, std::uint64_t(1600));
    QCOMPARE(photo.modifiedDate, std::string("01/01/2003"));
    // Both dates are the UTC days of the times set in initTestCase.
    QCOMPARE(photo.accessedDate, std::string("31/12/2002"));
    // The creation time cannot be set by the test, so only the ten-character dd/mm/yyyy shape is
    // checked.
    QCOMPARE(photo.createdDate.size(), std::size_t(10));
    // The type comes from the lowercase extension even though the name ends in "JPG".
    QCOMPARE(photo.type, TypeNameOf(".jpg"));
    QVERIFY(photo.kind == EntryKind::File);

    std::vector<FileEntry> music;
    QVERIFY(ListFolder(m_root, ListMode::Files, FileFilter::ForEntry(kMp3Filter), progress, music));
    QCOMPARE(Names(music), (QStringList{QStringLiteral("clip.mp"), QStringLiteral("song.mp3")}));
    // The fifo is listed but marked Other, while the regular "clip.mp" is a File.
    for (const FileEntry& row : music)
        QVERIFY(row.kind == (row.name == "song.mp3" ? EntryKind::Other : EntryKind::File));

    std::vector<FileEntry> all;
    QVERIFY(ListFolder(m_root, ListMode::Files, FileFilter::ForEntry(kAllFilesFilter), progress,
                       all));
    // Seven is every non-folder entry in the root: the six written files plus the fifo. The
    // folders and the link to a folder are left out.
    QCOMPARE(all.size(), std::size_t(7));
    QVERIFY(Names(all).contains(QStringLiteral("notes")));
    QCOMPARE(progress.AskedAfterStop(), std::size_t(0));
}

void FolderListingTest::folderRows()
{
    StopAfter progress;
    std::vector<FileEntry> rows;
    // Folders mode ignores the filter: filter 0 would reject "café" and "toTrip", yet all three
    // come back, the link among them.
    QVERIFY(ListFolder(m_root, ListMode::Folders, FileFilter::ForEntry(0), progress, rows));
    QCOMPARE(Names(rows), (QStringList{QStringLiteral("Trip.jpg"), QString::fromLatin1("caf\xE9"),
                                       QStringLiteral("toTrip")}));
    for (const FileEntry& row : rows) {
        QCOMPARE(row.type, std::string("File Folder"));
        // Folder rows carry no size text and a size of zero.
        QCOMPARE(row.sizeText, std::string());
        QCOMPARE(row.size, std::uint64_t(0));
        QVERIFY(row.IsFolder());
        QCOMPARE(row.modifiedDate.size(), std::size_t(10));
    }

    std::vector<FileEntry> none;
    // A folder that does not exist is not an error: the call succeeds and adds no rows.
    QVERIFY(ListFolder(m_root + "missing/", ListMode::Files, FileFilter::ForEntry(4), progress,
                       none));
    QVERIFY(none.empty());
}

void FolderListingTest::stopKeepsRowsSoFar()
{
    // With StopAfter(4) the listing gives up partway. ListFolder returns false but keeps the rows
    // it already gathered, at most four, and asks the progress object exactly once more.
    StopAfter progress(4);
    std::vector<FileEntry> rows;
    QVERIFY(!ListFolder(m_root, ListMode::Files, FileFilter::ForEntry(4), progress, rows));
    QVERIFY(!rows.empty());
    QVERIFY(rows.size() <= 4);
    QCOMPARE(progress.AskedAfterStop(), std::size_t(1));
}

void FolderListingTest::nameOrder()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + '/';
    // Expected order ignores letter case and compares digit runs by value: C9 comes before c10,
    // and IMG_2 before IMG_10. Names equal apart from case put the uppercase one first, as A.jpg
    // does before a.jpg.
    for (const char* name : {"IMG_10.jpg", "b.jpg", "img_2.jpg", "IMG_1.jpg", "A.jpg", "a.jpg",
                             "IMG_0.jpg", "c10", "C9"})
        WriteFile(folder + name);
    // "c1" would sort before C9, but as a folder it is absent from a Files-mode listing.
    MakeFolder(folder + "c1");
    StopAfter progress;
    std::vector<FileEntry> rows;
    QVERIFY(ListFolder(folder, ListMode::Files, FileFilter::ForEntry(kAllFilesFilter), progress,
                       rows));
    QStringList names;
    for (const FileEntry& row : rows)
        names << QString::fromStdString(row.name);
    QCOMPARE(names, QStringLiteral("A.jpg a.jpg b.jpg C9 c10 IMG_0.jpg IMG_1.jpg img_2.jpg "
                                   "IMG_10.jpg").split(u' '));
}

QTEST_GUILESS_MAIN(FolderListingTest)
#include "tst_folderlisting.moc"

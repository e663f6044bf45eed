/*
 * Tests TMP3Tag, which reads and writes a 128-byte block at the end of a file that starts with the
 * marker "TAG", holds fixed-width text fields and ends with a genre byte. Each test builds raw
 * file bytes with TagBlock, SongBlock or Audio, writes them under a fresh numbered path in one
 * temporary directory, and loads them with SetFilename. It then calls setters and Save and checks
 * the values read back and the exact bytes left on disk. The onChange and onError callbacks are
 * counted to pin down how many times each fires. The full-disk case needs the small file system
 * from SmallDisk and is skipped where it cannot be mounted.
 */
#include "tags/MP3Tag.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include "tests/support/SmallDisk.h"
#include "tests/support/ByteText.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Error() is compared with these byte for byte, so every character here, including the non-ASCII
// ones, has to match the text TMP3Tag produces.
const QByteArray kMissingFile = "File doesn`t exist or is not valid !";
const QByteArray kReadOnly = "Can´t write ID3 tag information !";
// The two-byte UTF-8 form that the tests use in memory for a single Latin-1 letter; on disk the
// tests expect it as the one byte 0xE9.
const QByteArray kEAcute = "\xC3\xA9";

// Stands for the audio in front of a tag; it never starts a tag block.
QByteArray Audio(int size)
{
    return QByteArray(size, 'x');
}

// A tag block whose texts are padded by pad to their widths.
QByteArray TagBlock(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, int genre, char pad = '\0')
{
    // The block is 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes: title at offset 3, artist at 33,
    // album at 63, year at 93, comment at 97 to 126 and genre at 127. leftJustified with truncate
    // set both cuts longer text and pads shorter text.
    QByteArray block = "TAG";
    block += title.leftJustified(30, pad, true);
    block += artist.leftJustified(30, pad, true);
    block += album.leftJustified(30, pad, true);
    block += year.leftJustified(4, pad, true);
    block += comment.leftJustified(30, pad, true);
    // The cast wraps modulo 256, so genre 255 is stored as the byte 0xFF.
    block += static_cast<char>(genre);
    return block;
}

// Made by python3-mutagen 1.46: ID3 frames TIT2 "Mutagen Song", TPE1 "Artist A", TALB "Album B",
// TDRC "1999", COMM "Tagged elsewhere", TRCK "7", TCON "Rock" saved with v1=2 into a 16-byte
// file, then the ID3v2 part deleted. The ID3v1.1 block holds track 7 at its offset 126.
QByteArray MutagenTrack7()
{
    static const unsigned char bytes[] = {
        0xff, 0xfb, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x54, 0x41, 0x47, 0x4d, 0x75, 0x74, 0x61, 0x67,
        0x65, 0x6e, 0x20, 0x53, 0x6f, 0x6e, 0x67, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x41, 0x72, 0x74, 0x69, 0x73, 0x74, 0x20, 0x41, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x6c, 0x62, 0x75, 0x6d,
        0x20, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x31, 0x39, 0x39, 0x39, 0x54, 0x61, 0x67, 0x67, 0x65, 0x64, 0x20,
        0x65, 0x6c, 0x73, 0x65, 0x77, 0x68, 0x65, 0x72, 0x65, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x11};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Genre 17 is the one the tests expect to be named "Rock"; padding defaults to NULs.
QByteArray SongBlock(int genre = 17, char pad = '\0')
{
    return TagBlock("Song", "Band", "Disc", "1980", "Nice", genre, pad);
}

// Yields an empty array when the file cannot be opened, so a vanished file compares as empty.
QByteArray Contents(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Masks to the permission, setuid, setgid and sticky bits, leaving out the file type; it returns 0
// if stat fails.
unsigned Mode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Collects the five text fields in block order so one QCOMPARE checks them all; a tag with nothing
// read gives five empty entries.
QByteArrayList Texts(const TMP3Tag& tag)
{
    return {Bytes(tag.Title()), Bytes(tag.Artist()), Bytes(tag.Album()), Bytes(tag.Year()),
            Bytes(tag.Comment())};
}

} // namespace

// Qt Test runs every private slot, and a slot named with _data fills the table for its partner,
// which then runs once per row.
class MP3TagTest : public QObject {
    Q_OBJECT

private slots:
    void initialState();
    void readTag_data();
    void readTag();
    void unreadableFile_data();
    void unreadableFile();
    void saveLayout_data();
    void saveLayout();
    void textEncoding_data();
    void textEncoding();
    void limits_data();
    void limits();
    void genre_data();
    void genre();
    void missingFileOnSave_data();
    void missingFileOnSave();
    void readOnlyFile_data();
    void readOnlyFile();
    void readOnlyFileWriteFails();
    void trackNumber_data();
    void trackNumber();
    void fullDisk_data();
    void fullDisk();

private:
    std::string Fixture(const QByteArray& bytes);
    std::string NewPath();

    // Lives as long as the test object, so fixtures from every test stay on disk until the run
    // ends.
    QTemporaryDir m_dir;
    // Only grows, so no two rows of any test ever share a path.
    int m_files = 0;
};

std::string MP3TagTest::NewPath()
{
    // Pre-increment makes the first path file1.mp3.
    return m_dir.filePath(QStringLiteral("file%1.mp3").arg(++m_files)).toStdString();
}

std::string MP3TagTest::Fixture(const QByteArray& bytes)
{
    const std::string path = NewPath();
    QFile file(QString::fromStdString(path));
    // qFatal stops the whole run, because a partly written fixture would make every later check
    // meaningless. An empty array writes 0 bytes, which equals its size and passes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", path.c_str());
    return path;
}

void MP3TagTest::initialState()
{
    // A default tag has genre id 12 but an empty genre name and is neither valid nor saved. The
    // 116 names cover the ids 0 to 115.
    const TMP3Tag tag;
    QCOMPARE(Texts(tag), QByteArrayList(5));
    QCOMPARE(tag.GenreID(), 12);
    QCOMPARE(Bytes(tag.Genre()), QByteArray());
    QVERIFY(!tag.Valid());
    QVERIFY(!tag.Saved());
    QCOMPARE(tag.Genres().size(), 116u);
}

void MP3TagTest::readTag_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<int>("genreId");
    QTest::addColumn<QByteArray>("genre");

    const QByteArrayList song = {"Song", "Band", "Disc", "1980", "Nice"};
    const QByteArray spaces(26, ' ');
    const QByteArrayList none(5);
    // Byte 126 is the last comment byte. With a 28-character comment, byte 125 is still a padding
    // NUL, so the comment reads back as the 28 letters alone.
    QByteArray trackNumber = TagBlock("Song", "", "", "", QByteArray(28, 'c'), 0);
    trackNumber[126] = 7;
    QByteArray smallLetters = SongBlock();
    // Only the marker case changes, which checks that the match is case-sensitive.
    smallLetters.replace(0, 3, "tag");

    QTest::newRow("padded by NULs") << Audio(1000) + SongBlock() << true << song << 17
                                    << QByteArray("Rock");
    QTest::newRow("padded by spaces") << Audio(1000) + SongBlock(17, ' ') << true << song << 17
                                      << QByteArray("Rock");
    // The reader drops trailing spaces and everything from the first NUL. So "Nice \0x" becomes
    // "Nice", "80  " becomes "80", and "Disc" followed by 26 spaces becomes "Disc".
    QTest::newRow("spaces then NULs")
        << TagBlock("Song  ", "Band ", "Disc" + spaces, "80  ",
                    QByteArray("Nice \0x", 7), 17) << true
        << QByteArrayList{"Song", "Band", "Disc", "80", "Nice"} << 17 << QByteArray("Rock");
    // Only trailing blanks go; leading spaces and the tab stay as they are.
    QTest::newRow("leading blanks stay")
        << TagBlock("  Song", " Band", "Disc", " 80", "\tNice", 17, ' ') << true
        << QByteArrayList{"  Song", " Band", "Disc", " 80", "\tNice"} << 17
        << QByteArray("Rock");
    QTest::newRow("full-width fields")
        << TagBlock(QByteArray(30, 't'), QByteArray(30, 'a'), QByteArray(30, 'b'), "2009",
                    QByteArray(30, 'c'), 0)
        << true
        << QByteArrayList{QByteArray(30, 't'), QByteArray(30, 'a'), QByteArray(30, 'b'), "2009",
                          QByteArray(30, 'c')}
        << 0 << QByteArray("Blues");
    QTest::newRow("track number in the comment")
        << Audio(10) + trackNumber << true
        << QByteArrayList{"Song", "", "", "", QByteArray(28, 'c')} << 0 << QByteArray("Blues");
    // The one byte 0xE9 on disk comes back as the two-byte kEAcute in memory.
    QTest::newRow("Latin-1 title") << TagBlock("Caf\xE9", "", "", "", "", 1) << true
                                   << QByteArrayList{"Caf" + kEAcute, "", "", "", ""} << 1
                                   << QByteArray("Classic Rock");
    // An id past the list falls back to 12, "Other"; 115 is the highest id that is kept.
    QTest::newRow("genre 255") << SongBlock(255) << true << song << 12 << QByteArray("Other");
    QTest::newRow("genre 115") << SongBlock(115) << true << song << 115
                               << QByteArray("Folklore");
    QTest::newRow("marker in small letters") << Audio(1000) + smallLetters << false << none << 12
                                             << QByteArray();
    QTest::newRow("no tag") << Audio(1000) << false << none << 12 << QByteArray();
    QTest::newRow("100 bytes") << Audio(100) << false << none << 12 << QByteArray();
    // One byte short of a block, so the leading "TAG" alone does not make a tag.
    QTest::newRow("127 bytes starting with TAG") << SongBlock().chopped(1) << false << none << 12
                                                 << QByteArray();
    QTest::newRow("empty file") << QByteArray() << false << none << 12 << QByteArray();
}

// Each file is read after another tagged one, so nothing of the earlier tag may survive.
void MP3TagTest::readTag()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, valid);
    QFETCH(QByteArrayList, texts);
    QFETCH(int, genreId);
    QFETCH(QByteArray, genre);

    TMP3Tag tag;
    // A tag is loaded first and onChange is attached only afterwards, so the count covers just the
    // second read. The rows then check that no old value leaks into a file that has no tag.
    tag.SetFilename(Fixture(TagBlock("Old", "Old", "Old", "1111", "Old", 5)));
    int changes = 0;
    tag.onChange = [&changes](TMP3Tag&) { ++changes; };
    const std::string path = Fixture(file);
    tag.SetFilename(path);

    QCOMPARE(tag.Filename(), path);
    QCOMPARE(tag.Valid(), valid);
    QCOMPARE(Texts(tag), texts);
    QCOMPARE(int(tag.GenreID()), genreId);
    QCOMPARE(Bytes(tag.Genre()), genre);
    QCOMPARE(changes, valid ? 1 : 0);
}

void MP3TagTest::unreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reason");
    // strerror supplies the platform's own text, so the expected message matches whatever the C
    // library reports.
    QTest::newRow("missing") << QStringLiteral("missing") << QByteArray(std::strerror(ENOENT));
    QTest::newRow("folder") << QStringLiteral("folder") << QByteArray(std::strerror(EISDIR));
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QByteArray("Not a regular file");
}

// A FIFO must be refused at once: opening or reading it would wait for a writer forever.
void MP3TagTest::unreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reason);

    TMP3Tag tag;
    // A tag is loaded before the failing call. The checks below expect the new filename to be
    // recorded while the old values stay, still valid, with no change event.
    tag.SetFilename(Fixture(SongBlock()));
    int changes = 0;
    tag.onChange = [&changes](TMP3Tag&) { ++changes; };
    const std::string path = NewPath();
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);

    try {
        tag.SetFilename(path);
        QFAIL("no exception");
    } catch (const std::runtime_error& error) {
        // The expected message has the form: Cannot open file "path". followed by the reason.
        QCOMPARE(QByteArray(error.what()), "Cannot open file \"" + Bytes(path) + "\". " + reason);
    }
    QCOMPARE(tag.Filename(), path);
    QVERIFY(tag.Valid());
    QCOMPARE(Bytes(tag.Title()), QByteArray("Song"));
    QCOMPARE(int(tag.GenreID()), 17);
    QCOMPARE(changes, 0);
}

void MP3TagTest::saveLayout_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sizeAfter");
    QTest::addColumn<QByteArray>("tagAfter");

    // A file without a tag gets a fresh block with the year just set, genre 12 and space padding;
    // saved blocks are always compared with space padding.
    const QByteArray emptyTag = TagBlock("", "", "", "1999", "", 12, ' ');
    QByteArray trackNumber = TagBlock("Song", "", "", "", QByteArray(28, 'c'), 3);
    trackNumber[126] = 7;
    QByteArray smallLetters = SongBlock();
    smallLetters.replace(0, 3, "tag");

    // An existing block is replaced in place, so 1000 + 128 = 1128 bytes stays 1128. With no tag
    // the block is appended, so 1000 becomes 1128 and 100 becomes 228.
    QTest::newRow("tag padded by NULs")
        << Audio(1000) + SongBlock() << int(1128)
        << TagBlock("Song", "Band", "Disc", "1999", "Nice", 17, ' ');
    // Spaces pad the rest of the block, but byte 125 stays NUL and byte 126 keeps track 7, so the
    // track survives the save.
    QByteArray trackKept = TagBlock("Song", "", "", "1999", QByteArray(28, 'c'), 3, ' ');
    trackKept[125] = '\0';
    trackKept[126] = 7;

    QTest::newRow("track number in the comment") << Audio(1000) + trackNumber << int(1128)
                                                 << trackKept;
    QTest::newRow("tag only") << SongBlock() << int(128)
                              << TagBlock("Song", "Band", "Disc", "1999", "Nice", 17, ' ');
    QTest::newRow("no tag") << Audio(1000) << int(1128) << emptyTag;
    QTest::newRow("100 bytes") << Audio(100) << int(228) << emptyTag;
    QTest::newRow("empty file") << QByteArray() << int(128) << emptyTag;
    // The lowercase block is not recognised and is kept as audio, so a new block goes after it:
    // 1128 + 128 = 1256.
    QTest::newRow("marker in small letters")
        << Audio(1000) + smallLetters << int(1256) << emptyTag;
}

// Saved twice, each time after reading the file again: the second save must find the first
// tag and replace it.
void MP3TagTest::saveLayout()
{
    QFETCH(QByteArray, file);
    QFETCH(int, sizeAfter);
    QFETCH(QByteArray, tagAfter);

    const std::string path = Fixture(file);
    TMP3Tag tag;
    // The second round reads the file it just saved. If the first block were not found, the size
    // would grow again, for example from 1128 to 1256 for "no tag".
    for (int round = 0; round < 2; ++round) {
        tag.SetFilename(path);
        tag.SetYear("1999");
        tag.Save();
        QVERIFY(tag.Saved());
        const QByteArray saved = Contents(path);
        QCOMPARE(saved.size(), sizeAfter);
        QCOMPARE(saved.right(128), tagAfter);
        // Everything before the block has to be untouched. In the appending cases sizeAfter - 128
        // equals the original size, so the whole original file is compared.
        QCOMPARE(saved.left(sizeAfter - 128), file.left(sizeAfter - 128));
    }
}

void MP3TagTest::textEncoding_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("readBack");

    // Titles go in as UTF-8 and are stored as Latin-1. A character outside Latin-1, such as the
    // three-byte sign in the next row, or a byte that is not valid UTF-8, becomes a single '?'.
    // Thirty two-byte characters (60 bytes in memory) fill the 30-byte field exactly.
    QTest::newRow("ASCII") << QByteArray("Abc") << QByteArray("Abc") << QByteArray("Abc");
    QTest::newRow("Latin-1 letter") << "Caf" + kEAcute << QByteArray("Caf\xE9") << "Caf" + kEAcute;
    QTest::newRow("outside Latin-1") << QByteArray("5 \xE2\x82\xAC") << QByteArray("5 ?")
                                     << QByteArray("5 ?");
    QTest::newRow("stray byte") << QByteArray("a\xFF" "b") << QByteArray("a?b")
                                << QByteArray("a?b");
    QTest::newRow("30 two-byte characters")
        << kEAcute.repeated(30) << QByteArray(30, '\xE9') << kEAcute.repeated(30);
}

void MP3TagTest::textEncoding()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, readBack);

    const std::string path = Fixture(Audio(500));
    TMP3Tag tag;
    tag.SetFilename(path);
    tag.SetTitle(title.toStdString());
    tag.Save();
    // The title field starts at offset 3 of the last 128 bytes and is padded to 30 with spaces.
    QCOMPARE(Contents(path).right(128).mid(3, 30), onDisk.leftJustified(30, ' '));

    // Reading the same path again converts the Latin-1 bytes back into UTF-8.
    tag.SetFilename(path);
    QCOMPARE(Bytes(tag.Title()), readBack);
}

void MP3TagTest::limits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("assigned");
    QTest::addColumn<QByteArray>("kept");

    // The limits count characters, not bytes. Thirty-one four-byte characters keep 30 of them,
    // which is 120 bytes, and each stray 0xFF counts as one character.
    const QByteArray thirty(30, 'x');
    QTest::newRow("title of 31") << QStringLiteral("title") << thirty + "y" << thirty;
    QTest::newRow("artist of 31") << QStringLiteral("artist") << thirty + "y" << thirty;
    QTest::newRow("album of 31") << QStringLiteral("album") << thirty + "y" << thirty;
    QTest::newRow("comment of 31") << QStringLiteral("comment") << thirty + "y" << thirty;
    QTest::newRow("year of 5") << QStringLiteral("year") << QByteArray("20091")
                               << QByteArray("2009");
    QTest::newRow("short title") << QStringLiteral("title") << QByteArray("Abc")
                                 << QByteArray("Abc");
    QTest::newRow("two-byte characters") << QStringLiteral("title") << kEAcute.repeated(31)
                                         << kEAcute.repeated(30);
    QTest::newRow("four-byte characters") << QStringLiteral("title")
                                          << QByteArray("\xF0\x9F\x8E\xB5").repeated(31)
                                          << QByteArray("\xF0\x9F\x8E\xB5").repeated(30);
    QTest::newRow("year of two-byte characters") << QStringLiteral("year") << kEAcute.repeated(5)
                                                 << kEAcute.repeated(4);
    QTest::newRow("stray bytes") << QStringLiteral("comment") << QByteArray(31, '\xFF')
                                 << QByteArray(30, '\xFF');
}

void MP3TagTest::limits()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, assigned);
    QFETCH(QByteArray, kept);

    TMP3Tag tag;
    int changes = 0;
    tag.onChange = [&changes](TMP3Tag&) { ++changes; };
    const std::string text = assigned.toStdString();
    // Taking the address relies on the getters returning references to the stored strings.
    const std::string* stored = nullptr;
    if (field == u"title") {
        tag.SetTitle(text);
        stored = &tag.Title();
    } else if (field == u"artist") {
        tag.SetArtist(text);
        stored = &tag.Artist();
    } else if (field == u"album") {
        tag.SetAlbum(text);
        stored = &tag.Album();
    } else if (field == u"year") {
        tag.SetYear(text);
        stored = &tag.Year();
    } else {
        tag.SetComment(text);
        stored = &tag.Comment();
    }
    QCOMPARE(Bytes(*stored), kept);
    // A setter that truncates still fires onChange exactly once.
    QCOMPARE(changes, 1);
}

void MP3TagTest::genre_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("name");

    // Ids above 115, and negative ones, are expected to be stored as 12.
    QTest::newRow("0") << 0 << 0 << QByteArray("Blues");
    QTest::newRow("1") << 1 << 1 << QByteArray("Classic Rock");
    QTest::newRow("2") << 2 << 2 << QByteArray("Country");
    QTest::newRow("12") << 12 << 12 << QByteArray("Other");
    QTest::newRow("17") << 17 << 17 << QByteArray("Rock");
    QTest::newRow("67") << 67 << 67 << QByteArray("Psychadelic");
    QTest::newRow("79") << 79 << 79 << QByteArray("Hard Rock");
    QTest::newRow("80") << 80 << 80 << QByteArray("Folk");
    QTest::newRow("115") << 115 << 115 << QByteArray("Folklore");
    QTest::newRow("116") << 116 << 12 << QByteArray("Other");
    QTest::newRow("255") << 255 << 12 << QByteArray("Other");
    QTest::newRow("-1") << -1 << 12 << QByteArray("Other");
}

void MP3TagTest::genre()
{
    QFETCH(int, code);
    QFETCH(int, stored);
    QFETCH(QByteArray, name);

    TMP3Tag tag;
    int changes = 0;
    tag.onChange = [&changes](TMP3Tag&) { ++changes; };
    tag.SetGenreID(code);
    QCOMPARE(int(tag.GenreID()), stored);
    QCOMPARE(Bytes(tag.Genre()), name);
    // The list indexed by the stored id gives the same name as Genre().
    QCOMPARE(Bytes(tag.Genres()[tag.GenreID()]), name);
    QCOMPARE(changes, 1);
}

void MP3TagTest::missingFileOnSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("deleted") << QStringLiteral("deleted");
    QTest::newRow("replaced by a folder") << QStringLiteral("folder");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
}

void MP3TagTest::missingFileOnSave()
{
    QFETCH(QString, kind);

    TMP3Tag tag;
    int errors = 0;
    // The callback checks that Error() is already set at the moment onError fires.
    tag.onError = [&errors](TMP3Tag& sender) {
        ++errors;
        QCOMPARE(Bytes(sender.Error()), kMissingFile);
    };
    const std::string path = Fixture(SongBlock());
    tag.SetFilename(path);
    // The file disappears after it was read, so the tag still holds valid values when Save runs.
    QVERIFY(QFile::remove(QString::fromStdString(path)));
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
        // As unreadableFile shows, SetFilename keeps the path even when it throws, so Save below
        // targets the FIFO and must not wait on it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tag.SetFilename(path));
    }

    tag.Save();
    QVERIFY(!tag.Saved());
    QVERIFY(!tag.Valid());
    QCOMPARE(Bytes(tag.Error()), kMissingFile);
    QCOMPARE(errors, 1);
    // Save must not create a deleted file again, and it leaves a folder or FIFO in place.
    QCOMPARE(QFile::exists(QString::fromStdString(path)), kind != u"deleted");
}

void MP3TagTest::readOnlyFile_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("read-only for all") << 0444u;
    // 0460 gives the owner read access only, while the group may write, so the owner still lacks
    // write permission.
    QTest::newRow("owner only, group may write") << 0460u;
}

// Write permission is lent for the write only: the file keeps its own mode afterwards.
void MP3TagTest::readOnlyFile()
{
    QFETCH(unsigned, mode);

    const std::string path = Fixture(Audio(300) + SongBlock());
    QCOMPARE(::chmod(path.c_str(), mode), 0);
    TMP3Tag tag;
    tag.SetFilename(path);
    tag.SetTitle("New");
    tag.Save();
    QVERIFY(tag.Saved());
    // The block is rewritten in place with space padding; the 300 audio bytes stay as they were.
    QCOMPARE(Contents(path), Audio(300) + TagBlock("New", "Band", "Disc", "1980", "Nice", 17, ' '));
    QCOMPARE(Mode(path), mode);
}

// The file was cut below its tag after the read, so the write fails; the mode comes back all
// the same.
void MP3TagTest::readOnlyFileWriteFails()
{
    const std::string path = Fixture(SongBlock());
    TMP3Tag tag;
    tag.SetFilename(path);
    // The file is cut to 50 bytes after the read, so the block position taken from the read lies
    // past the end. The chmod comes after the read, so Save meets a read-only file.
    QVERIFY(QFile::resize(QString::fromStdString(path), 50));
    QCOMPARE(::chmod(path.c_str(), 0444), 0);

    try {
        tag.Save();
        QFAIL("no exception");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QByteArray(error.what()),
                 "Cannot write file \"" + Bytes(path) + "\". " + QByteArray(std::strerror(EINVAL)));
    }
    QCOMPARE(Mode(path), 0444u);
    // A failed write leaves the 50 remaining bytes as they were.
    QCOMPARE(Contents(path), SongBlock().left(50));
}

void MP3TagTest::trackNumber_data()
{
    QTest::addColumn<QByteArray>("comment");  // null: the comment is not assigned
    QTest::addColumn<QByteArray>("commentAfter");
    QTest::addColumn<int>("trackAfter");

    const QByteArray twentyEight(28, 'k');
    // A comment of up to 28 characters leaves bytes 125 and 126 free, so track 7 survives. With 29
    // or 30 characters the comment covers them and the reread track is 0, while the Track() in
    // memory still reports 7. Twenty-eight two-byte characters are 56 bytes in memory but 28 on
    // disk.
    QTest::newRow("year and genre only") << QByteArray() << QByteArray("Tagged elsewhere") << 7;
    QTest::newRow("28 characters") << twentyEight << twentyEight << 7;
    QTest::newRow("28 two-byte characters") << kEAcute.repeated(28) << kEAcute.repeated(28) << 7;
    QTest::newRow("29 characters") << twentyEight + "9" << twentyEight + "9" << 0;
    QTest::newRow("30 characters") << twentyEight + "90" << twentyEight + "90" << 0;
}

void MP3TagTest::trackNumber()
{
    QFETCH(QByteArray, comment);
    QFETCH(QByteArray, commentAfter);
    QFETCH(int, trackAfter);

    const std::string path = Fixture(MutagenTrack7());
    TMP3Tag tag;
    tag.SetFilename(path);
    QCOMPARE(int(tag.Track()), 7);
    QCOMPARE(Bytes(tag.Comment()), QByteArray("Tagged elsewhere"));
    tag.SetYear("2001");
    tag.SetGenreID(80);
    if (!comment.isNull())
        tag.SetComment(comment.toStdString());
    tag.Save();
    QCOMPARE(int(tag.Track()), 7);

    TMP3Tag reread;
    reread.SetFilename(path);
    QCOMPARE(Texts(reread),
             (QByteArrayList{"Mutagen Song", "Artist A", "Album B", "2001", commentAfter}));
    QCOMPARE(int(reread.GenreID()), 80);
    QCOMPARE(int(reread.Track()), trackAfter);
    // The block is replaced in place, so the 144-byte file keeps its size.
    QCOMPARE(Contents(path).size(), MutagenTrack7().size());
}

void MP3TagTest::fullDisk_data()
{
    QTest::addColumn<QByteArray>("file");
    // resize below extends the file with a hole, so its pages past the written bytes hold no data
    // yet.
    QTest::addColumn<int>("size");  // past the bytes of file, a hole to this size

    // The audio ends inside a page: the appended block fills it before it needs one more.
    QTest::newRow("appended block") << Audio(4000) << 4000;
    // The tag block starts 64 bytes before a page that was never written.
    QTest::newRow("block in place") << Audio(4032) + SongBlock().left(64) << 4160;
}

// On a full file system a write that needs one more page stops part way; whatever it wrote
// must be undone.
void MP3TagTest::fullDisk()
{
    QFETCH(QByteArray, file);
    QFETCH(int, size);

    const SmallDisk disk;
    if (!disk.Mounted())
        QSKIP("cannot mount a small file system here");

    const std::string path = disk.Path() + "/song.mp3";
    {
        QFile song(QString::fromStdString(path));
        QVERIFY(song.open(QIODevice::WriteOnly));
        QCOMPARE(song.write(file), file.size());
        QVERIFY(song.resize(size));
    }
    const QByteArray before = Contents(path);
    const int filler = ::open((disk.Path() + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(filler >= 0);
    const QByteArray page(4096, 'f');
    // Fills the disk page by page until write returns 0 or fails.
    while (::write(filler, page.constData(), page.size()) > 0) {
    }
    // errno is read before close, which could change it; ENOSPC shows the disk really is full
    // rather than failing for another reason.
    const int fillError = errno;
    ::close(filler);
    QCOMPARE(fillError, ENOSPC);

    TMP3Tag tag;
    tag.SetFilename(path);
    tag.SetTitle("New title");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, tag.Save());
    const QByteArray after = Contents(path);
    // Size and last 128 bytes match the state before Save, so any partial write was undone. For
    // the appended case those 128 bytes are still audio.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.right(128), before.right(128));
    QVERIFY(!tag.Saved());
    // Error() holds the same text that the thrown exception carried.
    QCOMPARE(Bytes(tag.Error()), "Cannot write file \"" + Bytes(path) + "\". "
                                     + QByteArray(std::strerror(ENOSPC)));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(MP3TagTest)
#include "tst_mp3tag.moc"

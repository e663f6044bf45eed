/*
 * Checks WriteTags, which writes the TagFields that are set into the file each row names through a
 * TMP3Tag. It then sets the columns of the written fields to what the file now holds, and reports
 * to a PassProgress and a TagPassResult. All tests share one temporary folder; init clears only
 * the rows, and AddFile both writes a file and appends its row. The helpers build 128-byte ID3v1
 * blocks and read back a file's tail or its ID3v2 size, so each result is checked on the bytes on
 * disk.
 */
#include "batch/TagPass.h"
#include "tags/Id3v2Tag.h"
#include "tags/MP3Tag.h"
#include "tests/support/ByteText.h"
#include "tests/support/CountingProgress.h"
#include "tests/support/Id3v2Bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pads the text with NUL bytes up to width; every text passed here fits its field.
QByteArray Field(const char* text, int width)
{
    QByteArray field(text);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

// 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, with the title at offset 3, artist at 33, album at
// 63, year at 93, comment at 97 and the genre byte at 127, the offsets the tests below read.
QByteArray TagBlock(const char* title, const char* artist, const char* year, unsigned char genre)
{
    return "TAG" + Field(title, 30) + Field(artist, 30) + Field("Album", 30) + Field(year, 4)
        + Field("Note", 30) + QByteArray(1, static_cast<char>(genre));
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which then fail the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Tail(const QString& path)
{
    // The ID3v1 block sits in a file's last 128 bytes.
    return Contents(path).right(128);
}

int Id3v2Size(const QByteArray& file)
{
    if (!file.startsWith("ID3"))
        return 0;
    int size = 0;
    // Bytes 6 to 9 of an ID3v2 header carry 7 bits each: header bytes 00 00 02 01 give 2 << 7 | 1
    // = 257, so the tag with its 10-byte header spans 267 bytes.
    for (int at = 6; at < 10; ++at)
        size = size << 7 | (file[at] & 0x7F);
    return 10 + size;
}

} // namespace

class TagPassTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void yearOnlyKeepsTheRest();
    void genreWritesCodeAndColumn();
    void columnsShowWhatTheFileHolds();
    void fileFollowsTheCurrentName();
    void stopBetweenRows();
    void unopenableFilesAreSkipped();
    void countsSurviveAnError();
    void id3v2Frames_data();
    void id3v2Frames();
    void failedId3v2WriteLeavesFile();

private:
    RenameItem AddFile(const char* name, const QByteArray& content);

    QTemporaryDir m_dir;
    std::vector<RenameItem> m_rows;
};

void TagPassTest::init()
{
    m_rows.clear();
}

RenameItem TagPassTest::AddFile(const char* name, const QByteArray& content)
{
    QFile file(m_dir.filePath(QString::fromUtf8(name)));
    // Truncate lets a name that an earlier test used in the shared folder start again from content
    // alone.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    RenameItem row;
    row[RenameItem::OriginalName] = name;
    // The tests rely on this folder column ending in "/" together with the bare name to locate the
    // file.
    row[RenameItem::Path] = m_dir.path().toStdString() + "/";
    m_rows.push_back(row);
    return row;
}

void TagPassTest::yearOnlyKeepsTheRest()
{
    AddFile("tagged.mp3", QByteArray(200, 'x') + TagBlock("Song", "Band", "1980", 17));
    AddFile("bare.mp3", QByteArray(200, 'x'));
    TagFields fields;
    fields.year = "19991";  // the file and the column get four characters
    TMP3Tag tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);

    QCOMPARE(result.failures.count, 0);
    // The block keeps the title, artist and genre 17 and changes only the year; its padding comes
    // back as spaces where TagBlock had NULs.
    QCOMPARE(Tail(m_dir.filePath(QStringLiteral("tagged.mp3"))), TagBlock("Song", "Band", "1999", 17).replace('\0', ' '));
    // bare.mp3 had no block, so one is appended: 200 + 128 bytes, with a title of spaces, year
    // 1999 and genre byte 12.
    const QByteArray fresh = Tail(m_dir.filePath(QStringLiteral("bare.mp3")));
    QCOMPARE(fresh.left(3), QByteArray("TAG"));
    QCOMPARE(fresh.mid(93, 4), QByteArray("1999"));
    QCOMPARE(fresh.mid(3, 30), QByteArray(30, ' '));
    QCOMPARE(static_cast<unsigned char>(fresh[127]), 12);
    // Only the written field's column changes: Title stays empty even for tagged.mp3, whose file
    // holds "Song".
    for (const RenameItem& row : m_rows) {
        QCOMPARE(row[RenameItem::Year], std::string("1999"));
        QCOMPARE(row[RenameItem::Title], std::string());
    }
}

void TagPassTest::genreWritesCodeAndColumn()
{
    AddFile("a.mp3", QByteArray(10, 'x'));
    TagFields fields;
    fields.genreId = 0;
    fields.genreName = "Blues";
    TMP3Tag tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);
    // Genre code 0 goes into byte 127, and the column shows the name given beside it, not the
    // code.
    QCOMPARE(Tail(m_dir.filePath(QStringLiteral("a.mp3"))).at(127), '\0');
    QCOMPARE(m_rows[0][RenameItem::Genre], std::string("Blues"));
}

// A row shows a value only when its file holds it: cut to the field's width, and not at all
// when the save failed.
void TagPassTest::columnsShowWhatTheFileHolds()
{
    AddFile("kept.mp3", QByteArray(10, 'x'));
    AddFile("vanishing.mp3", QByteArray(10, 'x'));
    const QString vanishing = m_dir.filePath(QStringLiteral("vanishing.mp3"));
    TagFields fields;
    // 29 't' plus "é" make 30 Latin-1 characters, so "_cut" falls off, and the column shows the
    // same 30 characters in UTF-8.
    fields.title = std::string(29, 't') + "é" + "_cut";
    fields.artist = "Artist \u65E5";  // outside Latin-1: the file holds "?"
    fields.genreId = 0;
    fields.genreName = "Blues";
    TMP3Tag tag;
    // The second file goes away between the read of its tag and the save.
    tag.onChange = [&](TMP3Tag& changed) {
        if (changed.Filename() == QFile::encodeName(vanishing).toStdString())
            QFile::remove(vanishing);
    };
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);
    QCOMPARE(result.failures.count, 1);
    QCOMPARE(m_rows[0][RenameItem::Title], std::string(29, 't') + "é");
    QCOMPARE(m_rows[0][RenameItem::Artist], std::string("Artist ?"));
    QCOMPARE(m_rows[0][RenameItem::Genre], std::string("Blues"));
    // The failed row gets no values at all, not even the ones cut to fit.
    for (const RenameItem::Column column : {RenameItem::Title, RenameItem::Artist, RenameItem::Genre})
        QCOMPARE(m_rows[1][column], std::string());
}

void TagPassTest::fileFollowsTheCurrentName()
{
    AddFile("renamed.mp3", QByteArray(10, 'x'));
    AddFile("original.mp3", QByteArray(10, 'x'));
    // The file on disk carries the new name and old.mp3 does not exist, so the write succeeds only
    // if the new name is used.
    m_rows[0][RenameItem::OriginalName] = "old.mp3";
    m_rows[0][RenameItem::NewName] = "renamed.mp3";
    // A new name of spaces alone counts as none, so original.mp3 is written.
    m_rows[1][RenameItem::NewName] = "  ";
    TagFields fields;
    fields.title = "T";
    TMP3Tag tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);
    // "T " shows the one-character title padded with spaces.
    QCOMPARE(Tail(m_dir.filePath(QStringLiteral("renamed.mp3"))).mid(3, 2), QByteArray("T "));
    QCOMPARE(Tail(m_dir.filePath(QStringLiteral("original.mp3"))).mid(3, 2), QByteArray("T "));
}

void TagPassTest::stopBetweenRows()
{
    for (int i = 0; i < 50; ++i)
        AddFile(qPrintable(QStringLiteral("f%1.mp3").arg(i)), QByteArray(10, 'x'));
    TagFields fields;
    fields.artist = "A";
    TMP3Tag tag;
    // With this progress the test expects exactly ten rows written: 10 bytes + 128 = 138 for the
    // first ten, and 10 untouched bytes after them.
    CountingProgress progress(10);
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);
    for (int i = 0; i < 50; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("f%1.mp3").arg(i));
        QCOMPARE(QFileInfo(path).size(), i < 10 ? 138 : 10);
        // Rows past the stop keep empty columns, so the rows agree with their files.
        QCOMPARE(m_rows[i][RenameItem::Artist], std::string(i < 10 ? "A" : ""));
    }
}

// A file gone meanwhile and a FIFO are counted with their reasons; the rows after them are
// written all the same.
void TagPassTest::unopenableFilesAreSkipped()
{
    AddFile("first.mp3", QByteArray(10, 'x'));
    AddFile("gone.mp3", QByteArray(10, 'x'));
    AddFile("last.mp3", QByteArray(10, 'x'));
    QFile::remove(m_dir.filePath(QStringLiteral("gone.mp3")));
    QVERIFY(mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.mp3"))).constData(), 0644) == 0);
    // Copying row 0 and renaming the copy puts pipe.mp3 third, for the order first, gone, pipe,
    // last.
    m_rows.insert(m_rows.begin() + 2, m_rows[0]);
    m_rows[2][RenameItem::OriginalName] = "pipe.mp3";
    TagFields fields;
    fields.album = "B";
    TMP3Tag tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, tag, progress, result);
    // All four rows count as handled, the two failures among them; the failures are named in row
    // order, and the reason given is the first one's and names its file.
    QCOMPARE(result.handled, 4);
    QCOMPARE(result.failures.count, 2);
    QCOMPARE(result.failures.firstNames, (std::vector<std::string>{"gone.mp3", "pipe.mp3"}));
    QVERIFY(result.failures.firstReason.find("gone.mp3") != std::string::npos);
    // 138 is the 10 bytes plus an appended 128-byte block, for the rows on both sides of the
    // failures.
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("first.mp3"))).size(), 138);
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("last.mp3"))).size(), 138);
    QCOMPARE(m_rows[0][RenameItem::Album], std::string("B"));
    QCOMPARE(m_rows[3][RenameItem::Album], std::string("B"));
}

// What the pass counted before an error ended it stays in the caller's result.
void TagPassTest::countsSurviveAnError()
{
    AddFile("gone.mp3", QByteArray(10, 'x'));
    AddFile("a.mp3", QByteArray(10, 'x'));
    QFile::remove(m_dir.filePath(QStringLiteral("gone.mp3")));
    class ErrorAfterTwo : public PassProgress {
    public:
        bool Continue() override { return true; }
        // Throws on the call for the second row, after both rows were handled, by which time
        // gone.mp3 has already failed.
        void Advance(std::size_t index) override
        {
            if (index == 1)
                throw std::runtime_error("late error");
        }
    } progress;
    TagFields fields;
    fields.year = "2001";
    TMP3Tag tag;
    TagPassResult result;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteTags(m_rows, fields, tag, progress, result));
    // The counts stay in result although WriteTags ends with the exception.
    QCOMPARE(result.handled, 2);
    QCOMPARE(result.failures.count, 1);
    QCOMPARE(result.failures.firstNames, std::vector<std::string>{"gone.mp3"});
}

void TagPassTest::id3v2Frames_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<bool>("v1");
    QTest::addColumn<QByteArray>("shownTitle");

    const QByteArray title = "A title longer than thirty characters";
    // Title and track frames plus a picture: only the title is rewritten, and the track and the
    // picture must stay.
    const QByteArrayList frames = {Id3Text(3, "TIT2", "Old"), Id3Text(3, "TRCK", "7"), Id3Picture(3)};
    // With zero padding the tag must grow for the longer title; 300 bytes of padding give it room
    // inside the tag.
    QTest::newRow("ID3v2 only, grows") << Id3Tag(3, frames, 0) << false << title;
    QTest::newRow("ID3v2 only, within padding") << Id3Tag(3, frames, 300) << false << title;
    // With an ID3v1 block present, the column shows the 30-character title even though the ID3v2
    // tag holds all of it.
    QTest::newRow("both tags") << Id3Tag(4, {Id3Text(4, "TIT2", "Old"), Id3Text(4, "TRCK", "7")}, 0) << true << title.left(30);
    QTest::newRow("ID3v1 only") << QByteArray() << true << title.left(30);
    QTest::newRow("no tag") << QByteArray() << false << title.left(30);
}

// The fields go into the ID3v1 block and into the frames of an ID3v2 tag the file has, without
// making one where there was none; the rest of the tag, the audio and the mode stay. A row that
// shows the ID3v2 tag shows what its frames hold.
void TagPassTest::id3v2Frames()
{
    QFETCH(QByteArray, tag);
    QFETCH(bool, v1);
    QFETCH(QByteArray, shownTitle);

    const QByteArray audio = MpegAudio(10);
    AddFile("song.mp3", tag + audio + (v1 ? TagBlock("Song", "Band", "1980", 17) : QByteArray()));
    const QString path = m_dir.filePath(QStringLiteral("song.mp3"));
    const QByteArray encoded = QFile::encodeName(path);
    // Mode 0440 is checked again after the pass: the write must succeed with it and must not
    // change it.
    QVERIFY(::chmod(encoded.constData(), 0440) == 0);
    TagFields fields;
    fields.title = "A title longer than thirty characters";
    fields.year = "2009";
    fields.genreId = 0;
    fields.genreName = "Blues";
    TMP3Tag v1Tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, v1Tag, progress, result);

    QCOMPARE(result.failures.count, 0);
    const QByteArray now = Contents(path);
    struct stat info {};
    QVERIFY(::stat(encoded.constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0440u);
    // The audio follows the ID3v2 tag unchanged, and 128 more bytes after it mean every row ends
    // with an ID3v1 block, appended where the file had none.
    QCOMPARE(now.mid(Id3v2Size(now), audio.size()), audio);
    QCOMPARE(now.size(), Id3v2Size(now) + audio.size() + 128);
    QCOMPARE(Tail(path).mid(3, 30), QByteArray("A title longer than thirty cha"));
    TId3v2Tag v2;
    v2.SetFilename(path.toStdString());
    // No ID3v2 tag is made for a file that had none.
    QCOMPARE(v2.Present(), !tag.isEmpty());
    if (v2.Present()) {
        QCOMPARE(Bytes(v2.Title()), QByteArray("A title longer than thirty characters"));
        QCOMPARE(v2.Year(), std::string("2009"));
        QCOMPARE(v2.Genre(), std::string("Blues"));
        // now[3] is the written tag's major version, so the expected track frame is built in that
        // version's form.
        QVERIFY(now.left(Id3v2Size(now)).contains(Id3Text(now[3], "TRCK", "7")));
        // The picture is there after the pass exactly where the fixture had one.
        QCOMPARE(now.left(Id3v2Size(now)).contains(Id3Picture(3)), tag.contains(Id3Picture(3)));
    }
    QCOMPARE(Bytes(m_rows[0][RenameItem::Title]), shownTitle);
    QCOMPARE(m_rows[0][RenameItem::Year], std::string("2009"));
    QCOMPARE(m_rows[0][RenameItem::Genre], std::string("Blues"));
}

// Where the ID3v2 tag cannot be written (here the copy of the file that it needs does not fit on
// the disk), the ID3v1 block already written is put back: the file is left as it was, and counted.
void TagPassTest::failedId3v2WriteLeavesFile()
{
    const QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    // Mounting needs privilege; without it the test is skipped.
    if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small file system here");
    // MNT_DETACH detaches the mount even while something still uses it.
    const auto unmount = qScopeGuard([&point] { ::umount2(point.constData(), MNT_DETACH); });

    // Both end inside a page that has room for an appended block.
    const QByteArray tag = Id3Tag(4, {Id3Text(4, "TIT2", "Old"), Id3Picture(4)}, 0);
    // The first file has an ID3v1 block to rewrite in place, and the second has none, so one is
    // appended.
    const QByteArrayList files = {tag + MpegAudio(10) + TagBlock("Song", "Band", "1980", 17), tag + MpegAudio(10)};
    for (int i = 0; i < files.size(); ++i) {
        QFile song(QString::fromUtf8(point) + QStringLiteral("/song%1.mp3").arg(i));
        QVERIFY(song.open(QIODevice::WriteOnly));
        QCOMPARE(song.write(files[i]), files[i].size());
        RenameItem row;
        row[RenameItem::OriginalName] = Str("song" + QByteArray::number(i) + ".mp3");
        row[RenameItem::Path] = point.toStdString() + "/";
        m_rows.push_back(row);
    }
    const int filler = ::open(point + "/filler", O_WRONLY | O_CREAT, 0644);
    QVERIFY(filler >= 0);
    const QByteArray page(4096, 'f');
    // Writes pages until the file system is full, so any further page the pass needs fails with
    // ENOSPC.
    while (::write(filler, page.constData(), page.size()) > 0) {
    }
    ::close(filler);

    TagFields fields;
    // A 200-byte title cannot fit in the old ID3v2 tag, so the tag must grow.
    fields.title = std::string(200, 't');
    TMP3Tag v1Tag;
    CountingProgress progress;
    TagPassResult result;
    WriteTags(m_rows, fields, v1Tag, progress, result);

    QCOMPARE(result.handled, 2);
    QCOMPARE(result.failures.count, 2);
    // Both rows fail, and the reason carries the system's text for ENOSPC.
    QVERIFY(result.failures.firstReason.find(std::strerror(ENOSPC)) != std::string::npos);
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(Contents(QString::fromUtf8(point) + QStringLiteral("/song%1.mp3").arg(i)), files[i]);
        QCOMPARE(m_rows[i][RenameItem::Title], std::string());
    }
    // Three files means the two songs and the filler, so no temporary copy is left behind.
    QCOMPARE(QDir(QString::fromUtf8(point)).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

QTEST_APPLESS_MAIN(TagPassTest)
#include "tst_tagpass.moc"

/*
 * Tests TId3v2Tag, which reads title, artist, album, year and genre from an ID3v2 tag at the start
 * of an MP3 and writes changes back with Save. Each file is built byte by byte with the Id3v2Bytes
 * helpers, mostly written as a fresh numbered fixture. The results are checked through the class
 * and, on the raw bytes, through the local TagSize and Frames readers, which parse the header and
 * frames separately from the class. Write tests check that untouched frames, the bytes after the
 * tag and the file mode survive, and that the inode survives where padding allows. Failure tests
 * check that the file stays byte for byte.
 */
#include "tags/Id3v2Tag.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/ByteText.h"
#include "tests/support/Id3v2Bytes.h"

#include <QDir>
#include <QFile>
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

QByteArray Contents(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // Gives an empty array when the file cannot be opened, so a vanished file compares unequal to
    // any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat Stat(const std::string& path)
{
    // The result of stat is ignored; on failure the zeroed struct comes back, with inode and mode
    // 0.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

int TagSize(const QByteArray& file)
{
    // Reads the four synchsafe size bytes at offsets 6 to 9, seven bits each, and adds the 10-byte
    // header. For example, bytes 0,0,1,0 give 128 + 10 = 138. A footer is not counted.
    int size = 0;
    for (int at = 6; at < 10; ++at)
        size = size << 7 | (file[at] & 0x7F);
    return 10 + size;
}

// The frames of the tag at the start of the file, each with its header, read the plain way.
QByteArrayList Frames(const QByteArray& file)
{
    QByteArrayList frames;
    // The version byte decides how each frame's size is read.
    const int version = file[3];
    const int end = TagSize(file);
    int at = 10;
    // Stops when no full 10-byte frame header fits before the tag's end, or at a zero byte, where
    // padding begins.
    while (at + 10 <= end && file[at] != '\0') {
        int size = 0;
        for (int i = 4; i < 8; ++i)
            size = version == 4 ? size << 7 | (file[at + i] & 0x7F) : size << 8 | static_cast<unsigned char>(file[at + i]);
        frames << file.mid(at, 10 + size);
        at += 10 + size;
    }
    return frames;
}

QByteArrayList Fields(const TId3v2Tag& tag)
{
    // The comment is not among these, so comment changes are checked on the frame bytes instead.
    return {Bytes(tag.Title()), Bytes(tag.Artist()), Bytes(tag.Album()), Bytes(tag.Year()), Bytes(tag.Genre())};
}

void Change(TId3v2Tag& tag, const QByteArray& field, const QByteArray& value)
{
    // Maps a field name from a data table to its setter; an unknown name fails the test.
    const std::string text = Str(value);
    if (field == "title")
        tag.SetTitle(text);
    else if (field == "artist")
        tag.SetArtist(text);
    else if (field == "year")
        tag.SetYear(text);
    else if (field == "comment")
        tag.SetComment(text);
    else
        QFAIL("unknown field");
}

// Six bytes of UTF-8 outside Latin-1, used to force the non-Latin-1 text encodings.
const QByteArray kJapan = "\xE6\x97\xA5\xE6\x9C\xAC";

} // namespace

class Id3v2TagTest : public QObject {
    Q_OBJECT

private slots:
    void readTag_data();
    void readTag();
    void write_data();
    void write();
    void frameRules_data();
    void frameRules();
    void unusualTags_data();
    void unusualTags();
    void nothingToWrite_data();
    void nothingToWrite();
    void linkStaysLink();
    void fullDisk_data();
    void fullDisk();

private:
    std::string Fixture(const QByteArray& bytes);

    QTemporaryDir m_dir;
    int m_files = 0;
};

std::string Id3v2TagTest::Fixture(const QByteArray& bytes)
{
    // m_files gives each call a new file name, so no row reuses another row's file. qFatal is used
    // because QVERIFY cannot return from a function that returns a value.
    const std::string path = m_dir.filePath(QStringLiteral("file%1.mp3").arg(++m_files)).toStdString();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", path.c_str());
    return path;
}

void Id3v2TagTest::readTag_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QByteArrayList>("fields");  // title, artist, album, year, genre

    const QByteArray audio = MpegAudio(3);
    // The genre reference "(17)" is read as its name, and the Latin-1 title byte comes back as
    // UTF-8.
    QTest::newRow("v2.3 Latin-1, genre code")
        << Id3Tag(3, {Id3Text(3, "TIT2", "Caf\xE9"), Id3Text(3, "TPE1", "Band"), Id3Text(3, "TALB", "Disc"),
                      Id3Text(3, "TYER", "1999"), Id3Text(3, "TCON", "(17)")}, 100) + audio
        << true << true << QByteArrayList{"Caf\xC3\xA9", "Band", "Disc", "1999", "Rock"};
    // UTF-8 (encoding 3), two artists, a full date, a code our table spells its own way.
    QTest::newRow("v2.4 UTF-8, values, date")
        << Id3Tag(4, {Id3Frame(4, "TIT2", '\3' + kJapan), Id3Frame(4, "TPE1", QByteArray("\3A\0B", 4)),
                      Id3Text(4, "TDRC", "2003-04-05"), Id3Text(4, "TCON", "67")}, 0) + audio
        << true << true << QByteArrayList{kJapan, "A / B", "", "2003", "Psychadelic"};
    QTest::newRow("v2.4 genre text")
        << Id3Tag(4, {Id3Text(4, "TCON", "Chiptune")}, 10) + audio
        << true << true << QByteArrayList{"", "", "", "", "Chiptune"};
    // TagLib reads 2.2 but writes only 2.3 and 2.4.
    QTest::newRow("v2.2")
        << QByteArray("ID3\2\0\0", 6) + Synchsafe(10) + QByteArray("TT2\0\0\4\0Old", 10) + audio
        << true << false << QByteArrayList{"Old", "", "", "", ""};
    // An ID3v1 block alone does not count as an ID3v2 tag.
    QTest::newRow("ID3v1 only")
        << audio + Id3v1Block("Title", "Artist") << false << false << QByteArrayList{"", "", "", "", ""};
    // A tag is looked for only at offset 0.
    QTest::newRow("tag after other bytes")
        << "xxxx" + Id3Tag(3, {Id3Text(3, "TIT2", "Late")}, 0) + audio
        << false << false << QByteArrayList{"", "", "", "", ""};
    // A tag whose declared size runs past the end of the file is treated as absent.
    QTest::newRow("tag cut short")
        << Id3Tag(3, {Id3Text(3, "TIT2", "Cut")}, 500).left(100)
        << false << false << QByteArrayList{"", "", "", "", ""};
}

void Id3v2TagTest::readTag()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    QFETCH(bool, writable);
    QFETCH(QByteArrayList, fields);

    TId3v2Tag tag;
    // Another file is loaded first, so a title left over from it would show; SetFilename must drop
    // the earlier values.
    tag.SetFilename(Fixture(Id3Tag(3, {Id3Text(3, "TIT2", "Before")}, 0)));
    tag.SetFilename(Fixture(file));
    QCOMPARE(tag.Present(), present);
    QCOMPARE(tag.Writable(), writable);
    QCOMPARE(Fields(tag), fields);
}

void Id3v2TagTest::write_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("inPlace");

    // inPlace is whether the file keeps its inode. 400 bytes of padding absorb the longer frames;
    // 0 or 20 bytes force a rewrite to a new file.
    QTest::newRow("v2.3 within padding") << 3 << 400 << false << true;
    QTest::newRow("v2.3 grows") << 3 << 0 << false << false;
    QTest::newRow("v2.3 picture, grows") << 3 << 20 << true << false;
    QTest::newRow("v2.4 within padding") << 4 << 400 << false << true;
    QTest::newRow("v2.4 grows") << 4 << 0 << false << false;
    QTest::newRow("v2.4 picture, within padding") << 4 << 400 << true << true;
}

// The six fields change in place of their frames; every other frame, the version, the bytes after
// the tag and the file's mode stay.
void Id3v2TagTest::write()
{
    QFETCH(int, version);
    QFETCH(int, padding);
    QFETCH(bool, picture);
    QFETCH(bool, inPlace);

    const QByteArray track = Id3Text(version, "TRCK", "3/12");
    const QByteArray lyrics = Id3Frame(version, "USLT", QByteArray("\0eng\0la la la", 13));
    const QByteArray loudness = Id3Comment(version, "iTunNORM", " 000001F4 00000200");
    const QByteArray gain = Id3Frame(version, "TXXX", QByteArray("\0REPLAYGAIN_TRACK_GAIN\0-6.50 dB", 31));
    QByteArrayList kept = {track, lyrics, loudness, gain};
    if (picture)
        kept << Id3Picture(version);
    const QByteArrayList before = {Id3Text(version, "TIT2", "Old title"), track, Id3Text(version, "TPE1", "Old artist"),
                                   Id3Text(version, "TALB", "Old album"), lyrics,
                                   Id3Text(version, version == 3 ? "TYER" : "TDRC", "1999"),
                                   Id3Comment(version, "", "old"), loudness, Id3Text(version, "TCON", "Rock"), gain};
    // The bytes after the tag, which must survive unchanged, include an ID3v1 block as well as the
    // audio.
    const QByteArray audio = MpegAudio(20) + Id3v1Block("v1 title", "v1 artist");
    const std::string path = Fixture(Id3Tag(version, picture ? before + QByteArrayList{Id3Picture(version)} : before, padding) + audio);
    // An unusual mode, so a rewritten file that took the default mode would fail the mode check.
    QVERIFY(::chmod(path.c_str(), 0640) == 0);
    const QByteArray old = Contents(path);
    const ino_t oldInode = Stat(path).st_ino;

    // Longer than an ID3v1 title, so cutting the text to that length would show.
    const QByteArray title = "A title far longer than the thirty characters of ID3v1";
    TId3v2Tag tag;
    tag.SetFilename(path);
    tag.SetTitle(Str(title));
    tag.SetArtist("\xC3\x84rtist");
    tag.SetAlbum(Str("Album " + kJapan));
    tag.SetYear("2009");
    tag.SetComment("new");
    tag.SetGenre("Blues");
    const FileStatus saved = tag.Save();
    QVERIFY2(saved.ok, saved.error.c_str());

    const QByteArray now = Contents(path);
    QCOMPARE(int(now[3]), version);
    QCOMPARE(now.mid(TagSize(now)), audio);
    QCOMPARE(Stat(path).st_ino == oldInode, inPlace);
    QCOMPARE(Stat(path).st_mode & 07777, 0640u);
    // No temporary file from a rewrite may be left behind, hidden ones included.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".quillmark-")), QStringList());
    const QByteArrayList frames = Frames(now);
    if (inPlace) {
        // In place, the padding takes up the growth and the declared tag size stays the same.
        QCOMPARE(TagSize(now), TagSize(old));
    } else {
        // A rewritten tag is its header, its frames and 1024 bytes of padding.
        QCOMPARE(TagSize(now), 10 + frames.join().size() + 1024);
    }
    QByteArrayList ids;
    for (const QByteArray& frame : frames)
        ids << frame.left(4);
    // Replaced frames keep their positions. The described COMM frame stays right after the plain
    // comment, which is replaced where it stood.
    QByteArrayList expectedIds = {"TIT2", "TRCK", "TPE1", "TALB", "USLT", version == 3 ? "TYER" : "TDRC", "COMM", "COMM", "TCON", "TXXX"};
    if (picture)
        expectedIds << "APIC";
    QCOMPARE(ids, expectedIds);
    for (const QByteArray& frame : kept)
        QVERIFY2(frames.contains(frame), frame.left(4).constData());
    // All the new values here are ASCII, so they are written with encoding byte 0, as Id3Text
    // builds them.
    QCOMPARE(frames[0], Id3Text(version, "TIT2", title));
    QCOMPARE(frames[6], Id3Comment(version, "", "new"));

    TId3v2Tag reread;
    reread.SetFilename(path);
    // A fresh object rereads the file, so the values come from disk, not from the writer's memory.
    QCOMPARE(Fields(reread), (QByteArrayList{title, "\xC3\x84rtist", "Album " + kJapan, "2009", "Blues"}));
}

void Id3v2TagTest::frameRules_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArrayList>("after");

    const QByteArray track3 = Id3Text(3, "TRCK", "1");
    const QByteArray track4 = Id3Text(4, "TRCK", "1");
    QTest::newRow("empty text removes the frame")
        << 3 << QByteArrayList{Id3Text(3, "TIT2", "A"), track3} << QByteArray("title") << QByteArray()
        << QByteArrayList{track3};
    // The first duplicate takes the new value in its place and the later one is dropped.
    QTest::newRow("duplicates become one")
        << 4 << QByteArrayList{Id3Text(4, "TIT2", "A"), track4, Id3Text(4, "TIT2", "B")} << QByteArray("title")
        << QByteArray("C") << QByteArrayList{Id3Text(4, "TIT2", "C"), track4};
    QTest::newRow("a missing frame goes last")
        << 3 << QByteArrayList{track3} << QByteArray("artist") << QByteArray("X")
        << QByteArrayList{track3, Id3Text(3, "TPE1", "X")};
    QTest::newRow("comments with a description stay")
        << 3 << QByteArrayList{Id3Comment(3, "iTunSMPB", "gapless"), Id3Comment(3, "", "old")} << QByteArray("comment")
        << QByteArray("new") << QByteArrayList{Id3Comment(3, "iTunSMPB", "gapless"), Id3Comment(3, "", "new")};
    QTest::newRow("no comment leaves the others")
        << 4 << QByteArrayList{Id3Comment(4, "iTunSMPB", "gapless"), Id3Comment(4, "", "old")} << QByteArray("comment")
        << QByteArray() << QByteArrayList{Id3Comment(4, "iTunSMPB", "gapless")};
    QTest::newRow("a comment keeps its language")
        << 4 << QByteArrayList{Id3Frame(4, "COMM", QByteArray("\0deu\0alt", 8))} << QByteArray("comment")
        << QByteArray("neu") << QByteArrayList{Id3Frame(4, "COMM", QByteArray("\0deu\0neu", 8))};
    // Only the leading four-digit year is replaced; the month, day and time stay.
    QTest::newRow("v2.4 year keeps month and day")
        << 4 << QByteArrayList{Id3Text(4, "TDRC", "2003-04-05T10:00")} << QByteArray("year") << QByteArray("2009")
        << QByteArrayList{Id3Text(4, "TDRC", "2009-04-05T10:00")};
    // A value that is not four digits replaces the whole date.
    QTest::newRow("v2.4 year that is no year")
        << 4 << QByteArrayList{Id3Text(4, "TDRC", "2003-04-05")} << QByteArray("year") << QByteArray("19")
        << QByteArrayList{Id3Text(4, "TDRC", "19")};
    QTest::newRow("v2.3 year beside its date")
        << 3 << QByteArrayList{Id3Text(3, "TYER", "2003"), Id3Text(3, "TDAT", "0504")} << QByteArray("year")
        << QByteArray("2009") << QByteArrayList{Id3Text(3, "TYER", "2009"), Id3Text(3, "TDAT", "0504")};
    // A 2.4 tag's TYER is turned into TDRC when the year changes.
    QTest::newRow("a year frame of the other version")
        << 4 << QByteArrayList{Id3Text(4, "TYER", "2003")} << QByteArray("year") << QByteArray("2009")
        << QByteArrayList{Id3Text(4, "TDRC", "2009")};
    // Outside Latin-1: UTF-16 with a byte order mark in 2.3, UTF-8 in 2.4.
    QTest::newRow("v2.3 UTF-16")
        << 3 << QByteArrayList{} << QByteArray("title") << kJapan
        << QByteArrayList{Id3Frame(3, "TIT2", QByteArray("\1\xFF\xFE\xE5\x65\x2C\x67", 7))};
    QTest::newRow("v2.4 UTF-8")
        << 4 << QByteArrayList{} << QByteArray("title") << kJapan << QByteArrayList{Id3Frame(4, "TIT2", '\3' + kJapan)};
}

void Id3v2TagTest::frameRules()
{
    QFETCH(int, version);
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, value);
    QFETCH(QByteArrayList, after);

    // 200 bytes of padding let each change fit; only the resulting frame list, in order and byte
    // for byte, is compared.
    const std::string path = Fixture(Id3Tag(version, before, 200) + MpegAudio(2));
    TId3v2Tag tag;
    tag.SetFilename(path);
    Change(tag, field, value);
    QVERIFY(tag.Save().ok);
    QCOMPARE(Frames(Contents(path)), after);
}

void Id3v2TagTest::unusualTags_data()
{
    QTest::addColumn<QByteArray>("tag");

    const QByteArrayList frames3 = {Id3Text(3, "TIT2", "Old"), Id3Text(3, "TRCK", "3/12")};
    const QByteArrayList frames4 = {Id3Text(4, "TIT2", "Old"), Id3Text(4, "TRCK", "3/12")};
    // No byte 0xFF in it, so the unsynchronised frames are the plain ones.
    QTest::newRow("v2.3 unsynchronised") << Id3Tag(3, frames3, 30, '\x80');
    QByteArray extended = Id3Tag(3, frames3, 30, '\x40');
    extended.insert(10, QByteArray("\0\0\0\6\0\0\0\0\0\0", 10));
    // TagSize still reads the old size here. The old total minus the 10-byte header is the old
    // body; adding the 10 inserted bytes gives the new body size. For example, a body of 60
    // becomes 70.
    extended.replace(6, 4, Synchsafe(TagSize(extended) - 10 + 10));
    QTest::newRow("v2.3 extended header") << extended;
    const QByteArray footed = Id3Tag(4, frames4, 0, '\x10');
    // The footer is "3DI" followed by the header's version, flags and size bytes at offsets 3 to
    // 9.
    QTest::newRow("v2.4 footer") << footed + "3DI" + footed.mid(3, 7);
    // Written with 2.3 sizes, as some players do; the frame is longer than 127 bytes.
    const QByteArray longText = QByteArray(200, 'n');
    // The text frame is 201 bytes, over 127, so reading its size as synchsafe would give a
    // different length.
    QTest::newRow("v2.4 plain frame sizes")
        << Id3Tag(4, {Id3Text(3, "TIT2", "Old"), Id3Text(3, "TXXX", longText), Id3Text(3, "TRCK", "3/12")}, 0);
}

// An extended header and a footer go; an unsynchronised tag, and one whose frame sizes do not fit its
// version, are written as TagLib renders them. Each keeps its version and its other frames.
void Id3v2TagTest::unusualTags()
{
    QFETCH(QByteArray, tag);

    const QByteArray audio = MpegAudio(4);
    const std::string path = Fixture(tag + audio);
    const int version = tag[3];
    TId3v2Tag v2;
    v2.SetFilename(path);
    QCOMPARE(Bytes(v2.Title()), QByteArray("Old"));
    v2.SetTitle("New");
    const FileStatus saved = v2.Save();
    QVERIFY2(saved.ok, saved.error.c_str());

    const QByteArray now = Contents(path);
    QCOMPARE(int(now[3]), version);
    // After saving, the flags byte is zero: no unsynchronisation, extended header or footer flag
    // remains.
    QCOMPARE(int(now[5]), 0);
    QCOMPARE(now.mid(TagSize(now)), audio);
    const QByteArrayList frames = Frames(now);
    // The new title stays in the first frame's place.
    QCOMPARE(frames.first(), Id3Text(version, "TIT2", "New"));
    QVERIFY(frames.contains(Id3Text(version, "TRCK", "3/12")));
    v2.SetFilename(path);
    QCOMPARE(Bytes(v2.Title()), QByteArray("New"));
}

void Id3v2TagTest::nothingToWrite_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("no tag") << MpegAudio(2) + Id3v1Block("T", "A");
    QTest::newRow("v2.2") << QByteArray("ID3\2\0\0", 6) + Synchsafe(10) + QByteArray("TT2\0\0\4\0Old", 10) + MpegAudio(2);
}

// Save never makes a tag of its own, nor changes the version of one.
void Id3v2TagTest::nothingToWrite()
{
    QFETCH(QByteArray, file);

    const std::string path = Fixture(file);
    TId3v2Tag tag;
    tag.SetFilename(path);
    tag.SetTitle("New");
    const FileStatus saved = tag.Save();
    QVERIFY(!saved.ok);
    // The error names the file, and the file stays byte for byte.
    QVERIFY(saved.error.find(path) != std::string::npos);
    QCOMPARE(Contents(path), file);
}

void Id3v2TagTest::linkStaysLink()
{
    const std::string target = Fixture(Id3Tag(3, {Id3Text(3, "TIT2", "Old")}, 0) + MpegAudio(2));
    const std::string link = m_dir.filePath(QStringLiteral("link.mp3")).toStdString();
    QVERIFY(::symlink(target.c_str(), link.c_str()) == 0);
    TId3v2Tag tag;
    tag.SetFilename(link);
    // Longer than the old title with no padding, so the tag must grow. The link must still be a
    // link afterwards, and its target must hold the new title.
    tag.SetTitle("A longer title than fits");
    QVERIFY(tag.Save().ok);
    struct stat info {};
    QVERIFY(::lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
    tag.SetFilename(target);
    QCOMPARE(tag.Title(), std::string("A longer title than fits"));
}

void Id3v2TagTest::fullDisk_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("written");

    QTest::newRow("the copy does not fit") << 0 << false;
    QTest::newRow("in place, no more room needed") << 300 << true;
}

// A tag that must grow needs a whole copy of the file; where the disk has no room for it, the
// file stays byte for byte and no copy is left.
void Id3v2TagTest::fullDisk()
{
    QFETCH(int, padding);
    QFETCH(bool, written);

    // Mounting needs root; without it the test skips rather than fails.
    const SmallDisk disk;
    if (!disk.Mounted())
        QSKIP("cannot mount a small file system here");

    const std::string path = disk.Path() + "/song.mp3";
    // The picture makes the file large, and with padding 0 any growth needs a whole copy.
    const QByteArray before = Id3Tag(4, {Id3Text(4, "TIT2", "Old"), Id3Picture(4)}, padding) + MpegAudio(20);
    {
        QFile song(QString::fromStdString(path));
        QVERIFY(song.open(QIODevice::WriteOnly));
        QCOMPARE(song.write(before), before.size());
    }
    const int filler = ::open((disk.Path() + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(filler >= 0);
    const QByteArray page(4096, 'f');
    // Writes 4096-byte pages until the disk refuses, leaving no free room.
    while (::write(filler, page.constData(), page.size()) > 0) {
    }
    ::close(filler);

    TId3v2Tag tag;
    tag.SetFilename(path);
    // The frame grows from "\0Old" (4 bytes) to 201 bytes, 197 more. That fits in 300 bytes of
    // padding; with none, it needs a copy.
    tag.SetTitle(std::string(200, 't'));
    const FileStatus saved = tag.Save();
    QCOMPARE(saved.ok, written);
    QCOMPARE(Contents(path) == before, !written);
    // Only the filler and the song remain, so a failed copy leaves no partial file.
    QCOMPARE(QDir(QString::fromStdString(disk.Path())).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("filler"), QStringLiteral("song.mp3")}));
    if (!written)
        QVERIFY(saved.error.find(std::strerror(ENOSPC)) != std::string::npos);
}

QTEST_GUILESS_MAIN(Id3v2TagTest)
#include "tst_id3v2tag.moc"

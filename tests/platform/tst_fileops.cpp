/*
 * Runs the file operations against a fresh temporary folder in each test. SystemFileOps moves,
 * renames, copies and lists; MoveFileByLink moves; WriteWholeFile writes a file from pieces of
 * text; and FakeFileOps fails a chosen call. Each test compares a snapshot of the whole tree,
 * taken by raw name bytes with lstat, against what it expects, so any stray or leftover entry
 * shows. FolderEvents reads the kernel's inotify events for one folder, to see which names a write
 * touched.
 */
#include "platform/FileOps.h"
#include "platform/FileWrite.h"
#include "platform/TemporaryFiles.h"
#include "tests/support/FakeFileOps.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Tree = std::map<std::string, std::string>;

// The stream closes at the end of the statement, so the bytes are on disk when the next line runs.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every entry below root by its raw name bytes: folders as "name/", files with their content.
void AddTree(const std::string& root, const std::string& prefix, Tree& tree)
{
    DIR* dir = ::opendir((root + prefix).c_str());
    QVERIFY(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string relative = prefix + name;
        struct stat info {};
        ::lstat((root + relative).c_str(), &info);
        if (S_ISDIR(info.st_mode)) {
            // Folders get an entry of their own ending in "/", so an empty folder still shows and
            // Renamed can move it.
            tree[relative + '/'] = {};
            AddTree(root, relative + '/', tree);
        } else {
            tree[relative] = S_ISREG(info.st_mode) ? ReadFile(root + relative) : "<not a file>";
        }
    }
    ::closedir(dir);
}

Tree Snapshot(const std::string& root)
{
    Tree tree;
    AddTree(root, {}, tree);
    return tree;
}

// One line an entry, for comparisons that show what differs.
QStringList Lines(const Tree& tree)
{
    QStringList lines;
    for (const auto& [name, content] : tree) {
        // Percent-encoding keeps bytes that are not UTF-8 readable in a failed comparison, while
        // spaces and "/" stay as they are.
        lines << QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding(" /")) + u" = "_s
                + QString::fromLatin1(QByteArray::fromStdString(content).toPercentEncoding(" "));
    }
    return lines;
}

// The tree after `from` (a file, or a folder with all it holds) took the name `to`.
Tree Renamed(const Tree& tree, const std::string& from, const std::string& to)
{
    Tree result;
    for (const auto& [name, content] : tree) {
        // The "/" keeps siblings out: renaming "Trip" to "Travel" turns "Trip/" and "Trip/inside"
        // into "Travel/" and "Travel/inside", while a name like "Trip2" stays.
        if (name == from || name.starts_with(from + '/'))
            result[to + name.substr(from.size())] = content;
        else
            result[name] = content;
    }
    return result;
}

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// Makes an entry look as if a run long gone left it.
void MakeOld(const std::string& path)
{
    const timespec times[2] = {{978350400, 0}, {978350400, 0}};
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself, not those of its target.
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

bool IsOurTemporaryName(const std::string& name)
{
    // A dot, a fixed word, a hyphen, exactly eight lower-case letters or digits, then ".tmp";
    // upper case or seven characters do not match.
    static const QRegularExpression pattern(u"^\\.quillmark-[0-9a-z]{8}\\.tmp$"_s);
    return pattern.match(QString::fromUtf8(name)).hasMatch();
}

// The names created, written and renamed into one folder, as the kernel reports them.
class FolderEvents {
public:
    struct Event {
        std::uint32_t mask;
        std::string name;
    };

    // Nonblocking, so Take returns once the queue is empty instead of waiting; only creations,
    // writes and renames into the folder are watched.
    explicit FolderEvents(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO);
    }
    ~FolderEvents() { ::close(m_fd); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    std::vector<Event> Take() const
    {
        std::vector<Event> events;
        alignas(inotify_event) char buffer[64 * 1024];
        // The loop ends when read fails on the empty queue.
        for (ssize_t size; (size = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The name is padded with NUL bytes up to len, so the string ends at its first
                // NUL.
                events.push_back({event->mask, event->name});
                // Each event is a fixed header followed by len bytes of name, so the next one
                // starts right after them.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int m_fd;
};

} // namespace

class TestFileOps : public QObject {
    Q_OBJECT

private:
    // An optional, so that init can replace the folder with a new one for each test.
    std::optional<QTemporaryDir> m_dir;
    std::string m_root;

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // m_root ends in "/", so paths are built by appending a name, and it holds the encoded
        // path bytes.
        m_root = QFile::encodeName(m_dir->path()).toStdString() + '/';
    }

    // QTemporaryDir cannot remove names that are not UTF-8.
    void cleanup()
    {
        const auto removeEntry = [](const char* path, const struct stat*, int, FTW*) {
            return ::remove(path);
        };
        // FTW_DEPTH visits a folder's contents before the folder itself, so remove finds it empty,
        // and FTW_PHYS removes links without following them; the root goes too.
        QCOMPARE(::nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS), 0);
    }

    void moveFile_data()
    {
        QTest::addColumn<bool>("byLink");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");

        // Every case runs once through MoveFileByLink and once through SystemFileOps::MoveFile,
        // with the same expected results.
        for (const bool byLink : {false, true}) {
            const QByteArray route = byLink ? "link: " : "rename flag: ";
            QTest::newRow(route + "new name") << byLink << u"plain"_s << "a.txt"_ba << "b.txt"_ba << QString();
            QTest::newRow(route + "target exists") << byLink << u"target file"_s << "a.txt"_ba
                                                   << "b.txt"_ba << u"File exists"_s;
            // A hard link to the source is the same file, yet the move is refused, where plain
            // POSIX rename would report success and leave both names in place.
            QTest::newRow(route + "target is a hard link of the source")
                << byLink << u"target hard link"_s << "a.txt"_ba << "b.txt"_ba << u"File exists"_s;
            QTest::newRow(route + "same name") << byLink << u"plain"_s << "a.txt"_ba << "a.txt"_ba << QString();
            // This folder does not ignore case (readFolderNames checks that), so "A.TXT" is a
            // different name and the move is an ordinary one.
            QTest::newRow(route + "case change") << byLink << u"plain"_s << "a.txt"_ba << "A.TXT"_ba << QString();
            QTest::newRow(route + "source missing") << byLink << u"no source"_s << "a.txt"_ba
                                                    << "b.txt"_ba << u"No such file or directory"_s;
            QTest::newRow(route + "names that are not UTF-8")
                << byLink << u"plain"_s << "caf\xe9 \xff.txt"_ba << "\xfe\x80 new.txt"_ba << QString();
        }
    }

    void moveFile()
    {
        QFETCH(bool, byLink);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        const std::string source = from.toStdString();
        const std::string target = to.toStdString();
        // The bystander file shows that nothing besides the two names changes.
        WriteFile(m_root + "bystander", "bystander");
        if (fixture != u"no source"_s)
            WriteFile(m_root + source, "source");
        if (fixture == u"target file"_s)
            WriteFile(m_root + target, "target");
        if (fixture == u"target hard link"_s)
            QCOMPARE(::link((m_root + source).c_str(), (m_root + target).c_str()), 0);
        const Tree before = Snapshot(m_root);

        const FileStatus status = byLink ? MoveFileByLink(m_root + source, m_root + target)
                                         : SystemFileOps().MoveFile(m_root + source, m_root + target);

        QCOMPARE(QString::fromStdString(status.error), reason);
        QCOMPARE(status.ok, reason.isEmpty());
        // On success the tree equals the old one with the source renamed; on failure it must equal
        // the old one exactly.
        QCOMPARE(Lines(Snapshot(m_root)), Lines(status.ok ? Renamed(before, source, target) : before));
    }

    void shellRename_data()
    {
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");

        QTest::newRow("new name") << "Travel"_ba << QString();
        QTest::newRow("case change") << "TRIP"_ba << QString();
        QTest::newRow("same name") << "Trip"_ba << QString();
        QTest::newRow("onto an existing folder") << "Other"_ba << u"File exists"_s;
        // An empty folder is refused as well, where POSIX rename would replace an empty target
        // folder.
        QTest::newRow("onto an existing empty folder") << "Empty"_ba << u"File exists"_s;
        QTest::newRow("onto an existing file") << "note.txt"_ba << u"File exists"_s;
    }

    void shellRename()
    {
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        for (const char* folder : {"Trip", "Other", "Empty"})
            QCOMPARE(::mkdir((m_root + folder).c_str(), 0755), 0);
        // The files inside show that the folder moves with its contents, as Renamed carries
        // "Trip/inside" to the new name.
        WriteFile(m_root + "Trip/inside", "trip");
        WriteFile(m_root + "Other/inside", "other");
        WriteFile(m_root + "note.txt", "note");
        const Tree before = Snapshot(m_root);

        const FileStatus status = SystemFileOps().ShellRename(m_root + "Trip", m_root + to.toStdString());

        QCOMPARE(QString::fromStdString(status.error), reason);
        QCOMPARE(status.ok, reason.isEmpty());
        QCOMPARE(Lines(Snapshot(m_root)), Lines(status.ok ? Renamed(before, "Trip", to.toStdString()) : before));
    }

    void shellCopy_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<unsigned>("mode");

        // 0666 holds bits the usual umask (022) takes away at creation; the copy has them still.
        QTest::newRow("new file") << "song.mp3"_ba << false << 0640u;
        QTest::newRow("new file, bits beyond the umask") << "song.mp3"_ba << false << 0666u;
        QTest::newRow("replaces an existing file") << "song.mp3"_ba << true << 0666u;
        QTest::newRow("name that is not UTF-8") << "caf\xe9.mp3"_ba << true << 0640u;
    }

    void shellCopy()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, targetExists);
        QFETCH(unsigned, mode);
        const std::string source = m_root + "from/" + name.toStdString();
        const std::string target = m_root + "to/" + name.toStdString();
        QCOMPARE(::mkdir((m_root + "from").c_str(), 0755), 0);
        QCOMPARE(::mkdir((m_root + "to").c_str(), 0755), 0);
        WriteFile(source, "new bytes");
        QCOMPARE(::chmod(source.c_str(), mode), 0);
        // The two entries are access time and modification time; the copy must carry the
        // modification time to the nanosecond.
        const timespec times[2] = {{978350400, 0}, {978350400, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        if (targetExists)
            WriteFile(target, "old bytes, longer than the new ones");
        // Only the target's entry should differ, and the source stays as it is.
        Tree expected = Snapshot(m_root);
        expected["to/" + name.toStdString()] = "new bytes";

        const FileStatus status = SystemFileOps().ShellCopy(source, target);

        QVERIFY2(status.ok, status.error.c_str());
        QCOMPARE(Lines(Snapshot(m_root)), Lines(expected));
        const struct stat copy = StatOf(target);
        QCOMPARE(copy.st_mtim.tv_sec, times[1].tv_sec);
        QCOMPARE(copy.st_mtim.tv_nsec, times[1].tv_nsec);
        QCOMPARE(copy.st_mode & 07777, mode);
    }

    void shellCopyRefused_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");

        const QString same = u"Source and target are the same file"_s;
        // Each row is refused with the given text; the same file is caught through its own path,
        // through a hard link and through a symbolic link.
        QTest::newRow("onto itself") << QString() << "a/x"_ba << "a/x"_ba << same;
        QTest::newRow("onto a hard link of itself") << u"hard link"_s << "a/x"_ba << "b/x"_ba << same;
        QTest::newRow("onto a link to itself") << u"symbolic link"_s << "a/x"_ba << "b/x"_ba << same;
        QTest::newRow("into a missing folder") << QString() << "a/x"_ba << "missing/x"_ba
                                               << u"No such file or directory"_s;
        QTest::newRow("onto a folder") << u"folder target"_s << "a/x"_ba << "b/x"_ba << u"Is a directory"_s;
        // Copying the folder "b" itself is refused with the text for EISDIR.
        QTest::newRow("a folder") << QString() << "b"_ba << "a/b"_ba << u"Is a directory"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << "a/fifo"_ba << "b/fifo"_ba << u"Not a regular file"_s;
        QTest::newRow("source missing") << QString() << "a/gone"_ba << "b/gone"_ba
                                        << u"No such file or directory"_s;
    }

    // A refused copy leaves every file as it was and no temporary file behind.
    void shellCopyRefused()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        QCOMPARE(::mkdir((m_root + "a").c_str(), 0755), 0);
        QCOMPARE(::mkdir((m_root + "b").c_str(), 0755), 0);
        WriteFile(m_root + "a/x", "source");
        if (fixture == u"hard link"_s)
            QCOMPARE(::link((m_root + "a/x").c_str(), (m_root + "b/x").c_str()), 0);
        if (fixture == u"symbolic link"_s)
            QCOMPARE(::symlink("../a/x", (m_root + "b/x").c_str()), 0);
        if (fixture == u"folder target"_s)
            QCOMPARE(::mkdir((m_root + "b/x").c_str(), 0755), 0);
        if (fixture == u"fifo"_s)
            QCOMPARE(::mkfifo((m_root + "a/fifo").c_str(), 0644), 0);
        const Tree before = Snapshot(m_root);

        const FileStatus status =
            SystemFileOps().ShellCopy(m_root + from.toStdString(), m_root + to.toStdString());

        QVERIFY(!status.ok);
        QCOMPARE(QString::fromStdString(status.error), reason);
        QCOMPARE(Lines(Snapshot(m_root)), Lines(before));
    }

    // One listing gives every name, its inode number and whether it is a folder: a link counts
    // as what it points to, a dangling link as a file, since its name is taken all the same.
    void readFolderNames()
    {
        QCOMPARE(::mkdir((m_root + "folder").c_str(), 0755), 0);
        WriteFile(m_root + "file", "file");
        WriteFile(m_root + "caf\xc3\xa9 \xff", "bytes that are not UTF-8");
        QCOMPARE(::symlink("folder", (m_root + "link to folder").c_str()), 0);
        QCOMPARE(::symlink("file", (m_root + "link to file").c_str()), 0);
        QCOMPARE(::symlink("nowhere", (m_root + "dangling").c_str()), 0);

        const FolderNames names = SystemFileOps().ReadFolderNames(m_root);
        QVERIFY(names.readable);
        QVERIFY(!names.ignoresCase);
        std::map<std::string, bool> entries;
        for (const FolderEntry& entry : names.entries) {
            // The map drops duplicate names, so comparing its size with the list shows there were
            // none.
            entries[entry.name] = entry.isFolder;
            // The listing's inode number is the entry's own, a link's and not its target's.
            QCOMPARE(entry.id, ItemIdentity(m_root + entry.name));
        }
        QCOMPARE(names.entries.size(), entries.size());
        const std::map<std::string, bool> expected{{"folder", true}, {"file", false}, {"caf\xc3\xa9 \xff", false},
            {"link to folder", true}, {"link to file", false}, {"dangling", false}};
        QVERIFY(entries == expected);

        // A missing folder reads as not readable with no entries, rather than as an error.
        const FolderNames missing = SystemFileOps().ReadFolderNames(m_root + "missing/");
        QVERIFY(!missing.readable);
        QVERIFY(missing.entries.empty());
    }

    void fakeFailsTheChosenCall()
    {
        for (const char* name : {"1", "2", "3"})
            WriteFile(m_root + name, name);
        FakeFileOps fake;
        // The second MoveFile call fails with that text, while the first and third really move
        // their files.
        fake.FailCall(FakeFileOps::Op::MoveFile, 2, "Permission denied");

        QVERIFY(fake.MoveFile(m_root + "1", m_root + "1 new").ok);
        const FileStatus second = fake.MoveFile(m_root + "2", m_root + "2 new");
        QVERIFY(fake.MoveFile(m_root + "3", m_root + "3 new").ok);

        QVERIFY(!second.ok);
        QCOMPARE(second.error, "Permission denied");
        QCOMPARE(Lines(Snapshot(m_root)), Lines((Tree{{"1 new", "1"}, {"2", "2"}, {"3 new", "3"}})));
        // Calls counts every call of one operation, the failed one included.
        QCOMPARE(fake.Calls(FakeFileOps::Op::MoveFile), 3);
        QCOMPARE(fake.Calls(FakeFileOps::Op::ShellRename), 0);
    }

    // The text arrives in pieces; a replaced file keeps its mode, and nothing else is left behind.
    void writeWholeFile()
    {
        // The producer receives a TextOutput and sends the text through it in pieces; the file
        // must hold the pieces joined.
        const auto twoPieces = [](const TextOutput& output) {
            output("new ");
            output("text");
        };
        QVERIFY(WriteWholeFile(m_root + "fresh.csv", twoPieces).ok);
        WriteFile(m_root + "old.csv", "old text");
        ::chmod((m_root + "old.csv").c_str(), 0640);
        QVERIFY(WriteWholeFile(m_root + "old.csv", twoPieces).ok);

        QCOMPARE(Lines(Snapshot(m_root)), Lines((Tree{{"fresh.csv", "new text"}, {"old.csv", "new text"}})));
        // The replaced file keeps mode 0640, and the snapshot shows no temporary names left.
        QCOMPARE(StatOf(m_root + "old.csv").st_mode & 07777, 0640u);
    }

    // A long text in uneven pieces arrives whole and in order.
    void writeWholeFileLongText()
    {
        std::string text(1'500'000, '\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(i % 251);
        const std::string path = m_root + "long.csv";
        QVERIFY(WriteWholeFile(path, [&text](const TextOutput& output) {
            std::size_t at = 0;
            // These sizes add up to 1,348,678, and the last call sends the remaining 151,322 of
            // the 1,500,000 bytes.
            for (const std::size_t size : {1, 100, 262'143, 262'145, 1, 524'288, 300'000}) {
                output(std::string_view(text).substr(at, size));
                at += size;
            }
            output(std::string_view(text).substr(at));
        }).ok);

        QVERIFY(ReadFile(path) == text);
    }

    // A failure on the way, or a throw from the producer, leaves the old file whole; so does a
    // file that is not writable.
    void writeWholeFileFailures()
    {
        WriteFile(m_root + "old.csv", "old text");
        ::mkdir((m_root + "folder").c_str(), 0755);
        const auto text = [](const TextOutput& output) { output("new text"); };

        bool thrown = false;
        try {
            // "half" has already gone out before the throw; the exception leaves WriteWholeFile,
            // and old.csv must still read "old text".
            WriteWholeFile(m_root + "old.csv", [](const TextOutput& output) {
                output("half");
                throw std::runtime_error("tag unreadable");
            });
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        // A folder as target and a missing parent folder fail with the system's texts for EISDIR
        // and ENOENT.
        QCOMPARE(WriteWholeFile(m_root + "folder", text).error, std::string(std::strerror(EISDIR)));
        QCOMPARE(WriteWholeFile(m_root + "missing/list.csv", text).error, std::string(std::strerror(ENOENT)));

        // Permissions do not stop root: the refusal shows as another user, one who may write
        // the folder, and so could rename over the file.
        WriteFile(m_root + "read-only.csv", "kept text");
        QCOMPARE(::chmod((m_root + "read-only.csv").c_str(), 0444), 0);
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            // The folder goes to the other user so that user may write there, and the group id is
            // dropped first because a process that is no longer root cannot set it to an arbitrary
            // value.
            QCOMPARE(::chown(m_root.c_str(), 65534, 65534), 0);
            QCOMPARE(::setegid(65534), 0);
            QCOMPARE(::seteuid(65534), 0);
        }
        const FileStatus readOnly = WriteWholeFile(m_root + "read-only.csv", text);
        if (asRoot) {
            QCOMPARE(::seteuid(0), 0);
            QCOMPARE(::setegid(0), 0);
        }
        // EACCES even though the folder would allow a rename over the file: a file that is not
        // writable is not replaced.
        QCOMPARE(readOnly.error, std::string(std::strerror(EACCES)));

        QCOMPARE(Lines(Snapshot(m_root)),
                 Lines((Tree{{"folder/", {}}, {"old.csv", "old text"}, {"read-only.csv", "kept text"}})));
    }

    void writeWholeFileThroughLinks_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("relative link into another folder") << "../real/list.csv"_ba << "real/list.csv"_ba;
        // "<root>" is replaced by the folder's path below, which makes the link absolute.
        QTest::newRow("absolute link") << "<root>real/list.csv"_ba << "real/list.csv"_ba;
        // out/link.csv leads to out/hop.csv, which leads to ../real/list.csv.
        QTest::newRow("link to a link") << "hop.csv"_ba << "real/list.csv"_ba;
        // The dangling link's target does not exist yet, so the write creates real/new.csv.
        QTest::newRow("dangling link") << "../real/new.csv"_ba << "real/new.csv"_ba;
    }

    // Writing over a symbolic link writes the file it leads to, which keeps its mode; every
    // link stays as it was.
    void writeWholeFileThroughLinks()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, written);
        QCOMPARE(::mkdir((m_root + "real").c_str(), 0755), 0);
        QCOMPARE(::mkdir((m_root + "out").c_str(), 0755), 0);
        WriteFile(m_root + "real/list.csv", "old text");
        QCOMPARE(::chmod((m_root + "real/list.csv").c_str(), 0640), 0);
        const std::string linkText = link.replace("<root>", QByteArray::fromStdString(m_root)).toStdString();
        QCOMPARE(::symlink(linkText.c_str(), (m_root + "out/link.csv").c_str()), 0);
        QCOMPARE(::symlink("../real/list.csv", (m_root + "out/hop.csv").c_str()), 0);
        Tree expected = Snapshot(m_root);
        expected[written.toStdString()] = "new text";

        QVERIFY(WriteWholeFile(m_root + "out/link.csv", [](const TextOutput& output) { output("new text"); }).ok);

        QCOMPARE(Lines(Snapshot(m_root)), Lines(expected));
        std::array<char, 4096> target {};
        // readlink returns the length and adds no NUL, so the string takes that length; unchanged
        // link text shows the link was not replaced by a file.
        QCOMPARE(std::string(target.data(), ::readlink((m_root + "out/link.csv").c_str(), target.data(), target.size())),
                 linkText);
        QCOMPARE(StatOf(m_root + "real/list.csv").st_mode & 07777, 0640u);
    }

    void writesThroughTemporaryName_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("targetExists");

        QTest::newRow("export, new file") << false << "list.csv"_ba << false;
        QTest::newRow("export, replacing a file") << false << "list.csv"_ba << true;
        // 251 + 4 = 255 bytes, which is NAME_MAX on Linux, while names of the temporary pattern
        // are 23 bytes.
        QTest::newRow("export, name of 255 bytes") << false << QByteArray(251, 'n') + ".csv" << false;
        QTest::newRow("copy, new file") << true << "song.mp3"_ba << false;
        QTest::newRow("copy, replacing a file") << true << "song.mp3"_ba << true;
    }

    // The bytes go under a temporary name of our pattern; the target's name only ever arrives
    // by a rename, so a run killed on the way leaves no partial file under it. The temporary
    // name is of one short length, so a name of the longest length still works.
    void writesThroughTemporaryName()
    {
        QFETCH(bool, copy);
        QFETCH(QByteArray, name);
        QFETCH(bool, targetExists);
        QCOMPARE(::mkdir((m_root + "from").c_str(), 0755), 0);
        QCOMPARE(::mkdir((m_root + "to").c_str(), 0755), 0);
        const std::string source = m_root + "from/" + name.toStdString();
        const std::string target = m_root + "to/" + name.toStdString();
        WriteFile(source, "new bytes");
        if (targetExists)
            WriteFile(target, "old bytes");
        // Watching starts after the fixture is written, so only the operation's own events are
        // seen.
        const FolderEvents events(m_root + "to");

        const FileStatus status = copy ? SystemFileOps().ShellCopy(source, target)
                                       : WriteWholeFile(target, [](const TextOutput& output) { output("new bytes"); });

        QVERIFY2(status.ok, status.error.c_str());
        QCOMPARE(Lines(Snapshot(m_root + "to/")), Lines((Tree{{name.toStdString(), "new bytes"}})));
        bool written = false;
        for (const FolderEvents::Event& event : events.Take()) {
            // The only event allowed under the target's name is the rename that brings it in.
            if (event.name == name.toStdString() && event.mask == IN_MOVED_TO)
                continue;
            QVERIFY2(IsOurTemporaryName(event.name), event.name.c_str());
            // At least one write must land on a temporary name, which shows the bytes were written
            // there.
            written = written || event.mask == IN_MODIFY;
        }
        QVERIFY(written);
    }

    void removesStaleTemporaries_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("export") << false;
        QTest::newRow("copy") << true;
    }

    // Writing into a folder removes the temporary files a killed run left there: of our
    // pattern, regular, older than this process. Nothing else, there or elsewhere: an item a
    // killed rename left under a moving name is the user's.
    void removesStaleTemporaries()
    {
        QFETCH(bool, copy);
        QCOMPARE(::mkdir((m_root + "from").c_str(), 0755), 0);
        QCOMPARE(::mkdir((m_root + "to").c_str(), 0755), 0);
        WriteFile(m_root + "from/list.csv", "new bytes");
        // The only entry expected to go: it matches the pattern, is a regular file and is made
        // old. Each of the others falls short of one condition: seven characters, upper case, no
        // leading dot, an extra suffix, a different pattern, or another folder.
        const std::string stale = "to/.quillmark-0a1b2c3d.tmp";
        for (const char* name : {"to/.quillmark-0a1b2c3d.tmp", "to/.quillmark-0a1b2c3.tmp", "to/.quillmark-0A1B2C3D.tmp",
                                 "to/quillmark-0a1b2c3d.tmp", "to/.quillmark-0a1b2c3d.tmp.csv", "to/list.csv.a1B2c3",
                                 "from/.quillmark-0a1b2c3d.tmp"}) {
            WriteFile(m_root + name, "left");
            MakeOld(m_root + name);
        }
        // Made old like the stale file, yet it must stay.
        const std::string moving = MovingNameBeside(m_root + "to/list.csv");
        WriteFile(moving, "the user's file, half way through a cycle of renames");
        MakeOld(moving);
        // A folder and a symbolic link with pattern names are not regular files, so they stay.
        QCOMPARE(::mkdir((m_root + "to/.quillmark-f01de500.tmp").c_str(), 0755), 0);
        MakeOld(m_root + "to/.quillmark-f01de500.tmp");
        QCOMPARE(::symlink("list.csv.a1B2c3", (m_root + "to/.quillmark-11nk0000.tmp").c_str()), 0);
        MakeOld(m_root + "to/.quillmark-11nk0000.tmp");
        // It matches the pattern but is not made old, so it counts as the temporary of a run still
        // at work.
        WriteFile(m_root + "to/.quillmark-f2e5h000.tmp", "still at work");
        Tree expected = Snapshot(m_root);
        // Only the stale name is erased; everything else, the source included, must remain.
        expected.erase(stale);
        expected["to/list.csv"] = "new bytes";

        const FileStatus status = copy ? SystemFileOps().ShellCopy(m_root + "from/list.csv", m_root + "to/list.csv")
                                       : WriteWholeFile(m_root + "to/list.csv", [](const TextOutput& output) {
                                             output("new bytes");
                                         });

        QVERIFY2(status.ok, status.error.c_str());
        QCOMPARE(Lines(Snapshot(m_root)), Lines(expected));
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"

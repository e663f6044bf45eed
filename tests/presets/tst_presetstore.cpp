/*
 * Tests PresetStore, which keeps named presets as sections of a CR LF INI file and can list,
 * check, read, write and erase them by section name. Each test starts with no settings.ini in a
 * shared temporary folder. Tests compare whole file bytes or Preset values, so key order, the
 * spelling of existing lines, comments and unknown keys are checked along with the values. Section
 * names match regardless of case and outer blanks, but are otherwise compared as raw bytes. A save
 * or erase that fails must throw and leave the old file in place with no stray file beside it.
 */
#include "presets/PresetStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Puts CR LF after every line, the last one included, which is the layout the store is expected to
// write.
QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// A fresh window's options, as the Windows program writes them for a new section.
const QByteArray kFreshSection = Lines({
    "[Photos]", "showfiles=1", "filefilter=", "incsub=0",
    "textadd=0", "text=", "textins=0", "textinstext=", "textinstextpos=", "fdate=0",
    "fdatetype=Created Date", "fdateprefix=Suffix", "counter=0", "countlen=1", "countstart=1",
    "countprefix=Suffix", "textrep=0", "textreptext=", "textreptextw=", "textrepcs=0",
    "textrepall=0", "lower=0", "upper=0", "toggle=0", "title=0", "none=1", "remalpha=0",
    "remnum=0", "remspec=0", "remspace=0", "rembracket=0", "remall=0", "rematpos=0",
    "remfrom=1", "remlen=1", "remspeci=0", "remtext=", "remspeccs=0", "remspecall=0",
    "remins=0", "dateformat=MMDDYYYY",
    "textadd1=0", "text1=", "textins1=0", "textinstext1=", "textinstextpos1=", "counter1=0",
    "countlen1=1", "countstart1=1", "countprefix1=Suffix", "textrep1=0", "textreptext1=",
    "textreptextw1=", "textrepcs1=0", "textrepall1=0", "lower1=0", "upper1=0", "toggle1=0",
    "title1=0", "none1=1", "remalpha1=0", "remnum1=0", "remspec1=0", "remspace1=0",
    "rembracket1=0", "remall1=0", "rematpos1=0", "remfrom1=1", "remlen1=1", "remspeci1=0",
    "remtext1=", "remspeccs1=0", "remspecall1=0", "remins1=0",
});

// A file as the Windows functions leave it after a hand edit: CR LF, a comment, a blank line,
// keys in table order with "key=" for empty values, a key the program does not know.
const QByteArray kWindowsFile = Lines({
    "; presets of the renamer", "",
    "[Folders]", "showfiles=0", "mykey=kept", "",
    "[MP3 Tracks]", "showfiles=1", "filefilter=pictures (*.jpg;*.gif;*.png;*.ico;*.cur;*.pcx;*.bmp;*.psd;*.tif;*.tga)", "incsub=1",
    "textadd=1", "text=\" (1)\"", "textins=1", "textinstext=_x_", "textinstextpos=3", "fdate=1",
    "fdatetype=Modified Date", "fdateprefix=Prefix", "counter=1", "countlen=3", "countstart=10",
    "countprefix=Prefix", "textrep=1", "textreptext=a=b", "textreptextw=Ä", "textrepcs=1",
    "textrepall=1", "lower=0", "upper=0", "toggle=0", "title=1", "none=0", "remalpha=0",
    "remnum=1", "remspec=0", "remspace=1", "rembracket=0", "remall=0", "rematpos=1",
    "remfrom=", "remlen=2", "remspeci=1", "remtext=[x]", "remspeccs=1", "remspecall=0",
    "remins=1", "dateformat=YYYY-MM-DD",
    "textadd1=1", "text1=bak", "textins1=0", "textinstext1=", "textinstextpos1=", "counter1=1",
    "countlen1=2", "countstart1=0", "countprefix1=Suffix", "textrep1=0", "textreptext1=",
    "textreptextw1=", "textrepcs1=0", "textrepall1=0", "lower1=1", "upper1=0", "toggle1=0",
    "title1=0", "none1=0", "remalpha1=0", "remnum1=0", "remspec1=0", "remspace1=0",
    "rembracket1=0", "remall1=1", "rematpos1=0", "remfrom1=", "remlen1=", "remspeci1=0",
    "remtext1=", "remspeccs1=0", "remspecall1=0", "remins1=0",
});

// The Preset that the [MP3 Tracks] section of kWindowsFile must read as. Fields left unset keep
// the Preset defaults, which match what that section gives them. The quoted text value reads
// without its quotes.
Preset WindowsFilePreset()
{
    Preset p;
    p.filefilter = "pictures (*.jpg;*.gif;*.png;*.ico;*.cur;*.pcx;*.bmp;*.psd;*.tif;*.tga)";
    p.incsub = true;
    RenameRules& f = p.file;
    f.textadd = true;
    f.text = " (1)";
    f.textins = true;
    f.textinstext = "_x_";
    f.textinstextpos = "3";
    f.fdate = true;
    f.fdatetype = "Modified Date";
    f.fdateprefix = "Prefix";
    f.counter = true;
    f.countlen = "3";
    f.countstart = "10";
    f.countprefix = "Prefix";
    f.textrep = true;
    f.textreptext = "a=b";
    f.textreptextw = "Ä";
    f.textrepcs = true;
    f.textrepall = true;
    f.title = true;
    f.none = false;
    f.remnum = true;
    f.remspace = true;
    f.rematpos = true;
    // The fresh section writes remfrom=1, but this file's "remfrom=" must read as an empty string
    // rather than fall back to that default.
    f.remfrom = "";
    f.remlen = "2";
    f.remspeci = true;
    f.remtext = "[x]";
    f.remspeccs = true;
    f.remins = true;
    f.dateformat = "YYYY-MM-DD";
    RenameRules& e = p.ext;
    e.textadd = true;
    e.text = "bak";
    e.counter = true;
    e.countlen = "2";
    e.countstart = "0";
    e.lower = true;
    e.none = false;
    e.remall = true;
    e.remfrom = "";
    e.remlen = "";
    return p;
}

// What a section without keys reads as; not the fresh window (no case button, empty remove
// position and length).
Preset KeyTableDefaults()
{
    // Only none, remfrom and remlen differ from Preset{} when a section lacks every key; all the
    // other fields already read the same as the fresh window.
    Preset p;
    for (RenameRules* rules : {&p.file, &p.ext}) {
        rules->none = false;
        rules->remfrom = "";
        rules->remlen = "";
    }
    return p;
}

// Compares the top-level fields one by one, so a failure names the field. Each RenameRules is
// checked as a whole with operator==. A failing check returns only from this helper; the test is
// still marked failed.
void ComparePresets(const Preset& actual, const Preset& expected)
{
    QCOMPARE(actual.showfiles, expected.showfiles);
    QCOMPARE(actual.filefilter, expected.filefilter);
    QCOMPARE(actual.incsub, expected.incsub);
    QVERIFY(actual.file == expected.file);
    QVERIFY(actual.ext == expected.ext);
}

// A file that cannot be opened yields a marker text instead of empty bytes, so a missing file
// never equals an expected empty content.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Truncates any existing file, and fails the current test unless the file opens and every byte is
// written.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Uses Qt's local file-name encoding, so the store receives the same bytes Qt uses for this path.
std::string Path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// True only when chattr started and exited with status 0; a missing program and a refused change
// both give false.
bool Chattr(const QString& flag, const QString& path)
{
    return QProcess::execute(QStringLiteral("chattr"), {flag, path}) == 0;
}

} // namespace

// Each slot is one test, and QTest runs init before every one of them.
class PresetStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileHasNoPresets();
    void firstSaveCreatesTheFile();
    void roundTripsEveryValue();
    void readsWindowsFileAndWritesItBackUnchanged();
    void overwriteKeepsPlaceSpellingAndOtherKeys();
    void missingKeysReadAsTheKeyTable();
    void encodings_data();
    void encodings();
    void eraseRemovesOnlyThatSection();
    void failedWriteLeavesTheFile_data();
    void failedWriteLeavesTheFile();
    void presetNames_data();
    void presetNames();
    void fullDiskLeavesTheFile();
    void lineBreakValueIsRefused_data();
    void lineBreakValueIsRefused();
    void namesAreBytes();

private:
    // One temporary folder lasts for the whole test object; each test's settings.ini lives inside
    // it.
    QTemporaryDir m_dir;
    QString m_ini;
};

// Because m_dir outlives each single test, removing the file here makes every test start without
// settings.ini.
void PresetStoreTest::init()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("settings.ini"));
    QFile::remove(m_ini);
}

void PresetStoreTest::missingFileHasNoPresets()
{
    // Reading from a missing file must not create it, and any name reads as the key-table
    // defaults.
    const PresetStore store(Path(m_ini));
    QVERIFY(store.ListPresets().empty());
    ComparePresets(store.ReadPreset("Photos"), KeyTableDefaults());
    QVERIFY(!QFile::exists(m_ini));
}

void PresetStoreTest::firstSaveCreatesTheFile()
{
    PresetStore store(Path(m_ini));
    // Writing Preset{} into a new file gives exactly one section with all 73 keys in table order.
    store.WritePreset("Photos", Preset{});
    QCOMPARE(ReadBytes(m_ini), kFreshSection);
    QCOMPARE(store.ListPresets(), std::vector<std::string>{"Photos"});
    ComparePresets(store.ReadPreset("Photos"), Preset{});
}

void PresetStoreTest::roundTripsEveryValue()
{
    PresetStore store(Path(m_ini));
    // Adds values that need care on the way back: single and double quotes, leading and trailing
    // blanks, and a tab.
    Preset preset = WindowsFilePreset();
    preset.showfiles = false;
    preset.file.textinstext = "'quoted'";
    preset.file.remtext = " ends with a blank ";
    preset.ext.textreptext = "\"\"";
    preset.ext.textreptextw = "\t";
    store.WritePreset("Mixed", preset);
    // Writing another section after "Mixed" checks that reading Mixed stops at the next header.
    store.WritePreset("Other", Preset{});
    ComparePresets(store.ReadPreset("Mixed"), preset);
}

void PresetStoreTest::readsWindowsFileAndWritesItBackUnchanged()
{
    // kWindowsFile holds a comment, blank lines and an unknown key. Rewriting the same preset must
    // reproduce it byte for byte, so unchanged lines keep their text and nothing is reordered.
    WriteBytes(m_ini, kWindowsFile);
    PresetStore store(Path(m_ini));
    // Only section headers count as presets; the comment before the first section does not.
    QCOMPARE(store.ListPresets(), (std::vector<std::string>{"Folders", "MP3 Tracks"}));
    const Preset preset = store.ReadPreset("MP3 Tracks");
    ComparePresets(preset, WindowsFilePreset());
    store.WritePreset("MP3 Tracks", preset);
    QCOMPARE(ReadBytes(m_ini), kWindowsFile);
}

// Also keeps the file's permissions across the replacement.
void PresetStoreTest::overwriteKeepsPlaceSpellingAndOtherKeys()
{
    const QByteArray first = Lines({"[First]", "showfiles=0"});
    const QByteArray last = Lines({"[Last]", "text=z"});
    // The old section spells its name "Mp3" and has one known key, one unknown key and two
    // trailing blank lines.
    WriteBytes(m_ini, first + Lines({"[Mp3]", "text=old", "extra=kept", "", ""}) + last);
    QVERIFY(QFile::setPermissions(m_ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    PresetStore store(Path(m_ini));
    Preset preset = WindowsFilePreset();
    // Both names reach [Mp3] because outer blanks and case are ignored. The second write therefore
    // updates the same section instead of adding another.
    store.WritePreset(" MP3 ", preset);
    store.WritePreset("mp3", preset);

    // The header keeps its old spelling and its place between the other sections.
    QCOMPARE(store.ListPresets(), (std::vector<std::string>{"First", "Mp3", "Last"}));
    const QByteArray bytes = ReadBytes(m_ini);
    // text is rewritten where it stood and extra stays after it. The keys the section lacked
    // follow, starting with showfiles.
    QVERIFY(bytes.startsWith(first + "[Mp3]\r\ntext=\" (1)\"\r\nextra=kept\r\nshowfiles=1\r\n"));
    // New keys go after the last existing key and before the section's trailing blank lines, which
    // stay.
    QVERIFY(bytes.endsWith("remins1=0\r\n\r\n\r\n" + last));
    // The section holds its header, all 73 keys once each (text rewritten in place, 72 appended),
    // extra=kept and the two blank lines. That gives 1 + 73 + 1 + 2 lines besides the unchanged
    // neighbours.
    QCOMPARE(bytes.count("\r\n"), first.count("\r\n") + 1 + 73 + 1 + 2 + last.count("\r\n"));
    ComparePresets(store.ReadPreset("MP3"), preset);
    // The User bits reflect the running process's access rather than the file's mode, so they are
    // masked out. Only the owner and group bits set before the write are compared.
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QCOMPARE(QFile::permissions(m_ini) & ~userBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

void PresetStoreTest::missingKeysReadAsTheKeyTable()
{
    // The file has one key; every other field must read as the key table gives it. The lower-case
    // name still finds [Folders].
    WriteBytes(m_ini, Lines({"[Folders]", "showfiles=0"}));
    Preset expected = KeyTableDefaults();
    expected.showfiles = false;
    ComparePresets(PresetStore(Path(m_ini)).ReadPreset("folders"), expected);
    // A name with no section reads the same as a section with no keys.
    ComparePresets(PresetStore(Path(m_ini)).ReadPreset("Elsewhere"), KeyTableDefaults());
}

void PresetStoreTest::encodings_data()
{
    // Each row is one "key=value" line, plus whether the field it sets should read as checked.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("checked");
    // showfiles reads checked for 1, 0x1, a word and an empty value, and unchecked for 0, 2 and
    // -1.
    QTest::newRow("showfiles 1") << QByteArray("showfiles=1") << true;
    QTest::newRow("showfiles 0") << QByteArray("showfiles=0") << false;
    QTest::newRow("showfiles 2") << QByteArray("showfiles=2") << false;
    QTest::newRow("showfiles -1") << QByteArray("showfiles=-1") << false;
    QTest::newRow("showfiles 0x1") << QByteArray("showfiles=0x1") << true;
    QTest::newRow("showfiles word") << QByteArray("showfiles=yes") << true;
    QTest::newRow("showfiles empty") << QByteArray("showfiles=") << true;
    // Other flags read checked for any nonzero integer, including hex forms with 0x or $ and a
    // quoted value padded with blanks. 0, words, empty values and fractions read unchecked.
    QTest::newRow("flag 1") << QByteArray("incsub=1") << true;
    QTest::newRow("flag 7") << QByteArray("incsub=7") << true;
    QTest::newRow("flag -1") << QByteArray("incsub=-1") << true;
    QTest::newRow("flag 0x1") << QByteArray("incsub=0x1") << true;
    QTest::newRow("flag $10") << QByteArray("incsub=$10") << true;
    QTest::newRow("flag quoted and padded") << QByteArray("incsub= '1' ") << true;
    QTest::newRow("flag 0") << QByteArray("incsub=0") << false;
    QTest::newRow("flag word") << QByteArray("incsub=true") << false;
    QTest::newRow("flag empty") << QByteArray("incsub=") << false;
    QTest::newRow("flag 1.5") << QByteArray("incsub=1.5") << false;
}

void PresetStoreTest::encodings()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, checked);
    // key is the text before the first '=' and value is everything after it.
    const QByteArray key = line.left(line.indexOf('='));
    const QByteArray value = line.mid(line.indexOf('=') + 1);
    // The same value in a flag of each record, under a name in another case.
    WriteBytes(m_ini, "[P]\r\n" + line + "\r\nREMALL=" + value + "\r\nRemAll1=" + value + "\r\n");
    // The section is written as P but read as "p", so this lookup is case-insensitive too.
    const Preset preset = PresetStore(Path(m_ini)).ReadPreset("p");
    QCOMPARE(key == "showfiles" ? preset.showfiles : preset.incsub, checked);
    // showfiles rows skip the flag checks because the two read differently: an empty value is
    // checked for showfiles but unchecked for a flag.
    if (key != "showfiles") {
        QCOMPARE(preset.file.remall, checked);
        QCOMPARE(preset.ext.remall, checked);
    }
}

void PresetStoreTest::eraseRemovesOnlyThatSection()
{
    // A comment before the first section belongs to no section and must survive erasing all of
    // them.
    const QByteArray first = Lines({"; top", "[First]", "showfiles=0"});
    const QByteArray last = Lines({"[Last]", "text=z"});
    // Erasing removes the section's keys, its comment, its unknown key and its trailing blank
    // line. [First] and [Last] stay byte for byte.
    WriteBytes(m_ini, first + Lines({"[Gone]", "text=x", "; note", "unknown=1", ""}) + last);
    PresetStore store(Path(m_ini));
    store.ErasePreset("GONE");
    QCOMPARE(ReadBytes(m_ini), first + last);
    store.ErasePreset("First");
    store.ErasePreset("Last");
    QVERIFY(store.ListPresets().empty());
    // Once the last section is erased, the file still exists and holds only the leading comment.
    QCOMPARE(ReadBytes(m_ini), QByteArray("; top\r\n"));
}

void PresetStoreTest::failedWriteLeavesTheFile_data()
{
    // folder is a subfolder of m_dir that would hold settings.ini. blocker says how the write is
    // stopped; empty means the folder does not exist.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("blocker");
    QTest::newRow("folder missing") << QStringLiteral("missing") << QString();
    QTest::newRow("folder is a file") << QStringLiteral("plain") << QStringLiteral("file");
    QTest::newRow("read-only file") << QStringLiteral("ro") << QStringLiteral("read-only file");
    // No entry can be added to or removed from an immutable folder, while the file already inside
    // it keeps its own permissions.
    QTest::newRow("folder that takes no new file") << QStringLiteral("locked") << QStringLiteral("immutable folder");
}

// Save fails with the path in the message; where the file holds the preset, erase fails too.
// Both leave the old bytes and no temporary file behind.
void PresetStoreTest::failedWriteLeavesTheFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, blocker);
    const QString folderPath = m_dir.filePath(folder);
    const QString ini = folderPath + QStringLiteral("/settings.ini");
    const QByteArray old = Lines({"[Keep]", "text=old"});
    // Holds the path that got the immutable attribute, if any. The guard clears it at scope exit,
    // even after an early return from QVERIFY or QSKIP, so QTemporaryDir can delete it.
    QString undoFlagOn;
    const auto undo = qScopeGuard([&] {
        if (!undoFlagOn.isEmpty())
            Chattr(QStringLiteral("-i"), undoFlagOn);
    });
    // Puts a plain file where the folder should be, so the ini path has a non-folder as its
    // parent.
    if (blocker == QStringLiteral("file")) {
        WriteBytes(folderPath, "not a folder");
    } else if (!blocker.isEmpty()) {
        QVERIFY(QDir(m_dir.path()).mkdir(folder));
        WriteBytes(ini, old);
        const bool asRoot = geteuid() == 0;
        // For a user other than root, removing write permission is enough to block the write.
        if (blocker == QStringLiteral("read-only file") && !asRoot) {
            QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadUser));
        } else {
            // Permissions do not stop root; the immutable attribute does.
            undoFlagOn = blocker == QStringLiteral("read-only file") ? ini : folderPath;
            if (!Chattr(QStringLiteral("+i"), undoFlagOn)) {
                // Cleared so the guard does not run chattr -i on a path that never got +i.
                undoFlagOn.clear();
                QSKIP("chattr +i is not available here");
            }
        }
    }
    PresetStore store(Path(ini));
    const QString expected = QStringLiteral("Unable to write to ") + ini;
    // Only the read-only and immutable cases have an existing file holding [Keep]. In the other
    // cases there is nothing to erase, so only the save is tried.
    const bool fileKept = !blocker.isEmpty() && blocker != QStringLiteral("file");
    for (const bool erase : {false, true}) {
        if (erase && !fileKept)
            break;
        try {
            if (erase)
                store.ErasePreset("Keep");
            else
                store.WritePreset("Keep", Preset{});
            // Reached only if the call returned without throwing.
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), expected);
        }
        if (fileKept) {
            // The old bytes must be unchanged, and settings.ini must be the only entry, hidden
            // ones included, so no temporary file was left.
            QCOMPARE(ReadBytes(ini), old);
            QCOMPARE(QDir(folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("settings.ini")});
        }
    }
}

void PresetStoreTest::presetNames_data()
{
    // Each row is a name, plus whether IsValidPresetName accepts it.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QByteArray("mp3 files") << true;
    // Outer blanks, a semicolon after the first non-blank character and non-ASCII bytes are
    // allowed. Brackets, line breaks, empty or all-blank names and a leading semicolon are not.
    QTest::newRow("outer blanks") << QByteArray("  mp3 ") << true;
    QTest::newRow("semicolon inside") << QByteArray("a;b") << true;
    QTest::newRow("non-ASCII") << QByteArray("Fotos für Oma") << true;
    QTest::newRow("blank") << QByteArray("   ") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("opening bracket") << QByteArray("a[b") << false;
    QTest::newRow("closing bracket") << QByteArray("a]b") << false;
    QTest::newRow("semicolon first after blanks") << QByteArray(" ;a") << false;
    QTest::newRow("line break") << QByteArray("a\nb") << false;
}

// A refused name is refused by the store too, before the file is touched.
void PresetStoreTest::presetNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidPresetName(name.toStdString()), valid);
    if (valid)
        return;
    // The store itself throws std::invalid_argument and must not create the file.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PresetStore(Path(m_ini)).WritePreset(name.toStdString(), Preset{}));
    QVERIFY(!QFile::exists(m_ini));
}

// A save on a full disk fails and leaves every byte of the old file; the file is small
// enough that a writer buffering it whole could miss the failure.
void PresetStoreTest::fullDiskLeavesTheFile()
{
    // The disk is a 256 KiB tmpfs so it fills quickly. Mounting it needs privileges; without them
    // the test is skipped.
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("disk")));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP("cannot mount a small file system here");
    // MNT_DETACH unmounts lazily even while something still uses the mount, so the temporary
    // folder can be removed.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString ini = disk + QStringLiteral("/settings.ini");
    PresetStore store(Path(ini));
    // Three full presets give an existing file with content to lose.
    for (const char* name : {"Photos", "Music", "Letters"})
        store.WritePreset(name, WindowsFilePreset());
    const QByteArray old = ReadBytes(ini);
    QFile filler(disk + QStringLiteral("/filler"));
    // Unbuffered, so every write reaches the file system and the loop ends at the first block that
    // cannot be stored.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) {
    }
    filler.close();

    try {
        // A fourth section needs more room than is left.
        store.WritePreset("Travel", WindowsFilePreset());
        QFAIL("no error");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to ") + ini);
    }
    // The old file must be intact, and only filler and settings.ini may exist, so no partial
    // temporary file remains.
    QCOMPARE(ReadBytes(ini), old);
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("filler"), QStringLiteral("settings.ini")}));
}

void PresetStoreTest::lineBreakValueIsRefused_data()
{
    // field picks which text gets the value: the file text, the extension's replace-with text or
    // the filter.
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("LF starting a section") << 0 << QByteArray("x\n[work]");
    QTest::newRow("CR at the end") << 1 << QByteArray("Holiday 2024\r");
    QTest::newRow("CR LF in the filter") << 2 << QByteArray("a\r\nb");
}

// A value that would break its line is refused before the file is touched.
void PresetStoreTest::lineBreakValueIsRefused()
{
    QFETCH(int, field);
    QFETCH(QByteArray, value);
    const QByteArray old = Lines({"[work]", "text=w"});
    WriteBytes(m_ini, old);
    Preset preset;
    std::string* fields[] = {&preset.file.text, &preset.ext.textreptextw, &preset.filefilter};
    *fields[field] = value.toStdString();
    try {
        PresetStore(Path(m_ini)).WritePreset("Holiday", preset);
        QFAIL("no error");
    } catch (const std::invalid_argument& error) {
        // The message must mention the line break, and QVERIFY2 prints it if it does not.
        QVERIFY2(QByteArray(error.what()).contains("line break"), error.what());
    }
    // The refusal comes before any write, so the file keeps its old bytes.
    QCOMPARE(ReadBytes(m_ini), old);
}

// A section name that is not UTF-8 is listed, found, read and erased by its bytes.
void PresetStoreTest::namesAreBytes()
{
    const QByteArray other = Lines({"[Other]", "text=o"});
    // The first header's bytes are not valid UTF-8.
    WriteBytes(m_ini, Lines({"[Caf\xE9]", "text=latin"}) + other);
    PresetStore store(Path(m_ini));
    const std::string name = "Caf\xE9";
    // Names come back as the raw header bytes, in file order.
    QCOMPARE(store.ListPresets(), (std::vector<std::string>{name, "Other"}));
    QVERIFY(store.HasPreset(name));
    // HasPreset ignores the case of ASCII letters.
    QVERIFY(store.HasPreset("other"));
    // A different byte sequence for similar-looking text does not match, so names are compared as
    // bytes, not decoded first.
    QVERIFY(!store.HasPreset("Caf\xC3\xA9"));
    QVERIFY(!store.HasPreset("Missing"));
    QCOMPARE(store.ReadPreset(name).file.text, std::string("latin"));
    store.ErasePreset(name);
    // Erasing by those bytes removes only that section.
    QCOMPARE(ReadBytes(m_ini), other);
}

QTEST_GUILESS_MAIN(PresetStoreTest)
#include "tst_presetstore.moc"

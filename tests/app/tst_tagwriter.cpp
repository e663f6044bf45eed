/*
 * Drives the main window's ID3 tag tab the way a user would: it finds widgets by object name,
 * fills the rename list through RenameList, picks a filter and clicks the tag button.
 * MessageCatcher collects the message boxes a click raises, so their texts and icons can be
 * compared. The files in a QTemporaryDir show what the pass wrote. Each test builds its own
 * TfrmMain, and the catcher must exist before the click it is meant to see.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

} // namespace

class TagWriterTest : public QObject {
    Q_OBJECT

private slots:
    void tabStartState();
    void refusals();
    void writesTheListedFiles();
    void unopenableFileReported();
};

void TagWriterTest::tabStartState()
{
    TfrmMain window;
    auto* genres = Find<QComboBox>(window, "cboTagGenre");
    // The genre list's size, its default entry and one entry deep in the list are all pinned, so a
    // reordered or shortened list fails here.
    QCOMPARE(genres->count(), 116);
    QCOMPARE(genres->currentIndex(), 12);
    QCOMPARE(genres->currentText(), QStringLiteral("Other"));
    QCOMPARE(genres->itemText(79), QStringLiteral("Hard Rock"));
    // Every field box starts unchecked, so a pass writes nothing until the user picks a field.
    for (const char* box : {"cbTitle", "cbArtist", "cbAlbum", "cbYear", "cbGenre", "cbComment"})
        QVERIFY(!Find<QAbstractButton>(window, box)->isChecked());
}

void TagWriterTest::refusals()
{
    TfrmMain window;
    window.show();
    MessageCatcher catcher;
    auto* button = Find<QToolButton>(window, "btnRenTag");
    // With the list still empty, this click gives the first message, which asks for a file.
    button->click();
    RenameItem row;
    row[RenameItem::OriginalName] = "a.mp3";
    row[RenameItem::Path] = "/nowhere/";
    RenameList(window)->Append({row});
    // With a row listed and filter index 4 chosen, the click gives the second message, that MP3
    // files are needed. Index 2 then passes that check, and with no field box checked the click
    // gives the third message.
    Find<QComboBox>(window, "cboFilter")->setCurrentIndex(4);
    button->click();
    Find<QComboBox>(window, "cboFilter")->setCurrentIndex(2);
    button->click();
    QCOMPARE(catcher.Texts(), (QStringList{QStringLiteral("Please select at least one file to rename !"),
                                           QStringLiteral("You must have MP3 files in the rename list to rename ID3 tags !"),
                                           QStringLiteral("You must select something to add to the MP3 tags !")}));
    for (const MessageCatcher::Message& message : catcher.Messages())
        QCOMPARE(message.icon, QMessageBox::Warning);
}

void TagWriterTest::writesTheListedFiles()
{
    QTemporaryDir dir;
    std::vector<RenameItem> rows;
    for (const char* name : {"one.mp3", "two.mp3"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file starts as 64 bytes of 'x', so anything past byte 64 was added by the pass.
        file.write(QByteArray(64, 'x'));
        RenameItem row;
        row[RenameItem::OriginalName] = name;
        row[RenameItem::Path] = dir.path().toStdString() + "/";
        rows.push_back(row);
    }
    TfrmMain window;
    window.show();
    RenameList(window)->Append(rows);
    Find<QComboBox>(window, "cboFilter")->setCurrentIndex(2);
    Find<QAbstractButton>(window, "cbTitle")->setChecked(true);
    Find<QLineEdit>(window, "edTitle")->setText(QStringLiteral("Café"));
    MessageCatcher catcher;
    Find<QToolButton>(window, "btnRenTag")->click();
    QCOMPARE(catcher.Texts(), QStringList());
    for (const char* name : {"one.mp3", "two.mp3"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The pass appends one 128-byte block and leaves the 64 original bytes alone. The title
        // starts 3 bytes into that block, here as the Latin-1 bytes of Café followed by a blank.
        QCOMPARE(content.size(), 64 + 128);
        QCOMPARE(content.mid(64 + 3, 5), QByteArray("Caf\xE9 "));
    }
    // The row keeps the title as typed, in UTF-8, not as the bytes written to the file.
    QCOMPARE(RenameList(window)->Rows()[1][RenameItem::Title], std::string("Café"));
    // The progress window is hidden again once the pass ends.
    QVERIFY(Find<QWidget>(window, "TfrmRenProg")->isHidden());
}

// A file gone since it was listed is reported with the others and does not stop the pass.
void TagWriterTest::unopenableFileReported()
{
    QTemporaryDir dir;
    std::vector<RenameItem> rows;
    for (const char* name : {"gone.mp3", "one.mp3"}) {
        RenameItem row;
        row[RenameItem::OriginalName] = name;
        row[RenameItem::Path] = dir.path().toStdString() + "/";
        rows.push_back(row);
    }
    QFile file(dir.filePath(QStringLiteral("one.mp3")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TfrmMain window;
    window.show();
    RenameList(window)->Append(rows);
    Find<QComboBox>(window, "cboFilter")->setCurrentIndex(2);
    Find<QAbstractButton>(window, "cbTitle")->setChecked(true);
    Find<QLineEdit>(window, "edTitle")->setText(QStringLiteral("T"));
    MessageCatcher catcher;
    Find<QToolButton>(window, "btnRenTag")->click();
    // Both rows are tried. The message names the first file that failed and counts 1 failure of 2
    // files, with its lines joined by CR LF.
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("Some MP3 tags could not be written !\r\nPossible Reason: Cannot open file \"")
                                          + dir.path() + QStringLiteral("/gone.mp3\". No such file or directory\r\n1 of 2 files, first: gone.mp3")});
    // one.mp3 was created empty, so after the pass its size is the tag block alone: 0 + 128.
    QCOMPARE(QFileInfo(file).size(), 128);
}

QTEST_MAIN(TagWriterTest)
#include "tst_tagwriter.moc"

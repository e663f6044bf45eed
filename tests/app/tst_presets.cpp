/*
 * Drives the main window and the two preset dialogs through their actions and widgets to check
 * that rename options are saved to, and restored from, a settings file kept beside the test
 * binary. The save and list dialogs are modal and block the action that opens them. Save and
 * Choose therefore first arm a polling timer through WhenDialog and only then trigger the menu
 * action; the timer acts once the dialog is the active modal widget. init and cleanup delete the
 * settings file around every test, so each test starts from an empty store unless it writes raw
 * bytes with WriteSettings first. A MessageCatcher collects the message boxes a step raises, so
 * their texts and icons can be compared.
 */
#include "app/untMain.h"
#include "batch/RenamedModel.h"
#include "presets/untLoadSet.h"
#include "presets/untSaveSet.h"
#include "tests/support/MessageCatcher.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

bool Checked(const QObject& window, const char* name)
{
    // Reads the check state of the named button, so it serves both check boxes and radio buttons.
    return Find<QAbstractButton>(window, name)->isChecked();
}

// Runs `act` on the dialog of type Dialog once it is the active modal window; the first call
// that finds it wins.
template <typename Dialog>
void WhenDialog(const std::function<void(Dialog&)>& act)
{
    // The timer is allocated on the heap and outlives this call, because the dialog only appears
    // after the caller triggers its action. The dialog's exec runs a nested event loop, which lets
    // the timer fire while that trigger call is still blocked; ticks before the dialog is modal do
    // nothing.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // The timer stops before act runs. Otherwise a box raised by act's own click would
            // spin the event loop again, and a later tick could call act a second time.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start(10);
}

QString SettingsPath()
{
    // The window saves to this path and the tests read it back from here, so both must use the
    // same file.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini");
}

void Save(TfrmMain& window, const QString& name)
{
    // Armed before the trigger, because SavePreset1 does not return until the save dialog has
    // closed.
    WhenDialog<TfrmSaveSet>([name](TfrmSaveSet& dialog) {
        Find<QLineEdit>(dialog, "edSetname")->setText(name);
        Find<QPushButton>(dialog, "btnSave")->click();
    });
    Find<QAction>(window, "SavePreset1")->trigger();
}

// Chooses the preset shown as name in the list dialog of command; before is run just before
// the choice is confirmed.
void Choose(TfrmMain& window, const char* command, const QString& name, const std::function<void()>& before = {})
{
    WhenDialog<TfrmLoadSet>([name, before](TfrmLoadSet& dialog) {
        auto* list = Find<QListWidget>(dialog, "lbSet");
        // The name must be listed: constFirst on an empty match list would fail. MatchExactly
        // compares the whole item text.
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).constFirst());
        // before runs after the selection but before the load click, which lets a test change the
        // file between listing and loading, as presetGoneBeforeLoad does.
        if (before)
            before();
        Find<QPushButton>(dialog, "btnLoad")->click();
    });
    Find<QAction>(window, command)->trigger();
}

void Load(TfrmMain& window, const QString& name)
{
    Choose(window, "LoadPreset1", name);
}

void WriteSettings(const QByteArray& bytes)
{
    QFile file(SettingsPath());
    // A failing QVERIFY returns from this helper only; the calling test goes on but is already
    // marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadSettings()
{
    QFile file(SettingsPath());
    // A missing file reads as empty rather than failing, so a test can compare against an empty
    // store.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a user's paste puts into the edit: the clipboard's text at the cursor.
void Paste(QLineEdit* edit, const QString& text)
{
    // Going through paste() rather than setText exercises the edit's own handling of pasted text.
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
}

} // namespace

class PresetsTest : public QObject {
    Q_OBJECT

private slots:
    // Removing the file both before and after each test keeps one test's presets out of the next
    // and leaves no file behind after the last test.
    void init() { QFile::remove(SettingsPath()); }
    void cleanup() { QFile::remove(SettingsPath()); }

    void emptyStore();
    void saveDialogRefusals();
    void saveAndLoadRoundTrip();
    void loadOrderAndAllRule();
    void listDialog();
    void listDialogKeyboard();
    void newPreset();
    void lineBreaksNeverEnterAnOption_data();
    void lineBreaksNeverEnterAnOption();
    void pastedLineBreakRoundTrip();
    void presetNamedInAnotherEncoding();
    void presetGoneBeforeLoad();
};

void PresetsTest::emptyStore()
{
    TfrmMain window;
    MessageCatcher catcher;
    Find<QAction>(window, "LoadPreset1")->trigger();
    Find<QAction>(window, "DeletePreset1")->trigger();
    // On an empty store both the load and the delete action refuse with the same box, so exactly
    // two identical texts are expected.
    QCOMPARE(catcher.Texts(), (QStringList(2, QStringLiteral("No preset found, please save a preset first !"))));
    QCOMPARE(catcher.Messages()[0].icon, QMessageBox::Information);
}

void PresetsTest::saveDialogRefusals()
{
    TfrmSaveSet dialog;
    auto* name = Find<QLineEdit>(dialog, "edSetname");
    // 21 characters go in and 20 come back, because the name edit keeps at most 20.
    name->setText(QStringLiteral("123456789012345678901"));
    QCOMPARE(name->text().size(), 20);
    MessageCatcher catcher;
    dialog.show();
    // Each refused name leaves the dialog open and the text as typed. All blanks gives the
    // empty-name warning; a '[' anywhere, or a ';' after leading blanks, gives the bracket rule.
    for (const QString& text : {QStringLiteral("   "), QStringLiteral("a[b"), QStringLiteral(" ;x")}) {
        name->setText(text);
        Find<QPushButton>(dialog, "btnSave")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(name->text(), text);
    }
    QCOMPARE(catcher.Texts(), (QStringList{QStringLiteral("Please enter a name for rename setting e.g. mp3 files"),
                                           QStringLiteral("A preset name cannot contain [ or ] or begin with ; !"),
                                           QStringLiteral("A preset name cannot contain [ or ] or begin with ; !")}));
    QCOMPARE(catcher.Messages()[0].icon, QMessageBox::Warning);
}

void PresetsTest::saveAndLoadRoundTrip()
{
    TfrmMain window;
    window.show();
    Find<QLineEdit>(window, "edText")->setText(QStringLiteral(" (1)"));
    Find<QAbstractButton>(window, "cbTextPre")->setChecked(true);
    Find<QAbstractButton>(window, "rbUpper1")->setChecked(true);
    auto* position = Find<QComboBox>(window, "cboCountPrefix");
    position->setCurrentIndex(position->findText(QStringLiteral("Prefix")));
    Find<QSpinBox>(window, "edCountLen")->setValue(4);
    MessageCatcher catcher;
    // The name is stored trimmed, as the confirmation text and the later Load of "Holiday" both
    // show.
    Save(window, QStringLiteral("  Holiday "));
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("Rename preset saved to Holiday successfully !")});

    // A second window starts from its defaults, so every compared value must have come from the
    // file.
    TfrmMain fresh;
    fresh.show();
    Load(fresh, QStringLiteral("Holiday"));
    QCOMPARE(Find<QLineEdit>(fresh, "edText")->text(), QStringLiteral(" (1)"));
    QVERIFY(Checked(fresh, "cbTextPre"));
    QVERIFY(Checked(fresh, "rbUpper1"));
    // Checking that rbNone1 is off shows the whole radio group was restored, not only rbUpper1.
    QVERIFY(!Checked(fresh, "rbNone1"));
    QCOMPARE(Find<QComboBox>(fresh, "cboCountPrefix")->currentText(), QStringLiteral("Prefix"));
    QCOMPARE(Find<QSpinBox>(fresh, "edCountLen")->value(), 4);
    // The sample name is recomputed from the loaded options without any further input.
    QCOMPARE(Find<QLineEdit>(fresh, "lblNewName")->text(), QStringLiteral("A SAMPLE FILE-(name)-1900-#2 (1).JPG"));
}

void PresetsTest::loadOrderAndAllRule()
{
    TfrmMain window;
    window.show();
    MessageCatcher catcher;
    // The preset is saved with folders shown and cbNum on. The window is then switched to files,
    // with cbAll on and a row in the list, so Load must undo each of these.
    Find<QAbstractButton>(window, "rbShowFolders")->setChecked(true);
    Find<QAbstractButton>(window, "cbNum")->setChecked(true);
    Save(window, QStringLiteral("folders"));

    Find<QAbstractButton>(window, "rbShowFiles")->setChecked(true);
    Find<QAbstractButton>(window, "cbAll")->setChecked(true);
    RenameItem row;
    row[RenameItem::OriginalName].assign(1, 'x');
    RenameList(window)->Append({row});
    Load(window, QStringLiteral("folders"));
    QVERIFY(Checked(window, "rbShowFolders"));
    // Switching back to folders empties the rename list, so the file row must not survive the
    // load.
    QVERIFY(RenameList(window)->Rows().empty());
    QVERIFY(!Checked(window, "cbAll"));
    QVERIFY(Checked(window, "cbNum"));
    // Enabled states are checked as well as check states, because loading must also refresh which
    // boxes can be used.
    QVERIFY(Find<QWidget>(window, "cbNum")->isEnabled());
    QVERIFY(Find<QWidget>(window, "cbAlpha")->isEnabled());
}

void PresetsTest::listDialog()
{
    // Items are sorted without regard to case, and the first row is selected, so SelectedName
    // answers before any user input.
    TfrmLoadSet dialog({"beta", "Alpha", "gamma"});
    auto* list = Find<QListWidget>(dialog, "lbSet");
    QCOMPARE(list->item(0)->text(), QStringLiteral("Alpha"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("gamma"));
    QCOMPARE(dialog.SelectedName(), std::string("Alpha"));
    dialog.show();
    MessageCatcher catcher;
    // With no selection the load button refuses with a message and keeps the dialog open.
    list->clearSelection();
    Find<QPushButton>(dialog, "btnLoad")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("You must select a preset to proceed !")});
    // The same dialog serves deletion: SetDeleteCaptions relabels the title and the load button.
    dialog.SetDeleteCaptions();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Rename settings"));
    QCOMPARE(Find<QPushButton>(dialog, "btnLoad")->text(), QStringLiteral("&Delete"));
}

// Opened with the first preset current, the dialog is used from the keyboard alone.
void PresetsTest::listDialogKeyboard()
{
    TfrmLoadSet dialog({"beta", "Alpha", "gamma"});
    dialog.show();
    // Keys go to the focused widget, so the test waits for the dialog to become active and then
    // checks that the list has focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* list = Find<QListWidget>(dialog, "lbSet");
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->hasFocus());
    // From row 0 (Alpha), Down, Down, Up ends on row 1, which is "beta" after sorting.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    MessageCatcher catcher;
    // Return accepts the dialog through the list itself, with no message box.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.SelectedName(), std::string("beta"));
    QVERIFY(catcher.Texts().isEmpty());

    TfrmLoadSet cancelled({"beta"});
    cancelled.show();
    QVERIFY(QTest::qWaitForWindowActive(&cancelled));
    QTest::keyClick(Find<QListWidget>(cancelled, "lbSet"), Qt::Key_Escape);
    QVERIFY(!cancelled.isVisible());
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));

    TfrmLoadSet clicked({"beta", "Alpha"});
    clicked.show();
    QVERIFY(QTest::qWaitForWindowActive(&clicked));
    auto* clickedList = Find<QListWidget>(clicked, "lbSet");
    // Row 1 of the sorted pair is "beta"; a click followed by a double-click on its centre accepts
    // the dialog with that preset.
    const QRect second = clickedList->visualItemRect(clickedList->item(1));
    QTest::mouseClick(clickedList->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(clickedList->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(clicked.result(), int(QDialog::Accepted));
    QCOMPARE(clicked.SelectedName(), std::string("beta"));
}

void PresetsTest::newPreset()
{
    TfrmMain window;
    window.show();
    // These options are moved away from their defaults so that NewPreset1 has something to reset.
    Find<QAbstractButton>(window, "rbTitle")->setChecked(true);
    Find<QLineEdit>(window, "edRemFrom")->setText(QStringLiteral("7"));
    Find<QAbstractButton>(window, "cbAll1")->setChecked(true);
    Find<QAction>(window, "NewPreset1")->trigger();
    // No radio button of either case group may stay checked after the reset.
    for (const char* button : {"rbLower", "rbUpper", "rbToggle", "rbTitle", "rbNone", "rbNone1"})
        QVERIFY2(!Checked(window, button), button);
    QCOMPARE(Find<QLineEdit>(window, "edRemFrom")->text(), QStringLiteral("1"));
    QCOMPARE(Find<QLineEdit>(window, "edSFrom1")->text(), QStringLiteral("1"));
    QVERIFY(!Checked(window, "cbAll1"));
    QVERIFY(Find<QWidget>(window, "cbAlpha1")->isEnabled());
    QCOMPARE(Find<QLineEdit>(window, "lblNewName")->text(), QStringLiteral("A SAMPLE FILE-(name)-1900-#2.JPG"));
}

void PresetsTest::lineBreaksNeverEnterAnOption_data()
{
    QTest::addColumn<QString>("edit");
    // Every line edit whose text becomes an option value. Each edit is its own data row, so a
    // failure names the edit.
    const char* edits[] = {"edText", "edTextIns", "edTextInsPos", "edSFrom", "edTextRep", "edTextRepW", "edRemFrom",
                           "edRemLen", "edSpecText", "edText1", "edTextRepW1", "edSpecText1", "edTitle", "edArtist",
                           "edAlbum", "edYear", "edComment"};
    for (const char* edit : edits)
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// Inserted or pasted, CR and LF stay out of every option text.
void PresetsTest::lineBreaksNeverEnterAnOption()
{
    QFETCH(QString, edit);
    TfrmMain window;
    MessageCatcher catcher;
    auto* field = Find<QLineEdit>(window, edit.toLatin1().constData());
    field->clear();
    // A trailing LF that is inserted is dropped and the rest is kept.
    field->insert(QStringLiteral("Holiday 2024\n"));
    QCOMPARE(field->text(), QStringLiteral("Holiday 2024"));
    field->clear();
    // Every CR and LF is dropped and the text between them is kept. The cursor ends after the 7
    // kept characters: 'x' plus '[work]'.
    Paste(field, QStringLiteral("x\r\n[work]\r"));
    QCOMPARE(field->text(), QStringLiteral("x[work]"));
    QCOMPARE(field->cursorPosition(), 7);
}

// The pasted texts are saved as one line each; the other presets keep every byte.
void PresetsTest::pastedLineBreakRoundTrip()
{
    // Presets already in the file, in CRLF form; the save must append after them without changing
    // a byte.
    const QByteArray others = "[First]\r\ntext=a\r\n\r\n[work]\r\ntext=w\r\n";
    WriteSettings(others);
    TfrmMain window;
    window.show();
    MessageCatcher catcher;
    // A line break kept here would put "[work]" on a line of its own, which reads as a section
    // header.
    Paste(Find<QLineEdit>(window, "edText"), QStringLiteral("x\n[work]"));
    Paste(Find<QLineEdit>(window, "edText1"), QStringLiteral("Holiday 2024\n"));
    Save(window, QStringLiteral("Holiday"));
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("Rename preset saved to Holiday successfully !")});
    const QByteArray bytes = ReadSettings();
    // The old content must be an exact byte prefix: existing sections are untouched and the new
    // one is appended.
    QVERIFY(bytes.startsWith(others + "[Holiday]\r\n"));
    // Every LF belongs to a CRLF, so no bare break from the pasted texts reached the file.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // The new section adds its header line plus a fixed number of further lines, each ended by
    // CRLF.
    QCOMPARE(bytes.count("\r\n"), others.count("\r\n") + 1 + 73);

    TfrmMain fresh;
    fresh.show();
    Load(fresh, QStringLiteral("Holiday"));
    QCOMPARE(Find<QLineEdit>(fresh, "edText")->text(), QStringLiteral("x[work]"));
    QCOMPARE(Find<QLineEdit>(fresh, "edText1")->text(), QStringLiteral("Holiday 2024"));
    // "work" still loads its own text, so the pasted "[work]" created no section of that name.
    Load(fresh, QStringLiteral("work"));
    QCOMPARE(Find<QLineEdit>(fresh, "edText")->text(), QStringLiteral("w"));
    // Only the save confirmation appeared; both loads were silent.
    QCOMPARE(catcher.Messages().size(), 1);
}

// A name written in a Windows code page is not UTF-8: its bytes still load and delete it.
void PresetsTest::presetNamedInAnotherEncoding()
{
    const QByteArray other = "[Other]\r\ntext=o\r\n";
    // Raw bytes with a non-UTF-8 byte in the section name. The test expects textadd=1 to come back
    // as cbTextPre checked.
    WriteSettings("[Caf\xE9]\r\ntextadd=1\r\ntext=_v\r\n" + other);
    TfrmMain window;
    window.show();
    MessageCatcher catcher;
    // Decoding the lone byte as UTF-8 gives the form the list shows, so a lookup by the shown name
    // must find the section's original bytes.
    const QString shown = QString::fromUtf8("Caf\xE9");
    Load(window, shown);
    QVERIFY(Checked(window, "cbTextPre"));
    QCOMPARE(Find<QLineEdit>(window, "edText")->text(), QStringLiteral("_v"));
    // Deleting by the same shown name removes exactly that section; the other section stays byte
    // for byte, and no message appears.
    Choose(window, "DeletePreset1", shown);
    QCOMPARE(ReadSettings(), other);
    QCOMPARE(catcher.Texts(), QStringList());
}

// A preset that is no longer in the file when it is chosen leaves the options as they are.
void PresetsTest::presetGoneBeforeLoad()
{
    // "Gone" is still in the file when the list dialog is filled.
    WriteSettings("[Gone]\r\ntextadd=1\r\n[Kept]\r\ntext=k\r\n");
    TfrmMain window;
    window.show();
    MessageCatcher catcher;
    Find<QLineEdit>(window, "edText")->setText(QStringLiteral("mine"));
    Find<QAbstractButton>(window, "rbUpper")->setChecked(true);
    // The file is rewritten without "Gone" after it is selected but before Load is clicked.
    Choose(window, "LoadPreset1", QStringLiteral("Gone"), [] { WriteSettings("[Kept]\r\ntext=k\r\n"); });
    QCOMPARE(catcher.Texts(), QStringList{QStringLiteral("The preset Gone could not be found !")});
    QCOMPARE(catcher.Messages()[0].icon, QMessageBox::Information);
    // The options typed before the load are unchanged, and textadd was not applied, so nothing was
    // loaded in part.
    QCOMPARE(Find<QLineEdit>(window, "edText")->text(), QStringLiteral("mine"));
    QVERIFY(Checked(window, "rbUpper"));
    QVERIFY(!Checked(window, "cbTextPre"));
}

QTEST_MAIN(PresetsTest)
#include "tst_presets.moc"

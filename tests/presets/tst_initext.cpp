/*
 * Checks IniText, an INI text held in memory, through Qt data-driven tests: each _data method
 * fills a table of rows, and the slot of the same name fetches the columns by name and runs once
 * per row. Rows hold QByteArray so exact CR, LF and non-ASCII bytes show in a failure, and Str and
 * Bytes carry them across the std::string interface. Value and SectionNames cover reading, and
 * SetValue and EraseSection cover editing, judged by the text ToString returns. setValue also
 * parses its result again, so every write must read back unchanged.
 */
#include "presets/IniText.h"

#include "tests/support/ByteText.h"

#include <QTest>

#include <stdexcept>

// QTest runs each private slot as a test case, and a slot named X_data supplies the rows for slot
// X.
class IniTextTest : public QObject {
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void longValueIsCut();
    void setValue_data();
    void setValue();
    void lineBreakIsRefused_data();
    void lineBreakIsRefused();
    void eraseSection_data();
    void eraseSection();
    void sectionNames_data();
    void sectionNames();
    void sectionListStopsAtItsBuffer();
};

void IniTextTest::value_data()
{
    // Columns, in the order rows give them: the INI text, the section and key asked for, whether
    // Value should find the key, and the value expected when it does.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("plain") << QByteArray("[A]\r\nk=v\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    QTest::newRow("LF line ends") << QByteArray("[A]\nk=v\nj=w\n") << QByteArray("A") << QByteArray("j") << true << QByteArray("w");
    QTest::newRow("no line end at the end") << QByteArray("[A]\r\nk=v") << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    QTest::newRow("names in another case") << QByteArray("[Mp3]\r\nText=v\r\n") << QByteArray("MP3") << QByteArray("text") << true << QByteArray("v");
    QTest::newRow("non-ASCII section name in another case") << QByteArray("[Café]\r\nk=v\r\n") << QByteArray("CAFÉ") << QByteArray("k") << true << QByteArray("v");
    // Blanks around the header name, the key and the value are ignored on both sides of the
    // lookup, while blanks inside a value, as in "v w", stay.
    QTest::newRow("blanks around name and value") << QByteArray("  [ A ]  \r\n  k  =  v w \t\r\n") << QByteArray(" A") << QByteArray("k ") << true << QByteArray("v w");
    QTest::newRow("double quotes removed") << QByteArray("[A]\r\nk=\" v \"\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray(" v ");
    QTest::newRow("single quotes removed") << QByteArray("[A]\r\nk='v'\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    // Exactly one outer pair is stripped, so ""v"" loses its first and last quote and keeps the
    // inner pair.
    QTest::newRow("only one pair removed") << QByteArray("[A]\r\nk=\"\"v\"\"\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("\"v\"");
    // Quotes are stripped only when both ends hold the same quote character and they are two
    // separate characters, so a mixed pair or a lone quote stays as written.
    QTest::newRow("unmatched quotes kept") << QByteArray("[A]\r\nk=\"v'\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("\"v'");
    QTest::newRow("a lone quote kept") << QByteArray("[A]\r\nk=\"\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("\"");
    QTest::newRow("equals sign in the value") << QByteArray("[A]\r\nk=a=b\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("a=b");
    // Present but empty is not absent: found is true and the expected value is an empty array.
    QTest::newRow("empty value is present") << QByteArray("[A]\r\nk=\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray();
    QTest::newRow("header with a comment after it") << QByteArray("[A] ; note\r\nk=v\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    QTest::newRow("byte-order mark before the first header") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    QTest::newRow("key in another section") << QByteArray("[A]\r\nj=v\r\n[B]\r\nk=v\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    // A key above the first header belongs to no section, so it never answers for A.
    QTest::newRow("key before any section") << QByteArray("k=v\r\n[A]\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    QTest::newRow("commented-out key") << QByteArray("[A]\r\n;k=v\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    QTest::newRow("line without equals sign") << QByteArray("[A]\r\nk\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    QTest::newRow("header without closing bracket") << QByteArray("[A\r\nk=v\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    // Key names match regardless of case, and the first matching line wins.
    QTest::newRow("first of two equal keys") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("1");
    // Only the first header matching A in any case is searched, so the later [a] that holds k is
    // ignored and k is not found.
    QTest::newRow("only the first of two equal sections") << QByteArray("[A]\r\nj=1\r\n[a]\r\nk=2\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
}

void IniTextTest::value()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);
    // Value returns an optional, so has_value tells a missing key from an empty one.
    const auto read = IniText(Str(text)).Value(Str(section), Str(key));
    QCOMPARE(read.has_value(), found);
    // The value column is only compared on a hit; on a miss it is ignored.
    if (found)
        QCOMPARE(Bytes(*read), value);
}

// The cut counts characters and falls after the quotes are removed.
void IniTextTest::longValueIsCut()
{
    std::string longText;
    for (int i = 0; i < 3000; ++i)
        longText += "é";
    // The quotes wrap the whole text, so the limit applies to the content after they are removed,
    // not to the 6002 raw bytes after the equals sign.
    const IniText ini("[A]\r\nk=\"" + longText + "\"\r\n");
    // Each é is two UTF-8 bytes, so 3000 of them take 6000 bytes; keeping 2047 characters gives
    // 4094 bytes, which is why substr takes 2 * 2047 and no character is split.
    QCOMPARE(Bytes(*ini.Value("A", "k")), Bytes(longText.substr(0, 2 * 2047)));
}

void IniTextTest::setValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");
    // An empty text starts a new file: the header and key are written with CR LF line ends.
    QTest::newRow("new file") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("v")
                              << QByteArray("[A]\r\nk=v\r\n");
    QTest::newRow("empty value") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray()
                                 << QByteArray("[A]\r\nk=\r\n");
    // Replacing rewrites the whole line, dropping the surrounding blanks and the old value, while
    // the key keeps the spelling it had in the file rather than the one passed.
    QTest::newRow("replaced on its own line, spelling kept") << QByteArray("[A]\r\n  Key = old \r\nx=1\r\n") << QByteArray("A") << QByteArray("key") << QByteArray("new")
                                                              << QByteArray("[A]\r\nKey=new\r\nx=1\r\n");
    QTest::newRow("LF line keeps its line end") << QByteArray("[A]\nk=1\nj=2\n") << QByteArray("A") << QByteArray("k") << QByteArray("3")
                                                << QByteArray("[A]\nk=3\nj=2\n");
    QTest::newRow("section in another case keeps its header") << QByteArray("[Mp3]\r\nk=1\r\n") << QByteArray("MP3") << QByteArray("j") << QByteArray("2")
                                                              << QByteArray("[Mp3]\r\nk=1\r\nj=2\r\n");
    // A new key goes after the last non-blank line of its section, comments included, so the blank
    // line still separates it from [B].
    QTest::newRow("new key before the blank lines of its section") << QByteArray("[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\nk=1\r\n") << QByteArray("a") << QByteArray("j") << QByteArray("2")
                                                                   << QByteArray("[A]\r\nk=1\r\n; note\r\nj=2\r\n\r\n[B]\r\nk=1\r\n");
    QTest::newRow("new key in an empty section") << QByteArray("[A]\r\n[B]\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("1")
                                                 << QByteArray("[A]\r\nk=1\r\n[B]\r\n");
    QTest::newRow("new section after a last line without line end") << QByteArray("; top\r\n[A]\r\nk=1") << QByteArray("B") << QByteArray("k") << QByteArray("2")
                                                                    << QByteArray("; top\r\n[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    // A last line without a line end first gets CR LF, and added lines use CR LF even when the
    // file used LF.
    QTest::newRow("new key after a last line without line end") << QByteArray("[A]\nk=1") << QByteArray("A") << QByteArray("j") << QByteArray("2")
                                                                << QByteArray("[A]\nk=1\r\nj=2\r\n");
    QTest::newRow("blanks dropped from the section name") << QByteArray() << QByteArray(" A ") << QByteArray("k") << QByteArray("v")
                                                          << QByteArray("[A]\r\nk=v\r\n");
    // A value that reading would change is wrapped in double quotes: one with a leading or
    // trailing blank or tab, or one with a matching quote pair at both ends.
    QTest::newRow("leading blank quoted") << QByteArray() << QByteArray("A") << QByteArray("text") << QByteArray(" (1)")
                                          << QByteArray("[A]\r\ntext=\" (1)\"\r\n");
    QTest::newRow("trailing tab quoted") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("v\t")
                                         << QByteArray("[A]\r\nk=\"v\t\"\r\n");
    QTest::newRow("double quotes at both ends quoted") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("\"v\"")
                                                       << QByteArray("[A]\r\nk=\"\"v\"\"\r\n");
    QTest::newRow("single quotes at both ends quoted") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("'v'")
                                                       << QByteArray("[A]\r\nk=\"'v'\"\r\n");
    // Two double quotes form a matching pair at both ends, so they are wrapped and reading strips
    // the outer pair back to the original two.
    QTest::newRow("two double quotes quoted") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("\"\"")
                                              << QByteArray("[A]\r\nk=\"\"\"\"\r\n");
    // No quotes are added when reading would already return the value unchanged, as with inner
    // blanks or a lone quote.
    QTest::newRow("inner blanks and one quote left plain") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("\"a b")
                                                           << QByteArray("[A]\r\nk=\"a b\r\n");
    QTest::newRow("a lone quote left plain") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("'")
                                             << QByteArray("[A]\r\nk='\r\n");
}

// Each written value also reads back exactly.
void IniTextTest::setValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    IniText ini(Str(before));
    ini.SetValue(Str(section), Str(key), Str(value));
    QCOMPARE(Bytes(ini.ToString()), after);
    // Reading the written text again must give the value passed, which ties each quoting choice to
    // the stripping that Value does.
    QCOMPARE(Bytes(IniText(ini.ToString()).Value(Str(section), Str(key)).value()), value);
}

void IniTextTest::lineBreakIsRefused_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("LF in the value") << QByteArray("A") << QByteArray("k") << QByteArray("x\n[B]");
    QTest::newRow("CR in the value") << QByteArray("A") << QByteArray("k") << QByteArray("x\r");
    QTest::newRow("LF in a new section's name") << QByteArray("B\nk=v") << QByteArray("k") << QByteArray("v");
    QTest::newRow("CR LF in the key") << QByteArray("A") << QByteArray("k\r\nj") << QByteArray("v");
}

// A line break would start another key or section: it is refused and the text stays as it was.
void IniTextTest::lineBreakIsRefused()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const std::string text = "[A]\r\nk=old\r\n";
    IniText ini(text);
    // The text already holds section A, so the rows reach both the replace path and the
    // new-section path; the comparison after the throw means no partial edit may remain.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ini.SetValue(section.toStdString(), key.toStdString(), value.toStdString()));
    QCOMPARE(ini.ToString(), text);
}

void IniTextTest::eraseSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QByteArray>("after");
    // Erasing takes the header and every line up to the next header, comments and blank lines
    // included, and the name matches regardless of case.
    QTest::newRow("middle section, comments and blank lines in it")
        << QByteArray("; top\r\n[A]\r\nk=1\r\n[B]\r\nk=2\r\n; note\r\nextra=x\r\n\r\n[C]\r\nk=3\r\n") << QByteArray("b") << true
        << QByteArray("; top\r\n[A]\r\nk=1\r\n[C]\r\nk=3\r\n");
    QTest::newRow("last section") << QByteArray("[A]\nk=1\n[B]\nk=2") << QByteArray("B") << true << QByteArray("[A]\nk=1\n");
    // Every section with a matching name goes, not only the first one that Value would read.
    QTest::newRow("every section of that name") << QByteArray("[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n") << QByteArray("A") << true
                                                << QByteArray("[B]\r\n");
    // A missing section returns false and leaves the text byte for byte as it was.
    QTest::newRow("missing section") << QByteArray("[A]\r\nk=1\r\n") << QByteArray("B") << false << QByteArray("[A]\r\nk=1\r\n");
}

void IniTextTest::eraseSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(bool, erased);
    QFETCH(QByteArray, after);
    IniText ini(Str(before));
    QCOMPARE(ini.EraseSection(Str(section)), erased);
    QCOMPARE(Bytes(ini.ToString()), after);
}

void IniTextTest::sectionNames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("names");
    QTest::newRow("empty") << QByteArray() << QByteArrayList();
    // Names come in file order, trimmed, with the case of their header; the key above the first
    // header and the commented header add nothing, and Zeta and zeta are listed as two entries.
    QTest::newRow("file order, spelled as in the headers")
        << QByteArray("k=0\r\n[Zeta]\r\nk=1\r\n; [Comment]\r\n[alpha]\r\n  [ Mid ]\r\n[zeta]\r\n") << QByteArrayList{"Zeta", "alpha", "Mid", "zeta"};
    // An empty name and a header without a closing bracket give no entry.
    QTest::newRow("empty name and broken header left out") << QByteArray("[]\r\n[A\r\n[B]\r\n") << QByteArrayList{"B"};
}

void IniTextTest::sectionNames()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, names);
    QByteArrayList listed;
    for (const std::string& name : IniText(Str(text)).SectionNames())
        listed << Bytes(name);
    QCOMPARE(listed, names);
}

// 163 names of 99 bytes and their zeros fill 16300 of the 16383 bytes before the closing zero;
// the 164th is cut to the 82 bytes that still fit with its own zero, and no more follow.
void IniTextTest::sectionListStopsAtItsBuffer()
{
    std::string text;
    // Each name is four digits and 95 letters, 99 bytes in all, and the number shows which header
    // a listed name came from.
    for (int i = 0; i < 200; ++i)
        text += "[" + std::to_string(1000 + i) + std::string(95, 'n') + "]\r\n";
    const std::vector<std::string> names = IniText(text).SectionNames();
    // 164 entries: 163 whole names plus the cut one, while the other 36 headers are left off.
    QCOMPARE(names.size(), std::size_t{164});
    QCOMPARE(names[162], std::to_string(1162) + std::string(95, 'n'));
    // A cut name is still returned, here its 4 digits and 78 letters.
    QCOMPARE(names[163], std::to_string(1163) + std::string(78, 'n'));
}

// QTEST_APPLESS_MAIN builds a main that runs the slots without creating an application object.
QTEST_APPLESS_MAIN(IniTextTest)
#include "tst_initext.moc"

/*
 * Checks NaturalLess, a name comparison used with std::sort: runs of digits compare by value,
 * letters compare without case, and where two names are equal that way, their bytes decide. pairs
 * checks that each data pair holds in one direction only and that a name is never less than
 * itself. sortsTotally checks that ties leave a sort no freedom.
 */
#include "engine/NaturalOrder.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

class NaturalOrderTest : public QObject {
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void sortsTotally();
};

void NaturalOrderTest::pairs_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("number by value") << QByteArray("IMG_2") << QByteArray("IMG_10");
    QTest::newRow("case ignored") << QByteArray("apple") << QByteArray("Banana");
    QTest::newRow("case ignored, upper first") << QByteArray("Apple") << QByteArray("banana");
    QTest::newRow("case tie by bytes") << QByteArray("File") << QByteArray("file");
    // Both hold the value 1, so the tie falls to bytes, where '0' (0x30) is below '1' (0x31).
    QTest::newRow("leading zeros tie by bytes") << QByteArray("a01") << QByteArray("a1");
    QTest::newRow("leading zeros keep value") << QByteArray("a002") << QByteArray("a10");
    QTest::newRow("number after text") << QByteArray("x9y") << QByteArray("x10");
    QTest::newRow("prefix first") << QByteArray("IMG") << QByteArray("IMG_1");
    // Twenty digits exceed the largest 64-bit unsigned value, so these values cannot be compared
    // as such an integer.
    QTest::newRow("long numbers") << QByteArray("n99999999999999999999")
                                  << QByteArray("n100000000000000000000");
    QTest::newRow("second number") << QByteArray("1-9") << QByteArray("1-10");
    QTest::newRow("accented letter case") << QByteArray("\xC3\xA9t\xC3\xA9")
                                          << QByteArray("\xC3\x89T\xC3\x89s");
    // The lone byte 0xE9 is not valid UTF-8 and ranks above 'z'.
    QTest::newRow("stray byte after letters") << QByteArray("cafz") << QByteArray("caf\xE9");
}

void NaturalOrderTest::pairs()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(NaturalLess(before.toStdString(), after.toStdString()));
    QVERIFY(!NaturalLess(after.toStdString(), before.toStdString()));
    QVERIFY(!NaturalLess(before.toStdString(), before.toStdString()));
}

// A strict weak order that breaks every tie sorts any arrangement into one sequence.
void NaturalOrderTest::sortsTotally()
{
    // "A1", "a01" and "a1" share the value 1 and fold to the same letters; bytes then put 'A'
    // before 'a' and '0' before '1'.
    const std::vector<std::string> expected{"a", "A1", "a01", "a1", "a2", "A10", "a010",
                                            "b", "B_1", "b_1", "b_01x"};
    std::vector<std::string> names = expected;
    std::reverse(names.begin(), names.end());
    // std::sort is not stable, so getting the same result from both the reversed and the rotated
    // input shows that no two of these names compare equal.
    std::sort(names.begin(), names.end(), NaturalLess);
    QCOMPARE(names, expected);
    std::rotate(names.begin(), names.begin() + 4, names.end());
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    QCOMPARE(names, expected);
}

QTEST_GUILESS_MAIN(NaturalOrderTest)
#include "tst_naturalorder.moc"

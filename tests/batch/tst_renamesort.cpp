/*
 * Checks the row order RenameSortOrder returns for one column and a direction flag, given as a
 * list of old row indices. sortOrder builds rows that hold only the tested column's cell and
 * compares their order with each data row. sameDayByTime also sets modifiedTime, to show how rows
 * of the same date are split. In every case below, ties and rows without a usable value keep their
 * input order.
 */
#include "batch/RenameSort.h"

#include <QTest>

// Each row sets only the sorted column; the expected order lists old row indices.
class RenameSortTest : public QObject {
    Q_OBJECT

private slots:
    void sortOrder_data();
    void sortOrder();
    void sameDayByTime();
};

void RenameSortTest::sortOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QByteArrayList>("cells");
    QTest::addColumn<QList<int>>("expected");

    const QByteArrayList names = {"beta", "Alpha", "alpha", "Gamma"};
    // Folded, "Alpha" and "alpha" are equal, so they stay in input order 1 then 2, and "beta" (0)
    // and "Gamma" (3) follow.
    QTest::newRow("text, flag true: A to Z, a-z folded, ties kept")
        << int(RenameItem::OriginalName) << true << names << QList<int>{1, 2, 0, 3};
    // Reversing the direction does not reverse ties: "Alpha" (1) still comes before "alpha" (2).
    QTest::newRow("text, flag false: Z to A, ties kept")
        << int(RenameItem::OriginalName) << false << names << QList<int>{3, 0, 1, 2};
    // Folding to upper case puts "_" (0x5F) after "Z"; non-ASCII bytes rank above ASCII and
    // are not folded: "É" (C3 89) before "é" (C3 A9).
    QTest::newRow("text, fold to upper, unsigned bytes")
        << int(RenameItem::Path) << true << QByteArrayList{"\xC3\xA9", "z", "\xC3\x89", "_"}
        << QList<int>{1, 3, 2, 0};
    // The empty cell ranks lowest in a text column, unlike in dates and years, and the lone 0xFF
    // byte ranks above "a".
    QTest::newRow("text, invalid UTF-8 byte")
        << int(RenameItem::Genre) << true << QByteArrayList{"\xFF", "a", ""}
        << QList<int>{2, 1, 0};

    // Dates read as day/month/year: "01/02/2003" is later than "15/01/2003", "1/2/2003" equals
    // "01/02/2003", and "30/02/2003" names no real day.
    const QByteArrayList dates = {"01/02/2003", "15/01/2003", "", "31/12/2002", "30/02/2003",
                                  "1/2/2003"};
    QTest::newRow("date, flag true: newest first, empty and unreadable last")
        << int(RenameItem::ModifiedDate) << true << dates << QList<int>{0, 5, 1, 3, 2, 4};
    QTest::newRow("date, flag false: oldest first, empty and unreadable last")
        << int(RenameItem::ModifiedDate) << false << dates << QList<int>{3, 1, 0, 5, 2, 4};

    const QByteArrayList years = {"1999", "2005", "", "abc", "999", "2005"};
    // Compared by value, "999" ranks below "1999", where as text it would rank above "2005"; the
    // empty cell (2) and "abc" (3) come last, in input order, in both directions.
    QTest::newRow("year, flag true: highest first by value, missing last")
        << int(RenameItem::Year) << true << years << QList<int>{1, 5, 0, 4, 2, 3};
    QTest::newRow("year, flag false: lowest first, missing last")
        << int(RenameItem::Year) << false << years << QList<int>{4, 0, 1, 5, 2, 3};

    // The expected order is the input order, because the cells of this column are not compared at
    // all.
    QTest::newRow("Org has no comparison")
        << int(RenameItem::Org) << true << QByteArrayList{"b", "a", "c"} << QList<int>{0, 1, 2};
    QTest::newRow("Created has no comparison")
        << int(RenameItem::Created) << false
        << QByteArrayList{"02/01/2000", "01/01/2000", "03/01/2000"} << QList<int>{0, 1, 2};
}

void RenameSortTest::sortOrder()
{
    QFETCH(int, column);
    QFETCH(bool, flag);
    QFETCH(QByteArrayList, cells);
    QFETCH(QList<int>, expected);

    const auto sorted = static_cast<RenameItem::Column>(column);
    std::vector<RenameItem> rows(static_cast<std::size_t>(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i)
        rows[static_cast<std::size_t>(i)][sorted] = cells[i].toStdString();

    const std::vector<int> order = RenameSortOrder(rows, sorted, flag);
    QCOMPARE(QList<int>(order.begin(), order.end()), expected);
}

// Two photos of one day come in the order they were taken; the day still ranks first, and a
// row without a date stays last whatever its time.
void RenameSortTest::sameDayByTime()
{
    // Expected newest order is 3, 0, 4, 1, 2: the later date (3) comes first, then the 05/03 rows
    // by time (50000, 3000, 100 past the same base), and row 2 comes last although its time of 1
    // is the smallest.
    const struct {
        const char* date;
        std::int64_t time;
    } cells[] = {{"05/03/2009", 1236268800 + 50000}, {"05/03/2009", 1236268800 + 100},
                 {"", 1}, {"06/03/2009", 1236355200}, {"05/03/2009", 1236268800 + 3000}};
    std::vector<RenameItem> rows(std::size(cells));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][RenameItem::ModifiedDate] = cells[i].date;
        rows[i].modifiedTime = cells[i].time;
    }
    const std::vector<int> newest = RenameSortOrder(rows, RenameItem::ModifiedDate, true);
    QCOMPARE(QList<int>(newest.begin(), newest.end()), (QList<int>{3, 0, 4, 1, 2}));
    const std::vector<int> oldest = RenameSortOrder(rows, RenameItem::ModifiedDate, false);
    QCOMPARE(QList<int>(oldest.begin(), oldest.end()), (QList<int>{1, 4, 0, 3, 2}));
}

QTEST_APPLESS_MAIN(RenameSortTest)
#include "tst_renamesort.moc"

#include "batch/NameTable.h"

#include <QTest>

#include <string>
#include <vector>

class NameTableTest : public QObject {
    Q_OBJECT

private slots:
    // Numbers in the order names come, one per name however often it comes, through many
    // growths from the smallest table; names that differ in a byte, a length or a NUL differ.
    void numbersSurviveGrowth()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 5000; ++i)
            names.push_back("IMG_" + std::to_string(i) + ".jpg");
        names.push_back(std::string("IMG_1\0.jpg", 10));
        names.push_back("");
        NameTable table;
        for (std::size_t i = 0; i < names.size(); ++i) {
            QCOMPARE(table.Add(names[i]), static_cast<std::uint32_t>(i));
            QCOMPARE(table.Add(names[i / 2]), static_cast<std::uint32_t>(i / 2));
        }
        QCOMPARE(table.Size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            QCOMPARE(table.Find(names[i]), static_cast<std::uint32_t>(i));
        for (const char* absent : {"IMG_5000.jpg", "img_1.jpg", "IMG_1.jp", "IMG_1.jpgg"})
            QCOMPARE(table.Find(absent), NameTable::kNone);
    }
};

QTEST_GUILESS_MAIN(NameTableTest)
#include "tst_nametable.moc"

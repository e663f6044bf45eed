/*
 * Tests FilesModel, a Qt item model over FileEntry rows. Append and Clear change the rows under
 * QAbstractItemModelTester, and data supplies captions, display text and icons in the Name column.
 * mimeData lists the dragged names. Sort(column) orders rows by the clicked column, and SortFlag
 * toggles on every click, which sets the direction. Sorting must update persistent indexes so a
 * selection stays with its row, and Clear must release the row storage.
 */
#include "source/FilesModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTest>

namespace {

// One file with a name byte that is not UTF-8 and a size above the signed 32-bit range, and one
// folder with only its name, type and kind set.
std::vector<FileEntry> Fixture()
{
    FileEntry file;
    file.name = "photo\xFF.jpg";
    file.type = "JPEG image";
    file.sizeText = "2 GB";
    file.modifiedDate = "01/02/2003";
    file.size = 2147483648ULL;
    file.createdDate = "31/12/2002";
    file.accessedDate = "02/02/2003";
    FileEntry folder;
    folder.name = "Trip";
    folder.type = "File Folder";
    folder.kind = EntryKind::Folder;
    return {file, folder};
}

// Five rows for the sort cases: name, type, exact size, modified date.
std::vector<FileEntry> SortFixture()
{
    struct Row {
        const char* name;
        const char* type;
        std::uint64_t size;
        const char* modified;
    };
    const Row rows[] = {
        {"beta", "PNG image", 10, "01/02/2003"},  {"Alpha", "JPEG image", 300, "15/01/2003"},
        {"alpha", "JPEG image", 300, "01/02/2003"}, {"Gamma", "File Folder", 0, "31/12/2002"},
        {"delta", "plain text", 20, "10/10/2010"},
    };
    std::vector<FileEntry> entries;
    for (const Row& row : rows) {
        FileEntry entry;
        entry.name = row.name;
        entry.type = row.type;
        entry.size = row.size;
        entry.modifiedDate = row.modified;
        entry.createdDate = "01/01/2000";
        // A size of 0 marks the folder, so Gamma is the only folder row.
        entry.kind = row.size == 0 ? EntryKind::Folder : EntryKind::File;
        entries.push_back(entry);
    }
    return entries;
}

// Reads the stored name through Row rather than the display role, so bytes are compared without
// display conversion.
QStringList Names(const FilesModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << QString::fromStdString(model.Row(row).name);
    return names;
}

} // namespace

class FilesModelTest : public QObject {
    Q_OBJECT

private slots:
    void modelTester();
    void cells();
    void rowsCanBeDragged();
    void sort_data();
    void sort();
    void sortComparesWholeNames();
    void sameDaySortsByTime();
    void selectionFollowsSort();
    void clearGivesMemoryBack();
};

void FilesModelTest::modelTester()
{
    FilesModel model;
    // The tester checks every row insertion and removal signal against the model's state, and
    // fails the test on any mismatch.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append(Fixture());
    model.Append(Fixture());
    // Append adds after the existing rows, so two fixtures give four rows.
    QCOMPARE(model.rowCount(), 4);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
}

void FilesModelTest::cells()
{
    FilesModel model;
    model.Append(Fixture());
    // Two columns are captioned Size: the shown size text and the exact byte count.
    const QStringList captions = {QStringLiteral("Name"), QStringLiteral("Type"),
                                  QStringLiteral("Size"), QStringLiteral("Modified Date"),
                                  QStringLiteral("Size"), QStringLiteral("Created"),
                                  QStringLiteral("Last Accessed")};
    QStringList shownCaptions;
    QStringList fileCells;
    for (int column = 0; column < model.columnCount(); ++column) {
        shownCaptions << model.headerData(column, Qt::Horizontal).toString();
        fileCells << model.index(0, column).data().toString();
    }
    QCOMPARE(shownCaptions, captions);
    // The invalid byte displays as U+FFFD. The exact size prints all digits of 2147483648, a value
    // a signed 32-bit int cannot hold.
    QCOMPARE(fileCells, (QStringList{QStringLiteral(u"photo\uFFFD.jpg"),
                                     QStringLiteral("JPEG image"), QStringLiteral("2 GB"),
                                     QStringLiteral("01/02/2003"), QStringLiteral("2147483648"),
                                     QStringLiteral("31/12/2002"), QStringLiteral("02/02/2003")}));
    // A folder's exact size shows as 0.
    QCOMPARE(model.index(1, FilesModel::ExactSize).data().toString(), QStringLiteral("0"));

    const auto fileIcon = model.index(0, FilesModel::Name).data(Qt::DecorationRole).value<QIcon>();
    const auto folderIcon = model.index(1, FilesModel::Name).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!fileIcon.isNull());
    QVERIFY(!folderIcon.isNull());
    // Files and folders get different icons, and other columns give no decoration.
    QVERIFY(fileIcon.cacheKey() != folderIcon.cacheKey());
    QVERIFY(!model.index(0, FilesModel::Type).data(Qt::DecorationRole).isValid());
}

void FilesModelTest::rowsCanBeDragged()
{
    FilesModel model;
    model.Append(Fixture());
    // Rows can be dragged, but their cells cannot be edited.
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    const std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(0, 0), model.index(0, 3), model.index(1, 0)}));
    QVERIFY(data);
    QVERIFY(data->hasFormat(model.mimeTypes().first()));
    // One name per row, each followed by LF, in row order. The two indexes in row 0 give a single
    // line, and the raw bytes pass through unconverted.
    QCOMPARE(data->data(model.mimeTypes().first()), QByteArray("photo\xFF.jpg\nTrip\n"));
}

void FilesModelTest::sort_data()
{
    // clicks are the columns clicked in order. expected is the resulting name order, and flag is
    // SortFlag after the last click.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("flag");
    // With the flag true, Name and Type sort A to Z, ignoring case. Rows that compare equal keep
    // their input order (Alpha before alpha) in both directions.
    QTest::newRow("Name first: A to Z, ties kept")
        << QList<int>{FilesModel::Name} << QStringLiteral("Alpha alpha beta delta Gamma") << true;
    QTest::newRow("Name twice: Z to A")
        << QList<int>{FilesModel::Name, FilesModel::Name}
        << QStringLiteral("Gamma delta beta Alpha alpha") << false;
    // "plain text" sorts before "PNG image", so the type comparison ignores case.
    QTest::newRow("Type first: A to Z")
        << QList<int>{FilesModel::Type} << QStringLiteral("Gamma Alpha alpha delta beta") << true;
    // With the flag true, Size and Modified Date sort largest or newest first.
    QTest::newRow("Size first: largest first, folder as 0")
        << QList<int>{FilesModel::Size} << QStringLiteral("Alpha alpha delta beta Gamma") << true;
    QTest::newRow("Size twice: smallest first")
        << QList<int>{FilesModel::Size, FilesModel::Size}
        << QStringLiteral("Gamma beta delta Alpha alpha") << false;
    // The flag toggles on any click, so clicking Name after Size sorts Z to A.
    QTest::newRow("Size then Name: Z to A")
        << QList<int>{FilesModel::Size, FilesModel::Name}
        << QStringLiteral("Gamma delta beta Alpha alpha") << false;
    // Dates are read day first: 15/01/2003 is older than 01/02/2003, and rows on the same day keep
    // their input order.
    QTest::newRow("Modified Date first: newest first, same day kept")
        << QList<int>{FilesModel::ModifiedDate} << QStringLiteral("delta beta alpha Alpha Gamma")
        << true;
    // Created, Last Accessed and the hidden exact size toggle the flag without reordering, so the
    // result is the input order.
    QTest::newRow("Created flips the flag only")
        << QList<int>{FilesModel::Created} << QStringLiteral("beta Alpha alpha Gamma delta")
        << true;
    QTest::newRow("Last Accessed, then Name: Z to A")
        << QList<int>{FilesModel::LastAccessed, FilesModel::Name}
        << QStringLiteral("Gamma delta beta Alpha alpha") << false;
    QTest::newRow("hidden size, then Size: smallest first")
        << QList<int>{FilesModel::ExactSize, FilesModel::Size}
        << QStringLiteral("Gamma beta delta Alpha alpha") << false;
}

void FilesModelTest::sort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, expected);
    QFETCH(bool, flag);
    FilesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append(SortFixture());
    // Each element calls Sort once, like a click on that column's header.
    for (int column : clicks)
        model.Sort(column);
    QCOMPARE(Names(model).join(u' '), expected);
    QCOMPARE(model.SortFlag(), flag);
}

// Names that agree in their first eight bytes up to case; "_" (0x5F) sorts after "Z" and a
// non-ASCII byte after both.
void FilesModelTest::sortComparesWholeNames()
{
    std::vector<FileEntry> rows(6);
    const char* const names[] = {"holiday_photo_2", "HOLIDAY photo 10", "holiday photo 1",
                                 "holidayZ", "holiday\xC3\xA9", "holiday"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].name = names[i];
    FilesModel model;
    model.Append(rows);
    model.Sort(FilesModel::Name);
    // A name that is a prefix of another comes first, and a blank sorts before a letter.
    QCOMPARE(Names(model), (QStringList{QStringLiteral("holiday"), QStringLiteral("holiday photo 1"),
                                        QStringLiteral("HOLIDAY photo 10"), QStringLiteral("holidayZ"),
                                        QStringLiteral("holiday_photo_2"),
                                        QString::fromUtf8("holiday\xC3\xA9")}));
}

// The day shown decides first; within one day the exact time orders the rows.
void FilesModelTest::sameDaySortsByTime()
{
    std::vector<FileEntry> rows = SortFixture();
    // modified holds seconds. beta and alpha share the day shown in their date text, so their
    // times decide between them.
    rows[0].modified = 1044057600 + 7200;  // beta, 01/02/2003 02:00
    rows[2].modified = 1044057600 + 60;    // alpha, 01/02/2003 00:01
    rows[4].modified = 1;                  // delta: the day outranks the time
    FilesModel model;
    model.Append(rows);
    model.Sort(FilesModel::ModifiedDate);
    // Newest first: delta by its day text, then beta at 02:00 before alpha at 00:01.
    QCOMPARE(Names(model).join(u' '), QStringLiteral("delta beta alpha Alpha Gamma"));
    // The second click sorts oldest first, and the times put alpha before beta.
    model.Sort(FilesModel::ModifiedDate);
    QCOMPARE(Names(model).join(u' '), QStringLiteral("Gamma Alpha alpha beta delta"));
}

void FilesModelTest::selectionFollowsSort()
{
    FilesModel model;
    model.Append(SortFixture());
    // The selection model holds persistent indexes, which Sort must update for the selection to
    // follow the row.
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // beta moves from row 0 to row 2, after Alpha and alpha.
    model.Sort(FilesModel::Name);
    const QModelIndexList selected = selection.selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("beta"));
    QCOMPARE(selected.first().row(), 2);
}

void FilesModelTest::clearGivesMemoryBack()
{
    FilesModel model;
    // 1000 copies make the row storage grow well beyond a few elements before Clear.
    model.Append(std::vector<FileEntry>(1000, Fixture().front()));
    model.Append(Fixture());
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    // A capacity of 0 shows that Clear released the storage, not just removed the rows.
    QCOMPARE(model.Rows().capacity(), std::size_t(0));
}

QTEST_MAIN(FilesModelTest)
#include "tst_filesmodel.moc"

/*
 * Exercises RenamedModel, a table model over RenameItem rows plus one preview column that shows a
 * rename plan. The helpers build rows named r0, r1 ..., build plans that name row i p<i> with
 * chosen conflicts, and read the name or preview column back as text. The tests check that
 * appending, sorting, removing, clearing and showing previews keep rows, previews, selections and
 * persistent indexes in step. They also check that a new plan repaints only the preview column,
 * and that cell text, headers, flags and drops behave as a view expects.
 */
#include "batch/RenamedModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <numeric>
#include <utility>

namespace {

// Rows named r0, r1 ... with the years given (empty when the list is shorter).
std::vector<RenameItem> MakeRows(int count, const QList<QByteArray>& years = {})
{
    std::vector<RenameItem> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RenameItem& row = rows[static_cast<std::size_t>(i)];
        row[RenameItem::OriginalName] = "r" + std::to_string(i);
        if (i < years.size())
            row[RenameItem::Year] = years[i].toStdString();
    }
    return rows;
}

QStringList Names(const RenamedModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, RenameItem::OriginalName).data().toString();
    return names;
}

// A plan for rows r0, r1 ...: row i is to be named "p<i>"; conflicts at the rows given.
RenamePlan PlanOf(int count, std::initializer_list<int> conflicts = {})
{
    RenamePlan plan;
    for (int i = 0; i < count; ++i)
        plan.rows.push_back({PlanStatus::Ok, "p" + std::to_string(i), {}});
    for (int row : conflicts)
        plan.rows[static_cast<std::size_t>(row)] = {PlanStatus::Conflict, "p" + std::to_string(row), "another row gets the same name"};
    return plan;
}

QString Preview(const RenamedModel& model, int row, int role = Qt::DisplayRole)
{
    // A role the cell has no data for comes back as an empty string.
    return model.index(row, RenamedModel::kPreviewColumn).data(role).toString();
}

QStringList NamesOf(std::initializer_list<int> numbers)
{
    QStringList names;
    for (int number : numbers)
        names << QStringLiteral("r%1").arg(number);
    return names;
}

} // namespace

class RenamedModelTest : public QObject {
    Q_OBJECT

private slots:
    void modelTester();
    void previewShowsThePlan();
    void previewChangesTouchOneColumn();
    void previewFollowsItsRows();
    void removeRows_data();
    void removeRows();
    void sortFlipsFlagAndSelectionFollows();
    void cellsShowUtf8AndKeepBytes();
    void dropIsAcceptedAndInsertsNothing();
    void emptiedListGivesMemoryBack_data();
    void emptiedListGivesMemoryBack();
};

void RenamedModelTest::modelTester()
{
    RenamedModel model;
    // The tester checks every signal and count the model gives during all the calls below, and
    // fails the test through QtTest on the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append(MakeRows(10, {"1999", "2005", "", "abc"}));
    model.Append({});
    std::vector<std::string> names(10, "n");
    // ShowPendingNames takes an inclusive row range, here rows 2 to 5, and a list holding one name
    // per row of the whole model.
    model.ShowPendingNames(2, 5, names);
    model.ShowPlan(PlanOf(10, {3, 4}));
    // Rows appended after a plan, sorts on the year and name columns, overlapping removals, an
    // edit through MutableRows announced with CellsChanged, an empty plan and a clear must all
    // keep the model consistent.
    model.Append(MakeRows(2));
    model.Sort(RenameItem::Year);
    model.Sort(RenameItem::OriginalName);
    model.RemoveRows({1, 2, 5});
    model.RemoveRows({0, 1});
    model.MutableRows()[0][RenameItem::NewName] = "x";
    model.CellsChanged(0, 0);
    model.ShowPlan({});
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
}

// Conflicts stand out: the error colour, the warning icon and the reason as the tooltip.
void RenamedModelTest::previewShowsThePlan()
{
    RenamedModel model;
    model.Append(MakeRows(4));
    RenamePlan plan = PlanOf(4, {1});
    // Row 2 is Unchanged and row 3 is Done with no name, so only row 1 should stand out.
    plan.rows[2].status = PlanStatus::Unchanged;
    plan.rows[3] = {PlanStatus::Done, {}, {}};
    model.ShowPlan(plan);

    QCOMPARE(model.headerData(RenamedModel::kPreviewColumn, Qt::Horizontal).toString(), QStringLiteral("Preview"));
    // The model adds exactly one column, the preview, to the row's own columns.
    QCOMPARE(model.columnCount(), RenameItem::ColumnCount + 1);
    QCOMPARE(Preview(model, 0), QStringLiteral("p0"));
    QCOMPARE(Preview(model, 1), QStringLiteral("p1"));
    QCOMPARE(Preview(model, 2), QStringLiteral("p2"));
    // A Done row with no name shows an empty preview.
    QCOMPARE(Preview(model, 3), QString());
    QCOMPARE(Preview(model, 1, Qt::ToolTipRole), QStringLiteral("another row gets the same name"));
    const QColor error = model.index(1, RenamedModel::kPreviewColumn).data(Qt::ForegroundRole).value<QBrush>().color();
    // Only a reddish tone is required, not one exact colour, so the test does not depend on a
    // single palette.
    QVERIFY2(error.red() > 150 && error.green() < 80 && error.blue() < 80, qPrintable(error.name()));
    QVERIFY(!model.index(1, RenamedModel::kPreviewColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    for (int row : {0, 2, 3}) {
        const QModelIndex cell = model.index(row, RenamedModel::kPreviewColumn);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QString());
        QVERIFY(!cell.data(Qt::ForegroundRole).isValid());
        QVERIFY(!cell.data(Qt::DecorationRole).isValid());
    }
    // The rows' own cells never carry the plan.
    QCOMPARE(model.Rows()[0][RenameItem::NewName], std::string());
}

// A new preview repaints one column: no reset, the selection and the scroll position stay.
void RenamedModelTest::previewChangesTouchOneColumn()
{
    RenamedModel model;
    model.Append(MakeRows(500));
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Row 480, near the end, is selected and the view is scrolled down, so a reset would visibly
    // lose both.
    view.selectRow(480);
    view.scrollToBottom();
    const int scrolled = view.verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);

    std::vector<std::string> names(500, "n");
    // Pending names go to rows 470 to 490, then a plan covers all 500 rows with a conflict at row
    // 480.
    model.ShowPendingNames(470, 490, names);
    model.ShowPlan(PlanOf(500, {480}));

    // There is one dataChanged per call. The first spans 470 to 490 and the second ends at the
    // last row, 499, and each stays inside the preview column.
    QCOMPARE(changed.count(), 2);
    for (const QList<QVariant>& change : changed) {
        QCOMPARE(change[0].toModelIndex().column(), RenamedModel::kPreviewColumn);
        QCOMPARE(change[1].toModelIndex().column(), RenamedModel::kPreviewColumn);
    }
    QCOMPARE(changed[0][0].toModelIndex().row(), 470);
    QCOMPARE(changed[0][1].toModelIndex().row(), 490);
    QCOMPARE(changed[1][1].toModelIndex().row(), 499);
    // No reset or layout change happens, which is what keeps the selection on row 480 and the
    // scroll bar where it was.
    QCOMPARE(reset.count() + layout.count(), 0);
    QCOMPARE(view.verticalScrollBar()->value(), scrolled);
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view.selectionModel()->selectedRows().first().row(), 480);
}

// Names worked out but not yet checked show without a status; sorting and removing rows carry
// each row's preview along, adding rows gives the new ones none.
void RenamedModelTest::previewFollowsItsRows()
{
    RenamedModel model;
    model.Append(MakeRows(4));
    model.ShowPlan(PlanOf(4, {1}));
    // Showing pending names replaces row 1's conflict with the bare name b, taken from index 1 of
    // the list, with no tooltip. The plan is then shown again.
    model.ShowPendingNames(1, 1, {"a", "b", "c", "d"});
    QCOMPARE(Preview(model, 1), QStringLiteral("b"));
    QCOMPARE(Preview(model, 1, Qt::ToolTipRole), QString());
    model.ShowPlan(PlanOf(4, {1}));

    model.Sort(RenameItem::OriginalName);
    // Two sorts on the same column end with the rows reversed, r3 down to r0, and r1's preview and
    // reason move with it to row 2.
    model.Sort(RenameItem::OriginalName);
    QCOMPARE(Names(model), NamesOf({3, 2, 1, 0}));
    QCOMPARE(Preview(model, 2), QStringLiteral("p1"));
    QCOMPARE(Preview(model, 2, Qt::ToolTipRole), QStringLiteral("another row gets the same name"));
    // Removing rows 0 and 2 drops r3 and r1, leaving r2 with p2 and r0 with p0.
    model.RemoveRows({0, 2});
    QCOMPARE(Preview(model, 0), QStringLiteral("p2"));
    QCOMPARE(Preview(model, 1), QStringLiteral("p0"));
    // The appended row has no plan entry of its own, so its preview is empty while the shown plan
    // grows to three rows.
    model.Append(MakeRows(1));
    QCOMPARE(Preview(model, 2), QString());
    QCOMPARE(model.ShownPlan().rows.size(), std::size_t(3));
}

void RenamedModelTest::removeRows_data()
{
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QStringList>("left");
    // Scattered rows, one block, every other row, all rows and no rows: each must leave the rest
    // in order.
    QTest::newRow("2, 3 and 7 of ten") << QList<int>{2, 3, 7}
                                       << NamesOf({0, 1, 4, 5, 6, 8, 9});
    QTest::newRow("one block") << QList<int>{3, 4, 5} << NamesOf({0, 1, 2, 6, 7, 8, 9});
    QTest::newRow("every other") << QList<int>{0, 2, 4, 6, 8} << NamesOf({1, 3, 5, 7, 9});
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QStringList{};
    QTest::newRow("none") << QList<int>{} << NamesOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

void RenamedModelTest::removeRows()
{
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, left);
    RenamedModel model;
    model.Append(MakeRows(10));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A kept row's persistent index (a view's current row, say) must follow it.
    const QPersistentModelIndex last = model.index(9, 0);

    // The tester created after Append checks the removal signals, whatever the shape of the
    // removed set.
    model.RemoveRows(std::vector<int>(removed.begin(), removed.end()));

    QCOMPARE(Names(model), left);
    QCOMPARE(static_cast<qsizetype>(model.Rows().size()), left.size());
    // When r9 survives it is the last row, so its persistent index must point there; when r9 is
    // removed, the index becomes invalid.
    if (!left.isEmpty() && left.last() == QStringLiteral("r9"))
        QCOMPARE(last.row(), left.size() - 1);
    else
        QVERIFY(!last.isValid());
}

void RenamedModelTest::sortFlipsFlagAndSelectionFollows()
{
    RenamedModel model;
    model.Append(MakeRows(4, {"1999", "", "2005", "1980"}));
    QItemSelectionModel selection(&model);
    // r0 is selected and r3 is made current, so after the sort both must still point at those
    // rows.
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::NoUpdate);

    QVERIFY(!model.SortFlag());
    // From a cleared flag, sorting by Year sets the flag and orders 2005, 1999, 1980, with the
    // empty year last.
    model.Sort(RenameItem::Year);
    QVERIFY(model.SortFlag());
    QCOMPARE(Names(model), NamesOf({2, 0, 3, 1}));
    QCOMPARE(selection.selectedRows().size(), 1);
    QCOMPARE(selection.selectedRows().first().data().toString(), QStringLiteral("r0"));
    QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("r3"));

    // Hidden columns keep the order but still flip the shared flag.
    model.Sort(RenameItem::Created);
    QVERIFY(!model.SortFlag());
    QCOMPARE(Names(model), NamesOf({2, 0, 3, 1}));
    // With the flag cleared again, sorting by name gives r0 to r3 in order.
    model.Sort(RenameItem::OriginalName);
    QCOMPARE(Names(model), NamesOf({0, 1, 2, 3}));
}

void RenamedModelTest::cellsShowUtf8AndKeepBytes()
{
    RenamedModel model;
    std::vector<RenameItem> rows(1);
    rows[0][RenameItem::OriginalName] = "caf\xC3\xA9\xFF.mp3";
    model.Append(std::move(rows));

    QCOMPARE(model.index(0, RenameItem::OriginalName).data().toString(),
             QStringLiteral(u"caf\u00E9\uFFFD.mp3"));
    QCOMPARE(model.Rows()[0][RenameItem::OriginalName], std::string("caf\xC3\xA9\xFF.mp3"));
    QCOMPARE(model.headerData(RenameItem::ModifiedDate, Qt::Horizontal).toString(),
             QStringLiteral("Modified Date"));
    QCOMPARE(model.headerData(RenameItem::Accessed, Qt::Horizontal).toString(),
             QStringLiteral("Accessed"));
    // Cells are only selectable and enabled, not editable or draggable. ItemNeverHasChildren is
    // masked out so the test does not depend on it.
    QCOMPARE(model.flags(model.index(0, 0)) & ~Qt::ItemNeverHasChildren,
             Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// What the view does with a drag from anywhere: enter, move over a row, drop.
void RenamedModelTest::dropIsAcceptedAndInsertsNothing()
{
    RenamedModel model;
    model.Append(MakeRows(3));
    QTableView view;
    view.setModel(&model);
    view.setAcceptDrops(true);
    view.setDragDropMode(QAbstractItemView::DropOnly);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy dropped(&model, &RenamedModel::dropRequested);

    QMimeData mime;
    // The MIME type is one no view knows, so acceptance cannot rest on the data's format.
    mime.setData(QStringLiteral("application/x-some-other-program"), "x");
    const QPointF onRow = view.visualRect(model.index(0, 0)).center();
    QDragEnterEvent enter(onRow.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(onRow.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(onRow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    QVERIFY(drop.isAccepted());

    // The drop is passed on as one dropRequested signal, and the model inserts no rows itself.
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(model.rowCount(), 3);
}

void RenamedModelTest::emptiedListGivesMemoryBack_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("clear") << true;
    QTest::newRow("every row removed") << false;
}

void RenamedModelTest::emptiedListGivesMemoryBack()
{
    QFETCH(bool, clear);
    RenamedModel model;
    model.Append(MakeRows(1000));
    model.Append(MakeRows(10));
    if (clear) {
        model.Clear();
    } else {
        std::vector<int> all(model.Rows().size());
        std::iota(all.begin(), all.end(), 0);
        model.RemoveRows(all);
    }
    QCOMPARE(model.rowCount(), 0);
    // Capacity 0, not just size 0, shows the rows' storage is given back on both paths.
    QCOMPARE(model.Rows().capacity(), std::size_t(0));
}

QTEST_MAIN(RenamedModelTest)
#include "tst_renamedmodel.moc"

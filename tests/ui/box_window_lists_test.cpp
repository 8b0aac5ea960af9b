// The texts of the box window's lists: numbers without trailing zeros, the bin list's heading
// row, what the box list leaves empty, the carrier and the unit's offsets.
#include <QtTest>

#include "grading/bin_table.h"
#include "instruments/backend.h"
#include "ui/box_window_lists.h"

namespace led::test {
namespace {

// Qt test object: QTest::qExec runs each private slot as a test function, and a slot ending in
// `_data` supplies the rows for the slot of the same name without that suffix.
class BoxWindowListsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a raw text with what the list shows. Only zeros after a decimal point go,
    // plus the point when nothing is left after it ("7." becomes "7"). Text with an exponent, text
    // that is not a plain number, the empty text and "NULL" all come back unchanged.
    void numbersLoseTheirTrailingZeros_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four places") << "1.2500"
                                     << "1.25";
        QTest::newRow("whole number") << "3.000"
                                      << "3";
        QTest::newRow("zeros before the point stay") << "100.0"
                                                     << "100";
        QTest::newRow("no point") << "100"
                                  << "100";
        QTest::newRow("zero") << "0.000"
                              << "0";
        QTest::newRow("negative") << "-1.50"
                                  << "-1.5";
        QTest::newRow("point last") << "7."
                                    << "7";
        QTest::newRow("no whole part") << ".50"
                                       << ".5";
        QTest::newRow("exponent kept") << "1.50e10"
                                       << "1.50e10";
        QTest::newRow("not a number") << "C1.0"
                                      << "C1.0";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("NULL") << "NULL"
                              << "NULL";
    }
    void numbersLoseTheirTrailingZeros() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // WithoutTrailingZeros takes a std::string, and its result is compared directly with the
        // expected QString.
        QCOMPARE(WithoutTrailingZeros(text.toStdString()), shown);
    }

    // The table's group column counts, 10 + 2 + 0, give twelve named columns. The bin list adds
    // two leading columns, so every row has 14 cells.
    void theBinListShowsAHeadingRowThenEveryBin() {
        BinTable table;
        table.columnCounts = {10, 2, 0};
        table.columnNames = {"C1-VF",  "C1-VF",  "C1-XYZ", "C1-XYZ", "C1-XYZ", "C1-XYZ",
                             "C1-XYZ", "C1-XYZ", "C1-XYZ", "C1-XYZ", "C2-IV",  "C2-IV"};
        // Five bins exist, but only three are asked for below, so BinListRows stops at the count
        // it is given rather than at the table's size.
        table.ResizeBins(5);
        table.SetBinCode(1, "A2");
        table.SetCell(1, 0, "2.9000");
        table.SetCell(1, 1, "3.100");
        table.SetCell(1, 2, "0.3100");
        // Column 11 is the last column of the second group and the last cell of the row.
        table.SetCell(1, 11, "NULL");

        const QStringList headings = BinListHeadings(table);
        QCOMPARE(headings.size(), 2 + 12);
        QCOMPARE(headings.mid(0, 3), (QStringList{"BIN", "BinCode", "C1-VF"}));
        QCOMPARE(headings.last(), QStringLiteral("C2-IV"));

        const TextRows rows = BinListRows(table, 3);
        QCOMPARE(rows.size(), size_t{1 + 3});
        // The heading row leaves the two leading cells blank. The 10-column group is labelled MIN,
        // MAX and then X1 to Y4 in pairs, and the 2-column group is labelled MIN, MAX.
        QCOMPARE(rows[0], (QStringList{"", "", "MIN", "MAX", "X1", "Y1", "X2", "Y2", "X3", "Y3",
                                       "X4", "Y4", "MIN", "MAX"}));
        // Row 0 is the heading, so bin 1 sits in row 2. Its cells lose trailing zeros: "2.9000"
        // becomes "2.9" and "0.3100" becomes "0.31".
        QCOMPARE(rows[2].mid(0, 5), (QStringList{"1", "A2", "2.9", "3.1", "0.31"}));
        QCOMPARE(rows[2].last(), QStringLiteral("NULL"));
        // Bin 2 was never filled, yet its row still has all 14 cells. Its unset cells are null
        // QStrings rather than "0".
        QCOMPARE(rows[3].size(), 14);
        QCOMPARE(rows[3][0], QStringLiteral("2"));
        QCOMPARE(rows[3][2], QString());
    }

    // A count of zero or below blanks both the count and the bin of that box. A bin of 80 is
    // blanked even when the box holds LEDs, while bin 79 is still shown.
    void theBoxListLeavesOutWhatHoldsNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bin");
        QTest::addColumn<QString>("countShown");
        QTest::addColumn<QString>("binShown");
        QTest::newRow("filling") << 3 << 7 << "3"
                                 << "7";
        QTest::newRow("empty box keeps its bin unseen") << 0 << 7 << ""
                                                        << "";
        QTest::newRow("taken back below nothing") << -1 << 7 << ""
                                                  << "";
        QTest::newRow("bin of no box") << 2 << 80 << "2"
                                       << "";
        QTest::newRow("bin 79") << 1 << 79 << "1"
                                << "79";
    }
    void theBoxListLeavesOutWhatHoldsNothing() {
        QFETCH(int, count);
        QFETCH(int, bin);
        QFETCH(QString, countShown);
        QFETCH(QString, binShown);
        BoxBookView view;
        // The initializer takes the bin first and the count second, but the list row shows the
        // count before the bin.
        view.boxes[4] = {bin, count};
        // BoxListRows returns exactly the number of rows asked for, here 50.
        const TextRows rows = BoxListRows(view, 50);
        QCOMPARE(rows.size(), size_t{50});
        QCOMPARE(rows[4], (QStringList{"4", countShown, binShown}));
        // The handler's count list shows every count as it is.
        QCOMPARE(BoxCountRows(view)[4], (QStringList{"4", QString::number(count)}));
    }

    // Box 79 holds count 5 of bin 3. Rows asked for beyond it, up to 82, come back as the box
    // number with two blank cells.
    void boxesPastTheHandlersAreListedEmpty() {
        BoxBookView view;
        view.boxes[79] = {3, 5};
        const TextRows rows = BoxListRows(view, 82);
        QCOMPARE(rows.size(), size_t{82});
        QCOMPARE(rows[79], (QStringList{"79", "5", "3"}));
        QCOMPARE(rows[81], (QStringList{"81", "", ""}));
        // The count list has 80 rows, boxes 0 to 79, whatever row count was asked of BoxListRows.
        QCOMPARE(BoxCountRows(view).size(), size_t{80});
    }

    // CarrierRows always gives 105 rows. Before claws is assigned, each claw reads as 80.
    void theCarrierHas105Claws() {
        BoxBookView view;
        QCOMPARE(CarrierRows(view).size(), size_t{105});
        QCOMPARE(CarrierRows(view)[104], (QStringList{"104", "80"}));  // not yet filled
        // Every claw is set to 80 and then claw 3 is set to 12, so the carrier list is shown to
        // read the claws from the view.
        view.claws.assign(105, 80);
        view.claws[3] = 12;
        QCOMPARE(CarrierRows(view)[3], (QStringList{"3", "12"}));
    }

    // The instruments are made from an empty configuration. OffsetRows lists calibration points 0
    // to 10. The VF columns come from the unit's point and offset with a first argument of 1, and
    // the VR columns from those with 0.
    void offsetsAreTheUnitsCalibrationPoints() {
        Instruments instruments = MakeInstruments({});
        QVERIFY(instruments);
        SmuLibrary& smu = *instruments.smu;
        const TextRows rows = OffsetRows(smu);
        QCOMPARE(rows.size(), size_t{11});
        QCOMPARE(OffsetHeadings(), (QStringList{"No.", "VF", "VFOffset", "VR", "VROffset"}));
        // The first point, a middle one and the last of the eleven.
        for (int point : {0, 3, 10}) {
            const QStringList expected{
                QString::number(point),
                WithoutTrailingZeros(std::to_string(smu.SmuCalPoint(1, point))),
                WithoutTrailingZeros(std::to_string(smu.SmuCalOffset(1, point))),
                WithoutTrailingZeros(std::to_string(smu.SmuCalPoint(0, point))),
                WithoutTrailingZeros(std::to_string(smu.SmuCalOffset(0, point)))};
            QCOMPARE(rows[static_cast<size_t>(point)], expected);
        }
    }
};

}  // namespace

// Runs every slot of the test object with the given command-line arguments and returns
// QTest::qExec's result, which is zero only when all tests pass.
int RunBoxWindowListsTests(int argc, char** argv) {
    BoxWindowListsTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "box_window_lists_test.moc"

/*
 * Checks the version title, number, caption, padding and rounding helpers against tables of
 * expected results. The checks come as pairs of slots: QTest calls the one ending in _data first
 * to fill a table, then runs the partner once for each row. The two are tied only by the column
 * names and types, so a column renamed or retyped in one must change in the other's QFETCH too. No
 * state passes from row to row, so rows can be added or moved freely.
 */
#include "base/textformat.h"

#include <QTest>

using namespace tarvelin;

class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("title");
        QTest::newRow("this release") << 1 << 0 << 10 << "Tarvelin Version 01.00.10";
        // Two digits are a minimum width: 2 becomes "02", while 105 keeps all three digits.
        QTest::newRow("three digits stay") << 2 << 13 << 105 << "Tarvelin Version 02.13.105";
        QTest::newRow("all zero") << 0 << 0 << 0 << "Tarvelin Version 00.00.00";
    }
    void title()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, title);
        QCOMPARE(windowTitle(major, minor, revision), title);
    }

    void numberText_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("text");
        // A number that is not negative gets a space where the minus sign would stand, so 5 and -3
        // both take two characters.
        QTest::newRow("positive") << 5 << " 5";
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("negative") << -3 << "-3";
        QTest::newRow("no grouping") << 1234567 << " 1234567";
        // 2147483648 does not fit in a qint32, so code that negated the value before writing its
        // digits would overflow here.
        QTest::newRow("most negative") << std::numeric_limits<qint32>::min() << "-2147483648";
    }
    void numberText()
    {
        QFETCH(qint32, value);
        QFETCH(QString, text);
        // The namespace must be written out: inside the class the plain name finds this slot,
        // which hides the function.
        QCOMPARE(tarvelin::numberText(value), text);
    }

    // What the offset labels show, for every sign and the widest numbers.
    void pairCaption_data()
    {
        QTest::addColumn<qint32>("x");
        QTest::addColumn<qint32>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("both positive") << 5 << 17 << "Cien   X,Y =  5,  17";
        QTest::newRow("mixed signs") << -2 << 0 << "Cien   X,Y = -2,  0";
        QTest::newRow("both negative") << -32768 << -1 << "Cien   X,Y = -32768, -1";
        // Both numbers take eleven characters, sign or space included, which makes this the
        // longest caption: 13 + 11 + 2 + 11 = 37.
        QTest::newRow("widest") << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max()
                                << "Cien   X,Y = -2147483648,  2147483647";
    }
    void pairCaption()
    {
        QFETCH(qint32, x);
        QFETCH(qint32, y);
        QFETCH(QString, text);
        const tarvelin::PairCaption caption("Cien   X,Y = ", x, y);
        QCOMPARE(QString(caption.text()), text);
        // Ties the caption to numberText, so a change to the number format in only one of them
        // fails here.
        QCOMPARE(QString(caption.text()), QStringLiteral("Cien   X,Y = ") + tarvelin::numberText(x) +
                                              QStringLiteral(", ") + tarvelin::numberText(y));
    }

    void zeroPadded_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("07") << 7 << 2 << "07";
        QTest::newRow("24") << 24 << 2 << "24";
        QTest::newRow("007") << 7 << 3 << "007";
        QTest::newRow("minimum, not maximum") << 1234 << 3 << "1234";
        // The sign is not counted as a digit: -7 at two digits takes three characters.
        QTest::newRow("negative") << -7 << 2 << "-07";
    }
    void zeroPadded()
    {
        QFETCH(int, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(tarvelin::zeroPadded(value, digits), text);
    }

    // Fifteen twips to a pixel: a length between two whole pixels goes to
    // the nearer one, on both sides of zero, never towards zero.
    void twipsToWholePixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<qint32>("pixels");
        QTest::newRow("7: 0.47 -> 0") << 7 << 0;
        QTest::newRow("8: 0.53 -> 1") << 8 << 1;
        QTest::newRow("22: 1.47 -> 1") << 22 << 1;
        QTest::newRow("23: 1.53 -> 2") << 23 << 2;
        QTest::newRow("350: 23.33 -> 23") << 350 << 23;
        QTest::newRow("367: 24.47 -> 24") << 367 << 24;
        QTest::newRow("368: 24.53 -> 25") << 368 << 25;
        QTest::newRow("2445: whole") << 2445 << 163;
        QTest::newRow("-7: -0.47 -> 0") << -7 << 0;
        QTest::newRow("-8: -0.53 -> -1") << -8 << -1;
        QTest::newRow("-23: -1.53 -> -2") << -23 << -2;
    }
    void twipsToWholePixels()
    {
        QFETCH(int, twips);
        QFETCH(qint32, pixels);
        QCOMPARE(roundToInt32(twipsToPixels(twips)), pixels);
        // The cast only evens out the types; the largest expected value, 163, fits easily in 16
        // bits.
        QCOMPARE(roundToInt16(twipsToPixels(twips)), qint16(pixels));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint32>("to32");
        QTest::addColumn<qint16>("to16");
        // A tie goes to the even neighbour. Rounding halves away from zero would also give 130
        // here, but 129 instead of 128 in the next row.
        QTest::newRow("129.5 to even") << 129.5 << 130 << qint16(130);
        QTest::newRow("128.5 to even") << 128.5 << 128 << qint16(128);
        QTest::newRow("-5.5 to even") << -5.5 << -6 << qint16(-6);
        QTest::newRow("-4.5 to even") << -4.5 << -4 << qint16(-4);
        QTest::newRow("23.33 down") << 350.0 / 15 << 23 << qint16(23);
        // 40000 must stop at the limit; cutting it to its low 16 bits would give 40000 - 65536 =
        // -25536.
        QTest::newRow("16-bit saturates high") << 40000.0 << 40000 << qint16(32767);
        QTest::newRow("16-bit saturates low") << -40000.0 << -40000 << qint16(-32768);
        QTest::newRow("32-bit saturates") << 1e12 << std::numeric_limits<qint32>::max() << qint16(32767);
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(qint32, to32);
        QFETCH(qint16, to16);
        QCOMPARE(roundToInt32(value), to32);
        QCOMPARE(roundToInt16(value), to16);
    }
};

// The helpers need no application object, so none is made. The moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"

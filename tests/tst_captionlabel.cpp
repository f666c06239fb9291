// The offset captions are painted from kept layouts; on screen they must
// look exactly as the QLabel they replace: every pixel of the window's own
// caption against a plain QLabel set up as the window sets up its labels,
// for many captions, at the scale factors a user runs the window at.

#include "base/textformat.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QLabel>
#include <QTest>

using namespace tarvelin;

namespace {

QImage rendered(QWidget *widget, qreal scale)
{
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// Captions as a step makes them, with numbers of every width and sign,
// the texts the window starts with, and texts long enough to wrap.
QStringList captions(const char *prefix, Random &r)
{
    QStringList texts{QString::fromLatin1(prefix).section(QLatin1Char(' '), 0, 0), QString()};
    for (qint32 v : {0, 1, -1, 9, -10, 99, 100, -32768, 32767, -100000, 2147483647})
        texts << QString(PairCaption(prefix, v, -v).text());
    for (int i = 0; i < 300; ++i) {
        const int digits = r.below(6);
        qint32 limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        texts << QString(PairCaption(prefix, r.between(-limit, limit), r.between(-limit, limit)).text());
    }
    texts << QString(PairCaption(prefix, -12345, 678).text()).repeated(3);
    return texts;
}

} // namespace

class CaptionLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void paintsAsQLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<qreal>("scale");
        for (qreal scale : {1.0, 1.5, 2.0}) {
            QTest::addRow("image caption at %g", scale) << "STIRow" << QByteArray("Obraz X,Y = ") << scale;
            QTest::addRow("shadow caption at %g", scale) << "STICol" << QByteArray("Cien   X,Y = ") << scale;
        }
    }
    void paintsAsQLabel()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, prefix);
        QFETCH(qreal, scale);
        WindowDesk desk;
        auto *caption = desk.get<QLabel>(qPrintable(name));
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setWordWrap(true);
        plain.setFont(caption->font());
        plain.resize(caption->size());
        QVERIFY(caption->metaObject() != plain.metaObject());

        Random r{quint32(qHash(name)) ^ quint32(scale * 8)};
        int compared = 0;
        for (const QString &text : captions(prefix.constData(), r)) {
            caption->setText(text);
            plain.setText(text);
            const QImage want = rendered(&plain, scale);
            const QImage got = rendered(caption, scale);
            QVERIFY2(got == want, qPrintable(QStringLiteral("\"%1\" painted differently").arg(text)));
            // The layout kept for a caption shown before paints the same.
            caption->setText(QStringLiteral("x"));
            rendered(caption, scale);
            caption->setText(text);
            QVERIFY2(rendered(caption, scale) == want, qPrintable(QStringLiteral("\"%1\" again").arg(text)));
            ++compared;
        }
        QVERIFY(compared > 300);
    }
};

QTEST_MAIN(CaptionLabelTest)
#include "tst_captionlabel.moc"

// The offset captions are painted from kept layouts; on screen they must
// look exactly as the QLabel they replace: every pixel of the window's own
// caption against a plain QLabel set up as the window sets up its labels,
// for many captions, at the scale factors a user runs the window at. Over
// a large preview every label reads on its own background.

#include "base/textformat.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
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

    // A picture large enough to lie under every label of the window: each
    // label, the note under "Dod" too, reads on its own background, pixel
    // for pixel as with no picture under it; where a control lies under a
    // label's box, that control shows as it does without the label.
    void readsOverALargePreview_data()
    {
        QTest::addColumn<qreal>("scale");
        for (qreal scale : {1.0, 1.5, 2.0})
            QTest::addRow("at %g", scale) << scale;
    }
    void readsOverALargePreview()
    {
        QFETCH(qreal, scale);
        WindowDesk desk;
        QImage large(QSize(800, 600), QImage::Format_RGB32);
        large.fill(qRgb(64, 0, 64));
        for (int y = 0; y < large.height(); y += 3)
            for (int x = y % 2; x < large.width(); x += 2)
                large.setPixel(x, y, qRgb(255, 255, 255));
        desk.pasteImage(large);
        desk.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(desk.window.get()));
        auto *note = desk.get<QLabel>("note");
        note->setText(QStringLiteral("Zapisano 12 przesuniec w\nCRATES.STI."));
        note->show();
        QList<QLabel *> labels;
        for (const char *name : {"STIRow", "STICol", "IloscJSD", "Label1(0)", "Label1(1)", "note"})
            labels << desk.get<QLabel>(name);
        QWidget *preview = desk.get<QWidget>("ImageSource");
        for (const QLabel *label : labels)
            QVERIFY2(preview->geometry().contains(label->geometry().center()), qPrintable(label->objectName()));

        const QImage over = rendered(desk.window.get(), scale);
        preview->hide();
        const QImage plain = rendered(desk.window.get(), scale);
        preview->show();
        for (QLabel *label : labels) {
            // What lies under the label's box beside the picture: controls.
            QList<QRectF> controls;
            for (const QWidget *other : desk.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (other != label && other != preview && other->isVisible() &&
                    other->geometry().intersects(label->geometry()))
                    controls << QRectF(other->geometry());
            label->hide();
            const QImage without = rendered(desk.window.get(), scale);
            label->show();
            const QRectF box = QRectF(label->geometry()) & QRectF(desk.window->rect());
            int compared = 0;
            for (int y = 0; y < over.height(); ++y)
                for (int x = 0; x < over.width(); ++x) {
                    const QPointF centre = QPointF(x + 0.5, y + 0.5) / scale;
                    if (!box.contains(centre))
                        continue;
                    const bool underControl = std::any_of(controls.begin(), controls.end(),
                                                          [&](const QRectF &r) { return r.contains(centre); });
                    const QRgb want = underControl ? without.pixel(x, y) : plain.pixel(x, y);
                    QVERIFY2(over.pixel(x, y) == want,
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(label->objectName()).arg(x).arg(y)));
                    ++compared;
                }
            QVERIFY(compared > 0);
        }
    }
};

QTEST_MAIN(CaptionLabelTest)
#include "tst_captionlabel.moc"

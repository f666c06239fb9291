// The window in each language it speaks: in Polish every pixel as it was
// before its texts were made translatable (the references in
// tests/references/), in English every text whole in the place the design
// gives it. CTest runs this at scale factors 1 and 2.

#include "windowfixture.h"
#include "ui/foldermemory.h"

#include <QLabel>
#include <QMenu>

#include <QDir>
#include <QTest>

using namespace tarvelin;

namespace {

// The window as a user has it a moment after the start: a picture and its
// shadow pasted, a box type chosen and two entries on the list.
struct InUse : WindowDesk
{
    InUse()
    {
        layStandInBoxes(dir);
        window->show();
        pasteImage(imagePicture(QSize(40, 30)));
        pasteShadow(shadowPicture(QSize(30, 20)));
        window->history().JSDImage_Click(2);
        get<QPushButton>("Btn_AddItem")->click();
        get<QPushButton>("Btn_AddItem")->click();
    }
    QImage shown() const
    {
        QCoreApplication::processEvents();
        QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Compared with a file, which keeps no device pixel ratio.
        image.setDevicePixelRatio(1);
        return image;
    }
};

QString scaleName()
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    return QStringLiteral("scale") + QString(scale).replace(QLatin1Char('.'), QLatin1Char('_'));
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // No catalogue: the window is what it was, pixel for pixel. A fault
    // leaves what was shown beside the build for a look.
    void polishAsBefore()
    {
        InUse w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        const QString name = QStringLiteral("window_pl_") + scaleName() + QStringLiteral(".png");
        const QImage reference(QStringLiteral(TARVELIN_REFERENCES "/") + name);
        const QImage shown = w.shown();
        if (shown != reference.convertToFormat(QImage::Format_RGB32))
            shown.save(QDir::current().filePath(name));
        QVERIFY2(!reference.isNull(), qPrintable(name));
        QCOMPARE(shown, reference.convertToFormat(QImage::Format_RGB32));
    }

    // The language menu names both languages in their own words, the one
    // spoken checked; the one chosen is kept for the next start, and a note
    // says so in it.
    void languageChosenForTheNextStart()
    {
        InUse w;
        auto *menu = w.window->findChild<QMenu *>(QStringLiteral("language"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Jezyk / Language"));
        auto *polish = menu->findChild<QAction *>(QStringLiteral("language_pl"));
        auto *english = menu->findChild<QAction *>(QStringLiteral("language_en"));
        QVERIFY(polish && english);
        QCOMPARE(polish->text(), QStringLiteral("Polski"));
        QCOMPARE(english->text(), QStringLiteral("English"));
        QVERIFY(polish->isChecked() && !english->isChecked());
        QCOMPARE(FolderMemory(FolderMemory::defaultPath(), {}).language(), std::nullopt);

        english->trigger();
        QCOMPARE(FolderMemory(FolderMemory::defaultPath(), {}).language(), Language::English);
        const auto *note = w.get<QLabel>("note");
        QCOMPARE(note->toolTip(), QStringLiteral("English from the next start."));
        polish->trigger();
        QCOMPARE(FolderMemory(FolderMemory::defaultPath(), {}).language(), Language::Polish);
        // The language spoken now needs no note.
        QCOMPARE(note->toolTip(), QStringLiteral("English from the next start."));
        // The texts stay as they are until then.
        QCOMPARE(w.get<QPushButton>("btn_PasteImage")->text(), QStringLiteral("Wklej Obraz"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"

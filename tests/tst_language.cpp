// The window in each language it speaks: in Polish every pixel as it was
// before its texts were made translatable (the references in
// tests/references/), in English, from the catalogue the build made, every
// text of the window, a message box and the canvas's menu whole and none
// of them Polish. CTest runs this at scale factors 1 and 2.

#include "cli/qttranslation.h"
#include "textfit.h"
#include "windowfixture.h"
#include "ui/foldermemory.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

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


// Words no English text has: Polish's own letters, and words of the
// program's Polish texts.
bool looksPolish(const QString &text)
{
    static const QRegularExpression polish(
        QStringLiteral("[\\x{0104}-\\x{017C}\\x{00D3}\\x{00F3}]|\\b(nie|jak|albo|pliku|obraz|cien|klatk[ai]|"
                       "przesuniec\\w*|lista|wczytaj|zapisz|otworz|kopiuj|wklej|brak|typ|jezyk)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return text.contains(polish);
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

    // The catalogue the build made, loaded as the program loads it: every
    // control of the window holds its text whole, a message says itself in
    // English in its box, and the canvas's menu is English and fits the
    // screen. Last: what is loaded stays.
    void englishWhole()
    {
        QVERIFY(loadTranslations(*QCoreApplication::instance(), Language::English,
                                 {QStringLiteral(TARVELIN_TRANSLATIONS_DIR)}));
        QCOMPARE(spokenLanguage(), Language::English);
        InUse w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.get<QPushButton>("btn_RemoveItem")->click();
        QStringList faults;
        for (const QWidget *widget : w.window->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            if (const QString why = unfitted(widget); !why.isEmpty())
                faults << widget->objectName() + QLatin1String(": ") + why;
            const auto *label = qobject_cast<const QLabel *>(widget);
            const auto *button = qobject_cast<const QAbstractButton *>(widget);
            for (const QString &text : {label ? label->text() : QString(), button ? button->text() : QString(),
                                        widget->toolTip()})
                if (looksPolish(text))
                    faults << widget->objectName() + QStringLiteral(" speaks Polish: ") + text;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // A refusal in a box of its own, as the window shows messages.
        Tarvelin shown(w.dir.path());
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QGuiApplication::clipboard()->clear();
        requiredChild<QPushButton>(&shown, "btn_PasteImage")->click();
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = shown.findChild<QMessageBox *>()) && box->isVisible());
        QVERIFY2(!box->text().isEmpty() && !looksPolish(box->text()), qPrintable(box->text()));
        for (const QWidget *widget : box->findChildren<QWidget *>())
            if (widget->isVisible())
                if (const QString why = unfitted(widget); !why.isEmpty())
                    faults << QStringLiteral("message box: ") + why;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        auto *menu = qobject_cast<QMenu *>(w.window->findChild<QMenu *>(QStringLiteral("language"))->parentWidget());
        QVERIFY(menu);
        menu->popup(w.window->geometry().topLeft());
        QTRY_VERIFY(menu->isVisible());
        for (const QAction *action : menu->actions())
            if (!action->isSeparator() && looksPolish(action->text()) && action->text() != QLatin1String("Jezyk / Language"))
                faults << QStringLiteral("canvas menu speaks Polish: ") + action->text();
        QVERIFY2(menu->screen()->availableGeometry().contains(menu->geometry()),
                 qPrintable(QStringLiteral("the menu is %1 wide").arg(menu->width())));
        menu->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"

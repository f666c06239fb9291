// Qt's own texts in the window's language: the file dialogs and the
// standard buttons speak Polish once the program has loaded Qt's Polish
// translations.

#include "cli/qttranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace tarvelin;

// Loads the Polish translations once, then builds real Qt widgets and compares the texts that Qt
// itself puts on them. The widgets are made after the loading and are never shown, since their
// texts can be read straight after construction.
class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions, so a failed load is reported once,
    // here.
    void initTestCase() { QVERIFY(loadTranslations(*QCoreApplication::instance(), Language::Polish, {})); }

    void fileDialogs_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << false << "&Otwórz";
        QTest::newRow("save") << true << "&Zachowaj";
    }
    void fileDialogs()
    {
        QFETCH(bool, saving);
        QFETCH(QString, accept);
        QFileDialog dialog(nullptr, QStringLiteral("Wczytaj liste"));
        // A native dialog would leave no Qt child widgets to search; this must come before the
        // findChild calls.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        // The accept mode decides which button exists: with saving true it is Save, reading
        // "&Zachowaj", and asking for Open would give null.
        QCOMPARE(buttons->button(saving ? QDialogButtonBox::Save : QDialogButtonBox::Open)->text(), accept);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        // Matches whole texts, mnemonic ampersand included; a failure prints every label found,
        // joined by |.
        QVERIFY2(labels.contains(QStringLiteral("Szukaj w:")), qPrintable(labels.join(QLatin1Char('|'))));
        QVERIFY2(labels.contains(QStringLiteral("Nazwa &pliku:")), qPrintable(labels.join(QLatin1Char('|'))));
        // The program's own words stay as they are.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wczytaj liste"));
    }

    void standardButtons()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvelin"), QStringLiteral("Zastapic?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Anuluj"));
    }
};

// Widgets need the QApplication this macro creates, which also gives initTestCase its instance.
QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"

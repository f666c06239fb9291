// The catalogues and the choice of language: the English catalogue holds
// every text of the sources, each translated with the same placeholders;
// the program takes --lang, the language chosen in the window before and
// LANGUAGE, in that order, and refuses a language it does not speak,
// naming those it does.

#include "cli/language.h"
#include "cli/qttranslation.h"
#include "catalogue.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

namespace {

QString keyOf(const CatalogueEntry &message)
{
    return message.context + QLatin1String(" | ") + message.source +
           (message.comment.isEmpty() ? QString() : QLatin1String(" | ") + message.comment);
}

QSet<QString> placeholders(const QString &text)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return found;
}

QString catalogue() { return QStringLiteral(TARVELIN_SOURCE_DIR "/translations/tarvelin_en.ts"); }

struct ProgramRun
{
    int exitCode = -1;
    QString out, err;
};

ProgramRun runProgram(const QStringList &arguments, const QString &languageVariable, const QByteArray &remembered,
                      bool display = true)
{
    QTemporaryDir config;
    if (!remembered.isEmpty()) {
        QDir(config.path()).mkpath(QStringLiteral("Tarvelin"));
        writeFile(config.filePath(QStringLiteral("Tarvelin/folders.json")), remembered);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!display)
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
    environment.remove(QStringLiteral("LANGUAGE"));
    if (!languageVariable.isEmpty())
        environment.insert(QStringLiteral("LANGUAGE"), languageVariable);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVELIN_BINARY), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Every entry translated, none left unfinished or kept for a text gone,
    // with the placeholders of its source and its source's blanks at the
    // ends (a caption's "= " goes on with its number). A translation the
    // same as its source is taken only for a text with no word in it, or
    // one whose note to the translator says it is the same in English.
    void catalogueIsComplete()
    {
        const QList<CatalogueEntry> messages = readCatalogue(catalogue());
        QVERIFY2(!messages.isEmpty(), qPrintable(catalogue()));
        QStringList faults;
        for (const CatalogueEntry &m : messages) {
            const QString key = keyOf(m);
            if (!m.type.isEmpty())
                faults << m.type + QLatin1String(": ") + key;
            else if (m.translation.trimmed().isEmpty())
                faults << QLatin1String("empty: ") + key;
            else if (placeholders(m.translation) != placeholders(m.source))
                faults << QLatin1String("placeholders: ") + key + QLatin1String(" -> ") + m.translation;
            else if (m.source.endsWith(QLatin1Char(' ')) != m.translation.endsWith(QLatin1Char(' ')) ||
                     m.source.startsWith(QLatin1Char(' ')) != m.translation.startsWith(QLatin1Char(' ')))
                faults << QLatin1String("blanks at the ends: ") + key + QLatin1String(" -> [") + m.translation +
                              QLatin1Char(']');
            else if (m.translation == m.source && m.source.contains(QRegularExpression(QStringLiteral("[a-z]{4}"))) &&
                     !m.note.startsWith(QLatin1String("The same in English.")))
                faults << QLatin1String("not translated: ") + key;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The texts lupdate finds in the sources now are the catalogue's texts:
    // one added to the code and not to the catalogue fails here, as does one
    // the code no longer has.
    void catalogueHoldsEverySourceText()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(TARVELIN_SOURCE_DIR));
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(TARVELIN_LUPDATE),
                      QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                  QStringLiteral("-no-obsolete"), QStringLiteral("-I"), QStringLiteral("."),
                                  QStringLiteral("-source-language"),
                                  QStringLiteral("pl"), QStringLiteral("-target-language"), QStringLiteral("en")} +
                          QStringLiteral(TARVELIN_TEXT_FOLDERS).split(QLatin1Char(',')) +
                          QStringList{QStringLiteral("-ts"), fresh});
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QSet<QString> inSources, inCatalogue;
        for (const CatalogueEntry &m : readCatalogue(fresh))
            inSources << keyOf(m);
        for (const CatalogueEntry &m : readCatalogue(catalogue()))
            inCatalogue << keyOf(m);
        QVERIFY(!inSources.isEmpty());
        QStringList missing = (inSources - inCatalogue).values(), gone = (inCatalogue - inSources).values();
        missing.sort();
        gone.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1String("not in the catalogue (make translations):\n") +
                                               missing.join(QLatin1Char('\n'))));
        QVERIFY2(gone.isEmpty(), qPrintable(QLatin1String("no longer in the sources:\n") + gone.join(QLatin1Char('\n'))));
    }

    // The catalogue the build made speaks English; one that is not there
    // is named, and the texts stay as they are.
    void loadsTheBuiltCatalogue()
    {
        QCoreApplication &app = *QCoreApplication::instance();
        QVERIFY(!loadTranslations(app, Language::English, {QStringLiteral("/nonexistent")}));
        const QString polish = unknownLanguage(QStringLiteral("xx"));
        QCOMPARE(polish, QStringLiteral("Nieznany jezyk xx w --lang; znane: pl, en."));
        QVERIFY(loadTranslations(app, Language::English, {QStringLiteral(TARVELIN_TRANSLATIONS_DIR)}));
        QCOMPARE(unknownLanguage(QStringLiteral("xx")), QStringLiteral("Unknown language xx in --lang; known: pl, en."));
        // A language code with a placeholder in it stays as given.
        QCOMPARE(unknownLanguage(QStringLiteral("%2%1")), QStringLiteral("Unknown language %2%1 in --lang; known: pl, en."));
    }

    void languageArgumentTaken_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("missing");
        const QString p = QStringLiteral("tarvelin");
        QTest::newRow("none") << QStringList{p, "A.STI"} << QStringList{p, "A.STI"} << QString() << false;
        QTest::newRow("first") << QStringList{p, "--lang", "en", "--build", "1"} << QStringList{p, "--build", "1"}
                               << "en" << false;
        QTest::newRow("joined") << QStringList{p, "A.STI", "--lang=pl"} << QStringList{p, "A.STI"} << "pl" << false;
        QTest::newRow("the last counts") << QStringList{p, "--lang", "en", "--lang=xx"} << QStringList{p} << "xx"
                                         << false;
        QTest::newRow("without a value") << QStringList{p, "A.STI", "--lang"} << QStringList{p, "A.STI"} << QString()
                                         << true;
        QTest::newRow("a file after --") << QStringList{p, "--lang", "en", "--", "--lang", "x"}
                                         << QStringList{p, "--", "--lang", "x"} << "en" << false;
        QTest::newRow("the program's own name") << QStringList{"--lang", "A"} << QStringList{"--lang", "A"}
                                                << QString() << false;
    }
    void languageArgumentTaken()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, rest);
        QFETCH(QString, given);
        QFETCH(bool, missing);
        QList<QByteArray> bytes;
        std::vector<char *> argv;
        for (const QString &argument : arguments)
            bytes << argument.toLocal8Bit();
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        const LanguageArgument taken = takeLanguageArgument(int(argv.size()), argv.data());
        QStringList left;
        for (const char *argument : taken.rest)
            left << QString::fromLocal8Bit(argument);
        QCOMPARE(left, rest);
        QCOMPARE(taken.given.value_or(QString()), given);
        QCOMPARE(taken.missingValue, missing);
    }

    void languageOfTheVariable_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("language");
        QTest::newRow("unset") << QString() << QString();
        QTest::newRow("English") << "en" << "en";
        QTest::newRow("with its country and coding") << "en_GB.UTF-8" << "en";
        QTest::newRow("the first spoken of a list") << "de:fr_FR:pl:en" << "pl";
        QTest::newRow("none spoken") << "de:fr" << QString();
        QTest::newRow("a word that starts like one") << "english:enx" << QString();
        QTest::newRow("capitals") << "EN_us" << "en";
    }
    void languageOfTheVariable()
    {
        QFETCH(QString, variable);
        QFETCH(QString, language);
        const std::optional<Language> found = languageOfList(variable);
        QCOMPARE(found ? languageCode(*found) : QString(), language);
    }

    // The program as run: --lang first, then the language chosen in the
    // window before, then LANGUAGE, else Polish; the refusal of a language
    // it does not speak in the language it would have spoken.
    void programChoosesItsLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QByteArray>("remembered");
        QTest::addColumn<QString>("error");
        const QString polish = QStringLiteral("Nieznany jezyk xx w --lang; znane: pl, en.\n");
        const QString english = QStringLiteral("Unknown language xx in --lang; known: pl, en.\n");
        QTest::newRow("Polish by default") << QStringList{"--lang", "xx"} << QString() << QByteArray() << polish;
        QTest::newRow("LANGUAGE=en") << QStringList{"--lang=xx"} << "en_US:en" << QByteArray() << english;
        QTest::newRow("LANGUAGE of no language spoken") << QStringList{"--lang=xx"} << "de" << QByteArray() << polish;
        QTest::newRow("chosen before") << QStringList{"--lang=xx"} << QString() << QByteArray(R"({"language": "en"})")
                                       << english;
        QTest::newRow("chosen before over LANGUAGE")
            << QStringList{"--lang=xx"} << "en" << QByteArray(R"({"language": "pl"})") << polish;
        QTest::newRow("--lang without a language")
            << QStringList{"A.STI", "--lang"} << "en" << QByteArray()
            << QStringLiteral("--lang needs a language: pl, en.\n");
    }
    void programChoosesItsLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QByteArray, remembered);
        QFETCH(QString, error);
        const ProgramRun run = runProgram(arguments, variable, remembered);
        QCOMPARE(run.err, error);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 2);
    }

    // In English everything the program prints without a window: help, a
    // usage error, the window's need of a display.
    void speaksEnglishWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"--lang", "en", "--help"} << true << 0
                                << "Usage: tarvelin [options] [IMAGE [SHADOW]] | --frames FILE|FOLDER...\n"
                                   "Tarvelin: measures";
        QTest::newRow("a usage error") << QStringList{"--frames", "--lang=en"} << true << 2
                                       << "No frames: --frames FILE|FOLDER...\n\nUsage: ";
        QTest::newRow("no display") << QStringList{"--lang", "en"} << false << 1 << "Tarvelin's window needs a desktop session";
    }
    void speaksEnglishWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, exitCode);
        QFETCH(QString, start);
        const ProgramRun run = runProgram(arguments, QString(), QByteArray(), display);
        const QString printed = exitCode == 0 ? run.out : run.err;
        QVERIFY2(printed.startsWith(start), qPrintable(printed));
        QCOMPARE(run.exitCode, exitCode);
        // Polish's own letters and words, which no English text has.
        QVERIFY2(!printed.contains(QRegularExpression(QStringLiteral("[ąćęłńóśźż]| (nie|jak|albo|pliku) "))),
                 qPrintable(printed));
    }

    // A name whose bytes are not UTF-8, refused before anything reads it,
    // is refused in English too: by the window's form and by a form
    // without a window. The shell hands the bytes over as they are.
    void englishForANameNotUtf8_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("name");
        QTest::newRow("a picture") << R"sh(--lang en "$(printf 'a\377.png')")sh" << "a\\xFF.png";
        QTest::newRow("--build's output") << R"sh(--lang=en --build 1 --output "$(printf 'a\377.JSD')")sh"
                                          << "a\\xFF.JSD";
    }
    void englishForANameNotUtf8()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, name);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("LANGUAGE"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments,
                                                  QStringLiteral(TARVELIN_BINARY)});
        QVERIFY(process.waitForFinished(30000));
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("A name that is not UTF-8 cannot be opened or written: ") + name +
                                  QStringLiteral(".\n")),
                 qPrintable(error));
        QCOMPARE(process.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"

// The manual's key tables (docs/manual.md) and the key map say the same:
// each table lists exactly the keys of its part of the map, and the
// paragraph on the canvas's menu names its entries, in order, with their
// keys. Where the manual and the README name a text in both languages, the
// English is the catalogue's.

#include "catalogue.h"
#include "ui/keymap.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tarvelin;

namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList manualLines() { return fileText(QStringLiteral(TARVELIN_MANUAL)).split(QLatin1Char('\n')); }

// Every source text of the catalogue with its translations, whatever their
// context.
QMultiHash<QString, QString> catalogueEnglish()
{
    QMultiHash<QString, QString> english;
    for (const CatalogueEntry &entry : readCatalogue(QStringLiteral(TARVELIN_CATALOGUE)))
        english.insert(entry.source, entry.translation);
    return english;
}

// A key as Qt writes it; the manual writes PgDn and PgUp as the keys read.
QString portable(const QKeySequence &key) { return key.toString(QKeySequence::PortableText); }

QString manualName(QString key) { return key.replace(QLatin1String("PgDown"), QLatin1String("PgDn")); }

// The keys one cell of a table's first column names. Gestures (drags, the
// wheel, drops) are no keys; "arrow" stands for the four arrows.
QStringList keysOfCell(QString cell)
{
    cell.remove(QLatin1Char('`'));
    QStringList keys;
    QStringList parts;
    for (const QString &part : cell.split(QLatin1String(", ")))
        if (!part.contains(QLatin1String("drag")) && !part.contains(QLatin1String("wheel")) &&
            !part.contains(QLatin1String("dropped")))
            parts += part.split(QRegularExpression(QStringLiteral(" / | or ")));
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        QStringList names{name};
        if (name == QLatin1String("arrow keys") || name.endsWith(QLatin1String("+arrow"))) {
            const QString modifiers = name == QLatin1String("arrow keys") ? QString() : name.chopped(5);
            names.clear();
            for (const char *arrow : {"Left", "Right", "Up", "Down"})
                names << modifiers + QLatin1String(arrow);
        }
        for (QString key : names) {
            key.replace(QLatin1String("PgDn"), QLatin1String("PgDown"));
            const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
            keys << (sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown ? portable(sequence)
                                                                                     : QStringLiteral("?") + name);
        }
    }
    return keys;
}

// The keys in the first column of the table whose header row starts so.
QStringList tableKeys(const QStringList &lines, const QString &header)
{
    QStringList keys;
    qsizetype at = lines.indexOf(header);
    if (at < 0)
        return {QStringLiteral("no table ") + header};
    for (at += 2; at < lines.size() && lines[at].startsWith(QLatin1Char('|')); ++at)
        keys += keysOfCell(lines[at].section(QLatin1Char('|'), 1, 1));
    return keys;
}

// Keys that open a paragraph in bold, as F2 does the magnifier's.
QStringList boldKeys(const QStringList &lines)
{
    static const QRegularExpression bold(QStringLiteral("^\\*\\*(F\\d+|(Ctrl|Shift|Alt)\\+[^*]+)\\*\\* "));
    QStringList keys;
    for (const QString &line : lines)
        if (const QRegularExpressionMatch m = bold.match(line); m.hasMatch())
            keys += keysOfCell(m.captured(1));
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

QStringList mapKeys(KeyEntry::Scope scope)
{
    QStringList keys;
    for (const KeyEntry &entry : keyMap())
        if (entry.scope == scope)
            for (const QKeySequence &key : entry.keys)
                keys << portable(key);
    return keys;
}

} // namespace

class TestKeyMap : public QObject
{
    Q_OBJECT

private slots:
    void tablesListTheMapsKeys_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("the window's actions")
            << int(KeyEntry::Scope::Window)
            << QStringList{"| Key | What it does |", "| Key or gesture | What it does |"};
        QTest::newRow("the canvas") << int(KeyEntry::Scope::Canvas) << QStringList{"| On the canvas | Moves |"};
        QTest::newRow("the magnifier") << int(KeyEntry::Scope::Magnifier) << QStringList{"| In the magnifier | Does |"};
        QTest::newRow("the animation window")
            << int(KeyEntry::Scope::Animation) << QStringList{"| In the animation window | Does |"};
    }
    void tablesListTheMapsKeys()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, headers);
        const QStringList lines = manualLines();
        QVERIFY(!lines.isEmpty());
        QStringList manual;
        for (const QString &header : headers)
            manual += tableKeys(lines, header);
        if (KeyEntry::Scope(scope) == KeyEntry::Scope::Window)
            manual += boldKeys(lines);
        QCOMPARE(sorted(manual).join(QLatin1Char(' ')), sorted(mapKeys(KeyEntry::Scope(scope))).join(QLatin1Char(' ')));
    }

    // "Otworz obraz..." (Ctrl+O), ... as the canvas's menu holds them.
    void canvasMenuParagraph()
    {
        const QStringList lines = manualLines();
        const qsizetype start = lines.indexOf(QRegularExpression(QStringLiteral("^\\*\\*The canvas's menu\\*\\*.*")));
        QVERIFY(start >= 0);
        QString paragraph;
        for (qsizetype at = start; at < lines.size() && !lines[at].isEmpty(); ++at)
            paragraph += lines[at] + QLatin1Char(' ');
        QStringList manual;
        static const QRegularExpression entry(QStringLiteral("\"([^\"]+)\" / \"[^\"]+\" \\(([^)]+)\\)"));
        for (const QRegularExpressionMatch &m : entry.globalMatch(paragraph))
            manual << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        QStringList menu;
        for (const KeyEntry &e : keyMap())
            if (e.menu == KeyEntry::Menu::Canvas || e.menu == KeyEntry::Menu::Both) {
                QStringList keys;
                for (const QKeySequence &key : e.keys)
                    keys << manualName(portable(key));
                menu << e.text + QLatin1Char(' ') + keys.join(QLatin1String(", "));
            }
        QCOMPARE(manual, menu);
    }

    // "Zapisz liste" / "Save list": a text named in both languages, the
    // English as the catalogue has it, in the manual and the README.
    void bothTextsAsTheCatalogueHas_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("manual") << QStringLiteral(TARVELIN_MANUAL);
        QTest::newRow("README") << QStringLiteral(TARVELIN_README);
    }
    void bothTextsAsTheCatalogueHas()
    {
        QFETCH(QString, path);
        const QMultiHash<QString, QString> english = catalogueEnglish();
        QVERIFY(!english.isEmpty());
        const QString text = fileText(path).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        static const QRegularExpression pair(QStringLiteral("\"([^\"]+)\" / \"([^\"]+)\""));
        QStringList wrong;
        int pairs = 0;
        for (const QRegularExpressionMatch &m : pair.globalMatch(text)) {
            ++pairs;
            if (!english.values(m.captured(1)).contains(m.captured(2)))
                wrong << m.captured(0) + QStringLiteral(", the catalogue: ") +
                             english.values(m.captured(1)).join(QStringLiteral(" | "));
        }
        QVERIFY2(pairs > 0, qPrintable(path));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A key answers in a scope with that scope's entry only: F2, which the
    // window and the magnifier share, is the magnifier's own "close" there,
    // and a key only another scope has is nothing.
    void keysAnswerInTheirOwnScope_data()
    {
        QTest::addColumn<int>("scope");
        QTest::newRow("the window") << int(KeyEntry::Scope::Window);
        QTest::newRow("the canvas") << int(KeyEntry::Scope::Canvas);
        QTest::newRow("the magnifier") << int(KeyEntry::Scope::Magnifier);
        QTest::newRow("the animation window") << int(KeyEntry::Scope::Animation);
    }
    void keysAnswerInTheirOwnScope()
    {
        QFETCH(int, scope);
        const auto name = [](const KeyEntry *entry) {
            return entry ? QString::fromLatin1(entry->name.data(), qsizetype(entry->name.size())) : QStringLiteral("none");
        };
        for (const KeyEntry &entry : keyMap())
            for (const QKeySequence &key : entry.keys) {
                const KeyEntry *own = nullptr;
                for (const KeyEntry &other : keyMap())
                    if (!own && int(other.scope) == scope && other.keys.contains(key))
                        own = &other;
                const QString found = name(keyEntry(KeyEntry::Scope(scope), key[0]));
                QVERIFY2(found == name(own),
                         qPrintable(portable(key) + QLatin1String(": ") + found + QLatin1String(", not ") + name(own)));
            }
    }
};

QTEST_MAIN(TestKeyMap)
#include "tst_keymap.moc"

// The window's own texts reach the user through the translation: with a
// translator installed, the designed captions and buttons, the key map's
// actions, the tool windows' titles and the palette's names all show what
// it answers, and each was asked for under a context and source text that
// the English catalogue holds, so the catalogue's English is what shows.
// In English the window keeps its designed size: every caption and button
// holds its text whole.

#include "catalogue.h"
#include "textfit.h"
#include "windowsskip.h"
#include "windowfixture.h"
#include "base/layout.h"
#include "ui/animationwindow.h"
#include "ui/keymap.h"
#include "ui/magnifier.h"
#include "ui/recentmenu.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QHash>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace tarvelin;

namespace {

using Entry = std::pair<QString, QString>; // context, source text

// The catalogue's texts and their translations.
QHash<Entry, QString> catalogue()
{
    QHash<Entry, QString> entries;
    for (const CatalogueEntry &entry : readCatalogue(QStringLiteral(TARVELIN_CATALOGUE)))
        entries.insert({entry.context, entry.source}, entry.translation);
    return entries;
}

// The catalogue's English, as its compiled form would answer.
class English : public QTranslator
{
public:
    explicit English(const QHash<Entry, QString> &entries) : m_entries(entries) {}
    bool isEmpty() const override { return m_entries.isEmpty(); }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return m_entries.value({QString::fromUtf8(context), QString::fromUtf8(source)});
    }

private:
    QHash<Entry, QString> m_entries;
};

// Answers a text of the catalogue's contexts with "<context|text>", so a
// text on screen tells where it was looked up. The rest (Qt's own texts)
// it leaves to the next translator.
class Marking : public QTranslator
{
public:
    explicit Marking(const QHash<Entry, QString> &entries)
    {
        for (auto entry = entries.keyBegin(); entry != entries.keyEnd(); ++entry)
            m_contexts.insert(entry->first);
    }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        const QString name = QString::fromUtf8(context);
        if (!m_contexts.contains(name))
            return {};
        return QLatin1Char('<') + name + QLatin1Char('|') + QString::fromUtf8(source) + QLatin1Char('>');
    }

private:
    QSet<QString> m_contexts;
};

} // namespace

class TestWindowLanguage : public QObject
{
    Q_OBJECT

    QHash<Entry, QString> m_catalogue;
    std::unique_ptr<Marking> m_marking;
    std::unique_ptr<WindowDesk> m_desk;

    // shown is source's answer, its placeholder filled with arg where one
    // is given, and source is in the catalogue under the context it was
    // asked in.
    void check(const QString &what, const QString &shown, const QString &source, const QString &arg = {})
    {
        const QString filled = arg.isNull() ? source : source.arg(arg);
        const qsizetype bar = shown.indexOf(QLatin1Char('|'));
        QVERIFY2(shown.startsWith(QLatin1Char('<')) && shown.endsWith(QLatin1Char('>')) && bar > 0,
                 qPrintable(what + QLatin1String(" shows \"") + shown +
                            QLatin1String("\", not through the translation")));
        const QString context = shown.mid(1, bar - 1);
        QCOMPARE(shown.mid(bar + 1, shown.size() - bar - 2), filled);
        QVERIFY2(m_catalogue.contains({context, source}),
                 qPrintable(what + QLatin1String(": the catalogue has no \"") + source + QLatin1String("\" in ") +
                            context));
    }

private slots:
    void initTestCase()
    {
        m_catalogue = catalogue();
        QVERIFY2(!m_catalogue.isEmpty(), TARVELIN_CATALOGUE);
        m_marking = std::make_unique<Marking>(m_catalogue);
        QVERIFY(QCoreApplication::installTranslator(m_marking.get()));
        m_desk = std::make_unique<WindowDesk>();
    }

    void cleanupTestCase()
    {
        m_desk.reset();
        QCoreApplication::removeTranslator(m_marking.get());
    }

    void designedTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        for (const layout::Control &c : layout::Controls)
            // A file name stays as it is.
            if (!c.text.empty() && c.text != "TARVELIN.JSD")
                QTest::newRow(c.name.data()) << QString::fromLatin1(c.name.data(), qsizetype(c.name.size()))
                                             << QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
    }
    void designedTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        const QWidget *widget = m_desk->window->findChild<QWidget *>(name);
        QVERIFY(widget);
        if (const auto *button = qobject_cast<const QPushButton *>(widget))
            check(name, button->text(), source);
        else
            check(name, qobject_cast<const QLabel *>(widget)->text(), source);
    }

    void actions()
    {
        for (const KeyEntry &entry : keyMap())
            if (entry.scope == KeyEntry::Scope::Window) {
                check(QLatin1String(entry.name.data(), qsizetype(entry.name.size())),
                      windowAction(m_desk->window.get(), entry.name)->text(), entry.text);
                if (QTest::currentTestFailed())
                    return;
            }
    }

    void menusAndNames()
    {
        const auto *recent = m_desk->window->findChild<RecentMenu *>(QStringLiteral("recent"));
        QVERIFY(recent);
        check(QStringLiteral("recent"), recent->title(), QStringLiteral("Ostatnie"));
        // The palette's names, a member that takes a type and one that is
        // crossed out.
        check(QStringLiteral("type 1"), control<QWidget>(*m_desk->window, "JSDImage(0)")->toolTip(),
              QStringLiteral("Typ %1"), QStringLiteral("1"));
        check(QStringLiteral("type 9"), control<QWidget>(*m_desk->window, "JSDImage(8)")->toolTip(),
              QStringLiteral("Typ %1 - niedostepny"), QStringLiteral("9"));
    }

    // In English, at the start and once the list and the captions show
    // numbers, the widest the bars give.
    void englishFits()
    {
        TARVELIN_SKIP_ON_WINDOWS("measures Arial's widths, which the offscreen platform under Wine has no font for");
        QCoreApplication::removeTranslator(m_marking.get());
        const auto marking = qScopeGuard([this] { QCoreApplication::installTranslator(m_marking.get()); });
        English english(m_catalogue);
        QVERIFY(QCoreApplication::installTranslator(&english));
        WindowDesk desk;
        QCOMPARE(desk.get<QPushButton>("btn_PasteImage")->text(), m_catalogue.value({"Layout", "Wklej Obraz"}));
        const auto allFit = [&desk](const char *when) {
            for (const layout::Control &c : layout::Controls) {
                const QString name = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
                const QString wrong = unfitted(desk.window->findChild<QWidget *>(name));
                QVERIFY2(wrong.isEmpty(), qPrintable(QLatin1String(when) + QLatin1String(": ") + name +
                                                     QLatin1String(" shows ") + wrong));
            }
        };
        allFit("at the start");
        desk.window->JSDImage_Click(0);
        desk.get<QPushButton>("Btn_AddItem")->click();
        for (const char *bar : {"HScroll", "VScroll", "HSScroll", "VSScroll"})
            desk.get<QScrollBar>(bar)->setValue(desk.get<QScrollBar>(bar)->minimum());
        allFit("with numbers");
    }

    void toolWindows()
    {
        m_desk->window->toggleMagnifier();
        QVERIFY(m_desk->window->magnifier());
        check(QStringLiteral("magnifier"), m_desk->window->magnifier()->windowTitle(), QStringLiteral("Lupa x%1"),
              QString::number(Magnifier::DefaultZoom));
        m_desk->window->toggleAnimation();
        QVERIFY(m_desk->window->animation());
        check(QStringLiteral("animation"), m_desk->window->animation()->windowTitle(),
              QStringLiteral("Animacja - brak klatek"));
    }
};

QTEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"

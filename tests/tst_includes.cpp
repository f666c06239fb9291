// The layers as the build enforces them: each folder's library links only
// the libraries below it (its CMakeLists.txt), and no source file includes a
// header of a folder its library does not link, directly or through what it
// links. An include the other way fails here, naming the file and the line.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QStringList Folders{"base", "render", "pictures", "sti", "jsd", "core", "history", "cli", "ui"};

QString sourceDir() { return QStringLiteral(TARVELIN_SOURCE_DIR); }

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The folders whose libraries tarvelin-FOLDER links, as its CMake file says:
// the ui's is in the top CMakeLists.txt, every other in its own folder.
QHash<QString, QSet<QString>> linkedFolders()
{
    QHash<QString, QSet<QString>> links;
    static const QRegularExpression linked(QStringLiteral("target_link_libraries\\(tarvelin-(\\w+)\\s+PUBLIC([^)]*)\\)"));
    for (const QString &folder : Folders) {
        const QString file = folder == QLatin1String("ui") ? QStringLiteral("CMakeLists.txt") : folder + QStringLiteral("/CMakeLists.txt");
        const QString text = readText(sourceDir() + QLatin1Char('/') + file);
        for (const QRegularExpressionMatch &m : linked.globalMatch(text)) {
            QSet<QString> &to = links[m.captured(1)];
            for (const QString &word : m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (word.startsWith(QLatin1String("tarvelin-")))
                    to.insert(word.mid(9));
        }
    }
    return links;
}

// Each folder with every folder it may include: itself, and all its library
// links, through theirs.
QHash<QString, QSet<QString>> allowed(const QHash<QString, QSet<QString>> &links)
{
    QHash<QString, QSet<QString>> reach;
    for (const QString &folder : Folders) {
        QSet<QString> seen{folder};
        QStringList todo{folder};
        while (!todo.isEmpty())
            for (const QString &next : links.value(todo.takeLast()))
                if (!seen.contains(next)) {
                    seen.insert(next);
                    todo << next;
                }
        reach.insert(folder, seen);
    }
    return reach;
}

} // namespace

class TestIncludes : public QObject
{
    Q_OBJECT

private slots:
    // The build's graph is the layering the architecture page draws: each
    // folder below the ones it is linked from, and every folder linked.
    void linksGoDown()
    {
        const QHash<QString, QSet<QString>> links = linkedFolders();
        for (const QString &folder : Folders) {
            QVERIFY2(folder == QLatin1String("base") || links.contains(folder), qPrintable(folder));
            for (const QString &to : links.value(folder))
                QVERIFY2(Folders.indexOf(to) >= 0 && Folders.indexOf(to) < Folders.indexOf(folder),
                         qPrintable(folder + QStringLiteral(" links ") + to));
        }
        const QHash<QString, QSet<QString>> reach = allowed(links);
        QCOMPARE(reach.value(QStringLiteral("core")),
                 (QSet<QString>{"core", "render", "pictures", "sti", "base"}));
        QCOMPARE(reach.value(QStringLiteral("jsd")), (QSet<QString>{"jsd", "base"}));
    }

    // Every include of the project's own headers stays within the folders
    // its file's library links.
    void includesFollowTheLinks()
    {
        const QHash<QString, QSet<QString>> reach = allowed(linkedFolders());
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"(\\w+)/[^\"]+\""));
        QStringList wrong;
        int files = 0;
        for (const QString &folder : Folders) {
            QDirIterator it(sourceDir() + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                            QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                ++files;
                const QStringList lines = readText(path).split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const QRegularExpressionMatch m = include.match(lines[i]);
                    if (m.hasMatch() && Folders.contains(m.captured(1)) && !reach[folder].contains(m.captured(1)))
                        wrong << folder + QLatin1Char('/') + QFileInfo(path).fileName() + QLatin1Char(':') +
                                     QString::number(i + 1) + QStringLiteral(" includes ") + m.captured(1) +
                                     QLatin1Char('/');
                }
            }
        }
        QVERIFY(files > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestIncludes)
#include "tst_includes.moc"

// Where the program finds its pictures and template records and writes
// TARVELIN.JSD: beside itself when it is unpacked or built in the source
// tree, and when installed in the user's own folder before the ones
// installed with it, which it never writes.

#include "jsdfixture.h"
#include "testsupport.h"
#include "base/programfolders.h"
#include "jsd/jsdfile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvelin;

namespace {

// A machine in a throw-away folder: prefix/bin holds the program,
// prefix/share/tarvelin what is installed with it, data the user's data
// folder.
struct Machine
{
    QTemporaryDir root;

    QString path(const QString &relative) const { return QDir(root.path()).filePath(relative); }
    QString bin() const { return path(QStringLiteral("prefix/bin")); }
    QString shipped() const { return path(QStringLiteral("prefix/share/tarvelin")); }
    QString user() const { return path(QStringLiteral("data/Tarvelin")); }

    // Each of `files` made, with bytes of its own: "bin/", "shipped/" and
    // "user/" stand for the three folders; a name ending in / is a folder.
    void lay(const QStringList &files) const
    {
        QDir().mkpath(bin());
        for (const QString &file : files) {
            const QString where = file.section(QLatin1Char('/'), 0, 0);
            const QString rest = file.section(QLatin1Char('/'), 1);
            const QString top = where == QLatin1String("bin") ? bin() : where == QLatin1String("shipped") ? shipped() : user();
            const QString full = QDir(top).filePath(rest);
            if (file.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(full));
            else
                QVERIFY(writeFile(full, file.toUtf8()));
        }
    }

    // "bin/X", "shipped/X" or "user/X" for a path in one of the folders.
    QString named(const QString &full) const
    {
        for (const auto &[name, top] : {std::pair{"bin/", bin()}, {"shipped/", shipped()}, {"user/", user()}})
            if (full.startsWith(top + QLatin1Char('/')))
                return QLatin1String(name) + full.mid(top.size() + 1);
        return full;
    }
};

} // namespace

class TestProgramFolders : public QObject
{
    Q_OBJECT

private slots:
    void folders_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("writable");

        QTest::newRow("unpacked: beside the program") << QStringList{"bin/JSD/01.JSD", "bin/IMAGES/"} << "JSD/01.JSD"
                                                      << "bin/JSD/01.JSD" << "bin";
        QTest::newRow("unpacked: IMAGES alone is enough")
            << QStringList{"bin/IMAGES/", "shipped/JSD/01.JSD"} << "JSD/01.JSD" << "bin/JSD/01.JSD" << "bin";
        QTest::newRow("unpacked: JSD alone is enough")
            << QStringList{"bin/JSD/", "shipped/IMAGES/CELL.BMP"} << "IMAGES/CELL.BMP" << "bin/IMAGES/CELL.BMP" << "bin";
        QTest::newRow("unpacked: the user's folder is not read")
            << QStringList{"bin/JSD/", "user/JSD/01.JSD"} << "JSD/01.JSD" << "bin/JSD/01.JSD" << "bin";
        QTest::newRow("a file named IMAGES is no folder")
            << QStringList{"bin/IMAGES", "shipped/JSD/01.JSD"} << "JSD/01.JSD" << "shipped/JSD/01.JSD" << "user";
        QTest::newRow("installed: the shipped record")
            << QStringList{"shipped/JSD/01.JSD", "shipped/IMAGES/"} << "JSD/01.JSD" << "shipped/JSD/01.JSD" << "user";
        QTest::newRow("installed: the user's record first")
            << QStringList{"shipped/JSD/01.JSD", "user/JSD/01.JSD"} << "JSD/01.JSD" << "user/JSD/01.JSD" << "user";
        QTest::newRow("installed: the user's box picture beside shipped ones")
            << QStringList{"shipped/IMAGES/BOX_001.GIF", "user/IMAGES/BOX_025.GIF"} << "IMAGES/BOX_025.GIF"
            << "user/IMAGES/BOX_025.GIF" << "user";
        QTest::newRow("installed: the user's other file hides nothing")
            << QStringList{"shipped/IMAGES/BOX_001.GIF", "user/IMAGES/BOX_025.GIF"} << "IMAGES/BOX_001.GIF"
            << "shipped/IMAGES/BOX_001.GIF" << "user";
        QTest::newRow("installed: neither, named where the user can put it")
            << QStringList{"shipped/JSD/"} << "JSD/07.JSD" << "user/JSD/07.JSD" << "user";
        QTest::newRow("nowhere: named beside the program")
            << QStringList{"user/JSD/01.JSD"} << "JSD/01.JSD" << "bin/JSD/01.JSD" << "bin";
    }

    void folders()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, wanted);
        QFETCH(QString, found);
        QFETCH(QString, writable);
        const Machine machine;
        machine.lay(files);
        const ProgramFolders folders = ProgramFolders::of(machine.bin(), machine.user());
        QCOMPARE(machine.named(folders.find(wanted)), found);
        QCOMPARE(machine.named(folders.writable() + QStringLiteral("/x")), writable + QStringLiteral("/x"));
    }

    // The real program, installed: --build and --read take the shipped
    // records and the user's own before them, the output goes into the
    // user's folder, made when missing, and nothing installed changes.
    void installedProgram()
    {
        const Machine machine;
        machine.lay({"shipped/IMAGES/"});
        for (int type = 1; type <= 3; ++type)
            QVERIFY(writeFile(machine.shipped() + QStringLiteral("/") + jsdTemplateName(type), templateBytes(9 + type, type)));
        const QString program = machine.bin() + QStringLiteral("/") + QFileInfo(QStringLiteral(TARVELIN_BINARY)).fileName();
        QVERIFY(QFile::copy(QStringLiteral(TARVELIN_BINARY), program));
        const QMap<QString, QByteArray> installed = folderSnapshot(machine.path(QStringLiteral("prefix")));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), machine.path(QStringLiteral("data")));
        env.insert(QStringLiteral("APPDATA"), QDir::toNativeSeparators(machine.path(QStringLiteral("data"))));
        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(program, arguments);
            if (!process.waitForFinished(60000))
                return QByteArray("no end");
            return QByteArray::number(process.exitCode()) + ' ' + process.readAllStandardOutput() +
                   process.readAllStandardError();
        };
        const QString output = machine.user() + QStringLiteral("/TARVELIN.JSD");
        const QByteArray where = "\nw " + QDir::toNativeSeparators(machine.user()).toUtf8() + '\n';

        QCOMPARE(run({QStringLiteral("--build"), QStringLiteral("3,1")}),
                 "0 Zapisano TARVELIN.JSD: 2 wpisy, 38 bajtow" + where);
        JsdTemplates templates{{1, templateBytes(10, 1)}, {3, templateBytes(12, 3)}};
        QCOMPARE(readBytes(output), assembleJsd({3, 1}, templates).value());

        // The user's own record of type 1, of another length, wins.
        QVERIFY(writeFile(machine.user() + QStringLiteral("/") + jsdTemplateName(1), templateBytes(20, 1)));
        QCOMPARE(run({QStringLiteral("--build"), QStringLiteral("1,2")}),
                 "0 Zapisano TARVELIN.JSD: 2 wpisy, 47 bajtow" + where);
        templates = {{1, templateBytes(20, 1)}, {2, templateBytes(11, 2)}};
        QCOMPARE(readBytes(output), assembleJsd({1, 2}, templates).value());
        QCOMPARE(run({QStringLiteral("--read"), output}), "0 1\n2\n");

        QCOMPARE(folderSnapshot(machine.path(QStringLiteral("prefix"))), installed);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"

#pragma once

// Root reads and writes past every permission, so as root a case about
// permissions runs again, with its row, in a child copy of the test binary
// as the unprivileged user "nobody". In the parent this reports the child's
// outcome and leaves the test function; as any other user it does nothing.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#ifdef _WIN32
// A file's permissions there are no POSIX modes of a user and a group.
#define TARVELIN_RUN_AS_NOBODY_WHEN_ROOT() QSKIP("needs POSIX permissions and an unprivileged user, which Windows has not")
#else
#include <unistd.h>

#define TARVELIN_RUN_AS_NOBODY_WHEN_ROOT()                                                                             \
    do {                                                                                                               \
        if (geteuid() == 0) {                                                                                          \
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));                        \
            if (setpriv.isEmpty())                                                                                     \
                QSKIP("as root this needs setpriv (package util-linux) to run as an ordinary user");                  \
            QString testCase = QString::fromLatin1(QTest::currentTestFunction());                                     \
            if (const char *row = QTest::currentDataTag())                                                             \
                testCase += QLatin1Char(':') + QString::fromUtf8(row);                                                 \
            QProcess child;                                                                                            \
            child.setProcessChannelMode(QProcess::MergedChannels);                                                     \
            child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),                    \
                                  QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),           \
                                  testCase});                                                                          \
            QVERIFY2(child.waitForFinished(120000), "the child did not finish");                                       \
            const QByteArray output = child.readAll();                                                                 \
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());         \
            QVERIFY2(output.contains("PASS   : "), output.constData());                                                \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
#endif

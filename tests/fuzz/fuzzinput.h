#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The libFuzzer entry points every target defines; replay.cpp calls them
// where libFuzzer is not there.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken property stops the run like a crash, so libFuzzer keeps the input.
inline void check(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// Qt's warnings about the damaged data it is given would bury libFuzzer's
// own output.
inline void silenceQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// The input read front to back as small numbers and texts; past its end
// every read gives zero or nothing.
class Input
{
public:
    explicit Input(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    int byte() { return atEnd() ? 0 : uchar(m_bytes[m_pos++]); }
    qint64 number(int bytes)
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64(byte()) << (8 * i);
        return qint64(value);
    }
    // Up to the next NUL byte, as UTF-8 (where any sequence may be invalid).
    QByteArray chunk()
    {
        const qsizetype end = m_bytes.indexOf('\0', m_pos);
        const QByteArray piece = m_bytes.mid(m_pos, end < 0 ? -1 : end - m_pos);
        m_pos = end < 0 ? m_bytes.size() : end + 1;
        return piece;
    }
    QString text() { return QString::fromUtf8(chunk()); }
    QByteArray rest()
    {
        const QByteArray piece = m_bytes.mid(m_pos);
        m_pos = m_bytes.size();
        return piece;
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

} // namespace fuzz

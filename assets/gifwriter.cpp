#include "assets/gifwriter.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>

namespace tarvelin::assets {

namespace {

constexpr int MaxCodeBits = 12;
constexpr int TableLimit = 1 << MaxCodeBits;

void put16(QByteArray &out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// Packs variable-width codes least significant bit first and cuts the
// stream into sub-blocks of at most 255 bytes.
class CodeStream
{
public:
    void put(int code, int bits)
    {
        m_bits |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    QByteArray blocks()
    {
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xff));
        m_count = 0;
        m_bits = 0;
        QByteArray out;
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const qsizetype length = std::min<qsizetype>(255, m_bytes.size() - at);
            out.append(char(length));
            out.append(m_bytes.constData() + at, length);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

QByteArray compress(const QImage &indexed, int minimumBits)
{
    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    CodeStream stream;
    QHash<quint32, int> table;
    int next = end + 1;
    int bits = minimumBits + 1;
    stream.put(clear, bits);

    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = row[x];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            const quint32 key = quint32(prefix) << 8 | quint32(pixel);
            const auto found = table.constFind(key);
            if (found != table.constEnd()) {
                prefix = found.value();
                continue;
            }
            stream.put(prefix, bits);
            if (next < TableLimit) {
                table.insert(key, next++);
                // The reader adds each entry one code later than this side,
                // so it widens its codes when `next` has gone one past.
                if (next > (1 << bits) && bits < MaxCodeBits)
                    ++bits;
            } else {
                stream.put(clear, bits);
                table.clear();
                next = end + 1;
                bits = minimumBits + 1;
            }
            prefix = pixel;
        }
    }
    if (prefix >= 0) {
        stream.put(prefix, bits);
        // The reader adds an entry for this last code too, which may widen
        // the end code it reads next.
        if (next >= (1 << bits) && bits < MaxCodeBits)
            ++bits;
    }
    stream.put(end, bits);

    QByteArray out;
    out.append(char(minimumBits));
    out.append(stream.blocks());
    return out;
}

} // namespace

QByteArray gif(const QImage &indexed)
{
    const QList<QRgb> colours = indexed.colorTable();
    int tableBits = 1;
    while ((1 << tableBits) < colours.size())
        ++tableBits;

    QByteArray out("GIF89a", 6);
    put16(out, quint16(indexed.width()));
    put16(out, quint16(indexed.height()));
    out.append(char(0x80 | 0x70 | (tableBits - 1))); // global table, 8-bit colour resolution
    out.append('\0');                                 // background colour index
    out.append('\0');                                 // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }

    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(indexed.width()));
    put16(out, quint16(indexed.height()));
    out.append('\0'); // no local table, not interlaced
    out.append(compress(indexed, std::max(2, tableBits)));
    out.append(';');
    return out;
}

} // namespace tarvelin::assets

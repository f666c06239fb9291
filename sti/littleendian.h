#pragma once

#include <QByteArray>
#include <QtEndian>

namespace tarvelin {

// The STI file's integers, all little-endian, read and written in place. The
// caller has checked that the bytes lie within the array.
inline quint32 u16At(const QByteArray &bytes, qint64 at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
inline quint32 u32At(const QByteArray &bytes, qint64 at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
inline qint16 i16At(const QByteArray &bytes, qint64 at) { return qFromLittleEndian<qint16>(bytes.constData() + at); }

inline void putU16(QByteArray &bytes, qint64 at, quint32 value)
{
    qToLittleEndian(quint16(value), bytes.data() + at);
}
inline void putU32(QByteArray &bytes, qint64 at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

} // namespace tarvelin

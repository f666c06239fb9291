#pragma once

#include "base/refusal.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace tarvelin {

// Where the parts of an STI file lie (all integers little-endian): a 64-byte
// header, then in an indexed file 256 RGB palette entries, one 16-byte
// header a subimage, the pixel block and the application data.
inline constexpr qint64 StiHeaderSize = 64;
inline constexpr qint64 StiPaletteSize = 256 * 3;
inline constexpr qint64 StiSubimageHeaderSize = 16;
inline constexpr qint64 StiSubimageHeadersStart = StiHeaderSize + StiPaletteSize;
// Within a subimage's header: the i16 X offset, then the i16 Y offset.
inline constexpr qint64 StiOffsetField = 8;
inline constexpr qint64 StiApplicationDataSize = 16;
inline constexpr quint32 StiFlagTransparent = 0x01;
inline constexpr quint32 StiFlagRgb = 0x04;
inline constexpr quint32 StiFlagIndexed = 0x08;
inline constexpr quint32 StiFlagZlib = 0x10;
inline constexpr quint32 StiFlagEtrle = 0x20;
// Larger files are refused before they are read, larger subimages before
// they are decoded: a frame of this many pixels takes 256 MB.
inline constexpr qint64 StiMaxFileBytes = qint64(512) << 20;
inline constexpr qint64 StiMaxFramePixels = qint64(1) << 26;

struct StiSubimage
{
    quint32 dataOffset = 0; // from the start of the pixel block
    quint32 dataLength = 0;
    QPoint offset;          // where its top-left pixel lands from the draw point
    QSize size;
};

// Frame k of an animation of n frames, as the application data holds it.
struct StiAnimationFrame
{
    int frame = 0;
    int count = 0;
};

// An STI file read: its headers checked whole when it is opened, each
// subimage decoded only when it is asked for, so opening a file of
// thousands of subimages costs what reading its bytes does. An indexed
// ETRLE file gives one frame a subimage; a 16-bit RGB file (masks 565) one
// frame with no offsets. Its frames are Format_ARGB32_Premultiplied with
// alpha 0 or 0xff only: a transparent pixel is 0x00000000, which no opaque
// one is, so keying on it shows exactly the opaque pixels.
class StiFile
{
public:
    // Reads the file at path whole, refusing it by its size before reading.
    static Result<StiFile> open(const QString &path);
    // The file's bytes as read; name is the file the refusals name.
    static Result<StiFile> fromBytes(const QByteArray &bytes, const QString &name);

    const QString &name() const { return m_name; }
    const QByteArray &bytes() const { return m_bytes; }
    bool indexed() const { return m_indexed; }
    qsizetype subimageCount() const { return m_subimages.size(); }
    const StiSubimage &subimage(qsizetype i) const { return m_subimages[i]; }
    // The 256 palette colours of an indexed file, alpha 0xff.
    const std::array<QRgb, 256> &palette() const { return m_palette; }

    // Subimage i's 16 bytes of application data, kept byte for byte; empty
    // when the file has none.
    QByteArray applicationData(qsizetype i) const;
    // Frame k of n where the application data sets it: byte 4 is k, byte 5
    // is n, and n is 0 where the subimage belongs to no animation.
    std::optional<StiAnimationFrame> animationFrame(qsizetype i) const;

    // Decodes subimage i, or refuses it whole: a row that does not add up
    // to the width or lacks its end shows nothing of the frame.
    Result<QImage> frame(qsizetype i) const;

    // Writes new offsets of subimages into the file this was read from:
    // only the four offset bytes of each subimage whose offsets change
    // differ, every other byte stays, written in one step. Refused, with
    // nothing written, when the file's bytes on disk are no longer the ones
    // read. Gives how many subimages changed and keeps the new bytes.
    struct OffsetChange
    {
        qsizetype subimage = 0;
        QPoint offset;
    };
    Result<int> writeOffsets(const QString &path, const QList<OffsetChange> &changes);
    // Refused, naming the file, when the file at path no longer holds the
    // bytes this was read from (or last wrote).
    Done unchangedOnDisk(const QString &path) const;

private:
    QString m_name;
    QByteArray m_bytes;
    bool m_indexed = false;
    qint64 m_pixelBlock = 0;
    qint64 m_applicationData = 0; // where it starts; 0 when there is none
    std::array<QRgb, 256> m_palette{};
    QList<StiSubimage> m_subimages;
};

} // namespace tarvelin

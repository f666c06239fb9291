#pragma once

#include "base/filestamp.h"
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
inline constexpr quint32 StiFlagRgb = 0x04;
inline constexpr quint32 StiFlagIndexed = 0x08;
inline constexpr quint32 StiFlagZlib = 0x10;
inline constexpr quint32 StiFlagEtrle = 0x20;
// Within a subimage's application data, as the engine reads it: byte 7 the
// frame, byte 8 the number of frames, byte 9 the tile's flags.
inline constexpr qint64 StiAnimationFrameField = 7;
inline constexpr qint64 StiAnimationCountField = 8;
inline constexpr qint64 StiTileFlagsField = 9;
inline constexpr int StiTileFull = 0x01;
inline constexpr int StiTileAnimated = 0x02;
inline constexpr int StiTileDynamic = 0x04;
inline constexpr int StiTileInteractive = 0x08;
inline constexpr int StiTileIgnoresHeight = 0x10;
inline constexpr int StiTileUsesLandZ = 0x20;
// Larger files are refused before they are read, larger subimages before
// they are decoded: a frame of this many pixels takes 256 MB.
inline constexpr qint64 StiMaxFileBytes = qint64(512) << 20;
inline constexpr qint64 StiMaxFramePixels = qint64(1) << 26;

struct StiSubimage
{
    quint32 dataOffset = 0; // from the start of the pixel block
    quint32 dataLength = 0;
    QPoint offset;          // where its top-left pixel lands from the draw point
    QSize size;             // 0 wide or high: a frame with no pixels
};

// Frame k of an animation of n frames, as the application data holds it.
struct StiAnimationFrame
{
    int frame = 0;
    int count = 0;
};

// Puts subimage i's offsets where an indexed file keeps them.
void putStiOffset(QByteArray &bytes, qsizetype subimage, QPoint offset);

// An STI file read: its headers checked whole when it is opened, each
// subimage decoded only when it is asked for. An indexed ETRLE file gives
// one frame a subimage; a 16-bit RGB file (masks 565) one frame with no
// offsets. Its frames are Format_ARGB32_Premultiplied with alpha 0 or 0xff
// only: a transparent pixel is 0x00000000, which no opaque one is, so
// keying on it shows exactly the opaque pixels.
//
// One opened from a file keeps what its headers say, its application data,
// a digest of the file's bytes and the file's stamp, but not its pixels:
// memory follows the headers, so a folder of thousands of files opens in
// what their headers take. A subimage's bytes are read from the file when
// they are asked for, and only while the file's stamp is the one read;
// otherwise the file is read whole and its bytes must be those read.
class StiFile
{
public:
    // Reads the file at path whole, refusing it by its size before reading.
    static Result<StiFile> open(const QString &path);
    // The file's bytes, kept in memory; name is the file the refusals name.
    static Result<StiFile> fromBytes(const QByteArray &bytes, const QString &name);

    const QString &name() const { return m_name; }
    bool indexed() const { return m_indexed; }
    qsizetype subimageCount() const { return m_subimages.size(); }
    const StiSubimage &subimage(qsizetype i) const { return m_subimages[i]; }
    // The 256 palette colours of an indexed file, alpha 0xff.
    const std::array<QRgb, 256> &palette() const { return m_palette; }
    // The 64 bytes of the header as read.
    const QByteArray &header() const { return m_header; }

    // Subimage i's 16 bytes of application data, kept byte for byte; empty
    // when the file has none or has no subimage i.
    QByteArray applicationData(qsizetype i) const;
    // Frame k of n where the application data sets it: byte 7 is k, byte 8
    // is n, and n is 0 where the subimage belongs to no animation.
    std::optional<StiAnimationFrame> animationFrame(qsizetype i) const;

    // Decodes subimage i, or refuses it whole: a row that does not add up
    // to the width or lacks its end shows nothing of the frame. A subimage
    // with no pixels is a null picture.
    Result<QImage> frame(qsizetype i) const;
    // Subimage i's ETRLE rows as stored.
    Result<QByteArray> storedRows(qsizetype i) const;
    // The file's bytes as stored, refused unless they are the bytes read.
    Result<QByteArray> storedBytes() const;

    struct OffsetChange
    {
        qsizetype subimage = 0;
        QPoint offset;
    };
    // Whether other was read from the very same bytes.
    bool sameBytes(const StiFile &other) const { return m_digest == other.m_digest; }

    // Refused, naming the file, when the file at path no longer holds the
    // bytes this was read from (or took last): the bytes decide, not the
    // size and the time.
    Done unchangedOnDisk(const QString &path) const;
    // The whole bytes of the file at path as they are on disk, with the
    // four offset bytes of each changed subimage patched, every other byte
    // as it was. Refused when those bytes are not the ones this was read
    // from, for an RGB file (whose one picture has no offsets), a subimage
    // the file does not have and an offset outside -32768..32767.
    Result<QByteArray> withOffsets(const QString &path, const QList<OffsetChange> &changes) const;
    // After the caller wrote bytes to the file this was read from: this
    // stands for them, their headers, digest and stamp, once the file is
    // found to hold them; otherwise it stays as it was.
    void takeWritten(const QByteArray &bytes);
    // withOffsets written back in one step and taken: only the offset
    // bytes of the subimages whose offsets change differ, nothing is
    // written when none does. Gives how many subimages changed.
    Result<int> writeOffsets(const QString &path, const QList<OffsetChange> &changes);

private:
    // What the headers say, checked whole; the bytes are kept only by the
    // caller.
    static Result<StiFile> parse(const QByteArray &bytes, const QString &name);
    // length bytes from at, from memory or from the file while it is the
    // one read.
    Result<QByteArray> stored(qint64 at, qint64 length) const;
    // The file read whole, when its stamp is not the one kept: refused
    // unless its bytes are the ones read, which makes the stamp trusted.
    Result<QByteArray> wholeIfUnchanged(QFile &file, std::optional<FileStamp> stamp) const;
    bool sameBytes(const QByteArray &bytes) const;
    Done checkChanges(const QString &shown, const QList<OffsetChange> &changes) const;

    QString m_name;
    QString m_path;     // the file read, absolute; empty for one from bytes
    QByteArray m_bytes; // the whole file, kept only for one from bytes
    QByteArray m_header;
    QByteArray m_digest;
    // Trusted to stand for the bytes of the digest; nothing when unknown.
    mutable std::optional<FileStamp> m_stamp;
    bool m_indexed = false;
    qint64 m_pixelBlock = 0;
    QByteArray m_applicationData;
    std::array<QRgb, 256> m_palette{};
    QList<StiSubimage> m_subimages;
};

} // namespace tarvelin

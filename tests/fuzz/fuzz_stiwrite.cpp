// An STI file on disk opened as a frame set, its frames stepped through and
// some of them moved, and the log written back into the file as Ctrl+W
// writes it; meanwhile another program may have changed a byte of it.
// Whatever the bytes: a write changes exactly the four offset bytes of
// each subimage whose row differs from the file, to the row's numbers, and
// nothing else; a refusal, and a file changed on disk, keep every byte.
//
// The input: a byte of moves, then each move as a frame index and two
// signed bytes (the cell's bars by that much); four bytes naming a byte of
// the file that another program flips after it was opened (past the end:
// none); then the STI's bytes.
#include "fuzzinput.h"
#include "core/frameset.h"
#include "core/framesetdocument.h"
#include "core/stioffsets.h"
#include "core/workspace.h"
#include "sti/stifile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stepping through thousands of subimages proves nothing a few do not.
constexpr int MostFramesStepped = 48;

QTemporaryDir *folder = nullptr;
tarvelin::Workspace *workspace = nullptr;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint16 i16At(const QByteArray &bytes, qint64 at)
{
    return qint16(quint16(uchar(bytes[at])) | quint16(uchar(bytes[at + 1])) << 8);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    // In memory where it can be: every write syncs the file and its folder.
    static QTemporaryDir made(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-stiwrite-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/fuzz-stiwrite-XXXXXX"));
    folder = &made;
    // One workspace for every input, as one window serves every set.
    static tarvelin::Workspace shared(made.path());
    (void)shared.Form_Load();
    workspace = &shared;
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    struct Move
    {
        int frame, dx, dy;
    };
    QList<Move> moves;
    QSet<int> moved;
    for (int count = input.byte(), i = 0; i < count; ++i) {
        moves.append({input.byte(), qint8(input.byte()), qint8(input.byte())});
        moved.insert(moves.last().frame);
    }
    const qint64 flipped = input.number(4);
    const QByteArray original = input.rest();
    const QString path = folder->filePath(QStringLiteral("FUZZ.STI"));
    if (!writeBytes(path, original))
        return 0;

    const tarvelin::FrameSet set = tarvelin::FrameSet::fromSti(path);
    if (set.isEmpty() || !set.indexedSti(0))
        return 0;
    tarvelin::FrameSetDocument stepper(*workspace);
    stepper.open(set);
    const tarvelin::StiFile &sti = *set.indexedSti(0);
    const int stepped = qMin(stepper.count(), MostFramesStepped);
    for (int i = 0; i < stepped; ++i) {
        if (i > 0)
            fuzz::check(stepper.step(1).ok(), "a step to the next frame");
        for (const Move &move : moves)
            if (move.frame == i) {
                const QPoint bars = workspace->barsOf(tarvelin::BarLayer::Cell);
                workspace->moveLayer(tarvelin::BarLayer::Cell, bars + QPoint(move.dx, move.dy));
            }
    }
    const tarvelin::OffsetLog log = stepper.log();
    if (flipped >= 0 && flipped < original.size()) {
        QByteArray changed = original;
        changed[flipped] = char(changed[flipped] ^ 0x5a);
        if (!writeBytes(path, changed))
            return 0;
    }
    const QByteArray before = readBytes(path);
    const QString file = stepper.rowName(0).section(QLatin1Char(':'), 0, -2);
    tarvelin::StiFile *target = set.indexedSti(0);
    const tarvelin::Result<QStringList> written = tarvelin::writeLogToSti(log, file, *target, path, nullptr, {});
    const QByteArray after = readBytes(path);
    if (!written || before != original) {
        fuzz::check(after == before, "a refusal, or a file changed on disk, keeps every byte");
        return 0;
    }
    for (qint64 at = 0; at < after.size() || at < before.size(); ++at) {
        const qint64 header = at - tarvelin::StiSubimageHeadersStart;
        const qint64 field = header % tarvelin::StiSubimageHeaderSize;
        const bool offsetByte = header >= 0 && header / tarvelin::StiSubimageHeaderSize < sti.subimageCount() &&
                                field >= tarvelin::StiOffsetField && field < tarvelin::StiOffsetField + 4;
        if (!offsetByte)
            fuzz::check(at < after.size() && at < before.size() && after[at] == before[at],
                        "only offset bytes change");
    }
    for (int i = 0; i < sti.subimageCount(); ++i) {
        const tarvelin::Offsets *row = log.find(tarvelin::stiFrameName(file, i));
        fuzz::check(row != nullptr, "every subimage has a row");
        const qint64 at = tarvelin::StiSubimageHeadersStart + tarvelin::StiSubimageHeaderSize * i +
                          tarvelin::StiOffsetField;
        const QPoint stored(i16At(before, at), i16At(before, at + 2));
        const QPoint now(i16At(after, at), i16At(after, at + 2));
        const QPoint wanted(row->imageX, row->imageY);
        fuzz::check(now == wanted, "a subimage's offset is its row's");
        fuzz::check(moved.contains(i) || now == stored, "a frame not moved keeps its stored offset");
    }
    return 0;
}

#include "ui/tarvelin.h"
#include "bench/benchpictures.h"
#include "core/framematch.h"
#include "core/picturepaste.h"
#include "tests/workspaceprobe.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdreader.h"
#include "render/bitmapbas.h"
#include "sti/etrle.h"
#include "sti/stifile.h"
#include "sti/stiwriter.h"
#include "core/frameset.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <memory>
#include <unistd.h>

using namespace tarvelin;

namespace {

constexpr QRgb KeyRgb = qRgb(255, 0, 255);

// The decode cases rotate this many pictures of one kind, so that no
// branch predictor learns the runs of one picture.
constexpr int Rotated = 16;
constexpr ColorRef Key = colorRef(255, 0, 255);

// Every pixel the key or not at random, half and half: the worst case for
// anything that works by runs. The choice is the top bit of a 64-bit mix
// of the pixel's number and the seed (not a low bit of a 32-bit linear
// congruence, whose period is short enough for a branch predictor to
// learn), so no two seeds give windows of one sequence.
QImage noise(QSize size, quint32 seed = 12345)
{
    QImage image(size, QImage::Format_RGB32);
    quint64 state = quint64(seed) << 32;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            quint64 z = (state += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            z ^= z >> 31;
            line[x] = z >> 63 ? KeyRgb : qRgb(int(z >> 24) & 0xff, x & 0xff, y & 0xff);
        }
    }
    return image;
}

QImage background(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(212, 208, 200));
    return image;
}

double keyShare(const QImage &image)
{
    qint64 keys = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            keys += image.pixel(x, y) == KeyRgb;
    return double(keys) / (qint64(image.width()) * image.height());
}

QSize sizeOf(const benchmark::State &state) { return QSize(int(state.range(0)), int(state.range(1))); }

void countBytes(benchmark::State &state, QSize size)
{
    state.SetBytesProcessed(state.iterations() * qint64(size.width()) * size.height() * 4);
}

// What BlitTransparent leaves on the background, for checking the others.
QImage reference(const QImage &source)
{
    DrawingContext src(source);
    DrawingContext dest(background(source.size()));
    BlitTransparent(dest, 0, 0, source.width(), source.height(), src, 0, 0, Key);
    return dest.surface();
}

// BlitTransparent of the whole source onto the background, again and again.
void blitOf(benchmark::State &state, const QImage &source)
{
    const QSize size = source.size();
    DrawingContext src(source);
    DrawingContext dest(background(size));
    state.counters["key share"] = keyShare(src.surface());
    for (auto _ : state) {
        BlitTransparent(dest, 0, 0, size.width(), size.height(), src, 0, 0, Key);
        benchmark::DoNotOptimize(dest.surface().constBits());
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}

void BM_BlitTransparent(benchmark::State &state) { blitOf(state, blobs(sizeOf(state), 0.4)); }

// A sprite: one silhouette over 30 % of its box.
void BM_BlitTransparentSprite(benchmark::State &state) { blitOf(state, sprite(sizeOf(state), 0.3)); }
BENCHMARK(BM_BlitTransparentSprite)->Args({285, 223})->Args({1024, 1024});

// 90 % key: a tenth of the picture in blobs scattered over it.
void BM_BlitTransparentKey90(benchmark::State &state) { blitOf(state, sparseBlobs(sizeOf(state), 0.1)); }
BENCHMARK(BM_BlitTransparentKey90)->Args({285, 223});

void BM_BlitTransparentNoise(benchmark::State &state) { blitOf(state, noise(sizeOf(state))); }
BENCHMARK(BM_BlitTransparentNoise)->Args({285, 223});

// The floor: the same bytes copied row by row.
void BM_Memcpy(benchmark::State &state)
{
    const QSize size = sizeOf(state);
    const QImage src = blobs(size, 0.4);
    QImage dest = background(size);
    const size_t rowBytes = size_t(size.width()) * 4;
    for (auto _ : state) {
        uchar *d = dest.bits();
        const uchar *s = src.constBits();
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(d + y * dest.bytesPerLine(), s + y * src.bytesPerLine(), rowBytes);
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}

// The floor of a blit by runs: exactly the source's opaque runs copied
// with memcpy into the same destination, at the same place and strides,
// the runs found before the time starts. Whatever the blit does beyond
// that is its own cost.
void opaqueRunsMemcpyOf(benchmark::State &state, const QImage &src)
{
    const QSize size = src.size();
    QImage dest = background(size);
    struct Run
    {
        qsizetype at; // bytes from the row's start
        size_t bytes;
        int row;
    };
    std::vector<Run> runs;
    for (int y = 0; y < size.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < size.width();) {
            if ((line[x] & 0xffffff) == (KeyRgb & 0xffffff)) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < size.width() && (line[x] & 0xffffff) != (KeyRgb & 0xffffff))
                ++x;
            runs.push_back({qsizetype(begin) * 4, size_t(x - begin) * 4, y});
        }
    }
    state.counters["runs"] = double(runs.size());
    for (auto _ : state) {
        uchar *d = dest.bits();
        const uchar *s = src.constBits();
        const qsizetype destStride = dest.bytesPerLine(), srcStride = src.bytesPerLine();
        for (const Run &run : runs)
            std::memcpy(d + run.row * destStride + run.at, s + run.row * srcStride + run.at, run.bytes);
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    if (dest != reference(src))
        state.SkipWithError("the copied runs differ from BlitTransparent's result");
    countBytes(state, size);
}

void BM_OpaqueRunsMemcpy(benchmark::State &state) { opaqueRunsMemcpyOf(state, blobs(sizeOf(state), 0.4)); }
BENCHMARK(BM_OpaqueRunsMemcpy)->Args({285, 223})->Args({1024, 1024});
void BM_OpaqueRunsMemcpySprite(benchmark::State &state) { opaqueRunsMemcpyOf(state, sprite(sizeOf(state), 0.3)); }
BENCHMARK(BM_OpaqueRunsMemcpySprite)->Args({285, 223})->Args({1024, 1024});
void BM_OpaqueRunsMemcpyKey90(benchmark::State &state)
{
    opaqueRunsMemcpyOf(state, sparseBlobs(sizeOf(state), 0.1));
}
BENCHMARK(BM_OpaqueRunsMemcpyKey90)->Args({285, 223});

struct SurfaceDeleter
{
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL's ARGB8888 lays pixels out as Qt's RGB32 does, so both surfaces wrap
// the same bytes; its key test leaves out the alpha byte, as RGB32 does.
Surface wrap(QImage &image)
{
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(image.bits(), image.width(), image.height(), 32,
                                                      int(image.bytesPerLine()), SDL_PIXELFORMAT_ARGB8888));
}

// SDL's colour-key blit of a picture, with the surface run-length encoded
// or not; checked once to give BlitTransparent's result.
void sdlBlitOf(benchmark::State &state, bool rle, QImage srcImage)
{
    const QSize size = srcImage.size();
    QImage destImage = background(size);
    Surface src = wrap(srcImage);
    Surface dest = wrap(destImage);
    if (!src || !dest) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetColorKey(src.get(), SDL_TRUE, SDL_MapRGB(src->format, 255, 0, 255));
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
    // With RLE, SDL encodes the surface on the first blit.
    SDL_SetSurfaceRLE(src.get(), rle ? 1 : 0);
    SDL_BlitSurface(src.get(), nullptr, dest.get(), nullptr);
    if (destImage != reference(srcImage)) {
        state.SkipWithError("SDL's result differs from BlitTransparent's");
        return;
    }
    for (auto _ : state) {
        SDL_BlitSurface(src.get(), nullptr, dest.get(), nullptr);
        benchmark::DoNotOptimize(destImage.constBits());
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}

void BM_SdlColorKey(benchmark::State &state) { sdlBlitOf(state, false, blobs(sizeOf(state), 0.4)); }

// How an SDL user draws a keyed sprite: the key set once and the surface
// run-length encoded.
void BM_SdlColorKeyRle(benchmark::State &state) { sdlBlitOf(state, true, blobs(sizeOf(state), 0.4)); }
BENCHMARK(BM_SdlColorKeyRle)->Args({285, 223})->Args({1024, 1024});
void BM_SdlColorKeyRleSprite(benchmark::State &state) { sdlBlitOf(state, true, sprite(sizeOf(state), 0.3)); }
BENCHMARK(BM_SdlColorKeyRleSprite)->Args({285, 223})->Args({1024, 1024});
void BM_SdlColorKeyRleKey90(benchmark::State &state) { sdlBlitOf(state, true, sparseBlobs(sizeOf(state), 0.1)); }
BENCHMARK(BM_SdlColorKeyRleKey90)->Args({285, 223});
void BM_SdlColorKeyRleNoise(benchmark::State &state) { sdlBlitOf(state, true, noise(sizeOf(state))); }
BENCHMARK(BM_SdlColorKeyRleNoise)->Args({285, 223});

// How Qt code draws a keyed sprite at its best: the key turned into alpha
// once, premultiplied, and only drawImage on each call.
void BM_QtMaskOnce(benchmark::State &state)
{
    const QSize size = sizeOf(state);
    const QImage src = blobs(size, 0.4);
    QImage masked = src.convertToFormat(QImage::Format_ARGB32);
    masked.setAlphaChannel(src.createMaskFromColor(KeyRgb, Qt::MaskOutColor));
    masked.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage dest = background(size);
    {
        QPainter painter(&dest);
        painter.drawImage(0, 0, masked);
    }
    if (dest != reference(src)) {
        state.SkipWithError("the masked drawing differs from BlitTransparent's");
        return;
    }
    for (auto _ : state) {
        QPainter painter(&dest);
        painter.drawImage(0, 0, masked);
        painter.end();
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}
BENCHMARK(BM_QtMaskOnce)->Args({285, 223});

// The mask rebuilt from the key on every call, then drawn through it.
void maskAndDraw(QImage &dest, const QImage &src)
{
    QImage masked = src.convertToFormat(QImage::Format_ARGB32);
    masked.setAlphaChannel(src.createMaskFromColor(KeyRgb, Qt::MaskOutColor));
    QPainter painter(&dest);
    painter.drawImage(0, 0, masked);
}

void BM_QtMaskPerCall(benchmark::State &state)
{
    const QSize size = sizeOf(state);
    const QImage src = blobs(size, 0.4);
    QImage dest = background(size);
    maskAndDraw(dest, src);
    if (dest != reference(src)) {
        state.SkipWithError("the masked drawing differs from BlitTransparent's");
        return;
    }
    for (auto _ : state) {
        maskAndDraw(dest, src);
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}

// A cell like the shipped one: key-coloured, with a diamond outline.
QImage cellPicture()
{
    QImage cell(41, 35, QImage::Format_RGB32);
    cell.fill(KeyRgb);
    QPainter painter(&cell);
    painter.setPen(QColor(0, 128, 0));
    painter.drawPolygon(QPolygon({QPoint(20, 0), QPoint(40, 17), QPoint(20, 34), QPoint(0, 17)}));
    return cell;
}

// A program directory in a temporary folder with the cell and two box
// types, so that palette clicks can alternate between them.
struct BenchProgramDir
{
    QTemporaryDir programDir;
    BenchProgramDir()
    {
        QDir dir(programDir.path());
        dir.mkpath(QStringLiteral("IMAGES"));
        dir.mkpath(QStringLiteral("JSD"));
        cellPicture().save(dir.filePath(QStringLiteral("IMAGES/CELL.BMP")), "BMP");
        for (const char *name : {"IMAGES/BOX_001.GIF", "IMAGES/BOX_002.GIF"})
            blobs(QSize(40, 50), 1.0).save(dir.filePath(QString::fromLatin1(name)), "PNG");
    }
};

// The shadow of the redraw cases: side x side blobs, or with sparse a
// 4096 x 4096 picture that is the key but for the 64 x 64 blobs in its
// corner, which show as the 64 x 64 shadow does.
QImage shadowPicture(int side, bool sparse)
{
    if (!sparse)
        return blobs(QSize(side, side), 2.1);
    QImage shadow(4096, 4096, QImage::Format_RGB32);
    shadow.fill(KeyRgb);
    QPainter(&shadow).drawImage(0, 0, blobs(QSize(64, 64), 2.1));
    return shadow;
}

// The real window (offscreen platform) with an image and a shadow of side x
// side pixels in their holders, both at the canvas's corner, where start-up
// leaves them.
struct RedrawDesk : BenchProgramDir
{
    std::unique_ptr<Tarvelin> window;

    explicit RedrawDesk(int side, bool sparse = false)
    {
        window = std::make_unique<Tarvelin>(programDir.path(), Tarvelin::Feedback{[](const QString &) {}, [] {}});
        window->show();
        QCoreApplication::processEvents();
        openParts(model()).ImageSize.setPicture(blobs(QSize(side, side), 0.4));
        openParts(model()).ShadowSize.setPicture(shadowPicture(side, sparse));
        bar("HScroll")->setValue(1);
    }
    Workspace &model() { return window->workspace(); }
    QScrollBar *bar(const char *name) { return window->findChild<QScrollBar *>(QLatin1String(name)); }
    void drawn() const
    {
        benchmark::DoNotOptimize(window->workspace().WorkImage().surfaceContext().surface().constBits());
        benchmark::ClobberMemory();
    }
};

// Over 16 positions to and fro, one arrow step at a time.
int stepValue(int step)
{
    const int phase = step % 32;
    return 2 + (phase < 16 ? phase : 31 - phase);
}

// A bar of the window stepped, so that its change handler runs end to end
// each time.
void stepBar(benchmark::State &state, const char *name, bool sparse = false)
{
    RedrawDesk desk(int(state.range(0)), sparse);
    QScrollBar *bar = desk.bar(name);
    int step = 0;
    for (auto _ : state) {
        bar->setValue(stepValue(step++));
        desk.drawn();
    }
}

void BM_CellBarRedraw(benchmark::State &state) { stepBar(state, "HScroll"); }
void BM_ShadowBarRedraw(benchmark::State &state) { stepBar(state, "HSScroll"); }
void BM_ShadowBarRedrawSparse(benchmark::State &state) { stepBar(state, "HSScroll", true); }
void BM_ShadowBarRedrawVertical(benchmark::State &state) { stepBar(state, "VSScroll"); }
void BM_ShadowBarRedrawVerticalSparse(benchmark::State &state) { stepBar(state, "VSScroll", true); }
BENCHMARK(BM_CellBarRedraw)->Arg(64)->Arg(4096);
BENCHMARK(BM_ShadowBarRedraw)->Arg(64)->Arg(4096);
BENCHMARK(BM_ShadowBarRedrawSparse)->Arg(4096);
BENCHMARK(BM_ShadowBarRedrawVertical)->Arg(64)->Arg(4096);
BENCHMARK(BM_ShadowBarRedrawVerticalSparse)->Arg(4096);

// The vertical shadow bar stepped one way only, each step bringing one row
// of the shadow onto the canvas, with the image pasted so that the shadow
// covers the canvas over all of the bar's range. At the end of the range,
// untimed, the bar goes back to its start: with fresh, after a new shadow
// of the same kind is pasted, so that every step reaches a row never drawn
// before; without, over the rows drawn on the first pass.
void shadowVisits(benchmark::State &state, bool fresh)
{
    const int side = int(state.range(0));
    RedrawDesk desk(side);
    if (!desk.model().pasteImage(blobs(QSize(side, side), 0.4)))
        return state.SkipWithError("the image was refused");
    QScrollBar *bar = desk.bar("VSScroll");
    // Drawn once: a copy of one is a new picture to the workspace, with no
    // row described, and costs far less to make than a picture drawn anew.
    const QImage shadows[] = {blobs(QSize(side, side), 2.1), blobs(QSize(side, side), 2.47)};
    int pasted = 0;
    const auto restart = [&](bool paste) {
        if (paste)
            if (!desk.model().pasteShadow(shadows[pasted++ % 2].copy()))
                state.SkipWithError("the shadow was refused");
        bar->setValue(bar->minimum());
    };
    restart(true);
    for (auto _ : state) {
        if (bar->value() == bar->maximum()) {
            state.PauseTiming();
            restart(fresh);
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + 1);
        desk.drawn();
    }
}

void BM_ShadowBarFirstVisit(benchmark::State &state) { shadowVisits(state, true); }
void BM_ShadowBarLaterVisit(benchmark::State &state) { shadowVisits(state, false); }
BENCHMARK(BM_ShadowBarLaterVisit)->Arg(4096);
BENCHMARK(BM_ShadowBarFirstVisit)->Arg(4096);

// A shadow pasted from the clipboard ("Wklej Cien") against decoding it
// alone: 16 pictures of one kind, 4096 x 4096, as the PNG files a
// clipboard offers, taken in turn. The first is drawn, the others are it
// moved by up to 750 pixels on each axis over the key with their colours
// changed, so that each is a picture of its own that the memory and the
// caches have not seen for 15 turns.
const QList<QByteArray> &shadowPngs(bool sprites)
{
    static std::map<bool, QList<QByteArray>> made;
    QList<QByteArray> &pngs = made[sprites];
    if (!pngs.isEmpty())
        return pngs;
    const QSize size(4096, 4096);
    const QImage first = sprites ? sprite(size, 0.3) : blobs(size, 2.1);
    for (int i = 0; i < Rotated; ++i) {
        QImage moved(size, QImage::Format_RGB32);
        moved.fill(KeyRgb);
        const QPoint by((i % 4) * 250, (i / 4) * 250);
        for (int y = by.y(); y < size.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(first.constScanLine(y - by.y()));
            auto *to = reinterpret_cast<QRgb *>(moved.scanLine(y));
            for (int x = by.x(); x < size.width(); ++x)
                to[x] = from[x - by.x()] == KeyRgb ? KeyRgb : from[x - by.x()] ^ quint32(i * 0x081018);
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!moved.save(&buffer, "PNG"))
            return made[sprites] = {};
        pngs.append(buffer.data());
    }
    return pngs;
}

// QImageReader decoding the PNG from memory: what any paste of it costs.
void decodeShadowOf(benchmark::State &state, bool sprites)
{
    const QList<QByteArray> &pngs = shadowPngs(sprites);
    if (pngs.isEmpty())
        return state.SkipWithError("the PNG files could not be made");
    int turn = 0;
    for (auto _ : state) {
        QByteArray bytes = pngs[turn++ % Rotated];
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        const QImage decoded = reader.read();
        if (decoded.size() != QSize(4096, 4096)) {
            state.SkipWithError("the PNG did not decode");
            break;
        }
        benchmark::DoNotOptimize(decoded.constBits());
    }
}

// The paste as the window makes it, in a window whose 4096 x 4096 image
// is pasted so that the shadow covers the canvas over its bar's range: the
// clipboard's PNG decoded, the shadow flattened, placed and drawn, and the
// rows its vertical bar can bring onto the canvas described for the blit.
void pasteShadowOf(benchmark::State &state, bool sprites)
{
    const QList<QByteArray> &pngs = shadowPngs(sprites);
    if (pngs.isEmpty())
        return state.SkipWithError("the PNG files could not be made");
    RedrawDesk desk(64);
    if (!desk.model().pasteImage(blobs(QSize(4096, 4096), 0.4)))
        return state.SkipWithError("the image was refused");
    int turn = 0;
    for (auto _ : state) {
        QMimeData offered;
        offered.setData(QStringLiteral("image/png"), pngs[turn++ % Rotated]);
        if (!pastePicture(desk.model(), PictureLayer::Shadow, pictureFromMimeData(&offered))) {
            state.SkipWithError("the shadow was refused");
            break;
        }
        desk.drawn();
    }
}

void BM_DecodeShadowBlobs(benchmark::State &state) { decodeShadowOf(state, false); }
void BM_DecodeShadowSprite(benchmark::State &state) { decodeShadowOf(state, true); }
void BM_PasteShadowBlobs(benchmark::State &state) { pasteShadowOf(state, false); }
void BM_PasteShadowSprite(benchmark::State &state) { pasteShadowOf(state, true); }
BENCHMARK(BM_DecodeShadowBlobs)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteShadowBlobs)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeShadowSprite)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteShadowSprite)->Arg(4096)->Unit(benchmark::kMillisecond);

// The workspace model alone, with no window: the cell bar's change handler
// recomposing the canvas, without the toolkit's bar, labels and repaints.
void BM_CellBarRecompose(benchmark::State &state)
{
    BenchProgramDir dir;
    Workspace model(dir.programDir.path());
    if (!model.Form_Load())
        return state.SkipWithError("the cell was refused");
    const int side = int(state.range(0));
    openParts(model).ImageSize.setPicture(blobs(QSize(side, side), 0.4));
    openParts(model).ShadowSize.setPicture(blobs(QSize(side, side), 2.1));
    model.moveCell(1, model.VScroll().value());
    int step = 0;
    for (auto _ : state) {
        model.moveCell(stepValue(step++), model.VScroll().value());
        benchmark::DoNotOptimize(model.WorkImage().surfaceContext().surface().constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CellBarRecompose)->Arg(64)->Arg(4096);

// A click on the palette: the type's picture read, the canvas redrawn and
// the box drawn on it.
void BM_PaletteClick(benchmark::State &state)
{
    RedrawDesk desk(int(state.range(0)));
    int click = 0;
    for (auto _ : state) {
        desk.window->JSDImage_Click(qint16(click++ & 1));
        desk.drawn();
    }
}
BENCHMARK(BM_PaletteClick)->Arg(64)->Arg(4096);

// Reading back N records that each fit two equal templates, the file's last
// byte changed: every record has two splits, and only the last refuses.
void BM_ReadJsdEqualTemplates(benchmark::State &state)
{
    QByteArray record(10, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = char(0x40 + i);
    const JsdTemplates templates{{1, record}, {2, record}};
    QByteArray bytes = assembleJsd(QList<int>(int(state.range(0)), 1), templates).value();
    bytes[bytes.size() - 1] ^= 1;
    if (readJsd(bytes, templates, QStringLiteral("T.JSD"))) {
        state.SkipWithError("the changed file was read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readJsd(bytes, templates, QStringLiteral("T.JSD")));
}
BENCHMARK(BM_ReadJsdEqualTemplates)->Arg(60)->Arg(255);

// Two N x N frames of one figure, the second moved by (-7, 5) as the next
// frame of a trimmed walk might be: every shift of the window is counted.
void BM_MatchFrames(benchmark::State &state)
{
    const int side = int(state.range(0));
    const QImage previous = sprite(QSize(side, side), 0.3);
    QImage current(previous.size(), QImage::Format_RGB32);
    current.fill(KeyRgb);
    QPainter(&current).drawImage(-7, 5, previous);
    if (matchFrames(previous, current).shift != QPoint(7, -5)) {
        state.SkipWithError("the figure was not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(matchFrames(previous, current));
}
BENCHMARK(BM_MatchFrames)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The key colour of a benchmark picture as an STI frame's transparency.
QImage keyedOut(const QImage &picture)
{
    QImage frame = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            line[x] = line[x] == KeyRgb ? 0 : qRgb(qRed(line[x]) & 0xe0, qGreen(line[x]) & 0xc0, qBlue(line[x]) & 0xc0);
    }
    // Opaque corners, so the frame is not cropped and decodes to the size
    // BM_Memcpy copies.
    frame.setPixel(0, 0, qRgb(1, 2, 3));
    frame.setPixel(frame.width() - 1, frame.height() - 1, qRgb(1, 2, 3));
    return frame;
}

// Rotated pictures of one kind as the subimages of one STI made by the
// project's writer, the colours cut down to fit one palette; every one
// decodes to the size BM_Memcpy copies.
struct RotatedSti
{
    std::optional<StiFile> sti;
    QList<QByteArray> rows;
    QString error;
    double bytesAPixel = 0, transparentShare = 0;
};

RotatedSti rotatedSti(QSize size, const std::function<QImage(int)> &picture)
{
    RotatedSti made;
    QList<StiFrame> frames;
    for (int i = 0; i < Rotated; ++i) {
        const QImage one = picture(i);
        made.transparentShare += keyShare(one) / Rotated;
        frames.append({keyedOut(one), {0, 0}, {}});
    }
    const Result<QByteArray> bytes = makeSti(frames);
    Result<StiFile> sti = bytes ? StiFile::fromBytes(bytes.value(), QString()) : Result<StiFile>(bytes.refusal());
    if (!sti) {
        made.error = sti.message();
        return made;
    }
    qint64 stored = 0;
    for (int i = 0; i < Rotated; ++i) {
        const Result<QByteArray> rows = sti->storedRows(i);
        if (sti->subimage(i).size != size || !rows) {
            made.error = QStringLiteral("the STI does not read back whole");
            return made;
        }
        made.rows.append(rows.value());
        stored += rows->size();
    }
    made.bytesAPixel = double(stored) / (double(Rotated) * size.width() * size.height());
    made.sti = std::move(sti.value());
    return made;
}

// Each subimage's rows decoded in turn into a frame kept from one call to
// the next, as BM_Memcpy copies into a kept picture: the same bytes
// written, against the same floor.
void etrleDecodeOf(benchmark::State &state, const std::function<QImage(int)> &picture)
{
    const QSize size = sizeOf(state);
    const RotatedSti made = rotatedSti(size, picture);
    if (!made.error.isEmpty())
        return state.SkipWithError(qPrintable(made.error));
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    state.counters["transparent share"] = made.transparentShare;
    state.counters["bytes a pixel"] = made.bytesAPixel;
    int turn = 0;
    for (auto _ : state) {
        const QByteArray &rows = made.rows[turn++ % Rotated];
        benchmark::DoNotOptimize(decodeEtrle(reinterpret_cast<const uint8_t *>(rows.constData()), rows.size(),
                                             made.sti->palette(), frame));
        benchmark::ClobberMemory();
    }
    countBytes(state, size);
}

void BM_EtrleDecodeSprite(benchmark::State &state)
{
    etrleDecodeOf(state, [&](int i) { return sprite(sizeOf(state), 0.3, 0.4 * i); });
}
BENCHMARK(BM_EtrleDecodeSprite)->Args({285, 223})->Args({1024, 1024});
void BM_EtrleDecodeKey90(benchmark::State &state)
{
    etrleDecodeOf(state, [&](int i) { return sparseBlobs(sizeOf(state), 0.1, 0.4 + 0.37 * i); });
}
BENCHMARK(BM_EtrleDecodeKey90)->Args({285, 223})->Args({1024, 1024});
QImage noiseOf(const benchmark::State &state, int i) { return noise(sizeOf(state), 12345u + 7919u * quint32(i)); }
void BM_EtrleDecodeNoise(benchmark::State &state)
{
    etrleDecodeOf(state, [&](int i) { return noiseOf(state, i); });
}
BENCHMARK(BM_EtrleDecodeNoise)->Args({285, 223})->Args({1024, 1024});

// The floor of any decoder that reads the runs one after the other: the
// noise's rows walked run by run, every run byte read to find the next,
// no pixel looked up or written. A run's place is known only once the byte
// before it has been read, so this is a chain of dependent loads.
void BM_EtrleChainWalkNoise(benchmark::State &state)
{
    const QSize size = sizeOf(state);
    const RotatedSti made = rotatedSti(size, [&](int i) { return noiseOf(state, i); });
    if (!made.error.isEmpty())
        return state.SkipWithError(qPrintable(made.error));
    state.counters["bytes a pixel"] = made.bytesAPixel;
    int turn = 0;
    for (auto _ : state) {
        const QByteArray &rows = made.rows[turn++ % Rotated];
        const auto *pos = reinterpret_cast<const uint8_t *>(rows.constData());
        const uint8_t *const end = pos + rows.size();
        unsigned pixels = 0;
        for (int row = 0; row < size.height() && pos < end; ++row) {
            for (;;) {
                const unsigned code = *pos++;
                pixels += code & 0x7f;
                // The kind a branch: runs of the two kinds alternate,
                // which the predictor follows, and a transparent run's
                // end is known without waiting for its byte.
                if (code & 0x80)
                    continue;
                if (code == 0)
                    break;
                pos += code;
            }
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::DoNotOptimize(pos);
    }
    countBytes(state, size);
}
BENCHMARK(BM_EtrleChainWalkNoise)->Args({285, 223})->Args({1024, 1024});

// The same through StiFile::frame, which makes a new picture each time.
void BM_StiFrame(benchmark::State &state)
{
    const RotatedSti made = rotatedSti(sizeOf(state), [&](int i) { return sprite(sizeOf(state), 0.3, 0.4 * i); });
    if (!made.error.isEmpty())
        return state.SkipWithError(qPrintable(made.error));
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(made.sti->frame(turn++ % Rotated));
    countBytes(state, sizeOf(state));
}
BENCHMARK(BM_StiFrame)->Args({285, 223})->Args({1024, 1024});

// Opening an STI of N subimages of 64 x 48 sprites from the disk: the file
// read and every header checked, no frame decoded.
void BM_StiOpen(benchmark::State &state)
{
    const QImage frame = keyedOut(sprite(QSize(64, 48), 0.3));
    QList<StiFrame> frames(state.range(0), StiFrame{frame, {-32, -40}, QByteArray(16, '\1')});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MANY.STI"));
    if (Done written = writeSti(path, frames); !written) {
        state.SkipWithError(qPrintable(written.message()));
        return;
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1 << 20);
    for (auto _ : state) {
        const Result<StiFile> sti = StiFile::open(path);
        if (!sti || sti->subimageCount() != state.range(0)) {
            state.SkipWithError("the STI did not open");
            return;
        }
        benchmark::DoNotOptimize(sti->subimage(0));
    }
}
BENCHMARK(BM_StiOpen)->Arg(7000)->Unit(benchmark::kMillisecond);

// The digest an STI file opened keeps of its bytes, by algorithm, over the
// bytes of a small STI and of a large one: what chose SHA-1.
void BM_StiDigest(benchmark::State &state)
{
    static const std::map<int, const char *> names{
        {QCryptographicHash::Md5, "MD5"},       {QCryptographicHash::Sha1, "SHA-1"},
        {QCryptographicHash::Sha256, "SHA-256"}, {QCryptographicHash::Sha3_256, "SHA3-256"},
        {QCryptographicHash::Blake2b_256, "BLAKE2b-256"}};
    const auto algorithm = QCryptographicHash::Algorithm(state.range(0));
    QByteArray bytes(qsizetype(state.range(1)), Qt::Uninitialized);
    quint32 seed = 7;
    for (char &byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, algorithm));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(names.at(state.range(0)));
}
BENCHMARK(BM_StiDigest)
    ->ArgsProduct({{QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256,
                    QCryptographicHash::Sha3_256, QCryptographicHash::Blake2b_256},
                   {24 << 10, 64 << 20}});

// The resident memory of this process, in MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return double(statm.readAll().split(' ').value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A folder of N STI files of 8 subimages of 64 x 48 sprites with
// application data opened as a set, as Ctrl+Shift+F opens it
// (FrameSet::fromPaths): every file read and its headers checked, nothing
// decoded. "MB held" is what the first set kept resident (later ones
// reuse the memory it gave back), "MB RSS" the whole process's with a set
// open.
void BM_StiFolderSet(benchmark::State &state)
{
    const int files = int(state.range(0));
    QList<StiFrame> frames;
    for (int i = 0; i < 8; ++i)
        frames.append({keyedOut(sprite(QSize(64, 48), 0.25 + 0.02 * i)), {-32, -40 + i}, QByteArray(16, char(i))});
    const Result<QByteArray> made = makeSti(frames);
    QTemporaryDir dir;
    for (int i = 0; i < files && made; ++i) {
        QFile file(dir.filePath(QStringLiteral("obj_%1.sti").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(made.value()) != made->size())
            return state.SkipWithError("the STI files could not be written");
    }
    if (!made)
        return state.SkipWithError(qPrintable(made.message()));
    state.counters["MB on disk"] = double(made->size()) * files / (1 << 20);
    double held = 0, resident = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        const FrameSet set = FrameSet::fromPaths({dir.path()});
        state.PauseTiming();
        if (set.count() != 8 * files || !set.stiNotes().isEmpty())
            state.SkipWithError("the folder did not open as a set of every subimage");
        resident = residentMegabytes();
        held = std::max(held, resident - before);
        state.ResumeTiming();
    }
    state.counters["MB held"] = held;
    state.counters["MB RSS"] = resident;
}
BENCHMARK(BM_StiFolderSet)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// An STI of 8 subimages of 8192 x 8192 (a figure a quarter of the side
// across and the four corners, the rest transparent: 4.6 MB) made again,
// as --make-sti and Ctrl+E make
// it: 0 the file given back whole, 1 its subimages in another order (each
// copied as stored), 2 its first subimage, then the others of a file with
// another palette (each decoded and mapped onto the first's, one at a time).
void BM_StiRemake(benchmark::State &state)
{
    constexpr int side = 8192, count = 8;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LARGE.STI")), turned = dir.filePath(QStringLiteral("TURNED.STI"));
    const Result<QByteArray> made = makeSti(
        count,
        [](qsizetype i) {
            QImage picture(side, side, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgb(qRgb(40 + int(i) * 20, 90, 160)));
            painter.drawEllipse(QRect(side / 3, side / 3, side / 4, side / 4 + int(i)));
            for (const QPoint corner : {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
                picture.setPixel(corner, qRgb(1, 2, 3));
            return Result<StiFrame>(StiFrame{picture, {-side / 2, -side / 2}, {}});
        },
        {});
    if (!made)
        return state.SkipWithError(qPrintable(made.message()));
    QByteArray other = made.value();
    for (int at = 64 + 3; at < 64 + 3 * 256; ++at)
        other[at] = char(255 - uchar(other[at]));
    for (const auto &[file, bytes] : {std::pair{path, made.value()}, {turned, other}}) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return state.SkipWithError("the STI could not be written");
    }
    const Result<StiFile> sti = StiFile::open(path), turnedSti = StiFile::open(turned);
    if (!sti || !turnedSti)
        return state.SkipWithError("the STI did not read back");
    state.counters["MB"] = double(made->size()) / (1 << 20);
    const int kind = int(state.range(0));
    for (auto _ : state) {
        const Result<QByteArray> again = makeSti(
            count,
            [&](qsizetype i) {
                const StiFile &from = kind == 2 && i > 0 ? turnedSti.value() : sti.value();
                const qsizetype subimage = kind == 1 ? count - 1 - i : i;
                return Result<StiFrame>(StiFrame{{}, from.subimage(subimage).offset, {}, &from, subimage});
            },
            {});
        if (!again) {
            state.SkipWithError(qPrintable(again.message()));
            break;
        }
    }
}
BENCHMARK(BM_StiRemake)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK(BM_BlitTransparent)->Args({285, 223})->Args({1024, 1024});
BENCHMARK(BM_Memcpy)->Args({285, 223})->Args({1024, 1024});
BENCHMARK(BM_SdlColorKey)->Args({285, 223})->Args({1024, 1024});
BENCHMARK(BM_QtMaskPerCall)->Args({285, 223});

namespace {

// Each target figure, a ratio of two cases or one case's time, beside the
// floor or yardstick it is measured against.
struct Figure
{
    const char *name;
    const char *measured;
    const char *against; // empty: the time itself, in ms
    double target;       // the figure must be at most this
};

const Figure Figures[] = {
    {"blit / opaque-runs floor, blobs 285", "BM_BlitTransparent/285/223", "BM_OpaqueRunsMemcpy/285/223", 1.05},
    {"blit / opaque-runs floor, blobs 1024", "BM_BlitTransparent/1024/1024", "BM_OpaqueRunsMemcpy/1024/1024", 1.05},
    {"blit / opaque-runs floor, sprite 285", "BM_BlitTransparentSprite/285/223", "BM_OpaqueRunsMemcpySprite/285/223",
     1.05},
    {"blit / opaque-runs floor, sprite 1024", "BM_BlitTransparentSprite/1024/1024",
     "BM_OpaqueRunsMemcpySprite/1024/1024", 1.05},
    {"blit / opaque-runs floor, 90 % key", "BM_BlitTransparentKey90/285/223", "BM_OpaqueRunsMemcpyKey90/285/223", 1.05},
    {"blit / SDL with RLE, blobs 285", "BM_BlitTransparent/285/223", "BM_SdlColorKeyRle/285/223", 0.8},
    {"blit / SDL with RLE, blobs 1024", "BM_BlitTransparent/1024/1024", "BM_SdlColorKeyRle/1024/1024", 0.8},
    {"blit / SDL with RLE, 90 % key", "BM_BlitTransparentKey90/285/223", "BM_SdlColorKeyRleKey90/285/223", 0.8},
    {"blit / SDL with RLE, sprite 285", "BM_BlitTransparentSprite/285/223", "BM_SdlColorKeyRleSprite/285/223", 1.0},
    {"blit / SDL with RLE, sprite 1024", "BM_BlitTransparentSprite/1024/1024", "BM_SdlColorKeyRleSprite/1024/1024",
     1.0},
    {"blit / SDL with RLE, noise", "BM_BlitTransparentNoise/285/223", "BM_SdlColorKeyRleNoise/285/223", 1.0},
    {"noise blit / whole-row memcpy", "BM_BlitTransparentNoise/285/223", "BM_Memcpy/285/223", 1.2},
    {"ETRLE decode / memcpy, sprite 285", "BM_EtrleDecodeSprite/285/223", "BM_Memcpy/285/223", 1.6},
    {"ETRLE decode / memcpy, sprite 1024", "BM_EtrleDecodeSprite/1024/1024", "BM_Memcpy/1024/1024", 1.6},
    {"ETRLE decode / memcpy, 90 % key 285", "BM_EtrleDecodeKey90/285/223", "BM_Memcpy/285/223", 1.6},
    {"ETRLE decode / memcpy, 90 % key 1024", "BM_EtrleDecodeKey90/1024/1024", "BM_Memcpy/1024/1024", 1.6},
    {"ETRLE decode / chain walk, noise 285", "BM_EtrleDecodeNoise/285/223", "BM_EtrleChainWalkNoise/285/223", 2.0},
    {"ETRLE decode / chain walk, noise 1024", "BM_EtrleDecodeNoise/1024/1024", "BM_EtrleChainWalkNoise/1024/1024",
     2.0},
    {"shadow paste / decode, blobs 4096", "BM_PasteShadowBlobs/4096", "BM_DecodeShadowBlobs/4096", 1.15},
    {"shadow paste / decode, sprite 4096", "BM_PasteShadowSprite/4096", "BM_DecodeShadowSprite/4096", 1.15},
    {"STI open, 7000 subimages (ms)", "BM_StiOpen/7000", "", 10},
    {"cell bar step through the window / memcpy", "BM_CellBarRedraw/64", "BM_Memcpy/285/223", 0.25},
    {"Ctrl+Shift+M / Ctrl+Shift+A, 20,000 frames", "BM_ShiftAllFrames/20000", "BM_ApplyToAllFrames/20000", 2},
    {"Ctrl+Shift+B until refused, 60,000 frames (ms)", "BM_ListFromFramesRefused/60000", "", 5},
};

// The console's report, and each case's median (or its one run) kept, in
// seconds, for the figures printed at the end.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    // In colour only on a terminal, as the library's own console does.
    FigureReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate || !m_medians.count(run.run_name.str()))
                m_times[run.run_name.str()] = seconds;
            if (run.run_type == Run::RT_Aggregate)
                m_medians.insert(run.run_name.str());
        }
    }

    // One line a figure whose cases ran: the figure, what it is measured
    // against, the target and whether it is met.
    void printFigures() const
    {
        bool header = false;
        for (const Figure &f : Figures) {
            const auto measured = m_times.find(f.measured);
            const auto against = m_times.find(f.against);
            if (measured == m_times.end() || (*f.against && against == m_times.end()))
                continue;
            if (!header)
                std::printf("\n%-48s %10s %10s  %s\n", "Figure", "value", "target", "(measured / against)");
            header = true;
            const double value = *f.against ? measured->second / against->second : measured->second * 1e3;
            std::printf("%-48s %10.3f %10.2f  %s  (%s / %s)\n", f.name, value, f.target,
                        value <= f.target ? "met   " : "missed", f.measured, *f.against ? f.against : "-");
        }
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    // The window needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printFigures();
    benchmark::Shutdown();
    return 0;
}

// Input on the canvas, through the real window.
#include "ui/magnifier.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

struct CanvasBench
{
    QTemporaryDir programDir;
    std::unique_ptr<Tarvelin> window;
    QWidget *canvas = nullptr;

    explicit CanvasBench(int side)
    {
        QDir(programDir.path()).mkpath(QStringLiteral("IMAGES"));
        cellPicture().save(QDir(programDir.path()).filePath(QStringLiteral("IMAGES/CELL.BMP")), "BMP");
        window = std::make_unique<Tarvelin>(programDir.path(), Tarvelin::Feedback{[](const QString &) {}, [] {}});
        Workspace &model = window->workspace();
        openParts(model).ImageSize.setPicture(blobs(QSize(side, side), 0.4));
        openParts(model).ShadowSize.setPicture(blobs(QSize(side, side), 2.1));
        window->show();
        QCoreApplication::processEvents();
        canvas = window->findChild<QWidget *>(QStringLiteral("WorkImage"));
        window->findChild<QScrollBar *>(QStringLiteral("HScroll"))->setValue(20);
        QCoreApplication::processEvents();
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
    }
};

// One step of a left-button drag: the pointer moves a pixel, the cell bar
// follows and its change handler redraws.
void BM_DragStep(benchmark::State &state)
{
    CanvasBench bench(int(state.range(0)));
    const QPointF at(100, 100);
    bench.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    int step = 0;
    for (auto _ : state) {
        bench.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + QPointF(1 + (step++ & 1), 0));
        benchmark::ClobberMemory();
    }
    bench.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
}

// An arrow key on the canvas until the window has painted it, without and
// with the magnifier open at x8 (which paints its own view too).
void nudge(benchmark::State &state, bool magnifier)
{
    CanvasBench bench(int(state.range(0)));
    if (magnifier) {
        bench.window->toggleMagnifier();
        Magnifier *lupa = bench.window->magnifier();
        if (!lupa) {
            state.SkipWithError("F2 opened no magnifier");
            return;
        }
        lupa->setZoom(8);
        QCoreApplication::processEvents();
    }
    int step = 0;
    for (auto _ : state) {
        bench.key((step++ & 1) ? Qt::Key_Left : Qt::Key_Right);
        QCoreApplication::processEvents();
    }
}

void BM_Nudge(benchmark::State &state) { nudge(state, false); }
void BM_NudgeMagnifier8(benchmark::State &state) { nudge(state, true); }

} // namespace

BENCHMARK(BM_DragStep)->Arg(64)->Arg(4096);
BENCHMARK(BM_Nudge)->Arg(64)->Arg(4096);
BENCHMARK(BM_NudgeMagnifier8)->Arg(64)->Arg(4096);

// A frame set opened from a folder, as a sprite sheet cut into frames
// gives one.
#include "core/frameset.h"

namespace {

// N frames: a third with the shadow beside, a third with it in shadow/, a
// third with none (each of those is looked for in both places). The files
// are empty: opening a set pairs names and reads no picture. The time
// should grow with N, not with N squared.
void BM_FrameSetOpen(benchmark::State &state)
{
    const int frames = int(state.range(0));
    QTemporaryDir folder;
    QDir dir(folder.path());
    dir.mkpath(QStringLiteral("shadow"));
    const auto touch = [&dir](const QString &name) { QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
    for (int i = 1; i <= frames; ++i) {
        const QString base = QStringLiteral("walk_") + QString::number(i);
        touch(base + QLatin1String(".png"));
        if (i % 3 == 1)
            touch(base + QLatin1String("_shadow.png"));
        else if (i % 3 == 2)
            touch(QLatin1String("shadow/") + base + QLatin1String(".png"));
    }
    for (auto _ : state) {
        const FrameSet set = FrameSet::fromPaths({folder.path()});
        if (set.count() != frames || set.frame(0).shadow.isEmpty() || set.frame(1).shadow.isEmpty()) {
            state.SkipWithError("the frames or their shadows were not found");
            break;
        }
    }
    state.SetComplexityN(frames);
}

} // namespace

BENCHMARK(BM_FrameSetOpen)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Frame sets through the real window: a step as Ctrl+PgDn and Ctrl+PgUp
// take it, and an STI opened as a set, each until the canvas is painted.
#include "bench/benchframes.h"
#include "ui/fileinput.h"
#include "ui/keymap.h"

#include <QAction>
#include <QElapsedTimer>

#include <map>

namespace {

constexpr int StepFrames = 8;

// Counts the paints a widget gets, so that a case can wait for the next.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }

    // The event loop until one more paint has come; false when none came
    // within 5 s.
    bool waitForPaint()
    {
        const int before = m_paints;
        QElapsedTimer waited;
        waited.start();
        while (m_paints == before) {
            if (waited.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    int m_paints = 0;
};

// The frames of one side as STI and PNG, written once a process: a large
// set takes seconds to draw, and every repetition asks for it again.
const FrameFiles &frameFiles(int side)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, FrameFiles>> written;
    auto &[dir, files] = written[side];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        files = writeFrameFiles(dir->path(), glowFrames(side, StepFrames));
    }
    return files;
}

// The real window with what it says kept, every question about a log not
// saved answered Discard, and the canvas's paints counted.
struct FrameDesk : BenchProgramDir
{
    std::unique_ptr<Tarvelin> window;
    QStringList said;
    PaintCount *canvasPaints = nullptr;

    FrameDesk()
    {
        window = std::make_unique<Tarvelin>(programDir.path(),
                                            Tarvelin::Feedback{[this](const QString &text) { said << text; }, [] {}});
        ListQuestions questions;
        questions.ask = [](ListQuestions::Question, const QString &, std::function<void(ListQuestions::Answer)> reply) {
            reply(ListQuestions::Answer::Discard);
        };
        window->setListQuestions(questions);
        window->show();
        QCoreApplication::processEvents();
        canvasPaints = new PaintCount(window->findChild<QWidget *>(QStringLiteral("WorkImage")));
    }
    // As a file chosen with Ctrl+F or dropped on the canvas.
    bool open(const QString &path)
    {
        window->fileInput().openFrames({path});
        return canvasPaints->waitForPaint();
    }
    // The window's action of Ctrl+PgDn (forward) or Ctrl+PgUp.
    bool step(bool forward)
    {
        windowAction(window.get(), forward ? "nextFrame" : "previousFrame")->trigger();
        return canvasPaints->waitForPaint();
    }
};

// Steps to and fro over the whole set, one frame each, every frame read
// (an STI frame decoded) when it is shown.
void frameSteps(benchmark::State &state, bool sti)
{
    const FrameFiles &files = frameFiles(int(state.range(0)));
    if (!files.error.isEmpty())
        return state.SkipWithError(qPrintable(files.error));
    FrameDesk desk;
    if (!desk.open(sti ? files.sti : files.pngFolder))
        return state.SkipWithError("the set's first frame was not painted");
    int at = 0;
    bool forward = true;
    for (auto _ : state) {
        if (at == (forward ? StepFrames - 1 : 0))
            forward = !forward;
        if (!desk.step(forward)) {
            state.SkipWithError("a step was not painted");
            break;
        }
        at += forward ? 1 : -1;
    }
    if (!state.error_occurred() && !desk.said.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + desk.said.join(QLatin1Char(' '))));
}

void BM_StiFrameStep(benchmark::State &state) { frameSteps(state, true); }
void BM_PngFrameStep(benchmark::State &state) { frameSteps(state, false); }

// Two STIs of N subimages of 64 x 48 sprites with application data (the
// file of BM_StiOpen and one of another sprite), opened in turn, so every
// open changes the canvas: the set made, the log started from the stored
// offsets, the first frame decoded and painted.
void BM_StiOpenSet(benchmark::State &state)
{
    QTemporaryDir dir;
    QString paths[2];
    for (int i = 0; i < 2; ++i) {
        const QImage frame = keyedOut(sprite(QSize(64, 48), 0.3 + 0.1 * i));
        paths[i] = dir.filePath(QStringLiteral("MANY%1.STI").arg(i));
        const QList<StiFrame> frames(state.range(0), StiFrame{frame, {-32, -40}, QByteArray(16, '\1')});
        if (Done written = writeSti(paths[i], frames); !written)
            return state.SkipWithError(qPrintable(written.message()));
    }
    FrameDesk desk;
    int opened = 0;
    for (auto _ : state) {
        if (!desk.open(paths[opened++ & 1])) {
            state.SkipWithError("the set's first frame was not painted");
            break;
        }
    }
    if (state.error_occurred())
        return;
    if (desk.window->fileInput().frames().count() != state.range(0))
        state.SkipWithError("the STI did not open as a set of its subimages");
    else if (!desk.said.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + desk.said.join(QLatin1Char(' '))));
}

// A folder of N frames opened in the window: the first a 64 x 64 sprite,
// the others empty files (nothing reads them: no step is taken), every
// frame logged at the offsets of the one on screen and, with typed, the
// first box type chosen for every frame (a palette click, then
// Ctrl+Shift+A), as a set is typed for Ctrl+Shift+B.
struct ManyFramesDesk : FrameDesk
{
    QTemporaryDir folder;
    QString error;

    ManyFramesDesk(int frames, bool typed)
    {
        QDir dir(folder.path());
        if (!sprite(QSize(64, 64), 0.3).save(dir.filePath(QStringLiteral("walk_1.png")), "PNG"))
            error = QStringLiteral("the first frame could not be written");
        for (int i = 2; i <= frames && error.isEmpty(); ++i)
            if (!QFile(dir.filePath(QStringLiteral("walk_%1.png").arg(i))).open(QIODevice::WriteOnly))
                error = QStringLiteral("the frames could not be written");
        if (error.isEmpty() && !open(folder.path()))
            error = QStringLiteral("the set's first frame was not painted");
        if (error.isEmpty() && window->fileInput().frames().count() != frames)
            error = QStringLiteral("the folder did not open as a set of every frame");
        if (error.isEmpty() && typed) {
            window->JSDImage_Click(0);
            window->fileInput().applyToAllFrames();
        }
    }
    QScrollBar *cellBar() const { return window->findChild<QScrollBar *>(QStringLiteral("HScroll")); }
};

// Ctrl+Shift+A over N frames: the offsets on screen put on every frame as
// one step of history. The cell moves a step between two, untimed, so
// that each one changes every frame's row.
void BM_ApplyToAllFrames(benchmark::State &state)
{
    ManyFramesDesk desk(int(state.range(0)), false);
    if (!desk.error.isEmpty())
        return state.SkipWithError(qPrintable(desk.error));
    const int start = desk.cellBar()->value();
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.cellBar()->setValue(start + (turn++ & 1));
        state.ResumeTiming();
        windowAction(desk.window.get(), "applyToAllFrames")->trigger();
    }
    if (!desk.said.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + desk.said.join(QLatin1Char(' '))));
}

// Ctrl+Shift+M over N frames as its dialog's answer gives it: the image's
// offsets of every frame moved by one pixel, to and fro, as one step.
void BM_ShiftAllFrames(benchmark::State &state)
{
    ManyFramesDesk desk(int(state.range(0)), false);
    if (!desk.error.isEmpty())
        return state.SkipWithError(qPrintable(desk.error));
    int turn = 0;
    for (auto _ : state)
        desk.window->fileInput().shiftFrames(PictureLayer::Image, QPoint((turn++ & 1) ? -1 : 1, 0));
    if (!desk.said.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + desk.said.join(QLatin1Char(' '))));
}

// Ctrl+Shift+B over N frames, every one typed, until its refusal: a list
// holds what a JSD file holds.
void BM_ListFromFramesRefused(benchmark::State &state)
{
    ManyFramesDesk desk(int(state.range(0)), true);
    if (!desk.error.isEmpty())
        return state.SkipWithError(qPrintable(desk.error));
    for (auto _ : state)
        windowAction(desk.window.get(), "listFromFrames")->trigger();
    if (desk.said.isEmpty() || desk.said.last() != checkJsdCount(state.range(0)).message())
        state.SkipWithError("Ctrl+Shift+B was not refused on the list's limit");
}

} // namespace

BENCHMARK(BM_StiFrameStep)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_PngFrameStep)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_StiOpenSet)->Arg(7000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyToAllFrames)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftAllFrames)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFromFramesRefused)->Arg(60000)->Unit(benchmark::kMillisecond);

// The animation window (F3): what a played frame costs, in the renderer
// alone and through the real window, and what playing at 60 frames a second
// takes of one core.
#include "core/animationrenderer.h"
#include "core/framesetdocument.h"
#include "ui/animationwindow.h"
#include "ui/keymap.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>

namespace {

constexpr int WalkFrames = 8;

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One direction of a walk as the animation plays it: the glowing sprite's
// 8 frames of side x side (the whole figure's colours change from frame to
// frame, so every frame draws all of it), each with a shadow, the same
// silhouette in one colour 12 pixels lower and to the right, over the cell;
// the frames numbered as one direction in their application data. Written
// by the project's writer as WALK.STI and WALK_SH.STI, once a process.
QString animationSet(int side)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, QString>> written;
    auto &[dir, path] = written[side];
    if (dir)
        return path;
    dir = std::make_unique<QTemporaryDir>();
    QList<StiFrame> images, shadows;
    for (const QImage &frame : glowFrames(side, WalkFrames)) {
        const QImage image = keyedOut(frame);
        QImage shadow = image.copy();
        for (int y = 0; y < shadow.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
            for (int x = 0; x < shadow.width(); ++x)
                line[x] = line[x] ? qRgb(20, 20, 20) : 0;
        }
        images.append({image, {-side / 2, -side + 8}, {}});
        shadows.append({shadow, {-side / 2 + 12, -side + 20}, {}});
    }
    path = QDir(dir->path()).filePath(QStringLiteral("WALK.STI"));
    for (const auto &[to, frames] : {std::pair{path, images}, {QDir(dir->path()).filePath(QStringLiteral("WALK_SH.STI")), shadows}}) {
        const Result<QByteArray> made = makeSti(frames, {to, WalkFrames});
        QFile file(to);
        if (!made || !file.open(QIODevice::WriteOnly) || file.write(made.value()) != made->size())
            path.clear();
    }
    return path;
}

// The renderer with no window: the next frame of the direction drawn into
// the kept frame at N device pixels a pixel, only where the frame before
// and this one lie. Every frame was read once before the time starts, as
// after the first loop of a direction.
void BM_AnimationRender(benchmark::State &state)
{
    const int side = int(state.range(0)), n = int(state.range(1));
    const QString path = animationSet(side);
    if (path.isEmpty())
        return state.SkipWithError("the walk could not be written");
    BenchProgramDir dir;
    Workspace workspace(dir.programDir.path());
    if (const Done loaded = workspace.Form_Load(); !loaded)
        return state.SkipWithError(qPrintable(loaded.message()));
    FrameSetDocument frames(workspace);
    frames.open(FrameSet::fromSti(path));
    AnimationRenderer render(frames, workspace);
    render.setPixelSize(n);
    const QSize device = render.stage().size() * n;
    for (int i = 0; i < WalkFrames; ++i) {
        render.step(1, true);
        render.frame(device, 1.0);
    }
    if (render.runLength() != WalkFrames || !render.notes().isEmpty())
        return state.SkipWithError("the walk did not open as one direction");
    qint64 pixels = 0;
    for (auto _ : state) {
        render.step(1, true);
        const AnimationRenderer::Repaint repaint = render.update();
        for (const QRect &r : repaint.device)
            pixels += qint64(r.width()) * r.height();
    }
    state.counters["device pixels a frame"] = double(pixels) / double(state.iterations());
}

// The real window with the walk open and the animation open over it, at
// x2, painted once; or why not.
struct AnimationDesk : FrameDesk
{
    AnimationWindow *animation = nullptr;
    PaintCount *viewPaints = nullptr;
    const char *error = "";

    explicit AnimationDesk(int side)
    {
        const QString path = animationSet(side);
        if (path.isEmpty()) {
            error = "the walk could not be written";
            return;
        }
        if (!open(path)) {
            error = "the set's first frame was not painted";
            return;
        }
        windowAction(window.get(), "animation")->trigger();
        animation = window->animation();
        viewPaints = new PaintCount(animation->view());
        animation->resize(animation->sizeHint());
        if (!viewPaints->waitForPaint())
            error = "the animation was not painted";
    }
};

// The real window (offscreen platform) with the animation open at x2 over
// the walk: each iteration is one tick of playing, the next frame, then the
// event loop until the view has painted it. "% of a core at 60 fps" is 60
// times the process's CPU time a frame.
void BM_AnimationPlay(benchmark::State &state)
{
    AnimationDesk desk(int(state.range(0)));
    if (*desk.error)
        return state.SkipWithError(desk.error);
    AnimationWindow *animation = desk.animation;
    PaintCount *viewPaints = desk.viewPaints;
    for (int i = 0; i < WalkFrames; ++i) {
        animation->advance();
        viewPaints->waitForPaint();
    }
    const double before = processSeconds();
    for (auto _ : state) {
        animation->advance();
        if (!viewPaints->waitForPaint()) {
            state.SkipWithError("a played frame was not painted");
            break;
        }
    }
    const double perFrame = (processSeconds() - before) / double(state.iterations());
    state.counters["% of a core at 60 fps"] = 100 * 60 * perFrame;
    if (!state.error_occurred() && !desk.said.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + desk.said.join(QLatin1Char(' '))));
}

// Counts the paints a widget gets, while the event loop sleeps between
// them.
class PaintTally : public QObject
{
public:
    explicit PaintTally(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The same window playing by its own timer at 60 frames a second for two
// seconds an iteration, the event loop waiting for its events as the
// program's does: the process's CPU time over the time that passed, and
// the frames painted a second.
void BM_AnimationPlay60(benchmark::State &state)
{
    AnimationDesk desk(int(state.range(0)));
    if (*desk.error)
        return state.SkipWithError(desk.error);
    AnimationWindow *animation = desk.animation;
    auto *tally = new PaintTally(animation->view());
    animation->setSpeed(60);
    double cpu = 0, wall = 0;
    int painted = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QElapsedTimer played;
        const int paintsBefore = tally->paints;
        const double before = processSeconds();
        played.start();
        animation->setPlaying(true);
        loop.exec();
        animation->setPlaying(false);
        cpu += processSeconds() - before;
        wall += double(played.nsecsElapsed()) * 1e-9;
        painted += tally->paints - paintsBefore;
    }
    state.counters["% of a core"] = 100 * cpu / wall;
    state.counters["frames a second"] = painted / wall;
}

} // namespace

BENCHMARK(BM_AnimationRender)->Args({256, 1})->Args({256, 2})->Args({256, 4});
BENCHMARK(BM_AnimationPlay)->Arg(256);
BENCHMARK(BM_AnimationPlay60)->Arg(256)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

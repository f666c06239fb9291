#include "base/atomicfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <cstdio>

namespace {

void put(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

int fail(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

int write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const tarvelin::Done written = tarvelin::replaceFile(path, bytes);
    return written ? 0 : fail(written.message());
}

} // namespace

// Turns the icon's BMPs into what the desktops take: PNGs in the hicolor
// theme's folders, and one Windows icon file holding every size as PNG, as
// Windows reads icons since Vista.
//
//     tarvelin-icons FOLDER ICON.bmp...
//
// writes FOLDER/hicolor/NxN/apps/tarvelin.png for each and FOLDER/tarvelin.ico.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "Uzycie: tarvelin-icons FOLDER IKONA.bmp...\n");
        return 2;
    }
    const QDir out(args.at(1));
    QList<QByteArray> pngs;
    QList<int> sizes;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QImage icon(args.at(i), "BMP");
        if (icon.isNull() || icon.width() != icon.height() || icon.width() > 256)
            return fail(QStringLiteral("Nie mozna odczytac ikony ") + args.at(i));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!icon.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return fail(QStringLiteral("Nie mozna zapisac ikony PNG z ") + args.at(i));
        const QString size = QString::number(icon.width());
        const QString theme = QStringLiteral("hicolor/") + size + QLatin1Char('x') + size;
        if (const int failed = write(out.filePath(theme + QStringLiteral("/apps/tarvelin.png")), png))
            return failed;
        pngs << png;
        sizes << icon.width();
    }

    // ICONDIR, one ICONDIRENTRY a size (0 stands for 256), then the PNGs.
    QByteArray ico;
    put(ico, 0, 2);
    put(ico, 1, 2);
    put(ico, quint32(pngs.size()), 2);
    quint32 offset = quint32(6 + 16 * pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        put(ico, quint32(sizes[i] & 0xff), 1);
        put(ico, quint32(sizes[i] & 0xff), 1);
        put(ico, 0, 1); // no colour table
        put(ico, 0, 1);
        put(ico, 1, 2);  // planes
        put(ico, 32, 2); // bits a pixel
        put(ico, quint32(pngs[i].size()), 4);
        put(ico, offset, 4);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray &png : pngs)
        ico += png;
    return write(out.filePath(QStringLiteral("tarvelin.ico")), ico);
}

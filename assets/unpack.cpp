#include "base/atomicfile.h"
#include "pictures/pictureload.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

// Unpacks the shipped pictures when the program is built: each BMP read as
// the window used to read it at start-up, and written out as a C++ table of
// its pixels, in the format and with the colours the reader gave, so that
// start-up shows the same pixels without reading or decoding a file.
//
//     tarvelin-unpack OUTPUT.cpp PICTURE.bmp...
//
// Each picture is named in the table by the path it was given as.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Uzycie: tarvelin-unpack WYJSCIE.cpp OBRAZEK.bmp...\n");
        return 2;
    }
    QByteArray data = "// Written by tarvelin-unpack when the program is built.\n"
                      "#include \"ui/shippedpictures.h\"\n\nnamespace {\n";
    QByteArray table = "} // namespace\n\nnamespace tarvelin {\n\nconst ShippedPictureData ShippedPictures[] = {\n";
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QImage picture = tarvelin::readShippedPicture(args.at(i), "bmp");
        if (picture.isNull()) {
            std::fprintf(stderr, "Nie mozna odczytac obrazka %s.\n", qPrintable(args.at(i)));
            return 1;
        }
        const QByteArray n = QByteArray::number(i - 2);
        data += "alignas(4) const uchar pixels" + n + "[] = {";
        const qsizetype bytes = picture.sizeInBytes();
        for (qsizetype b = 0; b < bytes; ++b)
            data += (b % 24 == 0 ? "\n    " : " ") + QByteArray::number(picture.constBits()[b]) + ',';
        data += "\n};\n";
        const QList<QRgb> colours = picture.colorTable();
        data += "const QRgb colours" + n + "[] = {0";
        for (QRgb c : colours)
            data += ", 0x" + QByteArray::number(c, 16) + 'u';
        data += "};\n";
        table += "    {\"" + args.at(i).toUtf8() + "\", " + QByteArray::number(picture.width()) + ", " +
                 QByteArray::number(picture.height()) + ", " + QByteArray::number(picture.bytesPerLine()) +
                 ", QImage::Format(" + QByteArray::number(int(picture.format())) + "), pixels" + n + ", colours" + n +
                 " + 1, " + QByteArray::number(colours.size()) + "},\n";
    }
    table += "};\nconst qsizetype ShippedPictureCount = " + QByteArray::number(args.size() - 2) +
             ";\n\n} // namespace tarvelin\n";
    const tarvelin::Done written = tarvelin::replaceFile(args.at(1), data + '\n' + table);
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.message()));
        return 1;
    }
    return 0;
}

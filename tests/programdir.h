#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A throw-away program directory with empty IMAGES/ and JSD/ folders, so a
// window under test reads and writes nothing outside it.
class ProgramDir
{
public:
    ProgramDir()
    {
        QDir(path()).mkpath(QStringLiteral("IMAGES"));
        QDir(path()).mkpath(QStringLiteral("JSD"));
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return QDir(path()).filePath(relative); }

    // Lays the pictures and records that ship with the program.
    void copyShippedAssets() const
    {
        const QString assets = QStringLiteral(TARVELIN_ASSETS_DIR);
        for (const char *folder : {"IMAGES", "JSD"}) {
            QDirIterator it(assets + QLatin1Char('/') + QLatin1String(folder), QDir::Files);
            while (it.hasNext()) {
                it.next();
                QFile::copy(it.filePath(), file(QLatin1String(folder) + QLatin1Char('/') + it.fileName()));
            }
        }
    }

    bool writePicture(const QString &relative, const QImage &picture, const char *format = "BMP") const
    {
        return picture.save(file(relative), format);
    }

private:
    QTemporaryDir m_dir;
};

// Collects what the program tells the user instead of showing it.
struct FeedbackLog
{
    QStringList messages;
    int beeps = 0;

    void report(const QString &message)
    {
        if (!message.isEmpty())
            messages << message;
    }
};

// A small cell picture: key-coloured background with a diamond outline.
inline QImage testCell(QSize size = QSize(20, 10))
{
    QImage cell(size, QImage::Format_RGB32);
    cell.fill(qRgb(255, 0, 255));
    for (int x = 0; x < size.width(); ++x) {
        cell.setPixel(x, size.height() / 2, qRgb(0, 128, 0));
        cell.setPixel(x, (x * 3) % size.height(), qRgb(200, 0, 0));
    }
    return cell;
}

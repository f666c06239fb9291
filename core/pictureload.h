#pragma once

#include <QImage>
#include <QString>

namespace tarvelin {

struct LoadedPicture
{
    QImage picture;
    QString error; // empty on success; otherwise a short reason in Polish
};

// Reads a BMP or GIF picture from a file, by its content rather than its name.
LoadedPicture loadPicture(const QString &path);

} // namespace tarvelin

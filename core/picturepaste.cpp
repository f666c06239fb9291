#include "core/picturepaste.h"

#include "core/workspace.h"

#include <QDir>

namespace tarvelin {

namespace {

QString clipboardRefusal(const LoadedPicture &offered)
{
    switch (offered.fault) {
    case PictureFault::TooBig:
        return QStringLiteral("Obrazek ze schowka jest za duzy (%1).").arg(offered.detail);
    case PictureFault::Truncated:
        return QStringLiteral("Obrazek ze schowka jest uszkodzony (%1).").arg(offered.detail);
    case PictureFault::Damaged:
        return QStringLiteral("Obrazek ze schowka jest uszkodzony.");
    default:
        return QStringLiteral("Schowek nie zawiera obrazka.");
    }
}

QString fileRefusal(Layer layer, const LoadedPicture &offered, const QString &file)
{
    return QStringLiteral("Nie mozna wczytac %1 %2: %3.")
        .arg(layer == Layer::Image ? QStringLiteral("obrazu") : QStringLiteral("cienia"),
             QDir::toNativeSeparators(file), offered.error);
}

} // namespace

QString readyFilePicture(const Workspace &workspace, Layer layer, LoadedPicture &offered, const QString &file)
{
    if (offered.fault != PictureFault::None)
        return fileRefusal(layer, offered, file);
    // Made opaque here, as the workspace would, so that a picture memory
    // does not suffice for is refused by its file's name. The workspace
    // then finds it flat already.
    const PictureArea &area = layer == Layer::Image ? workspace.ImageSource() : workspace.ShadowSource();
    const QSize size = offered.picture.size();
    if (!flattenPicture(offered.picture, area.backColor().rgb())) {
        offered.error =
            QStringLiteral("obrazek jest za duzy (%1 x %2, brak pamieci)").arg(size.width()).arg(size.height());
        return fileRefusal(layer, offered, file);
    }
    return {};
}

QString pastePicture(Workspace &workspace, Layer layer, LoadedPicture offered, const QString &file)
{
    if (file.isEmpty() && offered.fault != PictureFault::None)
        return clipboardRefusal(offered);
    if (!file.isEmpty())
        if (QString refused = readyFilePicture(workspace, layer, offered, file); !refused.isEmpty())
            return refused;
    return layer == Layer::Image ? workspace.pasteImage(std::move(offered.picture))
                                 : workspace.pasteShadow(std::move(offered.picture));
}

QString pasteFile(Workspace &workspace, Layer layer, const QString &path)
{
    return pastePicture(workspace, layer, loadPicture(path), path);
}

} // namespace tarvelin

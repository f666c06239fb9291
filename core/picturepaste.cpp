/*
 * Turns a picture that was read or refused into either a paste on one layer or a worded refusal.
 * An empty file name selects the clipboard's wording and skips readyFilePicture; any other name
 * sends the picture through it, where it is flattened in place, so that pastePicture hands on the
 * same object it had made ready. pasteFile is that path with loadPicture in front.
 */
#include "core/picturepaste.h"

#include "core/coremessages.h"
#include "core/workspace.h"

#include <QDir>

namespace tarvelin {

namespace {

Refusal clipboardRefusal(const PictureRefusal &offered)
{
    switch (offered.fault) {
    case PictureFault::TooBig:
        return {clipboardTooBig(offered.detail), offered.detail};
    case PictureFault::Truncated:
        return {clipboardTruncated(offered.detail), offered.detail};
    case PictureFault::Damaged:
        return {clipboardDamaged(), {}};
    // A fault without a case of its own is worded as an empty clipboard, and its detail is
    // dropped.
    default:
        return {clipboardEmpty(), {}};
    }
}

Refusal fileRefusal(PictureLayer layer, const LoadedPicture &offered, const QString &file)
{
    return {pictureFileRefusal(layer == PictureLayer::Shadow, QDir::toNativeSeparators(file), offered.message()),
            offered.message()};
}

} // namespace

Done readyFilePicture(const Workspace &workspace, PictureLayer layer, LoadedPicture &offered, const QString &file)
{
    const PictureArea &area = layer == PictureLayer::Image ? workspace.ImageSource() : workspace.ShadowSource();
    return readyFilePicture(area.backColor().rgb(), layer, offered, file);
}

Done readyFilePicture(QRgb background, PictureLayer layer, LoadedPicture &offered, const QString &file)
{
    if (!offered)
        return fileRefusal(layer, offered, file);
    // Made opaque here, as the workspace would, so that a picture memory
    // does not suffice for is refused by its file's name. The workspace
    // then finds it flat already.
    const QSize size = offered->size();
    // The size is taken first because offered is overwritten by the refusal below, and the
    // picture's dimensions go with it.
    if (!flattenPicture(offered.value(), background)) {
        const QString detail = outOfMemoryDetail(size);
        offered = PictureRefusal{{pictureTooBigReason(detail), detail}, PictureFault::TooBig, size};
        return fileRefusal(layer, offered, file);
    }
    return {};
}

Done pastePicture(Workspace &workspace, PictureLayer layer, LoadedPicture offered, const QString &file)
{
    if (file.isEmpty() && !offered)
        return clipboardRefusal(offered.refusal());
    if (!file.isEmpty())
        if (Done ready = readyFilePicture(workspace, layer, offered, file); !ready)
            return ready;
    // The refusals have all returned by now, so offered holds a picture and value() can be moved
    // out.
    return layer == PictureLayer::Image ? workspace.pasteImage(std::move(offered.value()))
                                 : workspace.pasteShadow(std::move(offered.value()));
}

Done pasteFile(Workspace &workspace, PictureLayer layer, const QString &path)
{
    return pastePicture(workspace, layer, loadPicture(path), path);
}

} // namespace tarvelin

#include "ui/tarvelin.h"

#include "ui/layout.h"
#include "core/pictureload.h"
#include "core/textformat.h"

#include <QDir>

namespace tarvelin {

void Tarvelin::JSDImage_Click(qint16 index)
{
    if (index < 0 || index >= qint16(layout::Palette.size()))
        return;
    if (layout::Palette[size_t(index)].refused) {
        beep();
        return;
    }

    state.JSDType = qint16(index + 1);

    // The type stays selected even without its picture: the picture is only
    // a preview, and "Dod" builds from the type's template record.
    const QString path = programFile(QStringLiteral("IMAGES/BOX_%1.GIF").arg(zeroPadded(state.JSDType, 3)));
    const LoadedPicture box = loadPicture(path);
    if (!box.error.isEmpty())
        message(QStringLiteral("Nie mozna wczytac obrazka %1: %2. Typ %3 wybrany bez obrazka.")
                    .arg(QDir::toNativeSeparators(path), box.error)
                    .arg(state.JSDType));
    // An empty holder draws nothing, so the previous type's box is not left
    // on the canvas as if it were this one.
    JSDSize.setPicture(box.picture);

    JSDSource->setHeightTwips(JSDSize.height());
    JSDSource->setWidthTwips(JSDSize.width());
    JSDSource->setPicture(JSDSize.picture());

    const std::array<qint16, 2> &offset = JSDOffset[size_t(state.JSDType - 1)];
    state.JSDX = state.BoxX + offset[0];
    state.JSDY = state.BoxY + offset[1];

    fullRedraw();
    DisplayJSD();
}

} // namespace tarvelin

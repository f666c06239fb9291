/*
 * Converts the current pixel size to twips on each call, storing no result.
 */
#include "core/pictureholder.h"

#include "base/textformat.h"

namespace tarvelin {

int PictureHolder::width() const { return pixelsToTwips(pixelSize().width()); }
int PictureHolder::height() const { return pixelsToTwips(pixelSize().height()); }

} // namespace tarvelin

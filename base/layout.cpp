/*
 * Looks up controls by name in the layout table and turns their twips into whole-pixel sizes and
 * rectangles.
 */
#include "base/layout.h"

#include "base/textformat.h"

#include <algorithm>
#include <string>
#include <stdexcept>

namespace tarvelin::layout {

// The match is exact, case included; the reference points into the constant table, so it stays
// valid.
const Control &control(std::string_view name)
{
    const auto it = std::find_if(Controls.begin(), Controls.end(),
                                 [name](const Control &c) { return c.name == name; });
    // A name the table lacks is a fault of the program: said with the name.
    if (it == Controls.end())
        throw std::out_of_range("no control in the layout table: " + std::string(name));
    return *it;
}

// A 1125 by 350 button gives 75 by 23, from 23.33.
QSize pixelSize(const Control &c)
{
    return QSize(roundToInt32(twipsToPixels(c.width)), roundToInt32(twipsToPixels(c.height)));
}

QRect pixelRect(const Control &c)
{
    return QRect(QPoint(roundToInt32(twipsToPixels(c.left)), roundToInt32(twipsToPixels(c.top))), pixelSize(c));
}

// Already in pixels, so nothing is divided or rounded.
QRect pixelRect(const PaletteMember &m) { return QRect(m.left, m.top, m.width, m.height); }

} // namespace tarvelin::layout

#pragma once

#include "base/drawingcontext.h"

#include <QImage>
#include <QPoint>

#include <optional>

namespace tarvelin {

// How far a match may move a frame from the previous frame's place, in
// pixels on each axis.
inline constexpr int MatchReach = 32;

struct FrameMatch
{
    // Where this frame's top-left corner goes from the previous frame's:
    // its image offset is the previous frame's plus this.
    QPoint shift;
    // The positions opaque in both frames at that shift.
    qint64 overlap = 0;
};

// The shift within MatchReach on each axis at which the most of current's
// opaque pixels lie over previous's. Opaque is what the blit draws of a
// picture, in any format: every pixel but those of the colour of its own
// top-left pixel, told apart by the blit's KeyTest. Pass the pictures as
// the workspace holds them, flattened when pasted (flattenPicture): a
// transparent background is the key only then.
//
// Among shifts of equal overlap the first of this order is taken: the
// smaller |dx| + |dy|, then the smaller |dy|, then the smaller dy (up
// before down), then the smaller dx (left before right). So a frame that
// already lies right stays; of two equal moves the sideways one wins, a
// walk's frames moving mostly sideways; and every tie has one answer.
// With no overlap at any shift (also when either picture is empty or all
// key) the shift is (0, 0) and the overlap 0: there is nothing to match
// by, and the caller leaves the frame's offset as it was.
//
// The window bounds the cost, whatever the pictures' sizes: each picture's
// opaque box as one bit a pixel, and for each of the 65 x 65 shifts an AND
// and a count of the 64-bit words of the rows that meet there, within the
// words each row has pixels in. So the time grows with the boxes' area, at
// about 66 word steps a pixel: two 256 x 256 sprites take a few
// milliseconds (BM_MatchFrames), two 4096 x 4096 frames opaque all over
// about a second, two at the 32767 x 32767 limit some 64 times that; a
// sprite in a large frame costs its box.
// Each picture is keyed by its top-left pixel, or by its key where one is
// given (an STI frame's, PictureArea::keyColor).
FrameMatch matchFrames(const QImage &previous, const QImage &current, std::optional<ColorRef> previousKey = std::nullopt,
                       std::optional<ColorRef> currentKey = std::nullopt);

} // namespace tarvelin

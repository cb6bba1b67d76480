// The ink of a text: the box of the strokes and outlines its fonts draw,
// for the parts of stacked text, which sit by their ink rather than by
// their advances.
#pragma once

#include "GiTextStyle.h"
#include "ZaGePoint2d.h"
#include "ZaString.h"

/// The box of the glyphs of `text` (taken raw) drawn under `style` from
/// the origin, in drawing units (text size and width factor applied).
/// False, with `min` and `max` unchanged, when nothing is drawn: no font,
/// blanks only, or fonts without outlines.
bool zaDbTextInkBox(const ZaGiTextStyle& style, const ZaString& text, ZaGePoint2d& min, ZaGePoint2d& max);

// The basis vectors that carry a text's height, width factor, obliquing and
// mirroring, and the text style that goes with them with those settings
// neutralised.
#pragma once

class ZaGeVector3d;
class ZaGiTextStyle;

/// Fills `u` (along the baseline, length height x width factor) and `v` (up
/// the character, length height, slanted by the obliquing angle when it is
/// within 85 degrees either way). A zero height builds the basis with
/// height 1.1e-10 and width factor 1; a zero width factor counts as 1.
void zagiCalculateTextBasis(ZaGeVector3d& u, ZaGeVector3d& v, const ZaGeVector3d& normal,
                            const ZaGeVector3d& direction, double height, double width, double oblique,
                            bool backward = false, bool upsideDown = false);

/// Copies `source` into `dest`, then sets text size and x scale to 1 and
/// clears obliquing, backward and upside down.
void zagiPrepareTextStyle(const ZaGiTextStyle& source, ZaGiTextStyle& dest);

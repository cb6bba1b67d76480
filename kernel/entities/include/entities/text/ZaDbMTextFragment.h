// What the MText's fragment enumeration hands to its callback (one laid-out
// piece of text with its font, size, colour and line attributes, in world
// coordinates) and the per-paragraph indents an MText reports.
#pragma once

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

/// One laid-out text fragment as `ZaDbMText::explodeFragments` delivers it.
struct ZaDbMTextFragment {
  ZaGePoint3d position;
  /// A tab fragment carries one tab character; degree, plus-minus and
  /// diameter signs come back as their "%%" codes.
  ZaString text;
  /// Shape fonts: the font file (else the typeface) and the big font file.
  ZaString fontFile, bigFontFile;
  /// Width and height.
  ZaGePoint2d extents;
  double height = 0.0, widthFactor = 0.0, obliqueAngle = 0.0, tracking = 0.0;
  ZaCmEntityColor color;
  bool isVertical = false, isStackTop = false, isStackBottom = false;
  bool isUnderlined = false, isOverlined = false, isStrikethrough = false;
  ZaGePoint3d underlinePoints[2], overlinePoints[2], strikethroughPoints[2];
  /// TrueType fonts: the typeface (else the font file), its character set,
  /// bold and italic.
  ZaString typeface;
  int charset = 0;
  bool isBold = false, isItalic = false;
  /// 0: the font of the fragment before; 1: the text style's; 2: another.
  int fontChange = 0;
  bool isLineBreak = false, isParagraphEnd = false;
};

/// The enumeration's callback: nonzero to go on, 0 to stop.
typedef int (*ZaDbMTextEnum)(ZaDbMTextFragment* fragment, void* userData);

/// One paragraph's indents and tab stops.
struct ZaDbMTextIndent {
  double paragraphIndent = 0.0;
  double firstLineIndent = 0.0;
  /// Tab stop positions in the order the paragraph gives them.
  ZaArray<double> tabStops;
};

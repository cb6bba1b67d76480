// The layout of a feature control frame: its text in rows of boxes, the
// text pieces placed in the frame's local coordinates (x along world X,
// y along world Y, around the location) and the x boundaries of each row's
// boxes.
#pragma once

#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// One piece of a frame's text: text, a box divider or a row break.
struct ZaDbFcfPiece {
  enum Kind { kText, kDivider, kLineBreak } kind;
  ZaString text;
};

/// What the layout needs: the location, the base text style (its height
/// set), the margin on each side of a box's text and half a row's height.
struct ZaDbFcfLayoutInput {
  ZaDbDatabase* db = nullptr;
  ZaGePoint3d location;
  ZaGiTextStyle style;
  double margin = 0.0;
  double halfHeight = 0.0;
};

/// A laid-out frame. Row r has its middle line 2 * halfHeight * r below
/// the location; text sits centred on it.
struct ZaDbFcfLayout {
  std::vector<ZaTextFragmentData> fragments;
  std::vector<std::vector<double>> rows;
  std::vector<double> halfHeights;
  bool emptyLastRow = false;
  /// The first boxes of the first two rows are one box (the same symbol of
  /// the "gdt" font begins both rows; it is drawn once, between them).
  bool composite = false;
};

/// Lays out `text`; no rows for a text without pieces.
ZaDbFcfLayout zaDbFcfLayout(const ZaString& text, const ZaDbFcfLayoutInput& in);

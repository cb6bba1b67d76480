// The linetype stage of a vectorizer's conveyor: one node that routes
// geometry through the plain linetyper or, for complex line styles, the
// complex linetyper, whichever can draw the current linetype.
#pragma once

#include "gi/linetype/GiLinetyper.h"

class ZaGiDrawableTraits;

/// Looks like one linetyper to the nodes around it. Settings go to both
/// linetypers; queries are answered by the active one. Create it through
/// `createObject` (class "ZaGiLinetypeRedir"); the linetyper classes must
/// be registered first.
class ZaGiLinetypeRedir : public ZaGiLinetyper {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLinetypeRedir);

  enum Direction : std::int32_t { kToLinetyper = 0, kToDgLinetyper = 1 };

  /// The complex linetyper's traits face. Throws ZaError(eNullObjectPointer)
  /// before the first complex linetype.
  virtual ZaGiLinetypeTraits& dgLinetypeTraits() = 0;
  /// Makes the linetyper of `direction` active and rewires the sources.
  /// The complex linetyper is created on first use from the class
  /// "ZaGiDgLinetyper": ZaError(eNotInitializedYet) while it is not
  /// registered, ZaError(eNotThatKindOfClass) for a wrong kind.
  virtual void switchTo(Direction direction) = 0;
  virtual Direction currentRedir() const = 0;
  virtual ZaGiLinetyper* activeLinetyper() = 0;
  virtual const ZaGiLinetyper* activeLinetyper() const = 0;
};

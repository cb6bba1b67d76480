// The conveyor node that draws dash-list linetypes: every curve reaching it
// leaves as the dashes, dots and embedded elements of the current linetype.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "geometry/basics/ZaGeDoubleArray.h"

class ZaGiDeviation;
class ZaGiLinetypeTraits;
class ZaDbStub;

/// Fed by the vectorizer's linetype redirector, which calls `setLinetype`
/// whenever the effective linetype or scale changes. While the linetype is
/// continuous, by block, by layer or too dense to draw, the node links its
/// sources straight to its destination. Create it through `createObject`
/// (class "ZaGiLinetyper"); its applier class must be registered first.
class ZaGiLinetyper : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLinetyper);

  /// Bits of the state word `setLinetype` answers.
  enum StateBits : std::uint32_t {
    kByBlock = 0x20000,
    kByLayer = 0x40000,
    kContinuous = 0x80000,
    kScaleToFit = 0x100000,
    kScalableComplex = 0x200000,
    kComplex = 0x400000,
    kTooDense = 0x800000,
    kDisabled = 0x1000000,
    kCacheEnabled = 0x2000000,
    kBypassMask = 0x8e0000
  };

  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual void setDeviation(const ZaGeDoubleArray& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  /// Resolves the linetype of `linetypeId` through the drawing context (an
  /// id that does not open is continuous) and decides whether to draw it:
  /// a pattern whose scaled length is strictly shorter than
  /// `generationCriteria` is drawn continuous. Answers the state word
  /// without the disabled and cache bits.
  virtual std::uint32_t setLinetype(ZaDbStub* linetypeId, double scale, double generationCriteria,
                                    double scaleMultiplier) = 0;
  /// The face through which a linetype record hands over its pattern.
  virtual ZaGiLinetypeTraits& linetypeTraits() = 0;
  virtual void enable() = 0;
  virtual bool enabled() const = 0;
  virtual void disable() = 0;
  virtual void setAnalyticLinetypingCircles(bool on) = 0;
  virtual bool isAnalyticLinetypingCircles() const = 0;
  virtual void setAnalyticLinetypingComplexCurves(bool on) = 0;
  virtual bool isAnalyticLinetypingComplexCurves() const = 0;
  /// The node's input geometry while it draws linetypes, else null.
  virtual ZaGiConveyorGeometry* redirectionGeometry() = 0;
  virtual void enableCache() = 0;
  virtual void disableCache() = 0;
  virtual bool cacheEnabled() const = 0;
  /// Forgets every cached linetype and the current one.
  virtual void clearCache() = 0;
};

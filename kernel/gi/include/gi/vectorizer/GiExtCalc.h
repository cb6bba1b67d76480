// The extents calculator: a vectorizer that lets drawables draw themselves
// into an extents accumulator instead of a device.
#pragma once

#include "gi/vectorizer/GiBaseVectorizer.h"

class ZaGiExtAccum;
class ZaGeExtents3d;

/// Geometry flows model entry -> model-to-view node -> accumulator. Traits
/// are taken as set: no by-layer or by-block resolution, no layer lookup,
/// so drawables on frozen or off layers count too. A drawable that reports
/// its extents through setExtents contributes those corners only.
class ZaGiExtCalc : public ZaGiBaseVectorizer {
 public:
  /// Throws ZaError(eNotInitializedYet) when the accumulator class is not registered.
  ZaGiExtCalc();
  ~ZaGiExtCalc() override;

  ZaGiRegenType regenType() const override;
  /// True once the drawable being drawn has reported its extents.
  bool regenAbort() const override { return m_extentsSet; }
  void setExtents(const ZaGePoint3d* newExtents) override;
  const ZaGiSubEntityTraitsData& effectiveTraits() const override { return m_entityTraits; }
  void affectTraits(const ZaGiSubEntityTraitsData*, ZaGiSubEntityTraitsData&) override {}
  void setContext(ZaGiContext* context) override;
  void draw(const ZaGiDrawable* pDrawable) override;

  /// Empties the box: minimum 1e20, maximum -1e20 on every axis.
  void resetExtents();
  void getExtents(ZaGeExtents3d& extents) const;

 private:
  bool m_extentsSet = false;
  ZaRxObjectPtr m_accumulatorRef;
  ZaGiExtAccum* m_pAccumulator = nullptr;
};

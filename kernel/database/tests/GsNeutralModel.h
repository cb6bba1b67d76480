// A graphics model for tests: every operation answers its neutral value
// and ignores what it is given. Tests override the calls they record.
#pragma once

#include "runtime/gi/GsModel.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Holds no state, so a setter never changes what its getter answers: after
// setRenderModeOverride(3), renderModeOverride() is still 0. A derived class that overrides one
// overload of a name, such as one onAdded, hides the others for calls through the derived type;
// calls through ZaGsModel still reach them all.
class GsNeutralModel : public ZaGsModel {
 public:
  // The function is dropped, so this model has no means of opening a drawable from an id.
  void setOpenDrawableFn(ZaGsOpenDrawableFn) override {}
  void onAdded(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onAdded(ZaGiDrawable*, ZaDbStub*) override {}
  void onModified(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onModified(ZaGiDrawable*, ZaDbStub*) override {}
  void onModifiedGraphics(const ZaGiDrawable*, ZaDbStub*) override {}
  void onErased(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onErased(ZaGiDrawable*, ZaDbStub*) override {}
  void onUnerased(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onUnerased(ZaGiDrawable*, ZaDbStub*) override {}
  void invalidate(InvalidationHint) override {}
  void invalidate(ZaGsView*) override {}
  void invalidateVisible(ZaGsDevice*) override {}
  void setTransform(const ZaGeMatrix3d&) override {}
  // A default-constructed matrix, whatever setTransform was given.
  ZaGeMatrix3d transform() const override { return ZaGeMatrix3d(); }
  void highlight(const ZaGiPathNode&, bool, std::uint32_t, const ZaGsView*) override {}
  void highlight(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, std::uint32_t,
                 const ZaGsView*) override {}
  void hide(const ZaGiPathNode&, bool, bool, const ZaGsView*) override {}
  void hide(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, bool, const ZaGsView*) override {}
  void externalTransform(const ZaGiPathNode&, bool, const ZaGeMatrix3d&, const ZaGsView*) override {}
  void externalTransform(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, const ZaGeMatrix3d&,
                         const ZaGsView*) override {}
  // The matrix argument is left untouched, so a caller has to check the result before using it.
  bool getExternalTransform(const ZaGiPathNode&, ZaGeMatrix3d&, const ZaGsView*) const override { return false; }
  void setRenderType(RenderType) override {}
  RenderType renderType() const override { return kMain; }
  void setRenderModeOverride(int) override {}
  int renderModeOverride() const override { return 0; }
  void setViewClippingOverride(bool) override {}
  bool viewClippingOverride() const override { return false; }
  void setBackground(ZaDbStub*) override {}
  ZaDbStub* background() const override { return nullptr; }
  void setVisualStyle(ZaDbStub*) override {}
  ZaDbStub* visualStyle() const override { return nullptr; }
  void setVisualStyle(const ZaGiVisualStyle&) override {}
  // False says that no style was written to the argument; the overload without arguments answers
  // null instead.
  bool visualStyle(ZaGiVisualStyle&) const override { return false; }
  // Reactors are not stored, so they get no notifications and may be destroyed without being
  // removed first.
  void addModelReactor(ZaGsModelReactor*) override {}
  void removeModelReactor(ZaGsModelReactor*) override {}
  void setEnableSectioning(bool) override {}
  bool isSectioningEnabled() const override { return false; }
  // Refuses every section, which agrees with isSectioningEnabled() staying false even after
  // setEnableSectioning(true).
  bool setSectioning(const ZaGePoint3d*, std::uint32_t, const ZaGeVector3d&) override { return false; }
  bool setSectioning(const ZaGePoint3d*, std::uint32_t, const ZaGeVector3d&, double, double) override { return false; }
  void setSectioningVisualStyle(ZaDbStub*) override {}
  void setEnableLinetypes(bool) override {}
  bool isLinetypesEnabled() const override { return false; }
  void setSelectable(bool) override {}
  // The one yes among the boolean answers; setSelectable(false) does not change it.
  bool isSelectable() const override { return true; }
  void setEnableViewExtentsCalculation(bool) override {}
  bool isViewExtentsCalculationEnabled() const override { return false; }
  void setEnableLightsInBlocks(bool) override {}
  bool isLightsInBlocksEnabled() const override { return false; }
  void setViewSectioningOverride(bool) override {}
  bool viewSectioningOverride() const override { return false; }
};

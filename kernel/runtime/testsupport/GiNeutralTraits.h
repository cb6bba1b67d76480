// Sub-entity traits for tests: every operation the interface leaves abstract
// answers its neutral value and ignores what it is given. Tests override the
// calls they record. `GiNeutralTraitsOf` gives the same over another traits
// interface (viewport traits, for instance).
#pragma once

#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxObject.h"

template <class Base = ZaGiSubEntityTraits>
class GiNeutralTraitsOf : public ZaStaticRxObject<Base> {
 public:
  void setColor(std::uint16_t) override {}
  void setTrueColor(const ZaCmEntityColor&) override {}
  void setLayer(ZaDbStub*) override {}
  void setLineType(ZaDbStub*) override {}
  void setSelectionMarker(std::int64_t) override {}
  void setFillType(ZaGiFillType) override {}
  void setLineWeight(ZaDb::LineWeight) override {}
  void setLineTypeScale(double) override {}
  void setThickness(double) override {}
  void setPlotStyleName(ZaDb::PlotStyleNameType, ZaDbStub*) override {}
  void setMaterial(ZaDbStub*) override {}
  void setMapper(const ZaGiMapper*) override {}
  std::uint16_t color() const override { return 0; }
  ZaCmEntityColor trueColor() const override { return {}; }
  ZaDbStub* layer() const override { return nullptr; }
  ZaDbStub* lineType() const override { return nullptr; }
  ZaGiFillType fillType() const override { return kZaGiFillNever; }
  ZaDb::LineWeight lineWeight() const override { return ZaDb::LineWeight(0); }
  double lineTypeScale() const override { return 1; }
  double thickness() const override { return 0; }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return ZaDb::PlotStyleNameType(0); }
  ZaDbStub* plotStyleNameId() const override { return nullptr; }
  ZaDbStub* material() const override { return nullptr; }
  const ZaGiMapper* mapper() const override { return nullptr; }
};

using GiNeutralTraits = GiNeutralTraitsOf<>;

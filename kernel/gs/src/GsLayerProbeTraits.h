// Traits that only remember the layer a drawable sets, so that a view can
// skip drawables on layers frozen in it.
// TODO-INTEGRATION: the view-bound vectorizer's traits replace this probe.
#pragma once

#include "GiSubEntityTraits.h"
#include "RxObject.h"

// Each setter but setLayer drops its value, and the matching getters return fixed defaults, so
// reading a trait back says nothing about what the drawable set. The object is a static Rx object,
// held by its user rather than made through a class factory.
class ZaGsLayerProbeTraits : public ZaStaticRxObject<ZaGiSubEntityTraits> {
 public:
  void setColor(std::uint16_t) override {}
  void setTrueColor(const ZaCmEntityColor&) override {}
  void setLayer(ZaDbStub* layerId) override { m_layer = layerId; }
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
  ZaDbStub* layer() const override { return m_layer; }
  ZaDbStub* lineType() const override { return nullptr; }
  // A constant answer, whatever setFillType was given; the same goes for the scale of 1 and the
  // zero weight and thickness.
  ZaGiFillType fillType() const override { return kZaGiFillNever; }
  ZaDb::LineWeight lineWeight() const override { return ZaDb::LineWeight(0); }
  double lineTypeScale() const override { return 1; }
  double thickness() const override { return 0; }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return ZaDb::PlotStyleNameType(0); }
  ZaDbStub* plotStyleNameId() const override { return nullptr; }
  ZaDbStub* material() const override { return nullptr; }
  const ZaGiMapper* mapper() const override { return nullptr; }

 private:
  // Null until a drawable sets a layer. Nothing resets it between drawables, so a probe used again
  // still reports the earlier layer if the next drawable sets none.
  ZaDbStub* m_layer = nullptr;
};

// The layer traits taker: what a layer sets while it draws itself.
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/gi/GiAuxiliaryData.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiNullGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"

/// The traits a layer sets: colour, linetype and lineweight go into the
/// layer traits; everything else is ignored or answered by the vectorizer.
class ZaGiLayerTraitsTaker::Traits : public ZaGiSubEntityTraits {
 public:
  // The taker owns this object through m_pTraits, so the back reference stays valid for as long as
  // the traits exist.
  explicit Traits(ZaGiLayerTraitsTaker& taker) : m_taker(taker) {}
  // Counting does nothing because the taker's unique_ptr alone decides the lifetime; a release
  // that deleted the object would free it twice.
  void addRef() override {}
  void release() override {}

  // The 16-bit index is stored as a signed value, and color() casts it back to unsigned on the way
  // out.
  void setColor(std::uint16_t color) override { m_taker.data.color.setColorIndex(std::int16_t(color)); }
  // Shares one field with setColor, so whichever of the two was called last decides the colour.
  void setTrueColor(const ZaCmEntityColor& color) override { m_taker.data.color = color; }
  void setLayer(ZaDbStub*) override {}
  void setLineType(ZaDbStub* id) override { m_taker.data.linetype = id; }
  void setSelectionMarker(std::int64_t) override {}
  void setFillType(ZaGiFillType) override {}
  void setLineWeight(ZaDb::LineWeight lw) override { m_taker.data.lineweight = lw; }
  void setLineTypeScale(double) override {}
  void setThickness(double) override {}
  // Type and id go through the taker in one call, so the pair in data cannot get out of step.
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id) override { m_taker.setPlotStyleName(type, id); }
  void setMaterial(ZaDbStub* id) override { m_taker.data.material = id; }
  void setMapper(const ZaGiMapper*) override {}
  void setTransparency(const ZaCmTransparency& t) override { m_taker.data.transparency = t; }

  std::uint16_t color() const override { return std::uint16_t(m_taker.data.color.colorIndex()); }
  ZaCmEntityColor trueColor() const override { return m_taker.data.color; }
  // setLayer drops its argument, so the answer comes from the vectorizer, and is null when none is
  // set.
  ZaDbStub* layer() const override { return vect() ? vect()->layer() : nullptr; }
  ZaDbStub* lineType() const override { return m_taker.data.linetype; }
  ZaGiFillType fillType() const override { return vect() ? vect()->fillType() : kZaGiFillNever; }
  ZaDb::LineWeight lineWeight() const override { return m_taker.data.lineweight; }
  // Falls back to 0.0 without a vectorizer; a value given to setLineTypeScale never shows up here.
  double lineTypeScale() const override { return vect() ? vect()->lineTypeScale() : 0.0; }
  double thickness() const override { return vect() ? vect()->thickness() : 0.0; }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return m_taker.data.plotStyleNameType; }
  ZaDbStub* plotStyleNameId() const override { return m_taker.data.plotStyleNameId; }
  ZaDbStub* material() const override { return m_taker.data.material; }
  const ZaGiMapper* mapper() const override { return vect() ? vect()->mapper() : nullptr; }
  ZaCmTransparency transparency() const override { return m_taker.data.transparency; }
  // Auxiliary data is kept by the taker itself, not in the data record that holds the other stored
  // traits.
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData) override { m_taker.setAuxData(pAuxData); }
  ZaSmartPtr<ZaGiAuxiliaryData> auxData() const override { return m_taker.auxData(); }

 private:
  // May be null, so each getter that uses it tests it first and has its own fallback.
  const ZaGiBaseVectorizer* vect() const { return m_taker.refVectorizer; }
  ZaGiLayerTraitsTaker& m_taker;
};

/// Geometry a layer emits: ignored.
class ZaGiLayerTraitsTaker::Geometry : public ZaGiNullGeometry<ZaGiWorldGeometry> {
 public:
  // Empty for the same reason as in Traits: m_pGeometry owns the object.
  void addRef() override {}
  void release() override {}
  void setExtents(const ZaGePoint3d*) override {}
};

// The taker is still under construction when it passes itself to Traits, which is allowed because
// that constructor only binds the reference and reads nothing through it.
ZaGiLayerTraitsTaker::ZaGiLayerTraitsTaker()
    : m_pTraits(std::make_unique<Traits>(*this)), m_pGeometry(std::make_unique<Geometry>()) {}

// Defined here because unique_ptr needs the complete Traits and Geometry types to delete them.
ZaGiLayerTraitsTaker::~ZaGiLayerTraitsTaker() = default;

ZaRxClass* ZaGiLayerTraitsTaker::isA() const { return ZaGiLayerTraits::desc(); }

// Gives access to the taker's different faces: layer traits, sub-entity traits or world draw. A
// match is returned with a reference added, but for the sub-entity traits that addRef does
// nothing, so the pointer must not be used after the taker is gone.
ZaRxObject* ZaGiLayerTraitsTaker::queryX(const ZaRxClass* c) const {
  auto* self = const_cast<ZaGiLayerTraitsTaker*>(this);
  ZaRxObject* found = nullptr;
  if (c == nullptr) return nullptr;
  // The casts choose the base class through which the object is handed out, since layer traits and
  // world draw are separate bases of the taker.
  if (c == ZaGiLayerTraits::desc() || c == ZaGiDrawableTraits::desc()) found = static_cast<ZaGiLayerTraits*>(self);
  else if (c == ZaGiSubEntityTraits::desc()) found = m_pTraits.get();
  else if (c == ZaGiWorldDraw::desc() || c == ZaGiCommonDraw::desc()) found = static_cast<ZaGiWorldDraw*>(self);
  // Other classes are left to the base implementation, whose result is returned as it is, without
  // another addRef here.
  if (found == nullptr) return ZaGiLayerTraits::queryX(c);
  found->addRef();
  return found;
}

void ZaGiLayerTraitsTaker::setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id) {
  data.plotStyleNameType = type;
  data.plotStyleNameId = id;
}

ZaGiRegenType ZaGiLayerTraitsTaker::regenType() const { return ZaGiRegenType(2); }
ZaGiSubEntityTraits& ZaGiLayerTraitsTaker::subEntityTraits() const { return *m_pTraits; }
ZaGiGeometry& ZaGiLayerTraitsTaker::rawGeometry() const { return *m_pGeometry; }
ZaGiWorldGeometry& ZaGiLayerTraitsTaker::geometry() const { return *m_pGeometry; }
// Four isolines are reported when no vectorizer is set.
std::uint32_t ZaGiLayerTraitsTaker::numberOfIsolines() const {
  return refVectorizer ? refVectorizer->numberOfIsolines() : 4;
}
// Null without a vectorizer, so callers must test the result.
ZaGiContext* ZaGiLayerTraitsTaker::context() const { return refVectorizer ? refVectorizer->context() : nullptr; }

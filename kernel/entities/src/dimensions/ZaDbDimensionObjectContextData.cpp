// Per-scale data of annotative dimensions: registration, accessors,
// copying from a dimension, transformation and the DWG and DXF forms.
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"

#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbDimContextDataDetail {
// The new impl goes to the base constructor of the calling class. The count says how many entries
// of m_points the DWG form holds and must not exceed 3, the size of that array.
ZaDbDimensionObjectContextDataImpl* implWithPoints(std::uint8_t count) {
  auto* impl = new ZaDbDimensionObjectContextDataImpl;
  impl->m_pointCount = count;
  return impl;
}

/// The five variables a scale may override: bit, group code.
constexpr struct {
  // The bit of this variable in m_overrides.
  ZaDbDimensionObjectContextData::OverrideCode bit;
  // The number by which getDimVar and setDimVar know the variable. A new row also needs a case in
  // setVariable and in ZaDbDimensionImpl::copyFromContextData, because the default branch of both
  // takes any other code for 279.
  int code;
} kOverridable[] = {{ZaDbDimensionObjectContextData::kDimtofl, 172},
                    {ZaDbDimensionObjectContextData::kDimsoxd, 175},
                    {ZaDbDimensionObjectContextData::kDimatfit, 289},
                    {ZaDbDimensionObjectContextData::kDimtix, 174},
                    {ZaDbDimensionObjectContextData::kDimtmove, 279}};

// Three of the variables are plain switches, so any nonzero value becomes true. The other two keep
// their number as 16 bits.
void setVariable(ZaDbDimensionObjectContextDataImpl& d, int code, int value) {
  switch (code) {
    case 172: d.m_dimtofl = value != 0; break;
    case 175: d.m_dimsoxd = value != 0; break;
    case 289: d.m_dimatfit = std::int16_t(value); break;
    case 174: d.m_dimtix = value != 0; break;
    default: d.m_dimtmove = std::int16_t(value); break;
  }
}

/// Values and override bits of the variables `dim` overrides itself.
void copyVariables(ZaDbDimensionObjectContextDataImpl& d, const ZaDbDimension* dim) {
  // Cleared first, so that a variable without an override ends up as 0 with its bit off, even if
  // this data held values from an earlier copy.
  d.m_dimtofl = d.m_dimsoxd = d.m_dimtix = false;
  d.m_dimatfit = d.m_dimtmove = 0;
  d.m_overrides = 0;
  for (const auto& var : kOverridable) {
    // No entry on the dimension itself means the style decides; neither bit nor value is set then.
    if (!getDimVar(dim, var.code)) continue;
    d.m_overrides |= std::uint8_t(var.bit);
    // For a dimension that overrides only 174 with 1, this leaves m_dimtix true, its one bit in
    // the mask, and the other four values at 0.
    setVariable(d, var.code, zaDbEffectiveDimVar(dim->dimensionStyle(), var.code, dim).i);
  }
}

/// The name of the block `id` names; empty when it does not open as a
/// symbol table record.
ZaString blockName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  // A null or otherwise unusable id shows up as a failed open and gives the empty name, with no
  // exception of its own.
  if (id.openObject(obj, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(obj.get());
  return record ? record->getName() : ZaString();
}
}  // namespace ZaDbDimContextDataDetail

// ----- Registration -----

#define ZA_DB_DIM_CONTEXT_RX(Cls, Parent, Literal)                                                        \
  ZA_DEFINE_RX_COMMON_MEMBERS(Cls, Parent)                                                                \
  ZaRxObjectPtr Cls::pseudoConstructor() { return ZaRxObjectPtr(new Cls, kZaRxObjAttach); }         \
  void Cls::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                              \
    if (g_p##Cls##Desc) throw ZaError(eExtendedError);                                                    \
    g_p##Cls##Desc = newZaRxClass(ZaDbFileLiterals::k##Literal##ClassName, Parent::desc(),                \
                                        &pseudoConstructor, ZaDb::kDHL_1021, 0, 0x481,                          \
                                        ZaDbFileLiterals::k##Literal##DxfName, ZaDbFileLiterals::kObjectDbxClasses, \
                                        appNameChangeFunc, 0x180);                                              \
  }

// Registration throws if a class is registered twice. Each one passes its parent's desc(), so the
// parent has to be registered first: the annotation scale data, then the dimension data, then the
// kinds. The large radial data comes under the radial data, and thus a cast to the radial class
// accepts it as well.
ZA_DB_DIM_CONTEXT_RX(ZaDbDimensionObjectContextData, ZaDbAnnotScaleObjectContextData, DimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbAlignedDimensionObjectContextData, ZaDbDimensionObjectContextData, AlignedDimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbAngularDimensionObjectContextData, ZaDbDimensionObjectContextData, AngularDimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbDiametricDimensionObjectContextData, ZaDbDimensionObjectContextData,
                     DiametricDimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbOrdinateDimensionObjectContextData, ZaDbDimensionObjectContextData, OrdinateDimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbRadialDimensionObjectContextData, ZaDbDimensionObjectContextData, RadialDimContextData)
ZA_DB_DIM_CONTEXT_RX(ZaDbRadialDimensionLargeObjectContextData, ZaDbRadialDimensionObjectContextData,
                     RadialLargeDimContextData)
#undef ZA_DB_DIM_CONTEXT_RX

ZaDbAlignedDimensionObjectContextData::ZaDbAlignedDimensionObjectContextData()
    : ZaDbDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(1)) {}
// One point: the arc point, whichever of the three angular dimensions it comes from.
ZaDbAngularDimensionObjectContextData::ZaDbAngularDimensionObjectContextData()
    : ZaDbDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(1)) {}
// Two points: the chord point, then the definition point.
ZaDbDiametricDimensionObjectContextData::ZaDbDiametricDimensionObjectContextData()
    : ZaDbDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(2)) {}
// Two points: the definition point, then the end of the leader.
ZaDbOrdinateDimensionObjectContextData::ZaDbOrdinateDimensionObjectContextData()
    : ZaDbDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(2)) {}
// One point, the chord point. The definition point isn't kept per scale for this kind.
ZaDbRadialDimensionObjectContextData::ZaDbRadialDimensionObjectContextData()
    : ZaDbDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(1)) {}
// Goes through the radial constructor that takes an impl, so that three points are set up and not
// one: chord point, override center and jog point.
ZaDbRadialDimensionLargeObjectContextData::ZaDbRadialDimensionLargeObjectContextData()
    : ZaDbRadialDimensionObjectContextData(ZaDbDimContextDataDetail::implWithPoints(3)) {}

// Maps a dimension class to the class of its per-scale data. No class, or a dimension class not
// listed here, gives the plain data class, which has no points of its own.
ZaRxClass* zaDbDimensionContextDataClassFor(const ZaRxClass* c) {
  if (!c) return ZaDbDimensionObjectContextData::desc();
  // Both have to be asked for, since the rotated class is registered beside the aligned one and
  // not under it.
  if (c->isDerivedFrom(ZaDbAlignedDimension::desc()) || c->isDerivedFrom(ZaDbRotatedDimension::desc()))
    return ZaDbAlignedDimensionObjectContextData::desc();
  if (c->isDerivedFrom(ZaDb2LineAngularDimension::desc()) || c->isDerivedFrom(ZaDbArcDimension::desc()) ||
      c->isDerivedFrom(ZaDb3PointAngularDimension::desc()))
    return ZaDbAngularDimensionObjectContextData::desc();
  if (c->isDerivedFrom(ZaDbDiametricDimension::desc())) return ZaDbDiametricDimensionObjectContextData::desc();
  if (c->isDerivedFrom(ZaDbOrdinateDimension::desc())) return ZaDbOrdinateDimensionObjectContextData::desc();
  if (c->isDerivedFrom(ZaDbRadialDimension::desc())) return ZaDbRadialDimensionObjectContextData::desc();
  // Can stand after the radial test only because the large radial dimension is registered directly
  // under ZaDbDimension. If it came to derive from the radial class, this test would have to move
  // ahead of it.
  if (c->isDerivedFrom(ZaDbRadialDimensionLarge::desc())) return ZaDbRadialDimensionLargeObjectContextData::desc();
  return ZaDbDimensionObjectContextData::desc();
}

// ----- DWG form and transformation -----

ZaResult ZaDbDimensionObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  // The base's fields come first in the stream. If they fail, nothing of this class is read.
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  // From here to the points the order is the file layout and must match dwgOutContextData call for
  // call.
  m_textLocation = filer->rdPoint2d();
  m_defTextLocation = filer->rdBool();
  m_textRotation = filer->rdDouble();
  m_blockIndex = filer->rdHardPointerId();
  m_flag293 = filer->rdBool();
  m_dimtofl = filer->rdBool();
  m_dimsoxd = filer->rdBool();
  // A single bit in the DWG form, so the member comes back as 0 or 1, as does m_dimtmove below.
  // The DXF form carries both as numbers.
  m_dimatfit = filer->rdBool() ? 1 : 0;
  m_dimtix = filer->rdBool();
  m_dimtmove = filer->rdBool() ? 1 : 0;
  m_overrides = filer->rdUInt8();
  m_arrow2Inverted = filer->rdBool();
  // The file holds whether the two flags differ, not the flip itself, so the inverted flag has to
  // be read first. With inverted true, a stored true means not flipped and a stored false means
  // flipped.
  m_arrow2Flipped = filer->rdBool() != m_arrow2Inverted;
  m_arrow1Flipped = filer->rdBool();
  // The file has no count. The number of points follows from the class of the object, set in its
  // constructor.
  for (std::uint8_t i = 0; i < m_pointCount; ++i) m_points[i] = filer->rdPoint3d();
  return eOk;
}

// Writes the fields in the order in which dwgInContextData reads them, with no count before the
// points.
void ZaDbDimensionObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  filer->wrPoint2d(m_textLocation);
  filer->wrBool(m_defTextLocation);
  filer->wrDouble(m_textRotation);
  filer->wrHardPointerId(m_blockIndex);
  filer->wrBool(m_flag293);
  filer->wrBool(m_dimtofl);
  filer->wrBool(m_dimsoxd);
  filer->wrBool(m_dimatfit != 0);
  filer->wrBool(m_dimtix);
  filer->wrBool(m_dimtmove != 0);
  filer->wrUInt8(m_overrides);
  filer->wrBool(m_arrow2Inverted);
  // The same comparison as on reading; applied twice it gives back the first value, so the flip
  // survives the round trip.
  filer->wrBool(m_arrow2Flipped != m_arrow2Inverted);
  filer->wrBool(m_arrow1Flipped);
  for (std::uint8_t i = 0; i < m_pointCount; ++i) filer->wrPoint3d(m_points[i]);
}

void ZaDbDimensionObjectContextDataImpl::transformBy(const ZaGeMatrix3d& m) {
  // The text location has two coordinates, so it goes in with z 0 and the z of the result is
  // dropped: a move by (5, 0, 7) takes (1, 2) to (6, 2). The text rotation isn't touched.
  const ZaGePoint3d text = m * ZaGePoint3d(m_textLocation.x, m_textLocation.y, 0.0);
  m_textLocation.set(text.x, text.y);
  // Only the points in use for this kind are moved; spare entries of the array stay as they are.
  for (std::uint8_t i = 0; i < m_pointCount; ++i) m_points[i].transformBy(m);
}

// ----- Accessors -----

ZaDbObjectId ZaDbDimensionObjectContextData::blockIndex() const { return assertReadEnabled(), dimDataImpl()->m_blockIndex; }
void ZaDbDimensionObjectContextData::setBlockIndex(const ZaDbObjectId& id) {
  assertWriteEnabled();
  dimDataImpl()->m_blockIndex = id;
  // A real block id replaces the block held in memory, so that one is let go. A null id leaves it
  // in place.
  if (!id.isNull()) dimDataImpl()->m_ndbrBlock = nullptr;
}
bool ZaDbDimensionObjectContextData::hasOverride(OverrideCode code) const {
  // The comma operator runs the access check before the impl is touched. The other short accessors
  // do the same.
  return assertReadEnabled(), (dimDataImpl()->m_overrides & std::uint8_t(code)) != 0;
}
void ZaDbDimensionObjectContextData::setOverride(OverrideCode code, bool on) {
  assertWriteEnabled();
  std::uint8_t& mask = dimDataImpl()->m_overrides;
  // The operands are widened to int, so the result is cast back to eight bits. Turning off a bit
  // of value 4 in a mask of 5 leaves 1, and turning off a bit that isn't set changes nothing.
  mask = on ? std::uint8_t(mask | code) : std::uint8_t(mask & ~std::uint8_t(code));
}
std::int16_t ZaDbDimensionObjectContextData::dimatfit() const { return assertReadEnabled(), dimDataImpl()->m_dimatfit; }
bool ZaDbDimensionObjectContextData::dimsoxd() const { return assertReadEnabled(), dimDataImpl()->m_dimsoxd; }
bool ZaDbDimensionObjectContextData::dimtix() const { return assertReadEnabled(), dimDataImpl()->m_dimtix; }
std::int16_t ZaDbDimensionObjectContextData::dimtmove() const { return assertReadEnabled(), dimDataImpl()->m_dimtmove; }
bool ZaDbDimensionObjectContextData::dimtofl() const { return assertReadEnabled(), dimDataImpl()->m_dimtofl; }
// Stores the value only. The override bit is separate and is set with setOverride; without it
// copyFromContextData doesn't hand the value to a dimension. The same goes for the next three
// setters.
void ZaDbDimensionObjectContextData::setDimatfit(std::int16_t v) { assertWriteEnabled(), dimDataImpl()->m_dimatfit = v; }
void ZaDbDimensionObjectContextData::setDimsoxd(bool v) { assertWriteEnabled(), dimDataImpl()->m_dimsoxd = v; }
void ZaDbDimensionObjectContextData::setDimtix(bool v) { assertWriteEnabled(), dimDataImpl()->m_dimtix = v; }
void ZaDbDimensionObjectContextData::setDimtmove(std::int16_t v) { assertWriteEnabled(), dimDataImpl()->m_dimtmove = v; }
// Unlike the four setters above, this one also writes the override bit: true sets it and false
// clears it. setOverride asserts write access before the member is changed.
void ZaDbDimensionObjectContextData::setDimtofl(bool v) {
  setOverride(kDimtofl, v);
  dimDataImpl()->m_dimtofl = v;
}
// True means the text sits at its default place. This is the opposite of the dimension's
// m_userTextPosition, so the value is negated when it is copied either way.
bool ZaDbDimensionObjectContextData::defTextLocation() const {
  return assertReadEnabled(), dimDataImpl()->m_defTextLocation;
}
ZaGePoint2d ZaDbDimensionObjectContextData::textLocation() const {
  return assertReadEnabled(), dimDataImpl()->m_textLocation;
}
double ZaDbDimensionObjectContextData::textRotation() const { return assertReadEnabled(), dimDataImpl()->m_textRotation; }
bool ZaDbDimensionObjectContextData::getArrowFirstIsFlipped() const {
  return assertReadEnabled(), dimDataImpl()->m_arrow1Flipped;
}
bool ZaDbDimensionObjectContextData::getArrowSecondIsFlipped() const {
  return assertReadEnabled(), dimDataImpl()->m_arrow2Flipped;
}
void ZaDbDimensionObjectContextData::setDefTextLocation(bool v) {
  assertWriteEnabled(), dimDataImpl()->m_defTextLocation = v;
}
void ZaDbDimensionObjectContextData::setTextLocation(const ZaGePoint2d& p) {
  assertWriteEnabled(), dimDataImpl()->m_textLocation = p;
}
void ZaDbDimensionObjectContextData::setTextRotation(double a) { assertWriteEnabled(), dimDataImpl()->m_textRotation = a; }
void ZaDbDimensionObjectContextData::setArrowFirstIsFlipped(bool v) {
  assertWriteEnabled(), dimDataImpl()->m_arrow1Flipped = v;
}
void ZaDbDimensionObjectContextData::setArrowSecondIsFlipped(bool v) {
  assertWriteEnabled(), dimDataImpl()->m_arrow2Flipped = v;
}
void ZaDbDimensionObjectContextData::setNDBRDimBlock(ZaDbBlockTableRecord* block) {
  assertWriteEnabled();
  // If the block is already the one held, nothing is done, so the same raw pointer isn't wrapped
  // in a smart pointer a second time.
  if (dimDataImpl()->m_ndbrBlock.get() != block) dimDataImpl()->m_ndbrBlock = ZaSmartPtr<ZaDbBlockTableRecord>(block);
}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbDimensionObjectContextData::getNDBRDimBlock() const {
  return assertReadEnabled(), dimDataImpl()->m_ndbrBlock;
}
void ZaDbDimensionObjectContextData::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  dimDataImpl()->transformBy(m);
}
// The index isn't checked: it must be from 0 to 2. What an entry means depends on the kind, as set
// in its copyPointsFrom.
ZaGePoint3d ZaDbDimensionObjectContextData::point(int i) const { return assertReadEnabled(), dimDataImpl()->m_points[i]; }
void ZaDbDimensionObjectContextData::setPoint(int i, const ZaGePoint3d& p) {
  assertWriteEnabled(), dimDataImpl()->m_points[i] = p;
}

// ----- Copying -----

void ZaDbDimensionObjectContextData::copyFrom(const ZaRxObject* source) {
  // Three cases follow. Null is ignored, data of the very same class is copied whole by
  // ZaDbObject, and a dimension has its values taken over one by one.
  if (!source) return;
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  // The virtual call both tests the source and copies the points. If the source isn't a dimension
  // of the matching kind it returns false, and the object is left unchanged.
  if (!copyPointsFrom(source)) return;
  const ZaDbDimension* dim = ZaDbDimension::cast(source).get();
  // Reached with a null `dim` only if an override of copyPointsFrom accepts something that is no
  // dimension.
  if (!dim) throw ZaError_NotThatKindOfClass(source->isA(), ZaDbDimension::desc());
  ZaDbDimensionImpl* from = static_cast<ZaDbDimensionImpl*>(ZaDbSystemInternals::getImpl(dim));
  ZaDbDimensionObjectContextDataImpl& to = *dimDataImpl();
  // This changes the source, although it is passed as const.
  from->m_singleBlockReference = false;  // the scales no longer share one block
  to.m_blockIndex = from->m_dimBlock;
  to.m_defTextLocation = !from->m_userTextPosition;
  to.m_arrow1Flipped = from->m_flipArrow1;
  to.m_arrow2Flipped = from->m_flipArrow2;
  // The z of the text position is not kept here; on the way back the dimension uses its own.
  to.m_textLocation.set(from->m_textPosition.x, from->m_textPosition.y);
  to.m_textRotation = from->m_textRotation;
  ZaDbDimContextDataDetail::copyVariables(to, dim);
  // With the inverted flag off, the file forms store the second arrow's flip as it stands.
  to.m_arrow2Inverted = false;
}

// The plain data has no points to take, so this only tells whether the source is a dimension at
// all.
bool ZaDbDimensionObjectContextData::copyPointsFrom(const ZaRxObject* source) {
  return ZaDbDimension::cast(source) != nullptr;
}

namespace ZaDbDimContextDataDetail {
template <class Impl>
const Impl* kindOf(const ZaRxObject* source, const ZaRxClass* cls) {
  // The source must not be null; copyFrom has checked that before copyPointsFrom is called.
  if (!source->isKindOf(cls)) return nullptr;
  // The cast isn't checked, so Impl has to be the impl type of `cls` or one of its bases. The
  // class test above is what makes it valid.
  return static_cast<const Impl*>(ZaDbSystemInternals::getImpl(static_cast<const ZaDbObject*>(source)));
}
}  // namespace ZaDbDimContextDataDetail

bool ZaDbAlignedDimensionObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  using namespace ZaDbDimContextDataDetail;
  const auto* d = kindOf<ZaDbAlignedDimensionImpl>(s, ZaDbAlignedDimension::desc());
  // The second try is needed because a rotated dimension doesn't pass as an aligned one. Reading
  // its impl as the aligned impl is fine, since it derives from that.
  if (!d) d = kindOf<ZaDbAlignedDimensionImpl>(s, ZaDbRotatedDimension::desc());
  if (d) dimDataImpl()->m_points[0] = d->m_defPoint;
  return d != nullptr;
}

bool ZaDbAngularDimensionObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  using namespace ZaDbDimContextDataDetail;
  // The two-line kind keeps its arc point in a member of its own; its m_defPoint is one of the
  // line points. The other two angular kinds use m_defPoint for the arc.
  if (const auto* d = kindOf<ZaDb2LineAngularDimensionImpl>(s, ZaDb2LineAngularDimension::desc())) {
    dimDataImpl()->m_points[0] = d->m_arcPoint;
    return true;
  }
  // The base impl type is enough, as only m_defPoint is read.
  const auto* d = kindOf<ZaDbDimensionImpl>(s, ZaDbArcDimension::desc());
  if (!d) d = kindOf<ZaDbDimensionImpl>(s, ZaDb3PointAngularDimension::desc());
  if (d) dimDataImpl()->m_points[0] = d->m_defPoint;
  return d != nullptr;
}

bool ZaDbDiametricDimensionObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  const auto* d = ZaDbDimContextDataDetail::kindOf<ZaDbDiametricDimensionImpl>(s, ZaDbDiametricDimension::desc());
  // The third entry is reset to the origin. With a count of 2 it is never filed.
  if (d) dimDataImpl()->m_points = {d->m_chordPoint, d->m_defPoint, ZaGePoint3d()};
  return d != nullptr;
}

bool ZaDbOrdinateDimensionObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  const auto* d = ZaDbDimContextDataDetail::kindOf<ZaDbOrdinateDimensionImpl>(s, ZaDbOrdinateDimension::desc());
  // The definingPoint member isn't taken, so the measured point is the same for all scales.
  if (d) dimDataImpl()->m_points = {d->m_defPoint, d->m_leaderEndPoint, ZaGePoint3d()};
  return d != nullptr;
}

bool ZaDbRadialDimensionObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  const auto* d = ZaDbDimContextDataDetail::kindOf<ZaDbRadialDimensionImpl>(s, ZaDbRadialDimension::desc());
  if (d) dimDataImpl()->m_points[0] = d->m_chordPoint;
  return d != nullptr;
}

bool ZaDbRadialDimensionLargeObjectContextData::copyPointsFrom(const ZaRxObject* s) {
  const auto* d = ZaDbDimContextDataDetail::kindOf<ZaDbRadialDimensionLargeImpl>(s, ZaDbRadialDimensionLarge::desc());
  // This order is fixed by the DXF sections of this class: entry 0 goes out in the radial section,
  // entries 1 and 2 in the large radial one.
  if (d) dimDataImpl()->m_points = {d->m_chordPoint, d->m_overrideCenter, d->m_jogPoint};
  return d != nullptr;
}

namespace ZaDbDimContextDataDetail {
template <class Impl>
Impl* kindIn(ZaDbDimension* dim, const ZaRxClass* cls) {
  // `cls` may be null here, and then the result is null, as it is for a dimension of another kind.
  // The cast relies on Impl matching `cls`, as in kindOf.
  return cls && dim->isKindOf(cls) ? static_cast<Impl*>(ZaDbSystemInternals::getImpl(dim)) : nullptr;
}

/// The kind's points of one scale's data into the dimension: the reverse
/// of the data's copyPointsFrom.
void copyPointsInto(ZaDbDimension* dim, const ZaDbDimensionObjectContextData& data,
                    const std::array<ZaGePoint3d, 3>& p) {
  // The data's class selects the branch, and the dimension's kind is tested within it. If the two
  // don't belong together, no point is copied.
  if (ZaDbAlignedDimensionObjectContextData::cast(&data)) {
    auto* d = kindIn<ZaDbAlignedDimensionImpl>(dim, ZaDbAlignedDimension::desc());
    if (!d) d = kindIn<ZaDbAlignedDimensionImpl>(dim, ZaDbRotatedDimension::desc());
    if (d) d->m_defPoint = p[0];
  } else if (ZaDbAngularDimensionObjectContextData::cast(&data)) {
    // The arc length dimension has no branch here. Its own copyFromContextData sets the point
    // after the base has run.
    if (auto* d = kindIn<ZaDb2LineAngularDimensionImpl>(dim, ZaDb2LineAngularDimension::desc())) d->m_arcPoint = p[0];
    else if (auto* e = kindIn<ZaDbDimensionImpl>(dim, ZaDb3PointAngularDimension::desc())) e->m_defPoint = p[0];
  } else if (ZaDbDiametricDimensionObjectContextData::cast(&data)) {
    if (auto* d = kindIn<ZaDbDiametricDimensionImpl>(dim, ZaDbDiametricDimension::desc()))
      d->m_chordPoint = p[0], d->m_defPoint = p[1];
  } else if (ZaDbOrdinateDimensionObjectContextData::cast(&data)) {
    if (auto* d = kindIn<ZaDbOrdinateDimensionImpl>(dim, ZaDbOrdinateDimension::desc()))
      d->m_defPoint = p[0], d->m_leaderEndPoint = p[1];
  } else if (ZaDbRadialDimensionLargeObjectContextData::cast(&data)) {
    // The large radial data must be tested before the radial data: it derives from that class, so
    // the radial branch would catch it and then find no radial dimension to fill.
    if (auto* d = kindIn<ZaDbRadialDimensionLargeImpl>(dim, ZaDbRadialDimensionLarge::desc()))
      d->m_chordPoint = p[0], d->m_overrideCenter = p[1], d->m_jogPoint = p[2];
  } else if (ZaDbRadialDimensionObjectContextData::cast(&data)) {
    if (auto* d = kindIn<ZaDbRadialDimensionImpl>(dim, ZaDbRadialDimension::desc())) d->m_chordPoint = p[0];
  }
}
}  // namespace ZaDbDimContextDataDetail

// ----- DXF form -----

int ZaDbDimensionObjectContextData::pointSections(PointSection*) const { return 0; }

// Describes one DXF section by its marker, the first index into m_points, the number of points and
// the group of the first point. Group numbers go up by one per point, so a count of 2 uses 11 and
// 12.
#define ZA_DB_DIM_CONTEXT_ONE_SECTION(Cls, Literal, count)                         \
  int Cls::pointSections(PointSection* out) const {                                \
    out[0] = {ZaDbFileLiterals::k##Literal##ClassName, 0, count, 11};                    \
    return 1;                                                                            \
  }
ZA_DB_DIM_CONTEXT_ONE_SECTION(ZaDbAlignedDimensionObjectContextData, AlignedDimContextData, 1)
ZA_DB_DIM_CONTEXT_ONE_SECTION(ZaDbAngularDimensionObjectContextData, AngularDimContextData, 1)
ZA_DB_DIM_CONTEXT_ONE_SECTION(ZaDbDiametricDimensionObjectContextData, DiametricDimContextData, 2)
ZA_DB_DIM_CONTEXT_ONE_SECTION(ZaDbOrdinateDimensionObjectContextData, OrdinateDimContextData, 2)
ZA_DB_DIM_CONTEXT_ONE_SECTION(ZaDbRadialDimensionObjectContextData, RadialDimContextData, 1)
#undef ZA_DB_DIM_CONTEXT_ONE_SECTION

int ZaDbRadialDimensionLargeObjectContextData::pointSections(PointSection* out) const {
  // The radial section fills out[0] with entry 0 as group 11. The second section starts at entry 1
  // with group 12, so the override center is 12 and the jog point 13. The caller's array needs
  // room for two sections.
  ZaDbRadialDimensionObjectContextData::pointSections(out);
  out[1] = {ZaDbFileLiterals::kRadialLargeDimContextDataClassName, 1, 2, 12};
  return 2;
}

ZaResult ZaDbDimensionObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  const ZaDbDimensionObjectContextDataImpl& d = *dimDataImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kDimContextDataClassName);
  // A null or erased block leaves out group 2. A reader then finds no name and keeps the block id
  // it has.
  if (!d.m_blockIndex.isNull() && !d.m_blockIndex.isErased())
    filer->wrString(2, ZaDbDimContextDataDetail::blockName(d.m_blockIndex));
  filer->wrBool(293, d.m_flag293);
  filer->wrPoint2d(10, d.m_textLocation);
  filer->wrBool(294, d.m_defTextLocation);
  filer->wrDouble(140, d.m_textRotation);
  filer->wrBool(298, d.m_dimtofl);
  filer->wrBool(291, d.m_dimsoxd);
  // Written as a number, as is group 71, so values above 1 come through in DXF.
  filer->wrInt16(70, d.m_dimatfit);
  filer->wrBool(292, d.m_dimtix);
  filer->wrInt16(71, d.m_dimtmove);
  filer->wrUInt8(280, d.m_overrides);
  // Must come before 296, because the reader needs this flag to work out the flip.
  filer->wrBool(295, d.m_arrow2Inverted);
  filer->wrBool(296, d.m_arrow2Flipped != d.m_arrow2Inverted);
  filer->wrBool(297, d.m_arrow1Flipped);
  // Two is the largest number of sections, used by the large radial data. The plain data returns 0
  // and writes none.
  PointSection sections[2];
  for (int s = 0, n = pointSections(sections); s < n; ++s) {
    filer->wrSubclassMarker(sections[s].marker);
    // For the second section of the large radial data, i = 1 writes m_points[2] as group 13.
    for (int i = 0; i < sections[s].count; ++i)
      filer->wrPoint3d(sections[s].group + i, d.m_points[std::size_t(sections[s].first + i)]);
  }
  return eOk;
}

namespace ZaDbDimContextDataDetail {
// Reads the value of one group into its member. Codes not listed change nothing.
void readGroup(ZaDbDxfFiler* filer, int code, ZaDbDimensionObjectContextDataImpl& d) {
  switch (code) {
    case 2: {
      const ZaString name = filer->rdString();
      ZaDbDatabase* db = filer->database();
      // The file names the block, so the id is looked up in the filer's database; without a
      // database it becomes null.
      d.m_blockIndex = db ? db->blockIdOf(name) : ZaDbObjectId();
      break;
    }
    case 10: filer->rdPoint2d(d.m_textLocation); break;
    case 140: d.m_textRotation = filer->rdDouble(); break;
    case 70: d.m_dimatfit = filer->rdInt16(); break;
    case 71: d.m_dimtmove = filer->rdInt16(); break;
    case 280: d.m_overrides = filer->rdUInt8(); break;
    case 291: d.m_dimsoxd = filer->rdBool(); break;
    case 292: d.m_dimtix = filer->rdBool(); break;
    case 293: d.m_flag293 = filer->rdBool(); break;
    case 294: d.m_defTextLocation = filer->rdBool(); break;
    case 295: d.m_arrow2Inverted = filer->rdBool(); break;
    // Uses the inverted flag read so far, so group 295 has to come before 296, as dxfOutFields
    // writes them.
    case 296: d.m_arrow2Flipped = filer->rdBool() != d.m_arrow2Inverted; break;
    case 297: d.m_arrow1Flipped = filer->rdBool(); break;
    case 298: d.m_dimtofl = filer->rdBool(); break;
    default: break;
  }
}
}  // namespace ZaDbDimContextDataDetail

ZaResult ZaDbDimensionObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbDimensionObjectContextDataImpl& d = *dimDataImpl();
  // Without this section the values stay as they were and the point sections are not looked for.
  if (!filer->atSubclassData(ZaDbFileLiterals::kDimContextDataClassName)) return eOk;
  // -1 marks the end of the section's groups. The filer then stands where the next marker can be
  // tested.
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) ZaDbDimContextDataDetail::readGroup(filer, code, d);
  PointSection sections[2];
  for (int s = 0, n = pointSections(sections); s < n; ++s) {
    const PointSection& section = sections[s];
    // A missing point section ends the reading without an error, and its points keep their values.
    if (!filer->atSubclassData(section.marker)) return eOk;
    for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) {
      // Turns the group code back into an index: in the large radial section, code 13 less 12 is
      // 1, which with first = 1 gives m_points[2]. The range test skips other codes and keeps the
      // index inside the section.
      const int i = code - section.group;
      if (i >= 0 && i < section.count) filer->rdPoint3d(d.m_points[std::size_t(section.first + i)]);
    }
  }
  return eOk;
}

// ----- The dimension taking one scale's values -----

void ZaDbDimensionImpl::copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data, ZaDbObjectContextData*) {
  ZaDbDimension* dim = ZaDbDimension::cast(object).get();
  ZaSmartPtr<ZaDbDimensionObjectContextData> from = ZaDbDimensionObjectContextData::cast(data);
  // If the object is no dimension, or the data is null or of another class, the dimension stays as
  // it is.
  if (!dim || !from) return;
  const ZaDbDimensionObjectContextDataImpl& d =
      *static_cast<ZaDbDimensionObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(from.get()));
  // Data without a block must not wipe out the block the dimension already has.
  if (!d.m_blockIndex.isNull()) m_dimBlock = d.m_blockIndex;
  m_userTextPosition = !d.m_defTextLocation;
  m_textRotation = d.m_textRotation;
  // The data has only x and y, so the dimension's own z is kept.
  m_textPosition.set(d.m_textLocation.x, d.m_textLocation.y, m_textPosition.z);
  m_flipArrow1 = d.m_arrow1Flipped;
  m_flipArrow2 = d.m_arrow2Flipped;
  for (const auto& var : ZaDbDimContextDataDetail::kOverridable) {
    // A variable whose bit is off is skipped, not reset: an override the dimension already has for
    // it stays.
    if (!(d.m_overrides & std::uint8_t(var.bit))) continue;
    int value = 0;
    switch (var.code) {
      case 172: value = d.m_dimtofl; break;
      case 175: value = d.m_dimsoxd; break;
      case 289: value = d.m_dimatfit; break;
      case 174: value = d.m_dimtix; break;
      // Stands for code 279, the one row of kOverridable without a case.
      default: value = d.m_dimtmove; break;
    }
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(1070);  // all five are 16-bit overrides
    item->setInt16(std::int16_t(value));
    setDimVar(dim, var.code, item.get());
  }
  // The points come last. What is copied depends on the classes of both the data and the
  // dimension.
  ZaDbDimContextDataDetail::copyPointsInto(dim, *from, d.m_points);
}

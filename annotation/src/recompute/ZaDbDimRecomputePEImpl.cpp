// The recompute extension: one recompute of a dimension's block, its
// measurement and the formatting of a value as its text.
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"

#include <cmath>
#include <vector>

#include "annotation/recompute/ZaAlignedDimRecomputor.h"
#include "annotation/recompute/ZaBreakDimEngine.h"
#include "annotation/recompute/ZaRadialDimRecomputor.h"
#include "annotation/recompute/ZaRadialDimLargeRecomputor.h"
#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbDimVarExchange.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace za_dim_recompute_pe {
/// The dimension's style with its own overrides, in a record in no
/// database.
ZaSmartPtr<ZaDbDimStyleTableRecord> effectiveStyle(const ZaDbDimension* dim) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& vars = style->dimStyleImpl()->m_vars;
  const ZaDbDimOverrideSnapshot overrides(dim);
  for (const ZaDbDimVarDesc* var = zaDbDimVarBegin(); var != zaDbDimVarEnd(); ++var) var->set(vars, dim->dimVar(var->code));
  return style;
}

/// The five variables a scale may override, and DIMSCALE from its scale.
void applyContext(ZaDimensionInfo& vars, const ZaDbDimensionObjectContextData* data) {
  using C = ZaDbDimensionObjectContextData;
  if (data->hasOverride(C::kDimtofl)) vars.setDimtofl(data->dimtofl());
  if (data->hasOverride(C::kDimsoxd)) vars.setDimsoxd(data->dimsoxd());
  if (data->hasOverride(C::kDimatfit)) vars.setDimatfit(data->dimatfit());
  if (data->hasOverride(C::kDimtix)) vars.setDimtix(data->dimtix());
  if (data->hasOverride(C::kDimtmove)) vars.setDimtmove(data->dimtmove());
  double scale = 0.0;
  if (data->getScale(scale) == eOk && std::fabs(scale) > 1e-10 && std::isfinite(scale)) vars.setDimscale(1.0 / scale);
}

/// A scale that is zero, not a number or beyond any drawing builds as 1.
void sanitizeScale(ZaDimensionInfo& vars) {
  const double s = vars.dimscale();
  if (!(std::fabs(s) > 1e-10) || !std::isfinite(s)) vars.setDimscale(1.0);
}

bool finite(const ZaGePoint3d& p) { return std::isfinite(p.x + p.y + p.z); }

/// Whether the points that place one built entity are finite numbers. An
/// extents box alone does not tell: a NaN coordinate drops out of it.
bool finiteEntity(const ZaDbEntity* e) {
  if (const ZaDbLine* l = ZaDbLine::cast(e)) return finite(l->startPoint()) && finite(l->endPoint());
  if (const ZaDbArc* a = ZaDbArc::cast(e))
    return finite(a->center()) && std::isfinite(a->radius() + a->startAngle() + a->endAngle());
  if (const ZaDbMText* t = ZaDbMText::cast(e))
    return finite(t->location()) && finite(ZaGePoint3d::kOrigin + t->direction()) && std::isfinite(t->textHeight());
  if (const ZaDbPoint* p = ZaDbPoint::cast(e)) return finite(p->position());
  if (const ZaDbSolid* s = ZaDbSolid::cast(e)) {
    for (int i = 0; i < 4; ++i)
      if (!finite(s->getPointAt(i))) return false;
    return true;
  }
  if (const ZaDbBlockReference* r = ZaDbBlockReference::cast(e)) {
    const ZaGeScale3d k = r->scaleFactors();
    return finite(r->position()) && std::isfinite(k.sx + k.sy + k.sz + r->rotation());
  }
  ZaGeExtents3d box;
  if (e->getGeomExtents(box) != eOk) return true;
  return finite(box.minPoint()) && finite(box.maxPoint());
}

/// Whether every built entity is placed by finite numbers: a dimension
/// with NaN or infinite points keeps its old block.
bool finiteEntities(const ZaDimEntityArray& ents) {
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (!finiteEntity(e.get())) return false;
  return true;
}

void warn(const ZaDbDimension* dim, const wchar_t* message) {
  ZaDbDatabase* db = dim->database();
  if (db && db->appServices()) db->appServices()->warning(ZaString(message));
}

/// The block the entities go to: the dimension's own, or that of the
/// annotation scale `data`.
ZaSmartPtr<ZaDbBlockTableRecord> targetBlock(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  if (!data) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = dim->dimBlock(ZaDb::kForWrite);
    if (!block) throw ZaError(eNotThatKindOfClass);
    return block;
  }
  ZaDbDatabase* db = dim->database();
  if (db) {
    if (!data->blockIndex().isNull() && dim->isSingleDimBlockReference()) {
      ZaSmartPtr<ZaDbObject> obj = data->blockIndex().openObject(ZaDb::kForWrite);
      if (obj) {
        ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
        if (!block) throw ZaError(eNotThatKindOfClass);
        return block;
      }
    }
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    data->setBlockIndex(ZaDbDimensionImpl::addDimBlock(db, block.get()));
    return block;
  }
  if (!ZaDbBlockTableRecord::desc()) throw ZaError(ZaString(L"ZaDbZaDbBlockTableRecordis not loaded"));
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(ZaDbFileLiterals::kDimBlockPrefix);
  data->setNDBRDimBlock(block.get());
  return block;
}

/// The new entities into the block: the old ones hand their place and id
/// over in order, the rest are appended, the surplus old ones erased.
/// Returns the new text's id when the dimension has fields.
ZaDbObjectId fillBlock(ZaDbBlockTableRecord* block, ZaDimEntityArray& ents, bool fields) {
  ZaDbObjectId textId;
  const auto noteText = [&](ZaDbEntity* e) {
    if (fields && textId.isNull() && ZaDbMText::cast(e)) textId = e->objectId();
  };
  // The old entities are listed before any new one joins the block, so
  // that the new ones are never taken for surplus old ones.
  std::vector<ZaSmartPtr<ZaDbEntity>> old;
  if (block->database())
    for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, false); !it->done(); it->step(true, true))
      old.push_back(it->entity(ZaDb::kForWrite));
  ZaDimEntityArray::size_type next = 0;
  std::size_t used = 0;
  for (; used < old.size() && next < ents.length(); ++used) {
    if (!old[used]) continue;
    old[used]->handOverTo(ents[next].get(), false, false);
    old[used] = nullptr;
    noteText(ents[next++].get());
  }
  for (; next < ents.length(); ++next) {
    block->appendZaDbEntity(ents[next].get());
    noteText(ents[next].get());
  }
  for (; used < old.size(); ++used)
    if (old[used]) old[used]->erase(true);
  return textId;
}

/// Whether a text of `ents` still holds the code "\X" that puts the rest
/// of the text below the dimension line: a kind whose layout does not
/// split texts keeps the block it has.
bool hasLowerText(const ZaDimEntityArray& ents) {
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get()); t && t->contents().find(L"\\X") >= 0) return true;
  return false;
}

/// The dimension's lines cut where the objects of its break data cross
/// them; nothing without break data or with breaks switched off. A
/// ZaError here reaches the recompute's guard: the old block stays.
void applyBreaks(const ZaDbDimension* dim, const ZaDimRecomputor& r, ZaDbDimStyleTableRecord* style,
                 ZaDimEntityArray& ents) {
  if (!zadbIsEnableDimensionBreak()) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dim->extensionDictionary().openObject(ZaDb::kForRead).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbBreakData> data =
      ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForRead).get());
  if (!data) return;
  // A dimension without a style has no break size: no breaks.
  if (dim->dimensionStyle().isNull()) return;
  ZaSmartPtr<ZaDbObject> own = dim->dimensionStyle().openObject(ZaDb::kForRead);
  if (!ZaDbDimStyleTableRecord::cast(own.get())) throw ZaError(eNotThatKindOfClass);
  const double size = ZaDbDimensionImpl::dimBreak(own.get()) * r.getDimscale(style);
  ZaBreakDimEngine engine;
  engine.m_halfBreakSize = std::isfinite(size) ? size * 0.5 : 0.0;
  engine.setDimensionEnts(ents, dim->dimBlockTransform());
  engine.breakDimension(data);
  ents = engine.m_resultEnts;
  // The line index only told the engine which line a static break cuts;
  // the block keeps none of it. The definition points come last and carry
  // none.
  if (!r.m_useDimLineIndex) return;
  for (ZaSmartPtr<ZaDbEntity>& e : ents) {
    if (ZaDbPoint::cast(e.get())) break;
    removeDimLineIndex(e.get());
  }
}

/// A clone of `field` without its children.
ZaDbFieldPtr bareClone(const ZaDbFieldPtr& field) {
  ZaRxObjectPtr made = field->clone();
  ZaDbFieldPtr copy = ZaDbField::cast(made.get());
  if (!copy) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbField::desc());
  copy->fieldImpl()->clearChildren();
  copy->fieldImpl()->childIds = false;
  return copy;
}

/// The dimension's "TEXT" field copied onto the new text, its code
/// formatted as the dimension's text with the measurement in place of
/// "<>", then clones of its children; a dimension without one keeps its
/// rebuilt block as it is. The children come after the code: setting the
/// code drops the children a field holds.
void copyTextField(ZaDbDimRecomputePEImpl& pe, ZaDbDimension* dim, const ZaDbObjectId& textId) {
  try {
    ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(textId.openObject(ZaDb::kForWrite).get());
    if (!text) return;
    ZaDbFieldPtr source = ZaDbField::cast(dim->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForWrite).get());
    if (!source) throw ZaError(eInvalidInput);
    if (text->hasFields()) text->removeField(ZaString(ZaDbFileLiterals::kTextFieldName));
    ZaDbFieldPtr field = bareClone(source);
    text->setField(ZaDbFileLiterals::kTextFieldName, field.get());
    ZaString formatted;
    pe.formatMeasurement(dim, formatted, dim->measurement(), field->getFieldCode(0));
    field->setFieldCode(formatted, 0, nullptr);
    copyChildFields(source.get(), field.get());
  } catch (const ZaError&) {
  }
}
}  // namespace za_dim_recompute_pe

void ZaDbDimRecomputePEImpl::recomputeDimBlock(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  namespace p = za_dim_recompute_pe;
  if (!dim) return;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = p::effectiveStyle(dim);
  ZaDimensionInfo& vars = style->dimStyleImpl()->m_vars;
  if (data) p::applyContext(vars, data);
  ZaDimEntityArray ents;
  try {
    if (!dim->isWriteEnabled()) dim->upgradeOpen();
    ZaSmartPtr<ZaDimRecomputor> r = createRecomputor();
    r->setUseDimLineIndex(dim);
    p::sanitizeScale(vars);
    r->getDimParams(dim, data);
    r->m_measurement = -1.0;
    r->preprocessDimPoints(style.get());
    r->updateMeasurement(style.get());
    r->buildDimension(ents, style.get());
    if (!p::finiteEntities(ents)) {
      p::warn(dim, L"Dimension block not recomputed: its points are not finite numbers");
      return;
    }
    if (p::hasLowerText(ents)) {
      p::warn(dim, L"Dimension block not recomputed: its text has a part below the dimension line");
      return;
    }
    r->setDimParams(dim, data);
    setMeasurementValue(dim, r->m_measurement);
    p::applyBreaks(dim, *r, style.get(), ents);
    if (vars.dimtxtdirection())
      for (ZaSmartPtr<ZaDbEntity>& e : ents)
        if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get())) t->setDirection(-t->direction());
  } catch (const ZaError&) {
    return;
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block = p::targetBlock(dim, data);
  for (ZaSmartPtr<ZaDbEntity>& e : ents)
    if (!ZaDbPoint::cast(e.get())) e->setLayer(dim->layerId(), true, true);
  const ZaDbObjectId textId = p::fillBlock(block.get(), ents, dim->hasFields());
  if (!textId.isNull()) p::copyTextField(*this, dim, textId);
  resetDimBlockInsertParams(dim);
}

void ZaDbDimRecomputePEImpl::recomputeDimMeasurement(ZaDbDimension* dim) {
  if (!dim) return;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = za_dim_recompute_pe::effectiveStyle(dim);
  ZaSmartPtr<ZaDimRecomputor> r = createRecomputor();
  r->getDimParams(dim, nullptr);
  r->m_measurement = -1.0;
  r->preprocessDimPoints(style.get());
  r->updateMeasurement(style.get());
  setMeasurementValue(dim, r->m_measurement);
  r->setDimParams(dim, nullptr);
}

void ZaDbDimRecomputePEImpl::formatMeasurement(ZaDbDimension* dim, ZaString& out, double value,
                                               const ZaString& format) {
  if (!dim) return;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = za_dim_recompute_pe::effectiveStyle(dim);
  ZaSmartPtr<ZaDimRecomputor> r = createRecomputor();
  r->getDimParams(dim, nullptr);
  r->m_measurement = value;
  r->m_dimensionText = format;
  r->formatMeasurement(out, style.get());
}

ZaSmartPtr<ZaDimRecomputor> ZaDbAlignedDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaAlignedDimRecomputor, ZaDimRecomputor>::createObject();
}

ZaSmartPtr<ZaDimRecomputor> ZaDbRotatedDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaRotatedDimRecomputor, ZaDimRecomputor>::createObject();
}

ZaSmartPtr<ZaDimRecomputor> ZaDbRadialDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaRadialDimRecomputor, ZaDimRecomputor>::createObject();
}

ZaSmartPtr<ZaDimRecomputor> ZaDbRadialDimLargeRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaRadialDimLargeRecomputor, ZaDimRecomputor>::createObject();
}

ZaSmartPtr<ZaDimRecomputor> ZaDbDiametricDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaDiametricDimRecomputor, ZaDimRecomputor>::createObject();
}

#include "annotation/recompute/ZaAngularDimRecomputor.h"

ZaSmartPtr<ZaDimRecomputor> ZaDb3PointAngularDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<Za3PointAngularDimRecomputor, ZaDimRecomputor>::createObject();
}

ZaSmartPtr<ZaDimRecomputor> ZaDb2LineAngularDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<Za2LineAngularDimRecomputor, ZaDimRecomputor>::createObject();
}

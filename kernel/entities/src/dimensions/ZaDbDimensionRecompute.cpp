// Keeping a dimension's block current: the recompute extension's hooks,
// the block found (or rebuilt on demand) for the dimension or one of its
// annotation scales, the measurement, and the recompute when a changed
// dimension closes.
#include "entities/dimensions/ZaDbDimensionRecomputePE.h"

#include <cmath>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "database/sysvars/ZaDbDimVarExchange.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/sysvars/ZaDimensionInfo.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDimensionRecomputePE, ZaRxObject)

ZaSmartPtr<ZaDbDimensionRecomputePE> ZaDbDimensionRecomputePE::getRecomputer(const ZaDbDimension* dim) {
  if (!dim || !desc()) return ZaSmartPtr<ZaDbDimensionRecomputePE>();
  return ZaDbDimensionRecomputePE::cast(dim->isA()->getX(desc()).get());
}

void ZaDbDimensionRecomputePE::setMeasurementValue(ZaDbDimension* dim, double value) {
  dim->assertWriteEnabled();
  dim->dimImpl()->m_measurement = value;
}

void ZaDbDimensionRecomputePE::resetDimBlockInsertParams(ZaDbDimension* dim) {
  dim->assertWriteEnabled();
  ZaDbDimensionImpl* impl = dim->dimImpl();
  impl->m_blockPosition = ZaGePoint2d(0, 0);
  impl->m_blockScale = ZaGeScale3d(1, 1, 1);
  impl->m_blockRotation = 0.0;
}

namespace ZaDbDimensionRecomputeDetail {
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  return ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
}

/// The block of `data` (the dimension's own without), as stored.
ZaSmartPtr<ZaDbBlockTableRecord> storedBlock(const ZaDbDimension* dim, const ZaDbDimensionObjectContextData* data) {
  ZaSmartPtr<ZaDbBlockTableRecord> block;
  if (dim->database()) block = openBlock(data ? data->blockIndex() : dim->dimBlockId());
  if (!block && data) block = data->getNDBRDimBlock();
  return block;
}

/// Whether a recompute goes ahead: forced on a dimension open for write,
/// or a dimension whose graphics changed, not under undo and not erased.
bool recomputeWanted(const ZaDbDimension* dim, bool force) {
  const ZaDbDimensionImpl* impl = dim->dimImpl();
  if (force && dim->isWriteEnabled()) return true;
  return !impl->m_blockCurrent && impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics) && !impl->hasFlag(ZaDbObjectImpl::kUndoing) &&
         !dim->isErased();
}
}  // namespace ZaDbDimensionRecomputeDetail

namespace ZaDbDimensionRecomputeDetail {
/// A new dimension block ("*D" numbered by the table) in `db`, marked
/// referenced so that the clean-up of anonymous blocks keeps it.
ZaSmartPtr<ZaDbBlockTableRecord> newDimBlock(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  ZaDbDimensionImpl::addDimBlock(db, block.get());
  return block;
}
}  // namespace ZaDbDimensionRecomputeDetail

ZaDbObjectId ZaDbDimensionImpl::addDimBlock(ZaDbDatabase* db, ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbObject> tableObj = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  auto* table = dynamic_cast<ZaDbSymbolTable*>(tableObj.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  // While a drawing is read the table keeps the names it is given: the
  // block takes a free numbered name, never the bare prefix, which the
  // table would then hold as a name of its own and refuse to the blocks
  // made after the read.
  ZaString name = ZaDbFileLiterals::kDimBlockPrefix;
  if (db->isDatabaseLoading()) {
    unsigned n = 1;
    do name = ZaString(ZaDbFileLiterals::kDimBlockPrefix) + ZaString().format(L"%u", n++);
    while (table->has(name));
  }
  block->setName(name);
  const ZaDbObjectId id = table->add(block);
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubHardReferenced, true);
  if (db->isDatabaseLoading()) ZaDbDatabaseImpl::getImpl(db)->noteDimBlockMadeAtLoad(id);
  return id;
}

ZaSmartPtr<ZaDbBlockTableRecord> ZaDbDimension::dimBlock(ZaDb::OpenMode mode) {
  namespace d = ZaDbDimensionRecomputeDetail;
  ZaDbDatabase* db = database();
  if (mode != ZaDb::kForWrite || !db) return d::openBlock(dimBlockId());
  ZaSmartPtr<ZaDbObject> opened;
  dimBlockId().openObject(opened, ZaDb::kForWrite, true);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(opened.get());
  if (!block || !isSingleDimBlockReference()) {
    block = d::newDimBlock(db);
    setDimBlockId(block->objectId(), true);
  } else if (block->isErased()) {
    block->erase(false);
  }
  return block;
}

ZaSmartPtr<ZaDbBlockTableRecord> ZaDbDimensionImpl::getDimBlock(const ZaDbDimension* dim,
                                                                ZaDbDimensionObjectContextData* data,
                                                                bool recompute) {
  namespace d = ZaDbDimensionRecomputeDetail;
  ZaSmartPtr<ZaDbBlockTableRecord> block = d::storedBlock(dim, data);
  if (block || !recompute) return block;
  dim->dimImpl()->recomputeDimBlock(const_cast<ZaDbDimension*>(dim), true);
  return d::storedBlock(dim, data);
}

namespace ZaDbDimensionRecomputeDetail {
bool sameValue(const ZaDbDimVarValue& a, const ZaDbDimVarValue& b) {
  return a.d == b.d && a.i == b.i && a.s == b.s && a.id == b.id;
}

/// Each variable of `vars` that differs from the dimension's style becomes
/// an override; the others lose theirs.
void applyDimVars(ZaDbDimension* dim, const ZaDimensionInfo& vars) {
  for (const ZaDbDimVarDesc* var = zaDbDimVarBegin(); var != zaDbDimVarEnd(); ++var) {
    dim->removeDimVarOverride(var->code);
    const ZaDbDimVarValue wanted = var->get(vars);
    if (!sameValue(dim->dimVar(var->code), wanted)) dim->setDimVarOverride(var->code, wanted);
  }
}

/// Marks the recompute running, so that the changes it makes leave the
/// block current.
struct RecomputingScope {
  ZaDbDimensionImpl* impl;
  explicit RecomputingScope(ZaDbDimensionImpl* i) : impl(i) { impl->m_recomputing = true; }
  ~RecomputingScope() { impl->m_recomputing = false; }
  RecomputingScope(const RecomputingScope&) = delete;
  RecomputingScope& operator=(const RecomputingScope&) = delete;
};
}  // namespace ZaDbDimensionRecomputeDetail

void ZaDbDimensionImpl::setModified(bool value) {
  ZaDbEntityImpl::setModified(value);
  if (value && !m_recomputing) m_blockCurrent = false;
}

void ZaDbDimensionImpl::updateDimStyle(ZaDbDimension* dim) {
  const ZaDbObjectId style = dim->dimensionStyle();
  ZaDbDatabase* db = dim->database();
  if (!db || !(style.isNull() || style.isErased())) return;
  dim->setDimensionStyle(ZaDbDatabaseImpl::getImpl(db)->getDIMSTYLE());
  ZaDimensionInfo current;
  zaDbGetDimVars(db, current);
  ZaDbDimensionRecomputeDetail::applyDimVars(dim, current);
}

void ZaDbDimensionImpl::recomputeDimBlock(ZaDbDimension* dim, bool force) {
  if (!ZaDbDimensionRecomputeDetail::recomputeWanted(dim, force)) return;
  ZaSmartPtr<ZaDbDimensionRecomputePE> recomputer = ZaDbDimensionRecomputePE::getRecomputer(dim);
  if (!recomputer) return;
  ZaDbDimensionRecomputeDetail::RecomputingScope scope(this);
  updateDimStyle(dim);
  bool sawDefault = false;
  ZaDbTextAnnotation::forEachScaleData(dim, [&](ZaDbObjectContextData* data) {
    ZaDbDimensionObjectContextData* dimData = ZaDbDimensionObjectContextData::cast(data).get();
    if (!dimData) return;
    recomputer->recomputeDimBlock(dim, dimData);
    if (!dimData->isDefaultContextData()) return;
    sawDefault = true;
    if (dim->database()) m_dimBlock = dimData->blockIndex();
    copyFromContextData(dim, dimData, dimData);
  });
  if (sawDefault) m_singleBlockReference = true;
  else recomputer->recomputeDimBlock(dim, nullptr);
  m_blockCurrent = true;
}

void ZaDbDimension::recomputeDimBlock(bool force) {
  if (isConstraintDynamic()) return;
  dimImpl()->recomputeDimBlock(this, force);
}

double ZaDbDimension::measurement() {
  assertReadEnabled();
  if (dimImpl()->m_measurement >= 0.0) return dimImpl()->m_measurement;
  assertWriteEnabled();
  ZaDbDimensionImpl::updateDimStyle(this);
  if (ZaSmartPtr<ZaDbDimensionRecomputePE> recomputer = ZaDbDimensionRecomputePE::getRecomputer(this))
    recomputer->recomputeDimMeasurement(this);
  return dimImpl()->m_measurement;
}

void ZaDbDimension::formatMeasurement(ZaString& out, double value, const ZaString& format) {
  if (ZaSmartPtr<ZaDbDimensionRecomputePE> recomputer = ZaDbDimensionRecomputePE::getRecomputer(this))
    recomputer->formatMeasurement(this, out, value, format);
}

namespace ZaDbDimensionRecomputeDetail {
/// DIMSCALE 0 means "fit to the layout" only for annotative dimensions;
/// another new or changed one takes 1, its graphics mark left as it was.
void fixZeroDimscale(ZaDbDimension* dim) {
  ZaDbDimensionImpl* impl = dim->dimImpl();
  if (!(dim->isNewObject() || dim->isModified()) || impl->isAnnotative()) return;
  if (std::fabs(dim->dimVar(40).d) >= 1e-10) return;
  const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  const bool current = impl->m_blockCurrent;
  ZaDbDimVarValue one;
  one.d = 1.0;
  dim->setDimVarOverride(40, one);
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  impl->m_blockCurrent = current;
}

void closeLiveDimension(ZaDbDimension* dim) {
  if (dim->isWriteEnabled()) {
    fixZeroDimscale(dim);
    dim->recomputeDimBlock(false);
    const ZaDbObjectId block = dim->dimBlockId();
    if (!block.isNull()) static_cast<ZaDbStub*>(block)->setFlag(ZaDbStub::kStubHardReferenced, true);
  }
  if (dim->isNewObject() || dim->isEraseStatusToggled())
    ZaDbDimensionImpl::linkStyleReactor(dim->dimensionStyle(), dim->objectId(), true);
}
}  // namespace ZaDbDimensionRecomputeDetail

void ZaDbDimension::subClose() {
  ZaDbDatabase* db = database();
  ZaDbDimensionImpl* impl = dimImpl();
  const bool busy = (db && db->isDatabaseLoading()) || impl->hasFlag(ZaDbObjectImpl::kUndoing) ||
                    impl->hasFlag(ZaDbObjectImpl::kIdsInFlux);
  if (!busy && !isErased()) ZaDbDimensionRecomputeDetail::closeLiveDimension(this);
  else if (!busy && isEraseStatusToggled())
    ZaDbDimensionImpl::linkStyleReactor(dimensionStyle(), objectId(), false);
  impl->m_blockCurrent = false;
  ZaDbEntity::subClose();
}

// The layer record: state, by-layer values, traits and filing.
#include "database/symtab/ZaDbLayerTableRecord.h"


#include "runtime/gi/GiTraits.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

// Keeps a layer's visibility, freezing, locking, plotting, colour and lineweight, hands them to
// the graphics traits, and files them as DWG and DXF. The public setters change the record's data
// and then call zadbRecordXRefLayerOverride, while unpackFlags and readColorIndex write the data
// directly. Each format has one field list, dwgFields or dxfFields, walked by a visitor for
// reading and by another for writing, so both directions follow the same order. Values that need
// packing or translation pass through the visitor's onHook callback. A colour or linetype that
// cannot be kept from a file is replaced by a default.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbLayerTableRecord, ZaDbSymbolTableRecord, 51)

namespace zadb_layer {
using Impl = ZaDbLayerTableRecordImpl;
// Bits of the value subSetAttributes returns. They differ from the bits packFlags files for the
// same states, so the two sets must not be mixed.
constexpr std::uint32_t kTraitLayerZero = 0x20000, kTraitFrozen = 0x40000, kTraitOff = 0x80000,
                        kTraitPlottable = 0x100000, kTraitLocked = 0x200000;
}  // namespace zadb_layer

ZaDbLayerTableRecord::ZaDbLayerTableRecord() : ZaDbSymbolTableRecord(new ZaDbLayerTableRecordImpl) {}

bool ZaDbLayerTableRecord::isOff() const {
  assertReadEnabled();
  return layerImpl()->m_off;
}
void ZaDbLayerTableRecord::setIsOff(bool off) {
  assertWriteEnabled();
  // The value is stored before the override call, an order the setters here share, so that call
  // meets a record already holding its new state.
  layerImpl()->m_off = off;
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideOff);
}
bool ZaDbLayerTableRecord::isFrozen() const {
  assertReadEnabled();
  return layerImpl()->testFlag(zadb_layer::Impl::kFrozen);
}
void ZaDbLayerTableRecord::setIsFrozen(bool frozen) {
  assertWriteEnabled();
  layerImpl()->setFlagBit(zadb_layer::Impl::kFrozen, frozen);
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideFrozen);
}
bool ZaDbLayerTableRecord::VPDFLT() const {
  assertReadEnabled();
  return layerImpl()->testFlag(zadb_layer::Impl::kFrozenInNewVp);
}
void ZaDbLayerTableRecord::setVPDFLT(bool frozen) {
  assertWriteEnabled();
  // A flag apart from kFrozen: setting one leaves the other as it was, and packFlags files them as
  // separate bits.
  layerImpl()->setFlagBit(zadb_layer::Impl::kFrozenInNewVp, frozen);
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideVPDFLT);
}
bool ZaDbLayerTableRecord::isLocked() const {
  assertReadEnabled();
  return layerImpl()->testFlag(zadb_layer::Impl::kLocked);
}
void ZaDbLayerTableRecord::setIsLocked(bool locked) {
  assertWriteEnabled();
  layerImpl()->setFlagBit(zadb_layer::Impl::kLocked, locked);
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideLocked);
}
bool ZaDbLayerTableRecord::isPlottable() const {
  assertReadEnabled();
  // The layer named Defpoints, in any letter case, answers false whatever its stored flag says.
  // The flag itself is left alone, and packFlags files the stored value, not this answer.
  return layerImpl()->m_plottable && layerImpl()->name().iCompare(L"Defpoints") != 0;
}
void ZaDbLayerTableRecord::setIsPlottable(bool plottable) {
  assertWriteEnabled();
  layerImpl()->m_plottable = plottable;
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverridePlottable);
}
ZaCmColor ZaDbLayerTableRecord::color() const {
  assertReadEnabled();
  return layerImpl()->m_color;
}
ZaDb::LineWeight ZaDbLayerTableRecord::lineWeight() const {
  assertReadEnabled();
  // The record holds a small table index, not the weight; the two ZaDbUtils calls convert between
  // them.
  return ZaDbUtils::lineWeightByIndex(layerImpl()->m_lineWeightIndex);
}
void ZaDbLayerTableRecord::setLineWeight(ZaDb::LineWeight weight) {
  assertWriteEnabled();
  const std::uint16_t index = ZaDbUtils::lineWeightIndex(weight);
  // 0xFFFF does not fit the 8-bit field, so it is stored as -1 explicitly; other indexes are
  // narrowed as they are.
  layerImpl()->m_lineWeightIndex = index == 0xFFFF ? std::int8_t(-1) : std::int8_t(index);
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideLineWeight);
}

std::uint32_t ZaDbLayerTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  ZaGiLayerTraits* layer = traits ? static_cast<ZaGiLayerTraits*>(traits->queryX(ZaGiLayerTraits::desc())) : nullptr;
  // Traits that are not layer traits get nothing set, and the answer is 0. No reference was
  // obtained on this path, so there is none to release.
  if (!layer) return 0;
  const ZaDbLayerTableRecordImpl* impl = layerImpl();
  std::uint32_t bits = 0;
  if (impl->name().iCompare(ZaDbFileLiterals::kLayerZero) == 0) bits |= zadb_layer::kTraitLayerZero;
  if (impl->testFlag(zadb_layer::Impl::kFrozen)) bits |= zadb_layer::kTraitFrozen;
  if (impl->m_off) bits |= zadb_layer::kTraitOff;
  // Goes through isPlottable() and not m_plottable, so Defpoints does not get the bit. A frozen,
  // plottable layer "0" that is on and unlocked returns 0x20000 + 0x40000 + 0x100000 = 0x160000.
  if (isPlottable()) bits |= zadb_layer::kTraitPlottable;
  if (impl->testFlag(zadb_layer::Impl::kLocked)) bits |= zadb_layer::kTraitLocked;
  layer->setColor(impl->m_color.entityColor());
  layer->setPlotStyleName(ZaDb::PlotStyleNameType(3), plotStyleNameId());
  layer->setLinetype(linetypeObjectId());
  layer->setLineweight(lineWeight());
  layer->setMaterial(materialId());
  layer->setTransparency(transparency());
  // Gives back the reference queryX returned; it must come after the last use of `layer`.
  layer->release();
  return bits;
}

namespace zadb_layer {
// Packs the states into bits 0 to 4 and the lineweight index into bits 5 to 9. A layer that is off
// and plottable with index 5 gives 2 + 16 + (5 << 5) = 178. unpackFlags must mirror every bit
// position used here.
std::int16_t packFlags(const Impl* impl) {
  std::int16_t word = 0;
  if (impl->testFlag(Impl::kFrozen)) word |= 1;
  if (impl->m_off) word |= 2;
  if (impl->testFlag(Impl::kFrozenInNewVp)) word |= 4;
  if (impl->testFlag(Impl::kLocked)) word |= 8;
  if (impl->m_plottable) word |= 16;
  return std::int16_t(word | ((impl->m_lineWeightIndex & 0x1F) << 5));
}

void unpackFlags(Impl* impl, std::int16_t word) {
  impl->setFlagBit(Impl::kFrozen, (word & 1) != 0);
  impl->m_off = (word & 2) != 0;
  impl->setFlagBit(Impl::kFrozenInNewVp, (word & 4) != 0);
  impl->setFlagBit(Impl::kLocked, (word & 8) != 0);
  impl->m_plottable = (word & 16) != 0;
  // The mask drops the bits above the index, including sign bits shifted in from a negative word.
  // For 178 the shift gives 5, and the mask leaves 5.
  impl->m_lineWeightIndex = std::int8_t((word >> 5) & 0x1F);
}
}  // namespace zadb_layer

namespace zadb_layer {
bool isValidForDwgIn(const ZaCmColor& color) {
  // Both ends of the range count as valid. The method is narrowed to one byte first so that it
  // compares as an unsigned value.
  const std::uint8_t method = std::uint8_t(color.colorMethod());
  return method >= 0xC0 && method <= 0xC8;
}

/// A by-block colour read becomes index 7; so does a colour of no known
/// method read from a file, reported to the host unless an audit runs,
/// which reports it itself.
void checkReadColor(ZaDbLayerTableRecord* layer, ZaDbDwgFiler* filer) {
  ZaCmColor& color = layer->layerImpl()->m_color;
  // This replacement applies to every filer type, whereas the check of the method below is for
  // file reads only; other filers keep such a colour as it came.
  if (color.colorMethod() == ZaCmEntityColor::kByBlock) {
    color.setColorIndex(7);
    return;
  }
  if (isValidForDwgIn(color) || filer->filerType() != ZaDb::kFileFiler || filer->getAuditInfo()) return;
  ZaDbDatabase* db = layer->database();
  // The host and its database are needed just for the warning; without them the colour is still
  // replaced.
  if (ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr)
    services->warning(zaDbGetObjectName(layer) + L": " + zadbHostMessage(services, 588, int(color.colorMethod())));
  color.setColorIndex(7);
}

/// A file's layer without linetype gets the drawing's ByLayer, reported.
void checkReadLinetype(ZaDbLayerTableRecord* layer, ZaDbDwgFiler* filer) {
  ZaDbLayerTableRecordImpl* impl = layer->layerImpl();
  ZaDbDatabase* db = layer->database();
  // Only a file read into a database is repaired. Other filers keep a null linetype, and without a
  // database there is no ByLayer id to put in its place.
  if (!impl->m_linetypeId.isNull() || filer->filerType() != ZaDb::kFileFiler || !db) return;
  ZaDbBaseHostAppServices* services = db->appServices();
  if (ZaAuditInfo* audit = filer->getAuditInfo(); audit && services) {
    audit->printError(layer, zadbHostMessage(services, 599, zaDbGetObjectIdName(impl->m_linetypeId).c_str()),
                      zadbHostMessage(services, 563), zadbHostMessage(services, 574, ZaDbFileLiterals::kLinetypeByLayer));
    // Counted as found and fixed together, because the linetype is replaced below whatever mode
    // the audit runs in.
    audit->errorsFound(1);
    audit->errorsFixed(1);
  } else if (services) {
    services->warning(eUndefinedLineType);
  }
  impl->m_linetypeId = ZaDbDatabaseImpl::getImpl(db)->dbIds().linetypeByLayer;
}
}  // namespace zadb_layer

ZaResult ZaDbLayerTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  // Clears what the record held before, so an earlier transparency cannot outlive a new read.
  impl->m_transparency.reset();
  ZaDbDwgInVisitor v(filer);
  // The hook does not look at which field it is called for: any hooked DWG field is read as the
  // packed flag word. dwgOutFields makes the same assumption, so another hooked field would need a
  // test in both.
  v.onHook = [&](const ZaDbFieldDecl&) {
    zadb_layer::unpackFlags(impl, filer->rdInt16());
  };
  dwgFields(*this, v);
  // Both checks need the complete colour and linetype, so they run after the field list has been
  // read.
  zadb_layer::checkReadColor(this, filer);
  zadb_layer::checkReadLinetype(this, filer);
  return eOk;
}

ZaResult ZaDbLayerTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl&) { filer->wrInt16(zadb_layer::packFlags(layerImpl())); };
  dwgFields(*this, v);
  return eOk;
}

namespace zadb_layerrec {
/// 1..255 stays; any other index read from a file becomes 7, reported to
/// the audit of a recovering read, else to the host.
void fixColorIndex(std::int16_t& index, ZaDbFiler* filer, ZaDbLayerTableRecord* layer) {
  if (index >= 1 && index <= 255) return;
  // A record being read may not belong to a database yet, in which case the filer's database
  // supplies the host services.
  ZaDbDatabase* db = layer->database() ? layer->database() : filer->database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  const ZaString value = zadbHostMessage(services, 587, int(index));
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    audit->printError(layer, value, zadbHostMessage(services, 590), zadbHostMessage(services, 572, 7));
    audit->errorsFound(1);
    audit->errorsFixed(1);
  } else if (services) {
    services->warning(zaDbGetObjectName(layer) + L": " + value);
  }
  index = 7;
}

/// Group 62: a negative index turns the layer off.
void readColorIndex(ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer) {
  ZaDbLayerTableRecordImpl* impl = layer->layerImpl();
  std::int16_t index = filer->rdInt16();
  // The sign must be taken before the index is made positive. Group value -3 gives an off layer of
  // colour 3; -300 gives an off layer whose index 300 is then replaced by 7; 0 leaves the layer on
  // with colour 7.
  impl->m_off = index < 0;
  if (index < 0) index = std::int16_t(-index);
  fixColorIndex(index, filer, layer);
  impl->m_color.setColorIndex(index);
}

void readLinetypeName(ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer) {
  ZaDbDatabase* db = layer->database() ? layer->database() : filer->database();
  layer->layerImpl()->m_linetypeId = db ? db->linetypeIdOf(filer->rdString()) : ZaDbObjectId();
}

void readHook(ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbLayerTableRecordFields;
  // Fields are recognised by the address of their declaration, not by group code. A hooked field
  // without a branch here reads nothing, and the same goes for writeHook when writing.
  if (&f == &kColorIndex) readColorIndex(layer, filer);
  else if (&f == &kLinetypeName) readLinetypeName(layer, filer);
  else if (&f == &kLineWeight) layer->setLineWeight(ZaDb::LineWeight(filer->rdInt16()));
}

void writeHook(const ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbLayerTableRecordFields;
  const ZaDbLayerTableRecordImpl* impl = layer->layerImpl();
  if (&f == &kColorIndex) {
    const std::int16_t index = impl->m_color.colorIndex();
    // The off state has no group of its own here; it travels as the sign of the colour index, the
    // form readColorIndex takes apart. Colour 3 on an off layer is written as -3.
    filer->wrInt16(62, impl->m_off ? std::int16_t(-index) : index);
  } else if (&f == &kLinetypeName) {
    ZaDbDatabase* db = layer->database();
    ZaString linetype = db ? db->symbolNameOf(impl->m_linetypeId) : ZaString();
    // A linetype with no name to write, or a record outside a database, is filed as Continuous so
    // that the group is never empty.
    filer->wrName(6, linetype.isEmpty() ? ZaString(ZaDbFileLiterals::kLinetypeContinuous) : linetype);
  } else if (&f == &kLineWeight) {
    // Writes the lineweight itself, converted from the stored index; readHook turns it back
    // through setLineWeight.
    filer->wrInt16(370, std::int16_t(layer->lineWeight()));
  }
}

/// Reads the layer's groups of one item; false for a group not its own.
bool readItem(ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer, int code) {
  // One visitor serves one item: it walks the whole field list looking for `code`, and `found`
  // tells the caller whether a field took it.
  ZaDbDxfInVisitor v(filer, code);
  v.onHook = [&](const ZaDbFieldDecl& f) { readHook(layer, filer, f); };
  ZaDbLayerTableRecord::dxfFields(*layer, v);
  return v.found;
}

void writeGroups(const ZaDbLayerTableRecord* layer, ZaDbDxfFiler* filer, bool r12) {
  ZaDbDxfOutVisitor v(filer, filer->filerType() == ZaDb::kBagFiler);
  // Set before the walk, since the visitor carries the version while dxfFields runs.
  if (r12) v.version = ZaDb::kDHL_1009;
  v.onHook = [&](const ZaDbFieldDecl& f) { writeHook(layer, filer, f); };
  ZaDbLayerTableRecord::dxfFields(*layer, v);
}
}  // namespace zadb_layerrec

ZaResult ZaDbLayerTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  layerImpl()->m_transparency.reset();
  // When the layer's own subclass data does not follow, the record is left without reading any
  // groups, and the base result is returned as it is.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kLayerTableRecordClassName)) return result;
  layerImpl()->m_color.setColorIndex(7);
  // The index from group 62 is kept apart from m_color because a later group may replace the
  // colour. It starts at 7, like the colour set above, for a layer without that group.
  std::int16_t index = 7;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    // Name and flag groups are offered first; only what they leave goes to the field list. A group
    // neither takes is skipped, unless it is a 100.
    if (dxfInNameAndFlags(filer, code)) continue;
    if (zadb_layerrec::readItem(this, filer, code)) {
      // Taken from the record after readItem, so it is already positive and within 1 to 255, not
      // the raw group value.
      if (code == 62) index = layerImpl()->m_color.colorIndex();
      continue;
    }
    if (code == 100) {
      // A further subclass marker belongs to whoever reads next, so it is put back before the loop
      // ends.
      filer->pushBackItem();
      break;
    }
  }
  // Runs once all groups are in, because it needs both the final colour and the index remembered
  // from group 62.
  layerImpl()->m_color.keepForegroundOverWhite(index);
  return eOk;
}

ZaResult ZaDbLayerTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_layerrec::writeGroups(this, filer, false);
  return eOk;
}

void ZaDbLayerTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_layerrec::writeGroups(this, filer, true);
}

ZaResult ZaDbLayerTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // A code of 0 ends the record. Groups that neither reader recognises are passed over.
  while (int code = nextR12Item(filer))
    if (!dxfInNameAndFlags(filer, code)) zadb_layerrec::readItem(this, filer, code);
  return eOk;
}

// The attribute: registration, accessors, DWG and DXF filing of its own
// fields after the text's, and drawing under ATTMODE.
#include "entities/text/ZaDbAttribute.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "text/ZaDbTextAnnotation.h"

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaMutexPool.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/text/ZaDbMText.h"

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbAttribute, ZaDbText)
ZaRxObjectPtr ZaDbAttribute::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbAttribute, kZaRxObjAttach); }
void ZaDbAttribute::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws instead of replacing the class descriptor.
  if (g_pZaDbAttributeDesc) throw ZaError(eExtendedError);
  g_pZaDbAttributeDesc = newZaRxClass(ZaDbFileLiterals::kAttributeClassName, ZaDbText::desc(), &pseudoConstructor,
                                      ZaDb::kDHL_1012, 0, 0, ZaDbFileLiterals::kAttributeDxfName, ZaString(),
                                      appNameChangeFunc, int(ZaDbFileLiterals::kCustomFlags));
}

// The text base takes the attribute's own record, which attributeImpl() relies on.
ZaDbAttribute::ZaDbAttribute() : ZaDbText(new ZaDbAttributeImpl) {}

ZaString ZaDbAttribute::tag() const {
  assertReadEnabled();
  return attributeImpl()->m_tag;
}
void ZaDbAttribute::setTag(const ZaString& tag) {
  assertWriteEnabled();
  attributeImpl()->m_tag = tag;
}
bool ZaDbAttribute::isInvisible() const {
  assertReadEnabled();
  return attributeImpl()->flag(ZaDbAttributeImpl::kInvisible);
}
void ZaDbAttribute::setInvisible(bool on) {
  assertWriteEnabled();
  attributeImpl()->setFlag(ZaDbAttributeImpl::kInvisible, on);
}
bool ZaDbAttribute::isConstant() const {
  assertReadEnabled();
  return attributeImpl()->flag(ZaDbAttributeImpl::kConstant);
}
bool ZaDbAttribute::isVerifiable() const {
  assertReadEnabled();
  return attributeImpl()->flag(ZaDbAttributeImpl::kVerifiable);
}
bool ZaDbAttribute::isPreset() const {
  assertReadEnabled();
  return attributeImpl()->flag(ZaDbAttributeImpl::kPreset);
}
bool ZaDbAttribute::lockPositionInBlock() const {
  assertReadEnabled();
  return attributeImpl()->flag(ZaDbAttributeImpl::kLockPosition);
}
void ZaDbAttribute::setLockPositionInBlock(bool on) {
  assertWriteEnabled();
  attributeImpl()->setFlag(ZaDbAttributeImpl::kLockPosition, on);
}
std::uint16_t ZaDbAttribute::fieldLength() const {
  assertReadEnabled();
  return attributeImpl()->m_fieldLength;
}
void ZaDbAttribute::setFieldLength(std::uint16_t length) {
  assertWriteEnabled();
  attributeImpl()->m_fieldLength = length;
}

// ----- DWG -----

void ZaDbAttributeImpl::dwgOutAttributeFields(ZaDbDwgFiler* filer) const {
  // The order and the version limits must match dwgInAttributeFields exactly, since the stream has
  // no field tags. Version 27 writes tag, length, flags and lock; version 29 puts the class
  // version in front; version 33 adds the multiline part after it.
  const int version = int(filer->dwgVersion());
  if (version > 27) filer->wrUInt8(m_classVersion);
  if (version > 31) dwgOutMultiline(filer);
  filer->wrString(m_tag);
  // The length travels as a signed 16-bit number and the reader casts it back: 40000 is written as
  // -25536 and read as 40000 again.
  filer->wrInt16(std::int16_t(m_fieldLength));
  filer->wrUInt8(assembleFlags());
  // The lock has its own field after the flags byte, in versions above 25 only.
  if (version > 25) filer->wrBool(flag(kLockPosition));
}

void ZaDbAttributeImpl::dwgInAttributeFields(ZaDbDwgFiler* filer) {
  // Fields that the version does not carry keep the values they had before the read.
  const int version = int(filer->dwgVersion());
  if (version > 27) m_classVersion = filer->rdUInt8();
  if (version > 31) dwgInMultiline(filer);
  m_tag = filer->rdString();
  m_fieldLength = std::uint16_t(filer->rdInt16());
  disassembleFlags(filer->rdUInt8());
  if (version > 25) setFlag(kLockPosition, filer->rdBool());
}

ZaResult ZaDbAttribute::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbText::dwgOutFields(filer);
  // The attribute's part follows the text's part only when that succeeded; reading does the same.
  if (result == eOk) attributeImpl()->dwgOutAttributeFields(filer);
  return result;
}

ZaResult ZaDbAttribute::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbText::dwgInFields(filer);
  if (result == eOk) attributeImpl()->dwgInAttributeFields(filer);
  return result;
}

// ----- DXF -----

ZaResult ZaDbAttribute::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // Goes to the entity's part directly, not through ZaDbText::dxfOutFields; the text data is
  // written just below by the record.
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbAttributeImpl* r = attributeImpl();
  r->dxfOutTextFieldsData(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kAttributeClassName);
  filer->wrString(2, r->m_tag);
  filer->wrInt16(70, r->assembleFlags());
  // The field length goes to bag filers only, so a DXF file does not carry it.
  if (ZaDbEntFiling::isBag(filer)) filer->wrInt16(73, std::int16_t(r->m_fieldLength));
  filer->wrInt16Opt(74, r->m_verticalMode, 0);
  const int version = int(filer->dwgVersion());
  if (version > 25) filer->wrUInt8(280, r->flag(ZaDbAttributeImpl::kLockPosition) ? 1 : 0);
  // In newer files groups 71, 72 and 11 in this subclass hold the attribute type, a zero and the
  // alignment point. dxfInFields reads past them and does not take them as text settings.
  if (filer->filerType() == ZaDb::kFileFiler && version > 31) {
    filer->wrInt16(71, std::int16_t(r->getTypeAtrribute()));
    filer->wrInt16(72, 0);
    filer->wrPoint3d(11, r->alignmentPoint());
  }
  r->dxfOutMultiline(filer);
  return eOk;
}

ZaResult ZaDbAttribute::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbText::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without the attribute's subclass marker is accepted with the text part alone.
  if (!filer->atSubclassData(ZaDbFileLiterals::kAttributeClassName)) return eOk;
  ZaDbAttributeImpl* r = attributeImpl();
  // Same limit as on output. It decides whether groups 71 and 72 are text settings or the newer
  // values.
  const bool late = int(filer->dwgVersion()) > 31;
  // The callback returns true for a group it accepts and false for one it does not know.
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 2: filer->rdString(r->m_tag); return true;
      case 41: r->m_widthFactor = filer->rdDouble(); return true;
      case 50: r->m_rotation = filer->rdAngle(); return true;
      case 51: r->m_oblique = filer->rdAngle(); return true;
      // Only the low byte holds the flags, so the 16-bit number is masked before it is narrowed.
      case 70: r->disassembleFlags(std::uint8_t(filer->rdInt16() & 0xFF)); return true;
      case 71:
        // The value is read although it is not used, to take it off the filer.
        if (late) filer->rdInt16();
        else r->setGenerationFlags(std::uint16_t(filer->rdInt16()));
        return true;
      case 72:
        if (late) filer->rdInt16();
        else r->m_horizontalMode = std::uint8_t(filer->rdInt16() & 0xFF);
        return true;
      case 73: r->m_fieldLength = std::uint16_t(filer->rdInt16()); return true;
      case 74: r->m_verticalMode = std::uint8_t(filer->rdInt16() & 0xFF); return true;
      case 11: {
        // The point is read into a local and dropped, so the alignment point from the text part
        // stays.
        ZaGePoint3d dropped;
        filer->rdPoint3d(dropped);
        return true;
      }
      case 280: r->setFlag(ZaDbAttributeImpl::kLockPosition, filer->rdInt8() != 0); return true;
      // These groups are accepted without reading their value here.
      case 210:
      case 101: return true;
      default: return false;
    }
  });
  r->dxfInMultiline(filer, true);
  return eOk;
}

void ZaDbAttribute::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbText::dxfOutFields_R12(filer);
  // This form has no subclass marker: the attribute's groups follow straight after the text's.
  const ZaDbAttributeImpl* r = attributeImpl();
  filer->wrString(2, r->m_tag);
  filer->wrInt16(70, r->assembleFlags());
  if (int(filer->dwgVersion()) > 11) filer->wrInt16Opt(74, r->m_verticalMode, 0);
}

bool ZaDbAttribute::dxfInR12Group(ZaDbDxfFiler* filer, int code) {
  ZaDbAttributeImpl* r = attributeImpl();
  switch (code) {
    case 2: filer->rdString(r->m_tag); return true;
    // Read and dropped; the attribute keeps nothing from this group.
    case 67: filer->rdInt16(); return true;
    case 70: r->disassembleFlags(std::uint8_t(filer->rdInt16() & 0xFF)); return true;
    // Here group 71 holds the generation flags whatever the version, unlike in dxfInFields.
    case 71: r->setGenerationFlags(std::uint16_t(filer->rdInt16())); return true;
    case 73: r->m_fieldLength = std::uint16_t(filer->rdInt16()); return true;
    case 74: r->m_verticalMode = std::uint8_t(filer->rdInt16() & 0xFF); return true;
    default: return false;
  }
}

ZaResult ZaDbAttribute::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // No group handled in dxfInR12Group sets the lock, so it is cleared before reading; otherwise an
  // earlier value would survive.
  attributeImpl()->setFlag(ZaDbAttributeImpl::kLockPosition, false);
  return ZaDbText::dxfInFields_R12(filer);
}

// ----- Drawing -----

namespace ZaDbAttributeDrawDetail {
bool hiddenByMode(const ZaGiCommonDraw* draw, const ZaDbAttributeImpl* r) {
  // Without a context or a database the mode counts as 1. Mode 0 hides every attribute, mode 1
  // only those flagged invisible, and mode 2 shows them all.
  int mode = 1;
  if (ZaGiContext* ctx = draw->context())
    if (ZaDbDatabase* db = ZaDbDatabase::cast(ctx->database())) mode = ZaDbDatabaseImpl::getImpl(db)->getATTMODE();
  return mode == 0 || (mode == 1 && r->flag(ZaDbAttributeImpl::kInvisible));
}

/// Whether the attribute draws per viewport: a multiline one with an empty
/// scale store never; one its block reference draws per viewport, or of an
/// annotative block reference, always; otherwise by its own scale data.
bool annotativeForRendering(const ZaDbAttribute* a, const ZaDbAttributeImpl* r) {
  if (r->mtext())
    if (ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(a); store && store->getDataCount() == 0)
      return false;
  // The cheap test on the record comes before opening the owner.
  if (r->isEffectivelyAnnotative()) return true;
  ZaSmartPtr<ZaDbObject> owner;
  const ZaDbObjectId ownerId = a->ownerId();
  // An owner that is missing, cannot be opened or is no block reference does not end the test; the
  // attribute's own scale data then decides.
  if (!ownerId.isNull() && ownerId.openObject(owner, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(owner.get());
        ref && ZaDbSystemInternals::getImpl(ref.get())->isAnnotative())
      return true;
  return ZaDbTextAnnotation::isAnnotativeForRendering(a);
}
/// The embedded MText shows the attribute's field while it draws. Threads
/// drawing the same attribute take turns: the host, the MText's cache and
/// its layout are the attribute's for the whole draw.
class FieldHost {
 public:
  // The host is set for the life of this object, so every way out of the drawing method clears it.
  FieldHost(ZaDbMTextImpl* mtext, const ZaDbObject* attribute) : m_mtext(mtext) { mtext->fieldHost = attribute; }
  ~FieldHost() { m_mtext->fieldHost = nullptr; }
  // A copy would clear the host when it goes, while the first object is still drawing.
  FieldHost(const FieldHost&) = delete;
  FieldHost& operator=(const FieldHost&) = delete;

 private:
  ZaDbMTextImpl* m_mtext;
};
}  // namespace ZaDbAttributeDrawDetail

bool ZaDbAttribute::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // True tells the caller that nothing is left to draw, so a hidden attribute gets no viewport
  // drawing either.
  if (ZaDbAttributeDrawDetail::hiddenByMode(wd, attributeImpl())) return true;
  // False asks for a call of subViewportDraw for each viewport. For regen types above 4 the
  // attribute is drawn here at once, even when it is annotative.
  if (ZaDbAttributeDrawDetail::annotativeForRendering(this, attributeImpl()) && wd->regenType() <= 4) return false;
  if (const ZaDbMText* m = attributeImpl()->mtext()) {
    // The embedded MText follows the attribute's own edits, so it is laid
    // out afresh on every draw.
    auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m));
    // Taken before the shared record is changed. The lock is declared before the host, so the host
    // is cleared while the lock is still held.
    ZaMutexAutoLockPtr lock(r, database());
    r->isAttributeText = true;
    r->clearCache();
    ZaDbAttributeDrawDetail::FieldHost host(r, this);
    r->draw(wd->geometry(), wd);
    return true;
  }
  return ZaDbText::subWorldDraw(wd);
}

void ZaDbAttribute::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (ZaDbAttributeDrawDetail::hiddenByMode(vd, attributeImpl())) return;
  const ZaDbMText* m = attributeImpl()->mtext();
  // A single-line attribute draws as text; what follows is for the embedded MText.
  if (!m) return ZaDbText::subViewportDraw(vd);
  auto* mr = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m));
  // Same order as in subWorldDraw: first the lock, then the host.
  ZaMutexAutoLockPtr lock(mr, database());
  ZaDbAttributeDrawDetail::FieldHost host(mr, this);
  // Drawn per viewport for its block reference alone: as it stands.
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this)) return mr->drawAtScale(vd->geometry(), vd, nullptr, 1.0);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double scale = 1.0;
  // When no data and scale can be had for this viewport, nothing is drawn in it.
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, data, &scale, false)) return;
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> attr = ZaDbMTextAttributeObjectContextData::cast(data.get());
  ZaSmartPtr<ZaDbMTextObjectContextData> mdata = attr ? attr->getMTextObjectContextData() : nullptr;
  // For the default scale the MText draws from its own values, so the data is dropped and only the
  // scale is passed on.
  if (mdata && attr->isDefaultContextData()) mdata = nullptr;
  mr->drawAtScale(vd->geometry(), vd, mdata.get(), scale);
}

void ZaDbAttributeImpl::copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                                            ZaDbObjectContextData* defaultData) {
  // The text's own values come first; the embedded MText follows only when both it and its part of
  // the data exist.
  ZaDbTextImpl::copyFromContextData(object, data, defaultData);
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> from = ZaDbMTextAttributeObjectContextData::cast(data);
  ZaSmartPtr<ZaDbMTextObjectContextData> fromMText = from ? from->getMTextObjectContextData() : nullptr;
  if (!fromMText || !m_mtext) return;
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> to = ZaDbMTextAttributeObjectContextData::cast(defaultData);
  ZaSmartPtr<ZaDbMTextObjectContextData> toMText = to ? to->getMTextObjectContextData() : nullptr;
  // The MText part of the default data may be null here, when there is no default data or it has
  // no such part.
  ZaDbSystemInternals::getImpl(m_mtext.get())->copyFromContextData(m_mtext.get(), fromMText.get(), toMText.get());
}

// The attribute definition: registration, accessors, DWG and DXF filing of
// its fields after the text's.
#include "entities/text/ZaDbAttributeDefinition.h"

#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "database/database/ZaDbDatabase.h"

// Stores and files a text entity that adds a tag, a prompt, a field length and a set of flag bits
// to its single-line text. The accessors assert read or write access on the entity, then work on
// the implementation object from definitionImpl(). The DWG methods file the base text first and go
// on in the same stream, so writer and reader must keep the same order and version tests. The DXF
// methods write their groups after a subclass marker and read them back by code, with the embedded
// multiline text last. The R12 methods write no marker of their own and take groups one by one.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbAttributeDefinition, ZaDbText)
ZaRxObjectPtr ZaDbAttributeDefinition::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbAttributeDefinition, kZaRxObjAttach);
}
void ZaDbAttributeDefinition::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws instead of replacing the descriptor that is already in use.
  if (g_pZaDbAttributeDefinitionDesc) throw ZaError(eExtendedError);
  g_pZaDbAttributeDefinitionDesc =
      newZaRxClass(ZaDbFileLiterals::kAttributeDefinitionClassName, ZaDbText::desc(), &pseudoConstructor,
                   ZaDb::kDHL_1012, 0, 0, ZaDbFileLiterals::kAttributeDefinitionDxfName, ZaString(),
                   appNameChangeFunc, int(ZaDbFileLiterals::kCustomFlags));
}

// The string that measures and aligns the definition: a definition outside
// a block (not resident, or directly in model or paper space) shows its tag.
const ZaString& ZaDbAttributeDefinitionImpl::getString() const {
  ZaDbDatabase* db = database();
  // The database is tested first because the ids of model and paper space come from it.
  if (!db) return m_tag;
  const ZaDbObjectId owner = ownerId();
  return owner == db->modelSpaceId() || owner == db->paperSpaceId() ? m_tag : m_text;
}

// The base gets the definition's own implementation object, as every accessor here reaches its
// data through it.
ZaDbAttributeDefinition::ZaDbAttributeDefinition() : ZaDbText(new ZaDbAttributeDefinitionImpl) {}

// The boolean getters below all pass through here, so the read check stands in one place; f is one
// of the ZaDbAttributeImpl flag constants.
bool ZaDbAttributeDefinition::flag(std::uint8_t f) const {
  assertReadEnabled();
  return definitionImpl()->flag(f);
}
// The counterpart for the setters: it asserts write access before the bit changes.
void ZaDbAttributeDefinition::setFlag(std::uint8_t f, bool on) {
  assertWriteEnabled();
  definitionImpl()->setFlag(f, on);
}
ZaString ZaDbAttributeDefinition::prompt() const {
  assertReadEnabled();
  return definitionImpl()->m_prompt;
}
void ZaDbAttributeDefinition::setPrompt(const ZaString& prompt) {
  assertWriteEnabled();
  definitionImpl()->m_prompt = prompt;
}
ZaString ZaDbAttributeDefinition::tag() const {
  assertReadEnabled();
  return definitionImpl()->m_tag;
}
void ZaDbAttributeDefinition::setTag(const ZaString& tag) {
  assertWriteEnabled();
  // The tag is stored as given, without a change of case or a test for an empty string.
  definitionImpl()->m_tag = tag;
}
// Definition and attribute share the same flag constants, so setAttributeFromBlock can carry each
// flag over by its name.
bool ZaDbAttributeDefinition::isInvisible() const { return flag(ZaDbAttributeImpl::kInvisible); }
void ZaDbAttributeDefinition::setInvisible(bool on) { setFlag(ZaDbAttributeImpl::kInvisible, on); }
bool ZaDbAttributeDefinition::isConstant() const { return flag(ZaDbAttributeImpl::kConstant); }
void ZaDbAttributeDefinition::setConstant(bool on) { setFlag(ZaDbAttributeImpl::kConstant, on); }
bool ZaDbAttributeDefinition::isVerifiable() const { return flag(ZaDbAttributeImpl::kVerifiable); }
void ZaDbAttributeDefinition::setVerifiable(bool on) { setFlag(ZaDbAttributeImpl::kVerifiable, on); }
bool ZaDbAttributeDefinition::isPreset() const { return flag(ZaDbAttributeImpl::kPreset); }
void ZaDbAttributeDefinition::setPreset(bool on) { setFlag(ZaDbAttributeImpl::kPreset, on); }
bool ZaDbAttributeDefinition::lockPositionInBlock() const { return flag(ZaDbAttributeImpl::kLockPosition); }
void ZaDbAttributeDefinition::setLockPositionInBlock(bool on) { setFlag(ZaDbAttributeImpl::kLockPosition, on); }
std::uint16_t ZaDbAttributeDefinition::fieldLength() const {
  assertReadEnabled();
  return definitionImpl()->m_fieldLength;
}
void ZaDbAttributeDefinition::setFieldLength(std::uint16_t length) {
  assertWriteEnabled();
  definitionImpl()->m_fieldLength = length;
}

// ----- DWG -----

ZaResult ZaDbAttributeDefinition::dwgOutFields(ZaDbDwgFiler* filer) const {
  // The text's fields come first in the stream. If they fail, nothing of the definition is written
  // and the error goes back unchanged.
  ZaResult result = ZaDbText::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbAttributeDefinitionImpl* r = definitionImpl();
  r->dwgOutAttributeFields(filer);
  // This byte sits between the attribute fields and the prompt. The test must match the one in
  // dwgInFields, or the reader would start the prompt string at the wrong place.
  if (int(filer->dwgVersion()) > 27) filer->wrUInt8(r->m_definitionVersion);
  filer->wrString(r->m_prompt);
  return eOk;
}

ZaResult ZaDbAttributeDefinition::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbText::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbAttributeDefinitionImpl* r = definitionImpl();
  r->dwgInAttributeFields(filer);
  // For versions up to 27 nothing is read and m_definitionVersion keeps the value it had.
  if (int(filer->dwgVersion()) > 27) r->m_definitionVersion = filer->rdUInt8();
  r->m_prompt = filer->rdString();
  return eOk;
}

// ----- DXF -----

ZaResult ZaDbAttributeDefinition::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // ZaDbText's own dxfOutFields is bypassed here: the entity part is written directly and
  // dxfOutTextFieldsData below adds the text part before the marker.
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbAttributeDefinitionImpl* r = definitionImpl();
  r->dxfOutTextFieldsData(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kAttributeDefinitionClassName);
  filer->wrString(3, r->m_prompt);
  filer->wrString(2, r->m_tag);
  filer->wrInt16(70, r->assembleFlags());
  const int version = int(filer->dwgVersion());
  if (version > 19) {
    // The comma joins two writes into one branch. A bag filer gets both 73 and 74; other filers
    // get no 73 and have 74 written against a default of 0. A field length of 40000 leaves as the
    // signed value -25536, and the cast in dxfInFields turns it back into 40000.
    if (ZaDbEntFiling::isBag(filer)) filer->wrInt16(73, std::int16_t(r->m_fieldLength)), filer->wrInt16(74, r->m_verticalMode);
    else filer->wrInt16Opt(74, r->m_verticalMode, 0);
    if (version > 25) filer->wrUInt8(280, r->flag(ZaDbAttributeImpl::kLockPosition) ? 1 : 0);
  }
  // These three groups go to files of versions above 31 only. dxfInFields reads them and drops
  // their values.
  if (filer->filerType() == ZaDb::kFileFiler && version > 31) {
    filer->wrInt16(71, std::int16_t(r->getTypeAtrribute()));
    filer->wrInt16(72, 0);
    filer->wrPoint3d(11, r->alignmentPoint());
  }
  // The embedded MText must come last, since dxfInFields looks for it after the subclass groups.
  r->dxfOutMultiline(filer);
  return eOk;
}

ZaResult ZaDbAttributeDefinition::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbText::dxfInFields(filer);
  if (result != eOk) return result;
  // A missing marker is not an error: the definition's own fields keep their values and no
  // embedded MText is looked for.
  if (!filer->atSubclassData(ZaDbFileLiterals::kAttributeDefinitionClassName)) return eOk;
  ZaDbAttributeDefinitionImpl* r = definitionImpl();
  // The callback returns true for a group it has consumed and false for a code it does not know.
  // Each accepted case reads its value, even one it drops, to move past it in the stream.
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 2: filer->rdString(r->m_tag); return true;
      case 3: filer->rdString(r->m_prompt); return true;
      case 70: r->disassembleFlags(std::uint8_t(filer->rdInt16() & 0xFF)); return true;
      case 71:
      case 72: filer->rdInt16(); return true;
      case 73: r->m_fieldLength = std::uint16_t(filer->rdInt16()); return true;
      case 74: r->m_verticalMode = std::uint8_t(filer->rdInt16() & 0xFF); return true;
      case 11: {
        ZaGePoint3d dropped;
        filer->rdPoint3d(dropped);
        return true;
      }
      case 280: r->setFlag(ZaDbAttributeImpl::kLockPosition, filer->rdInt8() != 0); return true;
      default: return false;
    }
  });
  // Runs after the loop because it may build a new MText from the fields just read; false makes
  // that MText start from the tag.
  r->dxfInMultiline(filer, false);
  return eOk;
}

void ZaDbAttributeDefinition::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbText::dxfOutFields_R12(filer);
  const ZaDbAttributeDefinitionImpl* r = definitionImpl();
  filer->wrString(3, r->m_prompt);
  filer->wrString(2, r->m_tag);
  filer->wrInt16(70, r->assembleFlags());
  if (int(filer->dwgVersion()) > 13) filer->wrInt16Opt(74, r->m_verticalMode, 0);
}

// Here 71 sets the text generation flags, while dxfInFields drops the group of that number. A
// false result leaves the group unread.
bool ZaDbAttributeDefinition::dxfInR12Group(ZaDbDxfFiler* filer, int code) {
  ZaDbAttributeDefinitionImpl* r = definitionImpl();
  switch (code) {
    case 2: filer->rdString(r->m_tag); return true;
    case 3: filer->rdString(r->m_prompt); return true;
    case 70: r->disassembleFlags(std::uint8_t(filer->rdInt16() & 0xFF)); return true;
    case 71: r->setGenerationFlags(std::uint16_t(filer->rdInt16())); return true;
    case 73: r->m_fieldLength = std::uint16_t(filer->rdInt16()); return true;
    case 74: r->m_verticalMode = std::uint8_t(filer->rdInt16() & 0xFF); return true;
    default: return false;
  }
}

ZaResult ZaDbAttributeDefinition::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // The R12 output has no group 280, so the flag is cleared before reading; otherwise an object
  // read into again could keep its old lock.
  definitionImpl()->setFlag(ZaDbAttributeImpl::kLockPosition, false);
  return ZaDbText::dxfInFields_R12(filer);
}

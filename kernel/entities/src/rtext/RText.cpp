// Reactive text: its class and module, its accessors and text style, its
// transformation, its explode into one MText and its older-version save.
#include "entities/rtext/RText.h"

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaDbTextMeasure.h"

// Registers the reactive text class with its module, gives checked access to the RTextImpl record,
// and turns a text into one MText. Getters check for read access, while setters go through
// writable(), which also drops the cached layout so that the next draw builds it anew. The explode
// produces the text, escapes it unless MText sequences are on, and fills an MText from the record.
// A save to an old version runs that same explode and lets the MText take the entity's place.
ZA_DEFINE_RX_COMMON_MEMBERS(RText, ZaDbEntity)
ZaRxObjectPtr RText::pseudoConstructor() { return ZaRxObjectPtr(new RText, kZaRxObjAttach); }

void RText::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::RText;
  // Registering twice would overwrite the descriptor already in use, so a second call is refused.
  if (g_pRTextDesc) throw ZaError(eExtendedError);
  g_pRTextDesc = newZaRxClass(lit::kClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_1015, 0, 0,
                              lit::kDxfName, lit::kAppName, appNameChangeFunc, 0x183);
}

// ----- The module -----

ZA_DEFINE_STATIC_MODULE_ENTRY(RTextModule)

void RTextModule::initApp() {
  RText::rxInit();
  ZaRxClass* ext = ZaDbEntityWithGrDataPE::desc();
  // Without the extension class the module still starts; reactive text just goes without the
  // extension.
  if (!ext) return;
  ZaRxObjectPtr made;
  try {
    made = ext->create();
  } catch (const ZaError&) {
    return;  // an abstract extension class makes none
  }
  if (!made) return;
  auto* pe = dynamic_cast<ZaDbEntityWithGrDataPE*>(made.get());
  if (!pe) {
    // The class was registered at the top of this method, so it is withdrawn before the throw and
    // a failed start leaves no registration behind.
    RText::rxUninit();
    throw ZaError_NotThatKindOfClass(made->isA(), ext);
  }
  RText::desc()->addX(ext, pe);
}

void RTextModule::uninitApp() {
  ZaRxClass* ext = ZaDbEntityWithGrDataPE::desc();
  // The extension comes off while the descriptor is still there to take it from, hence before
  // rxUninit.
  if (ext && RText::desc()) RText::desc()->delX(ext);
  RText::rxUninit();
}

// ----- Accessors -----

RText::RText() : ZaDbEntity(new RTextImpl) {}

RTextImpl* RText::rtextImpl() const { return static_cast<RTextImpl*>(entityImpl()); }

RTextImpl* RText::writable() {
  assertWriteEnabled();
  RTextImpl* r = rtextImpl();
  // The cache goes before the caller stores its value, even when that value equals the old one.
  r->clearCache();
  return r;
}

// A null pointer is what makes makeFragments build a new MText.
void RTextImpl::clearCache() { m_fragments = ZaSmartPtr<ZaDbMText>(); }

#define ZA_RTEXT_VALUE(Type, getter, setter, field) \
  Type RText::getter() const {                      \
    assertReadEnabled();                            \
    return rtextImpl()->field;                      \
  }                                                 \
  void RText::setter(Type value) { writable()->field = value; }

ZA_RTEXT_VALUE(double, getRotAngle, setRotAngle, m_rotation)
ZA_RTEXT_VALUE(double, getHeight, setHeight, m_height)
#undef ZA_RTEXT_VALUE

ZaGeVector3d RText::normal() const {
  assertReadEnabled();
  return rtextImpl()->m_normal;
}
void RText::setNormal(const ZaGeVector3d& normal) { writable()->m_normal = normal; }
ZaGePoint3d RText::getPoint() const {
  assertReadEnabled();
  return rtextImpl()->m_point;
}
void RText::setPoint(const ZaGePoint3d& point) { writable()->m_point = point; }
ZaString RText::getStringContents() const {
  assertReadEnabled();
  return rtextImpl()->m_contents;
}
void RText::setStringContents(const ZaString& contents) { writable()->m_contents = contents; }

namespace RTextDetail {
// The bit operations work on int, hence the cast back. Other bits are kept: clearing 1 in 3 leaves
// 2.
void setFlag(std::int16_t& flags, std::int16_t bit, bool on) { flags = std::int16_t(on ? flags | bit : flags & ~bit); }
}  // namespace RTextDetail

bool RText::isStringExpression() const {
  assertReadEnabled();
  return (rtextImpl()->m_flags & RTextImpl::kExpression) != 0;
}
void RText::setToExpression(bool on) { RTextDetail::setFlag(writable()->m_flags, RTextImpl::kExpression, on); }
bool RText::enabledMTextSequences() const {
  assertReadEnabled();
  return (rtextImpl()->m_flags & RTextImpl::kMTextSequences) != 0;
}
void RText::enableMTextSequences(bool on) {
  RTextDetail::setFlag(writable()->m_flags, RTextImpl::kMTextSequences, on);
}

// ----- Text style -----

ZaDbObjectId RTextImpl::styleIdOrStandard() {
  // The style is settled late and then stored, so a mere read can fill in a null id. Without a
  // database it stays null and is tried again at the next call.
  if (m_textStyle.isNull() && database())
    m_textStyle = ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), database());
  return m_textStyle;
}

ZaDbObjectId RText::textStyleId() const {
  assertReadEnabled();
  return rtextImpl()->styleIdOrStandard();
}

ZaString RText::textStyleName() const { return ZaDbTextMeasure::styleNameOf(textStyleId()); }

void RText::setTextStyle(const ZaDbObjectId& id) {
  RTextImpl* r = writable();
  r->m_textStyle = id;
  // A text outside a database adopts that of its style, which lets later style and file lookups
  // work.
  if (!r->database() && id.database()) r->setDatabase(id.database());
}

void RText::setTextStyle(const ZaString& name) {
  ZaDbDatabase* db = rtextImpl()->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbObjectId id = ZaDbTextMeasure::styleIdByName(db, name);
  ZaSmartPtr<ZaDbObject> obj;
  // A shape file's style cannot letter a text, so its id is replaced by null; styleIdOrStandard
  // later puts a usable style in its place.
  if (!id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk)
    if (const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get()))
      if (rec->isShapeFile()) id = ZaDbObjectId();
  writable()->m_textStyle = id;
}

// ----- Transformation -----

ZaResult RText::subTransformBy(const ZaGeMatrix3d& m) {
  RTextImpl* r = writable();
  // A scaling matrix changes the normal's length too, so it is brought back to unit length.
  r->m_normal.transformBy(m).normalize(ZaGeContext::gTol);
  r->m_point.transformBy(m);
  // One factor serves the height: 2.5 under a scale of 2 becomes 5.
  r->m_height *= m.scale();
  xDataTransformBy(m);
  return eOk;
}

ZaResult RText::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  // The record has a single height and no width factor, so unequal scales could not be stored in
  // it. The check comes before a copy is made.
  if (!m.isUniScaledOrtho(ZaGeContext::gTol)) return eCannotScaleNonUniformly;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}

// ----- Explode -----

ZaString RTextImpl::mtextSafe(const ZaString& contents) {
  // Escapes what MText would read as formatting, so plain text shows as typed: a{b} becomes
  // a\{b\}, and a backslash is doubled.
  ZaString out;
  const wchar_t* p = contents.c_str();
  for (int i = 0, n = contents.getLength(); i < n; ++i) {
    const wchar_t c = p[i];
    if (c == L'\\') out += L"\\\\";
    else if (c == L'{') out += L"\\{";
    else if (c == L'}') out += L"\\}";
    else if (c == L'\r') {
      out += L"\\P";
      // A CR LF pair is one line break: skipping the LF gives one \P where two would leave a blank
      // line.
      if (i + 1 < n && p[i + 1] == L'\n') ++i;
    } else if (c == L'\n') out += L"\\P";
    else out += c;
  }
  return out;
}

ZaResult RText::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaRxClass* cls = ZaDbMText::desc();
  if (!cls) throw ZaError(ZaString(L"ZaDbZaDbMTextis not loaded"));
  ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::cast(cls->create().get());
  if (!mtext) throw ZaError_NotThatKindOfClass(cls, ZaDbMText::desc());
  RTextImpl* r = rtextImpl();
  mtext->setPropertiesFrom(this, true);
  mtext->setLocation(r->m_point);
  mtext->setRotation(r->m_rotation);
  mtext->setTextHeight(r->m_height);
  // The text is produced at this moment, so an exploded expression keeps its present value and no
  // longer follows the drawing.
  const ZaString text = r->loadString(r->database());
  mtext->setContents((r->m_flags & RTextImpl::kMTextSequences) ? text : RTextImpl::mtextSafe(text));
  mtext->setTextStyle(r->styleIdOrStandard());
  pieces.append(ZaRxObjectPtr(mtext.get()));
  return eOk;
}

ZaResult RText::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const { return subExplode(pieces); }

// ----- Closing and older saves -----

void RText::subClose() {
  ZaDbEntity::subClose();
  // A close after reading leaves the cached layout in place for the next draw.
  if (!isModified()) return;
  RTextImpl* r = rtextImpl();
  r->clearCache();
  ZaDbDatabase* db = r->database();
  if (!r->hasFlag(ZaDbObjectImpl::kUndoing) && !(db && db->isDatabaseLoading())) r->getGrDataBuffer(0);
}

void RTextImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // The class is registered with kDHL_1015, so later versions need no more than the base step.
  if (version > ZaDb::kDHL_1013) return;
  auto* entity = dynamic_cast<ZaDbEntity*>(object);
  if (!entity) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbEntity::desc());
  // The text's own explode, one MText, takes its place; a text that gives
  // none (a height not above 0) is broken up as any entity is.
  ZaArray<ZaRxObjectPtr> pieces;
  try {
    if (const auto* rtext = dynamic_cast<const RText*>(entity)) rtext->explodeGeometry(pieces);
  } catch (const ZaError&) {
    // A throw may come after a piece was added; emptying the array makes the count test below fail
    // and sends the entity to BreakToBlock.
    pieces.clear();
  }
  // The hand-over needs exactly one piece and that piece must be an MText; other results fall
  // through to the block.
  if (pieces.size() == 1)
    if (ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::cast(pieces[0].get())) return entity->handOverTo(mtext.get(), true, true);
  ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(entity), version, true);
}

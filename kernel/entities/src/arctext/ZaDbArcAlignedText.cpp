// The arc-aligned text's class, its accessors, its text style, its tie to
// an arc, its transformation and its save and load passes.
#include "entities/arctext/ZaDbArcAlignedText.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/fonts/ZaTextIterator.h"
#include "text/ZaDbTextMeasure.h"

// Keeps a text that runs along an arc: its string, circle, angles, offsets and embedded font
// style, all held in the impl object. Setters pass through writable(), which drops the cached
// character layout so that the next draw builds it anew. A text can be tied to an arc entity by a
// persistent reactor; the arc's notifications then copy its geometry here or cut the tie. The text
// style is held as an object id beside the embedded style, and the save and load passes carry it
// by name.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbArcAlignedText, ZaDbEntity)
ZaRxObjectPtr ZaDbArcAlignedText::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbArcAlignedText, kZaRxObjAttach);
}
void ZaDbArcAlignedText::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::ArcAlignedText;
  if (g_pZaDbArcAlignedTextDesc) throw ZaError(eExtendedError);
  g_pZaDbArcAlignedTextDesc = newZaRxClass(lit::kClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_1014,
                                           0, 0, lit::kDxfName, lit::kAppName, appNameChangeFunc, 0x183);
}

void zaDbArcAlignedTextAttachGrData() {
  ZaRxClass* ext = ZaDbEntityWithGrDataPE::desc();
  ZaRxClass* cls = ZaDbArcAlignedText::desc();
  if (!ext || !cls) return;
  ZaRxObjectPtr made;
  try {
    made = ext->create();
  } catch (const ZaError&) {
    // When the extension can't be created, the class goes on without it and start-up is not
    // stopped.
    return;
  }
  if (auto* pe = dynamic_cast<ZaDbEntityWithGrDataPE*>(made.get())) cls->addX(ext, pe);
}

void zaDbArcAlignedTextDetachGrData() {
  ZaRxClass* ext = ZaDbEntityWithGrDataPE::desc();
  if (ext && ZaDbArcAlignedText::desc()) ZaDbArcAlignedText::desc()->delX(ext);
}

ZaDbArcAlignedText::ZaDbArcAlignedText() : ZaDbEntity(new ZaDbArcAlignedTextImpl) {}

ZaDbArcAlignedTextImpl* ZaDbArcAlignedText::arcTextImpl() const {
  return static_cast<ZaDbArcAlignedTextImpl*>(entityImpl());
}

// The way in for setters. The drawing code replays a non-empty layout without comparing any
// values, so a change that left the cache standing would show the old characters.
ZaDbArcAlignedTextImpl* ZaDbArcAlignedText::writable() {
  assertWriteEnabled();
  ZaDbArcAlignedTextImpl* r = arcTextImpl();
  r->clearCache();
  return r;
}

// ----- Plain values -----

#define ZA_ARCTEXT_VALUE(Type, getter, setter, field)  \
  Type ZaDbArcAlignedText::getter() const {            \
    assertReadEnabled();                               \
    return arcTextImpl()->field;                       \
  }                                                    \
  void ZaDbArcAlignedText::setter(Type value) { writable()->field = value; }

// Angles are in radians. None of these values is checked here: a radius of zero or an angle that
// is no number is stored as given, and the drawing code refuses to lay it out.
ZA_ARCTEXT_VALUE(double, radius, setRadius, m_radius)
ZA_ARCTEXT_VALUE(double, startAngle, setStartAngle, m_startAngle)
ZA_ARCTEXT_VALUE(double, endAngle, setEndAngle, m_endAngle)
ZA_ARCTEXT_VALUE(double, offsetFromArc, setOffsetFromArc, m_offsetFromArc)
ZA_ARCTEXT_VALUE(double, rightOffset, setRightOffset, m_rightOffset)
ZA_ARCTEXT_VALUE(double, leftOffset, setLeftOffset, m_leftOffset)
ZA_ARCTEXT_VALUE(double, charSpacing, setCharSpacing, m_charSpacing)
#undef ZA_ARCTEXT_VALUE

ZaString ZaDbArcAlignedText::textString() const {
  assertReadEnabled();
  return arcTextImpl()->m_textString;
}
void ZaDbArcAlignedText::setTextString(const ZaString& text) { writable()->m_textString = text; }
ZaGePoint3d ZaDbArcAlignedText::center() const {
  assertReadEnabled();
  return arcTextImpl()->m_center;
}
void ZaDbArcAlignedText::setCenter(const ZaGePoint3d& center) { writable()->m_center = center; }
ZaGeVector3d ZaDbArcAlignedText::normal() const {
  assertReadEnabled();
  return arcTextImpl()->m_normal;
}
void ZaDbArcAlignedText::setNormal(const ZaGeVector3d& normal) { writable()->m_normal = normal; }
double ZaDbArcAlignedText::textSize() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.textSize();
}
void ZaDbArcAlignedText::setTextSize(double size) { writable()->m_style.setTextSize(size); }
double ZaDbArcAlignedText::xScale() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.xScale();
}
// Zero, negative and not-a-number factors all fail the comparison and are stored as 1.0.
void ZaDbArcAlignedText::setXScale(double factor) { writable()->m_style.setXScale(factor > 0.0 ? factor : 1.0); }
bool ZaDbArcAlignedText::isReversedCharOrder() const {
  assertReadEnabled();
  return arcTextImpl()->m_reversedCharOrder != 0;
}
void ZaDbArcAlignedText::reverseCharOrder(bool reversed) { writable()->m_reversedCharOrder = reversed ? 1 : 0; }
bool ZaDbArcAlignedText::wizardFlag() const {
  assertReadEnabled();
  return arcTextImpl()->m_wizardFlag != 0;
}
void ZaDbArcAlignedText::setWizardFlag(bool on) { writable()->m_wizardFlag = on ? 1 : 0; }
ZaArcTextAlignment ZaDbArcAlignedText::alignment() const {
  assertReadEnabled();
  return ZaArcTextAlignment(arcTextImpl()->m_alignment);
}
void ZaDbArcAlignedText::setAlignment(ZaArcTextAlignment alignment) { writable()->m_alignment = alignment; }
ZaArcTextPosition ZaDbArcAlignedText::textPosition() const {
  assertReadEnabled();
  return ZaArcTextPosition(arcTextImpl()->m_textPosition);
}
void ZaDbArcAlignedText::setTextPosition(ZaArcTextPosition position) { writable()->m_textPosition = position; }
ZaArcTextDirection ZaDbArcAlignedText::textDirection() const {
  assertReadEnabled();
  return ZaArcTextDirection(arcTextImpl()->m_textDirection);
}
void ZaDbArcAlignedText::setTextDirection(ZaArcTextDirection direction) {
  writable()->m_textDirection = direction;
}

// ----- Fonts of the embedded style -----

bool ZaDbArcAlignedText::isUnderlined() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.isUnderlined();
}
void ZaDbArcAlignedText::setUnderlined(bool on) { writable()->m_style.setUnderlined(on); }
void ZaDbArcAlignedText::font(ZaString& typeface, bool& bold, bool& italic, int& charset,
                              int& pitchAndFamily) const {
  assertReadEnabled();
  arcTextImpl()->m_style.font(typeface, bold, italic, charset, pitchAndFamily);
}
void ZaDbArcAlignedText::setFont(const ZaString& typeface, bool bold, bool italic, int charset,
                                 int pitchAndFamily) {
  // The style's own setter empties both SHX names and clears the SHX flag.
  writable()->m_style.setFont(typeface, bold, italic, charset, pitchAndFamily);
}
ZaString ZaDbArcAlignedText::fileName() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.ttfdescriptor().fileName();
}
void ZaDbArcAlignedText::setFileName(const ZaString& name) {
  ZaGiTextStyle& s = writable()->m_style;
  s.setShxFont(true);
  s.setFileName(name);
}
ZaString ZaDbArcAlignedText::bigFontFileName() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.bigFontFileName();
}
void ZaDbArcAlignedText::setBigFontFileName(const ZaString& name) {
  ZaGiTextStyle& s = writable()->m_style;
  s.setBigFontFileName(name);
  s.setShxFont(true);
}
bool ZaDbArcAlignedText::isShxFont() const {
  assertReadEnabled();
  return arcTextImpl()->m_style.isShxFont();
}

// ----- Text style -----

ZaDbObjectId ZaDbArcAlignedTextImpl::styleIdOrStandard() {
  // A null id is resolved on first use and kept, so even the read-only getter can fill the member.
  // Without a database it stays null.
  if (m_textStyle.isNull() && database())
    m_textStyle = ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), database());
  return m_textStyle;
}

// Everything of the record's style but the size, which stays the entity's.
void ZaDbArcAlignedTextImpl::refreshStyle() {
  ZaGiTextStyle fresh;
  giFromDbTextStyle(ZaDbTextMeasure::styleOrStandard(m_textStyle, database()), fresh);
  // The whole style is replaced below, so the entity's size has to be carried over first.
  fresh.setTextSize(m_style.textSize());
  m_style = fresh;
}

ZaDbObjectId ZaDbArcAlignedText::textStyle() const {
  assertReadEnabled();
  return arcTextImpl()->styleIdOrStandard();
}

void ZaDbArcAlignedText::setTextStyle(const ZaDbObjectId& id) {
  ZaDbArcAlignedTextImpl* r = writable();
  r->m_textStyle = id;
  // A text that is in no database yet takes that of the style. This comes before refreshStyle,
  // which passes the database to the style lookup.
  if (!r->database() && id.database()) r->setDatabase(id.database());
  r->refreshStyle();
}

void ZaDbArcAlignedText::setTextStyle(const ZaString& name) {
  ZaDbDatabase* db = arcTextImpl()->database();
  // A name can be looked up only within a database, so this overload needs one where the id
  // overload does not.
  if (!db) throw ZaError(eNoDatabase);
  ZaDbObjectId id = ZaDbTextMeasure::styleIdByName(db, name);
  ZaSmartPtr<ZaDbObject> obj;
  // A shape file record holds no text font. Its id is reset to null, and refreshStyle then falls
  // back as it does for a null id.
  if (!id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk)
    if (const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get()))
      if (rec->isShapeFile()) id = ZaDbObjectId();
  ZaDbArcAlignedTextImpl* r = writable();
  r->m_textStyle = id;
  r->refreshStyle();
}

// ----- The tie to an arc -----

namespace ZaDbArcAlignedTextArc {
// Turns a wrong object class into an exception, so callers can use the result without a null test.
ZaSmartPtr<ZaDbArc> asArc(const ZaSmartPtr<ZaDbObject>& obj) {
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(obj.get());
  if (!arc) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbArc::desc());
  return arc;
}

void copyGeometry(ZaDbArcAlignedTextImpl& r, const ZaDbArc& arc) {
  r.m_center = arc.center();
  r.m_radius = arc.radius();
  r.m_startAngle = arc.startAngle();
  r.m_endAngle = arc.endAngle();
  r.m_normal = arc.normal();
}

// The angle at the middle of the arc from `s` to `e`.
double middle(double s, double e) {
  // An arc across angle zero needs this step: from 5.5 to 0.5 the end becomes 6.783 and the middle
  // 6.142. The plain mean, 3.0, would lie on the opposite side.
  e = ZaDbArcAlignedTextImpl::endAfterStart(s, e);
  return s + (e - s) * 0.5;
}

// Whether the arc's middle moved from that of `s`..`e` to that of
// `s2`..`e2` by more than three eighths of a turn; not when either middle
// is no number.
bool turnedOver(double s, double e, double s2, double e2) {
  const double from = middle(s, e), to = middle(s2, e2);
  if (!std::isfinite(from) || !std::isfinite(to)) return false;
  ZaGeVector3d a = ZaGeVector3d::kXAxis, b = ZaGeVector3d::kXAxis;
  ZaDbArcAlignedTextImpl::turn(a, from);
  ZaDbArcAlignedTextImpl::turn(b, to);
  // The bound is 135 degrees. A middle that goes from 1.57 to 4.71 is half a turn away and counts
  // as turned over; one that goes from 1.57 to 3.0 has moved 1.43 and does not.
  return a.angleTo(b) > 2.356194490192345;
}

// Swaps 1 and 2; a value outside that pair becomes 1.
std::int16_t flipped(std::int16_t v) { return v == 1 ? 2 : 1; }

bool undoing(const ZaDbObject* object) {
  return object && ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing);
}
}  // namespace ZaDbArcAlignedTextArc

void ZaDbArcAlignedTextImpl::setArcIdAndFillData(const ZaDbObjectId& arcId) {
  using namespace ZaDbArcAlignedTextArc;
  // Setting the same arc again is no refresh: geometry and cache stay as they are.
  if (arcId == m_arcId) return;
  ZaSmartPtr<ZaDbArc> arc;
  // Opened and checked before anything changes, so an id of another class throws while the old tie
  // is still whole.
  if (!arcId.isNull()) arc = asArc(arcId.safeOpenObject(ZaDb::kForWrite));
  const ZaDbObjectId self = objectId();
  if (!m_arcId.isNull()) {
    ZaSmartPtr<ZaDbObject> old;
    // The old arc must stop notifying this text. If it can't be opened, the tie is moved all the
    // same.
    if (m_arcId.openObject(old, ZaDb::kForWrite, true) == eOk) asArc(old)->removePersistentReactor(self);
  }
  m_arcId = arcId;
  // With a null id no geometry is copied, so a text that loses its arc stays where it last was.
  if (arc) {
    // From here on, changes to the arc reach modified() and erased() of this text.
    arc->addPersistentReactor(self);
    copyGeometry(*this, *arc);
  }
  clearCache();
}

ZaDbObjectId ZaDbArcAlignedText::arcId() const {
  assertReadEnabled();
  return arcTextImpl()->m_arcId;
}

void ZaDbArcAlignedText::setArcId(const ZaDbObjectId& id) {
  // Not writable(), because setArcIdAndFillData clears the cache itself, and only when the id
  // really changes.
  assertWriteEnabled();
  arcTextImpl()->setArcIdAndFillData(id);
}

void ZaDbArcAlignedText::modified(const ZaDbObject* object) {
  using namespace ZaDbArcAlignedTextArc;
  assertNotifyEnabled();
  // Notifications raised by an undo are left alone, and the test comes before write access is
  // asked for.
  if (undoing(object)) return;
  assertWriteEnabled();
  ZaDbArcAlignedTextImpl* r = arcTextImpl();
  // Only the tied arc counts; notifications from other objects end here.
  if (r->m_arcId.isNull() || object->objectId() != r->m_arcId) return;
  ZaSmartPtr<ZaDbObject> obj;
  if (r->m_arcId.openObject(obj, ZaDb::kForRead) != eOk) return;
  const ZaSmartPtr<ZaDbArc> arc = asArc(obj);
  // Must run before copyGeometry, since it compares the angles still stored here with the arc's
  // new ones. When the arc has swung over, both side and direction flip: 1 and 2 become 2 and 1.
  if (r->m_wizardFlag != 0 && turnedOver(r->m_startAngle, r->m_endAngle, arc->startAngle(), arc->endAngle())) {
    r->m_textPosition = flipped(r->m_textPosition);
    r->m_textDirection = flipped(r->m_textDirection);
  }
  copyGeometry(*r, *arc);
  r->clearCache();
}

void ZaDbArcAlignedText::erased(const ZaDbObject* object, bool erasing) {
  assertNotifyEnabled();
  if (ZaDbArcAlignedTextArc::undoing(object)) return;
  assertWriteEnabled();
  ZaDbArcAlignedTextImpl* r = arcTextImpl();
  // Passing a null id takes the reactor off and keeps the last geometry. The call with erasing
  // false does nothing, so bringing the arc back does not restore the tie.
  if (erasing && !r->m_arcId.isNull() && object->objectId() == r->m_arcId) r->setArcIdAndFillData(ZaDbObjectId());
}

// ----- Transformation and closing -----

ZaResult ZaDbArcAlignedText::subTransformBy(const ZaGeMatrix3d& m) {
  // A circle stays a circle only under uniform scaling, so other matrices are refused before
  // anything is written.
  if (!m.isUniScaledOrtho(ZaGeContext::gTol)) return eCannotScaleNonUniformly;
  ZaDbArcAlignedTextImpl* r = writable();
  r->m_radius *= m.scale();
  r->m_center.transformBy(m);
  // The matrix also scales the normal: at scale 2 a unit normal comes out 2 long, hence the
  // normalizing.
  r->m_normal.transformBy(m).normalize(ZaGeContext::gTol);
  xDataTransformBy(m);
  return eOk;
}

// The pieces are what the text draws: single-line text per character and
// the underline segments as lines.
ZaResult ZaDbArcAlignedText::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMText> vectorizer;
  vectorizer.setTextStyle(textStyle());
  return vectorizer.explode(this, pieces);
}

void ZaDbArcAlignedText::subClose() {
  ZaDbEntity::subClose();
  // Clears the layout once more for a modified text, which covers changes that did not go through
  // writable().
  if (isModified()) arcTextImpl()->clearCache();
}

// ----- Save and load passes -----

void ZaDbArcAlignedTextImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                              ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // Resolved to a name while the id can still be followed; composeForLoad turns such a name back
  // into an id.
  m_pendingStyleName = ZaDbTextMeasure::styleNameOf(styleIdOrStandard());
  if (version <= ZaDb::kDHL_1013)
    ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(static_cast<ZaDbEntity*>(object)), version, true);
}

void ZaDbArcAlignedTextImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType,
                                            ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  // No name was read, so the id stays as it is.
  if (m_pendingStyleName.isEmpty()) return;
  const ZaDbObjectId id = ZaDbTextMeasure::styleIdByName(database(), m_pendingStyleName);
  // A name that the database does not know gives the standard style, not a null id.
  m_textStyle = id.isNull() ? ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), database()) : id;
  // Cleared so that a later pass does not look up the same name again and overwrite a newer style.
  m_pendingStyleName.empty();
}

// Returns the end angle raised by whole turns until it is not below the start. Start 6 and end 1
// give 7.283. Equal angles come back unchanged, so they mean an empty span and not a full circle.
double ZaDbArcAlignedTextImpl::endAfterStart(double s, double e) {
  constexpr double kTwoPi = 6.283185307179586;
  // Turn by turn as far as that ends soon; in one step beyond.
  for (int turns = 0; e < s && turns < 64; ++turns) e += kTwoPi;
  // Written as a negation so that an angle that is no number also leaves here, unchanged.
  if (!(e < s)) return e;
  // An endless distance can't be covered by turns. The result is then no number, which turnedOver
  // and the layout check both detect.
  if (!std::isfinite(s - e)) return std::nan("");
  // For start 1000 and end 0 the loop stops at 402.12; 597.88 is left, which rounds up to 96 turns
  // and gives 1005.31.
  e += std::ceil((s - e) / kTwoPi) * kTwoPi;
  // With very large values rounding can leave the sum just below the start, so the start itself is
  // returned to keep the order.
  return e < s ? s : e;
}

ZaGeVector3d& ZaDbArcAlignedTextImpl::turn(ZaGeVector3d& v, double angle) {
  // An angle that is not finite leaves the vector as it was, so its components stay numbers.
  if (!std::isfinite(angle)) return v;
  // Whole turns are taken off first. fmod keeps the sign, so negative angles still turn clockwise.
  // The vector is changed in place.
  return v.rotateBy(std::fmod(angle, 6.283185307179586), ZaGeVector3d::kZAxis);
}

ZaString ZaDbArcAlignedTextImpl::getAnsiText() const {
  ZaDbDatabase* db = database();
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  // A drawing that names no code page has no 8-bit form to give: the
  // filer's own conversion applies.
  if (cp == CP_UNDEFINED) return m_textString;
  // Without a big font, one conversion to the drawing's code page is enough.
  if (m_style.bigFontFileName().isEmpty()) return ZaString(ZaAnsiString(m_textString, cp));
  ZaCodePageId big = ZaCharMapper::getCpByBigFont(m_style.bigFontFileName());
  // A big font with no known code page is treated as using the drawing's own.
  if (big == 0) big = cp;
  ZaTextIterator it(m_textString.c_str(), -1, true, cp, nullptr, nullptr);
  ZaAnsiString out = it.convertToCodePage(big, cp);
  // Labels the bytes with the drawing's code page before they are wrapped in a string again.
  out.setCodepage(cp);
  return ZaString(out);
}

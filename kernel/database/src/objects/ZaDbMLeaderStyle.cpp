// Multileader styles: registration, defaults, accessors, naming in the
// style dictionary and the database's default style.
#include "database/objects/ZaDbMLeaderStyle.h"

#include <numbers>
#include <string_view>
#include <type_traits>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mleaderstyle {
// One step of the segment angle constraint, 15 degrees in radians.
constexpr double kAngleStep = std::numbers::pi / 12.0;
}  // namespace zadb_mleaderstyle

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMLeaderStyle, ZaDbObject)
ZaRxObjectPtr ZaDbMLeaderStyle::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbMLeaderStyle, kZaRxObjAttach); }
void ZaDbMLeaderStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // Registration may happen only once; a second call would replace a class descriptor that is
  // already in use.
  if (g_pZaDbMLeaderStyleDesc) throw ZaError(eExtendedError);
  g_pZaDbMLeaderStyleDesc = newZaRxClass(
      ZaDbFileLiterals::kMLeaderStyleClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1021, 25, 0xFFF,
      ZaDbFileLiterals::kMLeaderStyleDxfName, ZaDbFileLiterals::kMLeaderStyleAppName, appNameChangeFunc, 0x180);
}

// A new style holds only the defaults of its record. Values that depend on a database, such as the
// text style and the linetype, come later from setDatabaseDefaults.
ZaDbMLeaderStyle::ZaDbMLeaderStyle() : ZaDbObject(new ZaDbMLeaderStyleImpl) {}

namespace zadb_mleaderstyle {
// The lengths that depend on the drawing's units. init sets all other members without regard to
// the measurement system.
struct Sized {
  double landingGap, doglegLength, arrowSize, textHeight, alignSpace, breakSize;
};
// Used for a style that does not belong to a database yet, whatever the measurement system is.
constexpr Sized kNotResident{0.4, 2.0, 0.18, 0.2, 5.0, 0.125};
constexpr Sized kImperial{0.09, 0.36, 0.18, 0.18, 0.18, 0.125};
constexpr Sized kMetric{2.0, 8.0, 4.0, 4.0, 4.0, 3.75};
/// Class values by reference, the others by value, as the setters take them.
template <class T>
using Param = std::conditional_t<std::is_class_v<T>, const T&, T>;
}  // namespace zadb_mleaderstyle

// Resets the record to its defaults but keeps the description, the default text contents, the text
// style, the linetype and the recompute mark. setDatabaseDefaults relies on this for the
// description and then sets the two ids itself.
void ZaDbMLeaderStyleImpl::init(ZaDb::MeasurementValue measurement, bool notResident) {
  using namespace zadb_mleaderstyle;
  // Being outside a database outranks the measurement system. Inside one, every measurement other
  // than English takes the metric sizes.
  const Sized& s = notResident ? kNotResident : measurement == ZaDb::kEnglish ? kImperial : kMetric;
  const ZaString description = m_description, contents = m_defaultMTextContents;
  const ZaDbObjectId textStyle = m_textStyleId, linetype = m_leaderLineTypeId;
  const bool recompute = m_modifiedForRecompute;
  ZaDbMLeaderStyleImpl defaults;
  // Every filed member but the kept ones comes from a fresh record.
  m_drawMLeaderOrderType = defaults.m_drawMLeaderOrderType, m_drawLeaderOrderType = defaults.m_drawLeaderOrderType;
  m_contentType = defaults.m_contentType, m_textLeftAttachmentType = defaults.m_textLeftAttachmentType;
  m_textRightAttachmentType = defaults.m_textRightAttachmentType, m_textAngleType = defaults.m_textAngleType;
  m_textAlignmentType = defaults.m_textAlignmentType, m_blockConnectionType = defaults.m_blockConnectionType;
  m_firstSegmentAngleConstraint = m_secondSegmentAngleConstraint = 0.0;
  m_maxLeaderSegmentsPoints = 2, m_bitFlags = 0, m_leaderLineType = 1;
  m_leaderLineColor = defaults.m_leaderLineColor, m_leaderLineWeight = -2;
  m_enableDogleg = m_enableLanding = true;
  m_arrowSymbolId = m_blockContentId = ZaDbObjectId();
  m_textAlignAlwaysLeft = m_enableFrameText = false;
  m_textColor = defaults.m_textColor, m_blockColor = defaults.m_blockColor, m_blockScale = defaults.m_blockScale;
  m_enableBlockScale = m_enableBlockRotation = true;
  m_blockRotation = 0.0, m_scale = 1.0;
  m_overwritePropChanged = m_annotative = m_extendLeaderToText = false;
  m_textAttachmentDirection = 0, m_textTopAttachmentType = m_textBottomAttachmentType = 9;
  m_landingGap = s.landingGap, m_doglegLength = s.doglegLength, m_arrowSize = s.arrowSize;
  m_textHeight = s.textHeight, m_alignSpace = s.alignSpace, m_breakSize = s.breakSize;
  // The kept values go back last, so nothing assigned above can override them.
  m_description = description, m_defaultMTextContents = contents;
  m_textStyleId = textStyle, m_leaderLineTypeId = linetype, m_modifiedForRecompute = recompute;
}

// Clearing the modified state also clears the recompute mark, but setting it does not raise the
// mark. Only writable(true) does that, so a change that leaves the look alone does not ask for a
// recompute.
void ZaDbMLeaderStyleImpl::setModified(bool modified) {
  ZaDbObjectImpl::setModified(modified);
  if (!modified) m_modifiedForRecompute = false;
}

// An object of another class gives false, so callers can pass any object without checking its
// class first.
bool ZaDbMLeaderStyleImpl::isModifiedForRecompute(const ZaDbObject* object) {
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(object);
  return style && style->styleImpl()->m_modifiedForRecompute;
}

// Accepts at most 254 characters and none of the listed punctuation: \"A/B\" is refused, \"A-B\"
// is accepted. An empty name passes here, which is why setName tests for it separately.
bool ZaDbMLeaderStyleImpl::isValidName(const ZaString& name) {
  if (name.getLength() >= 255) return false;
  // The view is built with the string's own length and does not stop at a null character inside
  // the name.
  for (const wchar_t c : std::wstring_view(name.c_str(), std::size_t(name.getLength())))
    if (std::wstring_view(L"<>/\\\":;*+?|,").find(c) != std::wstring_view::npos) return false;
  return true;
}

// The top byte of the packed value tells the kind of colour. A known kind is stored as it is, for
// example 0xC3000007; a value such as 0x00FF0000, whose top byte is zero, falls back to by-layer.
void ZaDbMLeaderStyleImpl::setColorFromDxf(std::uint32_t packed, ZaCmColor& color) {
  const std::uint32_t method = packed >> 24;
  const bool kept = method == 0xC0 || method == 0xC1 || method == 0xC2 || method == 0xC3 || method == 0xC5 ||
                    method == 0xC8;
  if (kept)
    color.setColor(packed);
  else
    color = ZaCmColor(ZaCmEntityColor::kByLayer);
}

// Every setter goes through here. Write access is asserted before the mark is touched, and the
// mark stays raised until setModified(false).
ZaDbMLeaderStyleImpl* ZaDbMLeaderStyle::writable(bool markRecompute) {
  assertWriteEnabled();
  if (markRecompute) styleImpl()->m_modifiedForRecompute = true;
  return styleImpl();
}

// Plain accessors: read access for getters; write access for setters, the
// recompute mark for those that change the look of the multileaders.
#define ZADB_MLS_GET(Type, getter, member) \
  Type ZaDbMLeaderStyle::getter() const { return assertReadEnabled(), Type(styleImpl()->member); }
// Stored converts the value to the member's type, which lets enumerations be kept as 16-bit
// integers while callers see the enumeration.
#define ZADB_MLS_SET(Type, setter, member, mark, Stored) \
  void ZaDbMLeaderStyle::setter(zadb_mleaderstyle::Param<Type> value) { writable(mark)->member = Stored(value); }
#define ZADB_MLS_PROP(Type, Stored, getter, setter, member, mark) \
  ZADB_MLS_GET(Type, getter, member)                              \
  ZADB_MLS_SET(Type, setter, member, mark, Stored)

// The last argument of each entry tells whether the setter raises the recompute mark. A new
// property that alters how multileaders are drawn needs true here, or isModifiedForRecompute will
// not report its change.
ZADB_MLS_PROP(ZaString, ZaString, description, setDescription, m_description, false)
ZADB_MLS_PROP(std::uint32_t, std::uint32_t, bitFlags, setBitFlags, m_bitFlags, false)
ZADB_MLS_PROP(double, double, scale, setScale, m_scale, true)
ZADB_MLS_PROP(bool, bool, annotative, setAnnotative, m_annotative, true)
ZADB_MLS_PROP(ZaDbMLeaderStyle::ContentType, std::int16_t, contentType, setContentType, m_contentType, false)
ZADB_MLS_PROP(ZaDbMLeaderStyle::DrawMLeaderOrderType, std::int16_t, drawMLeaderOrderType, setDrawMLeaderOrderType,
              m_drawMLeaderOrderType, false)
ZADB_MLS_PROP(ZaDbMLeaderStyle::DrawLeaderOrderType, std::int16_t, drawLeaderOrderType, setDrawLeaderOrderType,
              m_drawLeaderOrderType, false)
ZADB_MLS_PROP(int, std::int32_t, maxLeaderSegmentsPoints, setMaxLeaderSegmentsPoints, m_maxLeaderSegmentsPoints,
              false)
ZADB_MLS_PROP(ZaDbMLeaderStyle::LeaderType, std::int16_t, leaderLineType, setLeaderLineType, m_leaderLineType, false)
ZADB_MLS_PROP(ZaCmColor, ZaCmColor, leaderLineColor, setLeaderLineColor, m_leaderLineColor, true)
ZADB_MLS_PROP(ZaDbObjectId, ZaDbObjectId, leaderLineTypeId, setLeaderLineTypeId, m_leaderLineTypeId, true)
ZADB_MLS_PROP(ZaDb::LineWeight, std::int32_t, leaderLineWeight, setLeaderLineWeight, m_leaderLineWeight, true)
ZADB_MLS_PROP(bool, bool, enableLanding, setEnableLanding, m_enableLanding, true)
ZADB_MLS_PROP(double, double, landingGap, setLandingGap, m_landingGap, true)
ZADB_MLS_PROP(bool, bool, enableDogleg, setEnableDogleg, m_enableDogleg, true)
ZADB_MLS_PROP(double, double, doglegLength, setDoglegLength, m_doglegLength, true)
ZADB_MLS_PROP(ZaDbObjectId, ZaDbObjectId, arrowSymbolId, setArrowSymbolId, m_arrowSymbolId, true)
ZADB_MLS_PROP(double, double, arrowSize, setArrowSize, m_arrowSize, true)
ZADB_MLS_PROP(ZaDbObjectId, ZaDbObjectId, textStyleId, setTextStyleId, m_textStyleId, true)
ZADB_MLS_PROP(ZaDbMLeaderStyle::TextAngleType, std::int16_t, textAngleType, setTextAngleType, m_textAngleType, true)
ZADB_MLS_PROP(ZaDbMLeaderStyle::TextAlignmentType, std::int16_t, textAlignmentType, setTextAlignmentType,
              m_textAlignmentType, true)
ZADB_MLS_PROP(bool, bool, textAlignAlwaysLeft, setTextAlignAlwaysLeft, m_textAlignAlwaysLeft, false)
ZADB_MLS_PROP(ZaCmColor, ZaCmColor, textColor, setTextColor, m_textColor, true)
ZADB_MLS_PROP(double, double, textHeight, setTextHeight, m_textHeight, true)
ZADB_MLS_PROP(bool, bool, enableFrameText, setEnableFrameText, m_enableFrameText, true)
ZADB_MLS_PROP(double, double, alignSpace, setAlignSpace, m_alignSpace, false)
ZADB_MLS_PROP(ZaDbObjectId, ZaDbObjectId, blockId, setBlockId, m_blockContentId, true)
ZADB_MLS_PROP(ZaCmColor, ZaCmColor, blockColor, setBlockColor, m_blockColor, true)
ZADB_MLS_PROP(ZaGeScale3d, ZaGeScale3d, blockScale, setBlockScale, m_blockScale, true)
ZADB_MLS_PROP(bool, bool, enableBlockScale, setEnableBlockScale, m_enableBlockScale, true)
ZADB_MLS_PROP(double, double, blockRotation, setBlockRotation, m_blockRotation, true)
ZADB_MLS_PROP(bool, bool, enableBlockRotation, setEnableBlockRotation, m_enableBlockRotation, true)
ZADB_MLS_PROP(ZaDbMLeaderStyle::BlockConnectionType, std::int16_t, blockConnectionType, setBlockConnectionType,
              m_blockConnectionType, true)
ZADB_MLS_GET(bool, overwritePropChanged, m_overwritePropChanged)
ZADB_MLS_PROP(double, double, breakSize, setBreakSize, m_breakSize, false)
ZADB_MLS_PROP(ZaDbMLeaderStyle::TextAttachmentDirection, std::int16_t, textAttachmentDirection,
              setTextAttachmentDirection, m_textAttachmentDirection, true)
ZADB_MLS_PROP(bool, bool, extendLeaderToText, setExtendLeaderToText, m_extendLeaderToText, true)

#undef ZADB_MLS_PROP
#undef ZADB_MLS_SET
#undef ZADB_MLS_GET

namespace zadb_mleaderstyle {
// Types 0 to 12 stand for multiples of 15 degrees, so type 3 gives 45 degrees and type 12 gives
// 180. A larger type is stored as 0, the same angle as type 0.
double angleOf(ZaDbMLeaderStyle::SegmentAngleType type) { return type > 12 ? 0.0 : double(type) * kAngleStep; }
ZaDbMLeaderStyle::SegmentAngleType typeOf(double angle) {
  // The cast cuts off the fraction, so an angle between two steps reports the lower one: 50
  // degrees is 3.33 steps and gives type 3.
  return ZaDbMLeaderStyle::SegmentAngleType(std::int16_t(angle / kAngleStep));
}
}  // namespace zadb_mleaderstyle

ZaDbMLeaderStyle::SegmentAngleType ZaDbMLeaderStyle::firstSegmentAngleConstraint() const {
  return assertReadEnabled(), zadb_mleaderstyle::typeOf(styleImpl()->m_firstSegmentAngleConstraint);
}
// The constraint is kept as an angle in radians, not as its type, and setting it does not raise
// the recompute mark.
void ZaDbMLeaderStyle::setFirstSegmentAngleConstraint(SegmentAngleType type) {
  writable(false)->m_firstSegmentAngleConstraint = zadb_mleaderstyle::angleOf(type);
}
ZaDbMLeaderStyle::SegmentAngleType ZaDbMLeaderStyle::secondSegmentAngleConstraint() const {
  return assertReadEnabled(), zadb_mleaderstyle::typeOf(styleImpl()->m_secondSegmentAngleConstraint);
}
void ZaDbMLeaderStyle::setSecondSegmentAngleConstraint(SegmentAngleType type) {
  writable(false)->m_secondSegmentAngleConstraint = zadb_mleaderstyle::angleOf(type);
}

namespace zadb_mleaderstyle {
// Returns the address of the member so that the getter and the setter share one mapping from
// direction to field. A direction without a field of its own throws.
std::int16_t* attachmentOf(ZaDbMLeaderStyleImpl* s, ZaDbMLeaderStyle::LeaderDirectionType direction) {
  switch (direction) {
    case ZaDbMLeaderStyle::kLeftLeader: return &s->m_textLeftAttachmentType;
    case ZaDbMLeaderStyle::kRightLeader: return &s->m_textRightAttachmentType;
    case ZaDbMLeaderStyle::kTopLeader: return &s->m_textTopAttachmentType;
    case ZaDbMLeaderStyle::kBottomLeader: return &s->m_textBottomAttachmentType;
    default: throw ZaError(eInvalidInput);
  }
}
}  // namespace zadb_mleaderstyle

ZaDbMLeaderStyle::TextAttachmentType ZaDbMLeaderStyle::textAttachmentType(LeaderDirectionType direction) const {
  assertReadEnabled();
  // The getter answers an unknown direction with the centre attachment before it reaches the
  // mapping. The setter has no such case, since there would be no member to store the value in.
  if (direction == kUnknownLeader) return kAttachmentCenter;
  return TextAttachmentType(*zadb_mleaderstyle::attachmentOf(styleImpl(), direction));
}
void ZaDbMLeaderStyle::setTextAttachmentType(TextAttachmentType type, LeaderDirectionType direction) {
  *zadb_mleaderstyle::attachmentOf(writable(true), direction) = type;
}

namespace zadb_mleaderstyle {
// Both getName and setName depend on the owner. A style that was never posted has no owner id and
// throws eOwnerNotSet; an owner that is not a dictionary throws eInvalidOwnerObject.
ZaSmartPtr<ZaDbDictionary> ownerDictionary(const ZaDbMLeaderStyle* style, ZaDb::OpenMode mode) {
  if (style->ownerId().isNull()) throw ZaError(eOwnerNotSet);
  ZaSmartPtr<ZaDbObject> owner;
  style->ownerId().openObject(owner, mode);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  return dict;
}
}  // namespace zadb_mleaderstyle

// The style does not store its name. The name is the key under which the owning dictionary holds
// the style's id, so the style must have been posted first.
ZaString ZaDbMLeaderStyle::getName() const {
  assertReadEnabled();
  return zadb_mleaderstyle::ownerDictionary(this, ZaDb::kForRead)->nameAt(objectId());
}

// Renaming changes the key in the owning dictionary and not the style, so the dictionary is opened
// for writing while the style needs only read access.
void ZaDbMLeaderStyle::setName(const ZaString& name) {
  if (name.isEmpty() || !ZaDbMLeaderStyleImpl::isValidName(name)) throw ZaError(eInvalidInput);
  assertReadEnabled();
  ZaSmartPtr<ZaDbDictionary> dict = zadb_mleaderstyle::ownerDictionary(this, ZaDb::kForWrite);
  // A name already in the dictionary is refused, and that includes the style's own current name.
  if (dict->has(name)) throw ZaError(eInvalidInput);
  if (!dict->setName(dict->nameAt(objectId()), name)) throw ZaError(eInvalidInput);
}

// Applies the defaults for a database, the style's own one if none is passed. With neither there
// is nothing to take the units and ids from, and the call throws.
void ZaDbMLeaderStyle::setDatabaseDefaults(ZaDbDatabase* db) {
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbMLeaderStyleImpl* s = writable(false);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // This must come before the assignments below, because init resets the attachment and colours
  // that they set. The second argument looks at the style's own database and not at db, so a style
  // not yet posted gets the non-resident sizes even when db is given.
  s->init(impl->getMEASUREMENT(), database() == nullptr);
  ZaSmartPtr<ZaDbSymbolTable> styles =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
  // The id stays null if the text style table cannot be opened as a symbol table.
  s->m_textStyleId = styles ? styles->getAt(ZaDbFileLiterals::kTextStyleStandard) : ZaDbObjectId();
  s->m_leaderLineTypeId = impl->dbIds().linetypeByBlock;
  s->m_textLeftAttachmentType = kAttachmentMiddleOfTop;
  s->m_leaderLineColor = s->m_textColor = ZaCmColor(ZaCmEntityColor::kByBlock);
}

ZaDbObjectId ZaDbMLeaderStyle::postMLeaderStyleToDb(ZaDbDatabase* db, const ZaString& name) {
  if (name.isEmpty()) throw ZaError(eInvalidInput);
  // A style that is already in a database keeps its place: its id is returned, and the given name
  // is not used.
  if (database()) return objectId();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).openObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  // The style joins the database with the dictionary as its owner first, and only then gets its
  // entry under the name.
  db->addZaDbObject(this, dict->objectId());
  return dict->setAt(name, this);
}

namespace zadb_mleaderstyle {
/// The first style of the dictionary in the order the entries were added.
ZaDbObjectId firstStyleOf(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict ? dict->newIterator(ZaRx::kDictIdOrder) : nullptr;
  // Gives a null id when there is no dictionary or it is empty, which the caller takes as a sign
  // to create a style.
  return it && !it->done() ? it->objectId() : ZaDbObjectId();
}

/// Reports the entry of another class and hands its id and key to `style`.
void repairEntry(ZaDbDatabase* db, ZaDbObject* bad, ZaDbMLeaderStyle* style, ZaAuditInfo* audit) {
  audit->errorsFound(1);
  ZaString name, value, validation;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).openObject(ZaDb::kForRead).get());
  name.format(L"%ls Dictionary", ZaDbFileLiterals::kDictMleaderStyle);
  // The key has to be looked up now, while the entry still belongs to the bad object; after the
  // hand-over below the id and key are those of the new style.
  value.format(L"Entry object %ls", (dict ? dict->nameAt(bad->objectId()) : ZaString()).c_str());
  validation.format(L"Object of class %ls can't be cast to %ls.", bad->isA()->name().c_str(),
                    ZaDbMLeaderStyle::desc()->name().c_str());
  audit->printError(name, value, validation, L"Repaired");
  audit->errorsFixed(1);
  // The caller opened the object for reading only, so it is upgraded to write access before it
  // gives up its identity.
  bad->upgradeOpen();
  bad->handOverTo(style);
}
}  // namespace zadb_mleaderstyle

// Makes sure the database's current multileader style is really one. A usable style ends the check
// early; otherwise a new Standard style is made, which either takes over the entry of the wrong
// class or is posted as a new entry and becomes current.
void zadbVerifyDefMLeaderStyle(ZaDbDatabase* db, ZaAuditInfo* audit) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbObjectId id = impl->getCMLEADERSTYLE();
  if (id.isNull()) {
    id = zadb_mleaderstyle::firstStyleOf(db);
    if (!id.isNull() && !audit) return impl->setCMLEADERSTYLE(id);
  }
  ZaSmartPtr<ZaDbObject> current;
  // If the id is null or cannot be opened, current stays empty and the new style is posted further
  // down. An object of another class stays in current so that it can be repaired.
  if (!id.isNull() && id.openObject(current, ZaDb::kForRead) == eOk) {
    if (ZaDbMLeaderStyle::cast(current.get())) return;
    // Replacing an object of another class is left to an audit; in ordinary use it is an error.
    if (!audit) throw ZaError_NotThatKindOfClass(current->isA(), ZaDbMLeaderStyle::desc());
  }
  // The class has to be registered by rxInit before a style can be created.
  if (!ZaDbMLeaderStyle::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::createObject();
  style->setDescription(ZaDbFileLiterals::kMLeaderStyleStandard);
  // current can be set here only during an audit, because without one the test above has already
  // thrown. repairEntry can therefore use audit without checking it.
  if (current) zadb_mleaderstyle::repairEntry(db, current.get(), style.get(), audit);
  else impl->setCMLEADERSTYLE(style->postMLeaderStyleToDb(db, ZaDbFileLiterals::kMLeaderStyleStandard));
  // The defaults come after the style has entered the database; before that, init would choose the
  // non-resident sizes. The description set above survives the reset.
  style->setDatabaseDefaults(db);
}

// The section view style: registration, accessors, the exclude-character
// check, defaults, the current style and adding to a drawing.
#include "entities/viewstyle/ZaDbSectionViewStyle.h"

#include <cmath>
#include <cwctype>
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

// Holds the settings of a section view style and keeps them in a ZaDbSectionViewStyleImpl, which
// the class reaches through sectionImpl(). Setters that store a value directly call
// changeForRecompute() first, and getters assert read access before touching the member.
// setDefault() fills the implementation from a drawing, with one set of sizes for metric drawings
// and another for the rest. A finished style enters a drawing through postViewStyleToDb(), while
// defaultSectionViewStyle() finds the drawing's current style or sets up a standard one.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbSectionViewStyle, ZaDbModelDocViewStyle)
ZaRxObjectPtr ZaDbSectionViewStyle::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbSectionViewStyle, kZaRxObjAttach);
}
void ZaDbSectionViewStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor doubles as the registered mark, so a second registration throws instead of
  // replacing a class description that is in use.
  if (g_pZaDbSectionViewStyleDesc) throw ZaError(eExtendedError);
  // The parent's descriptor is fetched during this call, so ZaDbModelDocViewStyle has to be
  // registered before this class.
  g_pZaDbSectionViewStyleDesc =
      newZaRxClass(vlit::kSectionClassName, ZaDbModelDocViewStyle::desc(), &pseudoConstructor, ZaDb::kDHL_1800, 0,
                   0x401, vlit::kSectionDxfName, vlit::kAppName, appNameChangeFunc, 0x180);
}

// The base class receives the section-specific implementation object here, and sectionImpl()
// depends on it being of that type. Nothing here needs a database; the drawing-dependent values
// are set in setDefault().
ZaDbSectionViewStyle::ZaDbSectionViewStyle() : ZaDbModelDocViewStyle(new ZaDbSectionViewStyleImpl) {}

// Getters check read access and hand out a copy; setters store the value
// as given and mark the style for recompute.
#define ZA_SECTION_PROPERTY(Type, ArgType, getter, setter, member)                                          \
  Type ZaDbSectionViewStyle::getter() const { return assertReadEnabled(), Type(sectionImpl()->member); }    \
  ZaResult ZaDbSectionViewStyle::setter(ArgType value) {                                                    \
    changeForRecompute();                                                                                   \
    sectionImpl()->member = decltype(sectionImpl()->member)(value);                                         \
    return eOk;                                                                                             \
  }

// Each use expands to one getter and one setter. Enumerations such as the label attachment are
// held as 32-bit integers, so that the filing code can read and write them directly; the decltype
// cast in the setter turns the enumeration into that integer and the cast in the getter turns it
// back.
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, identifierStyleId, setIdentifierStyleId, m_identifierStyle)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, identifierColor, setIdentifierColor, m_identifierColor)
ZA_SECTION_PROPERTY(double, double, identifierHeight, setIdentifierHeight, m_identifierHeight)
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, arrowStartSymbolId, setArrowStartSymbolId, m_arrowStartSymbol)
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, arrowEndSymbolId, setArrowEndSymbolId, m_arrowEndSymbol)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, arrowSymbolColor, setArrowSymbolColor, m_arrowSymbolColor)
ZA_SECTION_PROPERTY(double, double, arrowSymbolSize, setArrowSymbolSize, m_arrowSymbolSize)
ZA_SECTION_PROPERTY(double, double, arrowSymbolExtensionLength, setArrowSymbolExtensionLength, m_arrowExtensionLength)
ZA_SECTION_PROPERTY(ZaDb::LineWeight, ZaDb::LineWeight, planeLineWeight, setPlaneLineWeight, m_planeLineWeight)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, planeLineColor, setPlaneLineColor, m_planeLineColor)
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, planeLineTypeId, setPlaneLineTypeId, m_planeLinetype)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, bendLineColor, setBendLineColor, m_bendLineColor)
ZA_SECTION_PROPERTY(ZaDb::LineWeight, ZaDb::LineWeight, bendLineWeight, setBendLineWeight, m_bendLineWeight)
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, bendLineTypeId, setBendLineTypeId, m_bendLinetype)
ZA_SECTION_PROPERTY(double, double, bendLineLength, setBendLineLength, m_bendLineLength)
ZA_SECTION_PROPERTY(double, double, endLineLength, setEndLineLength, m_endLineLength)
ZA_SECTION_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, viewLabelTextStyleId, setViewLabelTextStyleId, m_labelTextStyle)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, viewLabelTextColor, setViewLabelTextColor, m_labelTextColor)
ZA_SECTION_PROPERTY(double, double, viewLabelTextHeight, setViewLabelTextHeight, m_labelTextHeight)
ZA_SECTION_PROPERTY(double, double, viewLabelOffset, setViewLabelOffset, m_labelOffset)
ZA_SECTION_PROPERTY(ZaDbModelDocViewStyle::AttachmentPoint, AttachmentPoint, viewLabelAttachment,
                    setViewLabelAttachment, m_labelAttachment)
ZA_SECTION_PROPERTY(ZaDbModelDocViewStyle::TextAlignment, TextAlignment, viewLabelAlignment, setViewLabelAlignment,
                    m_labelAlignment)
ZA_SECTION_PROPERTY(ZaString, const ZaString&, hatchPattern, setHatchPattern, m_hatchPattern)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, hatchColor, setHatchColor, m_hatchColor)
ZA_SECTION_PROPERTY(ZaCmColor, const ZaCmColor&, hatchBackgroundColor, setHatchBackgroundColor, m_hatchBackgroundColor)
ZA_SECTION_PROPERTY(double, double, hatchScale, setHatchScale, m_hatchScale)
ZA_SECTION_PROPERTY(ZaCmTransparency, const ZaCmTransparency&, hatchTransparency, setHatchTransparency,
                    m_hatchTransparency)
ZA_SECTION_PROPERTY(ZaDbSectionViewStyle::IdentifierPosition, IdentifierPosition, viewIdentifierPosition,
                    setViewIdentifierPosition, m_viewIdentifierPosition)
ZA_SECTION_PROPERTY(double, double, viewIdentifierOffset, setViewIdentifierOffset, m_viewIdentifierOffset)
ZA_SECTION_PROPERTY(ZaDbSectionViewStyle::ArrowDirection, ArrowDirection, arrowPosition, setArrowPosition,
                    m_arrowPosition)
ZA_SECTION_PROPERTY(double, double, endLineOvershoot, setEndLineOvershoot, m_endLineOvershoot)
#undef ZA_SECTION_PROPERTY

const ZaArray<double>& ZaDbSectionViewStyle::hatchAngles() const {
  // Unlike the getters made by the macro, this hands out a reference to the stored array. It shows
  // later changes to the style and must not outlive it, so a caller that needs a stable list has
  // to copy it.
  return assertReadEnabled(), sectionImpl()->m_hatchAngles;
}
ZaResult ZaDbSectionViewStyle::setHatchAngles(const ZaArray<double>& angles) {
  changeForRecompute();
  sectionImpl()->m_hatchAngles = angles;
  return eOk;
}

// With a mask of several bits this is true as soon as one of them is set, not only when all are.
bool ZaDbSectionViewStyle::flag(std::int32_t bit) const { return assertReadEnabled(), (sectionImpl()->m_sectionFlags & bit) != 0; }
// Changes only the bits in the mask and keeps the others, so independent options can share the one
// word that is filed.
ZaResult ZaDbSectionViewStyle::setFlag(std::int32_t bit, bool on) {
  changeForRecompute();
  std::int32_t& flags = sectionImpl()->m_sectionFlags;
  // For example, 0x66 with bit 0x08 turned on gives 0x6E, and turning off 0x20 after that gives
  // 0x4E.
  flags = on ? (flags | bit) : (flags & ~bit);
  return eOk;
}

namespace zadb_sectionstyle {
/// Every comma-separated item trims to at most one character.
bool validExcludeList(const ZaString& list) {
  // The scan needs find and indexing by position, so it works on its own wide string and leaves
  // the caller's list untouched.
  const std::wstring text(list.c_str());
  // The test is <= so that the empty item after a trailing comma, or an empty text, still gets a
  // pass. For "I, O," the starts are 0, 2 and 5; 5 equals the length and yields an empty item,
  // then start becomes 6 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(L',', start);
    // The last item has no comma behind it and runs to the end of the text.
    if (end == std::wstring::npos) end = text.size();
    // The item is the half-open range from a to b, and trimming moves the two ends towards each
    // other. The a < b tests stop an item of blanks at zero length, which is accepted.
    std::size_t a = start, b = end;
    while (a < b && std::iswspace(text[a])) ++a;
    while (b > a && std::iswspace(text[b - 1])) --b;
    // The length is counted in wchar_t units after trimming. In "I, O" the second item shrinks
    // from two units to one and passes, while "I, OQ" leaves two and fails the whole list.
    if (b - a > 1) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace zadb_sectionstyle

ZaString ZaDbSectionViewStyle::identifierExcludeCharacters() const {
  return assertReadEnabled(), sectionImpl()->m_excludeCharacters;
}
ZaResult ZaDbSectionViewStyle::setIdentifierExcludeCharacters(const ZaString& list) {
  // The check comes before changeForRecompute(), so a refused list leaves the style unchanged and
  // unmarked. An empty list is valid and excludes nothing.
  if (!list.isEmpty() && !zadb_sectionstyle::validExcludeList(list)) return eInvalidInput;
  changeForRecompute();
  sectionImpl()->m_excludeCharacters = list;
  return eOk;
}

ZaString ZaDbSectionViewStyle::viewLabelPattern() const { return assertReadEnabled(), sectionImpl()->m_labelPattern; }
ZaString ZaDbSectionViewStyle::getViewLabelPattern(ZaDbField* field) const {
  assertReadEnabled();
  if (field) throw ZaError(eNotImplementedYet);
  return sectionImpl()->m_labelPattern;
}
// This setter only asserts write access itself. It passes the stored text, the new text and the
// field to the shared implementation and returns that result, so a caller should look at it rather
// than expect eOk.
ZaResult ZaDbSectionViewStyle::setViewLabelPattern(const ZaString& pattern, const ZaDbField* field) {
  assertWriteEnabled();
  return sectionImpl()->setViewLabelPattern(this, sectionImpl()->m_labelPattern, pattern, field);
}

namespace zadb_sectionstyle {
/// PHANTOM2 when the drawing has it, else CONTINUOUS.
ZaDbObjectId imperialPlaneLinetype(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object = db->getLinetypeTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  // The opened object is cast before use, and one that is not a symbol table raises an error
  // instead of being dereferenced as null.
  if (!table) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId found = table->getAt(ZaString(vlit::kPlaneLinetype), false);
  return found.isNull() ? db->getLinetypeContinuousId() : found;
}

// 0, 90, 15, 75, -15 and 105 degrees.
constexpr double kDefaultAngles[] = {0.0, M_PI / 2, M_PI / 12, 5 * M_PI / 12, -M_PI / 12, 7 * M_PI / 12};
}  // namespace zadb_sectionstyle

// Fills the whole section part in two stages: first the values common to all drawings, then those
// that depend on whether the drawing is metric. The base class defaults go first, so a value set
// here wins if both set it.
void ZaDbSectionViewStyleImpl::setDefault(ZaDbObject* object, ZaDbDatabase* db) {
  ZaDbModelDocViewStyleImpl::setDefault(object, db);
  // The argument is replaced by the database that databaseFor() settles on, and the text style and
  // linetype ids below all come from that one. This has to stay ahead of the first use of db.
  db = databaseFor(object, db);
  m_identifierStyle = m_labelTextStyle = db->getTextStyleStandardId();
  m_identifierColor = m_planeLineColor = m_bendLineColor = m_labelTextColor = m_hatchColor =
      ZaCmColor(ZaCmEntityColor::kByLayer);
  // Colour index 256 is the ByLayer index, so the arrow symbols follow the layer like the other
  // colours set just above.
  m_arrowSymbolColor.setColorIndex(256);
  m_hatchBackgroundColor = ZaCmColor(ZaCmEntityColor::kNone);
  m_excludeCharacters = vlit::kExcludeCharacters;
  m_arrowStartSymbol = m_arrowEndSymbol = ZaDbObjectId::kNull;
  // Line weights are in hundredths of a millimetre: 0.50 mm for bend lines and 0.25 mm for the
  // plane line.
  m_bendLineWeight = ZaDb::LineWeight(50);
  m_planeLineWeight = ZaDb::LineWeight(25);
  m_bendLinetype = db->getLinetypeContinuousId();
  m_labelAlignment = ZaDbModelDocViewStyle::kAlignCenter;
  m_hatchPattern = vlit::kHatchPattern;
  m_hatchScale = 1.0;
  m_hatchTransparency = ZaCmTransparency();
  // The loop below appends, so without the clear a second call would leave twelve angles instead
  // of six.
  m_hatchAngles.clear();
  for (double angle : zadb_sectionstyle::kDefaultAngles) m_hatchAngles.append(angle);
  m_reserved1 = m_reserved2 = false;
  const bool metric = isMetric(db);
  // The two words share bits 0x02, 0x04 and 0x40. Metric adds 0x20 and the other case adds 0x08.
  m_sectionFlags = metric ? 0x66 : 0x4E;
  // The two sets are not conversions of each other by one factor: 5.0 to 0.24 is about 20.8, but
  // the label offsets 15.0 to 0.75 are exactly 20. Change both values of a pair by hand.
  m_identifierHeight = m_arrowSymbolSize = m_bendLineLength = m_endLineLength = m_labelTextHeight =
      metric ? 5.0 : 0.24;
  m_arrowExtensionLength = metric ? 10.0 : 0.48;
  // The linetype table is searched only for non-metric drawings, so a metric one never meets the
  // error that the search can throw.
  m_planeLinetype = metric ? db->getLinetypeContinuousId() : zadb_sectionstyle::imperialPlaneLinetype(db);
  m_labelOffset = metric ? 15.0 : 0.75;
  m_labelAttachment = metric ? ZaDbModelDocViewStyle::kAboveView : ZaDbModelDocViewStyle::kBelowView;
  m_labelPattern = metric ? vlit::kSectionLabelMetric : vlit::kSectionLabelImperial;
  m_viewIdentifierPosition = metric ? ZaDbSectionViewStyle::kEndCuttingPlane : ZaDbSectionViewStyle::kStartDirectionArrow;
  m_viewIdentifierOffset = metric ? 2.5 : 0.18;
  m_arrowPosition = metric ? ZaDbSectionViewStyle::kTowardsCuttingPlane : ZaDbSectionViewStyle::kAwayFromCuttingPlane;
  m_endLineOvershoot = metric ? 2.5 : 0.0;
}

ZaDbObjectId ZaDbSectionViewStyle::postViewStyleToDb(ZaDbDatabase* db, const ZaString& name) {
  if (name.isEmpty()) throw ZaError(eInvalidInput);
  // A style that already has an id is not added again: its id is returned and the name is not
  // used. Because this precedes the database check, db may be null for such a style, though an
  // empty name still throws.
  if (!objectId().isNull()) return objectId();
  if (!db) throw ZaError(eNoDatabase);
  return addToDictionary(this, db->getSectionViewStyleDictionaryId(true), name);
}

ZaDbObjectId ZaDbSectionViewStyle::defaultSectionViewStyle(ZaDbDatabase* db, bool createIfNotFound) {
  if (!db) throw ZaError(eNoDatabase);
  const ZaDbObjectId current = db->getCVIEWSECTIONSTYLE();
  // With createIfNotFound false the stored id comes back as it is, even when null or erased, so
  // the caller must test it. With true, a null or erased id leads on to the standard style.
  if ((!current.isNull() && !current.isErased()) || !createIfNotFound) return current;
  const ZaDbObjectId id = standardStyle(db, db->getSectionViewStyleDictionaryId(true), desc());
  // The standard style is also made current, so that later calls can return at the check above.
  db->setCVIEWSECTIONSTYLE(id);
  return id;
}

ZaSmartPtr<ZaDbObject> ZaDbSectionViewStyle::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                      bool primary) const {
  // The dictionary getter is passed as a member pointer, which lets the cloning code shared by
  // view styles ask a database for its section style dictionary without knowing this class.
  return cloneIntoStyleDictionary(mapping, owner, primary, &ZaDbDatabase::getSectionViewStyleDictionaryId);
}

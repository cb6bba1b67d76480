// Multiline styles: registration in the DWG class map, accessors, ordered
// elements, names, audit and the default style.
#include "database/objects/ZaDbMlineStyle.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mlinestyle {
constexpr std::uint16_t kSlot = 73;
}  // namespace zadb_mlinestyle

// The description is held in the slot of the DWG class map that rxInit fills, so rxInit has to run
// before code that asks for it.
ZaRxClass* ZaDbMlineStyle::desc() { return g_zaDbRegistredDwgClasses[zadb_mlinestyle::kSlot]; }
ZaRxClass* ZaDbMlineStyle::isA() const { return g_zaDbRegistredDwgClasses[zadb_mlinestyle::kSlot]; }
ZaRxObject* ZaDbMlineStyle::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // A class not answered here is passed on to the base class; a null class gets null.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, desc())) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbMlineStyle> ZaDbMlineStyle::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbMlineStyle>();
  // Attaching adopts the reference that queryX hands out instead of adding another.
  return ZaSmartPtr<ZaDbMlineStyle>(static_cast<ZaDbMlineStyle*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbMlineStyle> ZaDbMlineStyle::createObject() {
  return ZaSmartPtr<ZaDbMlineStyle>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbMlineStyle::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbMlineStyle, kZaRxObjAttach); }
void ZaDbMlineStyle::rxInit() { rxInit(nullptr); }
void ZaDbMlineStyle::rxUninit() { zaDbDwgClassMap()->uninitEntry(zadb_mlinestyle::kSlot); }
void ZaDbMlineStyle::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(zadb_mlinestyle::kSlot, ZaDbObject::desc(), &pseudoConstructor);
}

ZaDbMlineStyle::ZaDbMlineStyle() : ZaDbObject(new ZaDbMlineStyleImpl) {}

int ZaDbMlineStyleImpl::addElement(double offset, const ZaCmColor& color, const ZaDbObjectId& linetype, bool ordered) {
  int at = int(m_segments.length());
  if (ordered)
    for (at = 0; at < int(m_segments.length()) && offset < m_segments[unsigned(at)].offset;) ++at;
  m_segments.insertAt(unsigned(at), Segment{color, linetype, offset});
  return at;
}

// An empty name passes too. The limit of 31 must match the length that repaired() cuts to.
bool ZaDbMlineStyleImpl::isValidName(const ZaString& name) { return name.getLength() <= 31 && name.find(L' ') < 0; }

void ZaDbMlineStyle::setName(const ZaString& name) {
  // Checked before write access is asked for, so a refused name leaves the object untouched.
  if (!ZaDbMlineStyleImpl::isValidName(name)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->m_name = name;
}
ZaString ZaDbMlineStyle::name() const { return assertReadEnabled(), styleImpl()->m_name; }
void ZaDbMlineStyle::setDescription(const ZaString& text) { assertWriteEnabled(), styleImpl()->m_description = text; }
ZaString ZaDbMlineStyle::description() const { return assertReadEnabled(), styleImpl()->m_description; }
std::uint16_t ZaDbMlineStyle::flags() const { return assertReadEnabled(), styleImpl()->m_flags; }
void ZaDbMlineStyle::setFlags(std::uint16_t flags) { assertWriteEnabled(), styleImpl()->m_flags = flags; }
ZaCmColor ZaDbMlineStyle::fillColor() const { return assertReadEnabled(), styleImpl()->m_fillColor; }
void ZaDbMlineStyle::setFillColor(const ZaCmColor& color) { assertWriteEnabled(), styleImpl()->m_fillColor = color; }
double ZaDbMlineStyle::startAngle() const { return assertReadEnabled(), styleImpl()->m_startAngle; }
void ZaDbMlineStyle::setStartAngle(double angle) { assertWriteEnabled(), styleImpl()->m_startAngle = angle; }
double ZaDbMlineStyle::endAngle() const { return assertReadEnabled(), styleImpl()->m_endAngle; }
void ZaDbMlineStyle::setEndAngle(double angle) { assertWriteEnabled(), styleImpl()->m_endAngle = angle; }
int ZaDbMlineStyle::numElements() const { return assertReadEnabled(), int(styleImpl()->m_segments.length()); }

void ZaDbMlineStyle::getElementAt(int index, double& offset, ZaCmColor& color, ZaDbObjectId& linetype) const {
  assertReadEnabled();
  const ZaDbMlineStyleImpl::Segment& s = styleImpl()->m_segments[unsigned(index)];
  offset = s.offset;
  color = s.color;
  linetype = s.linetype;
}

// The unnamed flag has no effect: the element goes to its place by offset, and the answer is the
// index it got there.
int ZaDbMlineStyle::addElement(double offset, const ZaCmColor& color, const ZaDbObjectId& linetype, bool) {
  assertWriteEnabled();
  return styleImpl()->addElement(offset, color, linetype, true);
}

void ZaDbMlineStyle::setElement(int index, double offset, const ZaCmColor& color, const ZaDbObjectId& linetype) {
  // The cast turns a negative index into a large unsigned one, -1 into 4294967295, so a single
  // comparison refuses both ends.
  if (unsigned(index) >= styleImpl()->m_segments.length()) throw ZaError(eInvalidIndex);
  assertWriteEnabled();
  // A new offset can move the element, so it is taken out and inserted again. In 0.5, 0, -0.5,
  // setting element 0 to offset -1 makes it element 2.
  styleImpl()->m_segments.removeAt(unsigned(index));
  styleImpl()->addElement(offset, color, linetype, true);
}

void ZaDbMlineStyle::removeElementAt(int index) {
  if (unsigned(index) >= styleImpl()->m_segments.length()) throw ZaError(eInvalidIndex);
  assertWriteEnabled();
  // The elements behind it move down by one, so indices a caller has kept shift.
  styleImpl()->m_segments.removeAt(unsigned(index));
}

void ZaDbMlineStyle::initMlineStyle() {
  assertWriteEnabled();
  ZaDbMlineStyleImpl& s = *styleImpl();
  // Pi/2, the same 90 degrees that auditAngle falls back to.
  s.m_startAngle = s.m_endAngle = 1.5707963267948966;
  s.m_flags = 0;
  s.m_description = ZaString();
  s.m_name = ZaString();
  s.m_fillColor = ZaCmColor(ZaCmEntityColor::kByBlock);
  // No element is left, a state that audit reports, so the caller adds elements afterwards.
  s.m_segments.setLogicalLength(0);
}

void ZaDbMlineStyle::set(const ZaDbMlineStyle& source, bool) { copyFrom(&source); }

namespace zadb_mlinestyle {
/// `name` cut to 31 characters with its spaces made '_'.
ZaString repaired(const ZaString& name) {
  ZaString out = name.getLength() > 31 ? name.left(31) : name;
  // One character replaces one, so the cut length still holds: "My Style" becomes "My_Style".
  out.replace(L' ', L'_');
  return out;
}

/// The first of `base`, then `base` with the suffixes 0, 1, 2 ... (the
/// suffix replacing its last characters past 30), that `dict` lacks.
ZaString uniqueIn(const ZaDbDictionary& dict, const ZaString& base) {
  // With "Style" taken, the loop tries "Style0", then "Style1". A base of 30 characters gives up
  // its last one to a one-digit suffix, and a base of 31 stays at 31, so the answer still fits
  // isValidName.
  const int length = base.getLength();
  ZaString candidate = base;
  for (int k = 0; dict.has(candidate); ++k) {
    const ZaString suffix = ZaString().format(L"%d", k);
    candidate = length + suffix.getLength() > 30 ? base.left(std::max(0, length - suffix.getLength())) + suffix
                                                  : base + suffix;
  }
  return candidate;
}

ZaDbBaseHostAppServices* hostOf(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db ? db->appServices() : nullptr;
}
}  // namespace zadb_mlinestyle

void ZaDbMlineStyleImpl::fixName(ZaAuditInfo* info) {
  using namespace zadb_mlinestyle;
  if (isValidName(m_name)) return;
  auto* style = dynamic_cast<ZaDbMlineStyle*>(getObject());
  if (info) {
    ZaDbAuditReporter report{getObject(), info, style ? hostOf(style) : nullptr};
    report.report(report.text(649, m_name.c_str()), report.text(563), report.text(584));
    report.close(info->fixErrors());
    // An audit that does not fix reports the name and keeps it; a call without audit info repairs
    // it with no report.
    if (!info->fixErrors()) return;
  }
  ZaString name = repaired(m_name);
  // Write access is needed because the dictionary entry is renamed below. When no owner opens,
  // just the style's own name changes.
  ZaSmartPtr<ZaDbObject> owner = style ? style->ownerId().openObject(ZaDb::kForWrite) : ZaSmartPtr<ZaDbObject>();
  if (owner) {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
    if (!dict) throw ZaError(eNotThatKindOfClass);
    name = uniqueIn(*dict, name);
    // The entry is found by the old name, so m_name is replaced after this call.
    dict->setName(m_name, name);
  }
  m_name = name;
}

void ZaDbMlineStyle::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbObject::appendToOwner(pair, owner, mapping);
  // Just the binding of an xref goes further: there the dictionary entry can carry another name
  // than the style, and the style follows the entry.
  if (mapping.insertingXrefBlockId().isNull() || mapping.deepCloneContext() != ZaDb::kCloneXrefBind) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner);
  if (!dict) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator();
  if (!it->setPosition(objectId())) return;
  const ZaString entry = it->name();
  if (entry == styleImpl()->m_name) return;
  assertWriteEnabled();
  // An entry name may hold spaces or run past 31 characters, which isValidName refuses for a
  // style, so the repaired form is stored.
  styleImpl()->m_name = zadb_mlinestyle::repaired(entry);
}

namespace zadb_mlinestyle {
/// One cap angle outside 10..170 degrees, reported and, when fixing, set
/// to 90 degrees.
void auditAngle(ZaDbAuditReporter& report, double& angle, unsigned valueMessage, bool fix) {
  const double degrees = angle / 3.14159265358979323846 * 180.0;
  // An angle of 10 degrees read from a file is a hair below 10 in radians.
  if (degrees > 10.0 - 1e-10 && degrees < 170.0 + 1e-10) return;
  // Reported whether or not it is fixed. An angle of 0.1 radians is about 5.73 degrees, so it is
  // reported and, when fixing, becomes 90.
  report.report(report.text(valueMessage, degrees), report.text(560, 10.0, 170.0), report.text(571, 90.0));
  if (fix) angle = 1.5707963267948966;
}
}  // namespace zadb_mlinestyle

void ZaDbMlineStyleImpl::audit(ZaAuditInfo* info) {
  using namespace zadb_mlinestyle;
  ZaDbObjectImpl::audit(info);
  auto* style = dynamic_cast<ZaDbMlineStyle*>(getObject());
  ZaDbBaseHostAppServices* services = style ? hostOf(style) : nullptr;
  ZaDbDatabase* db = style ? style->database() : nullptr;
  // Null for a style without a database; otherwise the replacement for the linetypes that fail
  // below.
  const ZaDbObjectId byLayer = db ? ZaDbDatabaseImpl::getImpl(db)->dbIds().linetypeByLayer : ZaDbObjectId();
  const bool fix = info->fixErrors();
  ZaDbAuditReporter report{getObject(), info, services};
  zaDbAuditColor(m_fillColor, info, services, style, 643);
  auditAngle(report, m_startAngle, 644, fix);
  auditAngle(report, m_endAngle, 645, fix);
  // Tested before the loop, so that an element added by the fix is audited like the rest.
  if (m_segments.isEmpty()) {
    report.report(report.text(646, 0), report.text(558, 1, 16), report.text(569, 1));
    if (fix) addElement(0.0, ZaCmColor(ZaCmEntityColor::kByLayer), byLayer, false);
  }
  for (unsigned i = 0; i < m_segments.length(); ++i) {
    Segment& e = m_segments[i];
    // A null id and an id that cannot be opened for read both count as a missing linetype.
    if (e.linetype.isNull() || !e.linetype.openObject(ZaDb::kForRead)) {
      report.report(report.text(647, int(i), zaDbGetObjectIdName(e.linetype).c_str()), report.text(563), L"ByLayer");
      if (fix) e.linetype = byLayer;
    }
    zaDbAuditColor(e.color, info, services, style, 648, i);
  }
  // Closed before fixName, which makes and closes a reporter of its own for the name.
  report.close(fix);
  fixName(info);
}

ZaSmartPtr<ZaDbMlineStyle> ZaDbUtils::createDefaultMlineStyle(const ZaDbObjectId& byLayerLinetype) {
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  style->setName(ZaDbFileLiterals::kMlineStyleStandard);
  const ZaCmColor byLayer(ZaCmEntityColor::kByLayer);
  // The order of the two calls does not matter, as elements sort by falling offset: 0.5 gets index
  // 0 and -0.5 index 1. No dictionary entry is made here; that is left to the caller.
  style->addElement(0.5, byLayer, byLayerLinetype);
  style->addElement(-0.5, byLayer, byLayerLinetype);
  return style;
}

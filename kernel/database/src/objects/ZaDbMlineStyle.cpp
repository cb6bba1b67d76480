// Multiline styles: registration in the DWG class map, accessors, ordered
// elements and the default style.
#include "database/objects/ZaDbMlineStyle.h"

#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mlinestyle {
constexpr std::uint16_t kSlot = 73;
}  // namespace zadb_mlinestyle

ZaRxClass* ZaDbMlineStyle::desc() { return g_zaDbRegistredDwgClasses[zadb_mlinestyle::kSlot]; }
ZaRxClass* ZaDbMlineStyle::isA() const { return g_zaDbRegistredDwgClasses[zadb_mlinestyle::kSlot]; }
ZaRxObject* ZaDbMlineStyle::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, desc())) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbMlineStyle> ZaDbMlineStyle::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbMlineStyle>();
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

void ZaDbMlineStyle::setName(const ZaString& name) {
  if (name.getLength() > 31 || name.find(L' ') >= 0) throw ZaError(eInvalidInput);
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

int ZaDbMlineStyle::addElement(double offset, const ZaCmColor& color, const ZaDbObjectId& linetype, bool) {
  assertWriteEnabled();
  return styleImpl()->addElement(offset, color, linetype, true);
}

ZaSmartPtr<ZaDbMlineStyle> ZaDbUtils::createDefaultMlineStyle(const ZaDbObjectId& byLayerLinetype) {
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  style->setName(ZaDbFileLiterals::kMlineStyleStandard);
  const ZaCmColor byLayer(ZaCmEntityColor::kByLayer);
  style->addElement(0.5, byLayer, byLayerLinetype);
  style->addElement(-0.5, byLayer, byLayerLinetype);
  return style;
}

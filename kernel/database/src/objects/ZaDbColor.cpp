// The colour object.
#include "database/objects/ZaDbColor.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
// The class record, null until rxInit fills it. desc, isA, queryX, cast and createObject all go
// through it, so the class has to be registered before they are of use.
ZaRxClass* g_pZaDbColorDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbColor::desc() { return g_pZaDbColorDesc; }
ZaRxClass* ZaDbColor::isA() const { return g_pZaDbColorDesc; }

// Asks this class's own record first and then the base class, so a request for a parent class is
// answered further up the chain.
ZaRxObject* ZaDbColor::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbColorDesc)) return found;
  return ZaDbObject::queryX(c);
}

ZaSmartPtr<ZaDbColor> ZaDbColor::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbColor>();
  // The pointer from queryX is attached, not counted again, so the smart pointer takes over the
  // reference that queryX handed out.
  return ZaSmartPtr<ZaDbColor>(static_cast<ZaDbColor*>(object->queryX(desc())), kZaRxObjAttach);
}

ZaSmartPtr<ZaDbColor> ZaDbColor::createObject() { return ZaSmartPtr<ZaDbColor>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbColor::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbColor, kZaRxObjAttach); }
void ZaDbColor::rxInit() { rxInit(nullptr); }
void ZaDbColor::rxUninit() { ::zaRxUninitClass(g_pZaDbColorDesc); }

void ZaDbColor::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration without rxUninit in between throws, instead of replacing a record that
  // others may already hold.
  if (g_pZaDbColorDesc) throw ZaError(eExtendedError);
  g_pZaDbColorDesc = newZaRxClass(ZaDbFileLiterals::kColorClassName, ZaDbObject::desc(), &pseudoConstructor,
                                  ZaDb::kDHL_1015, 14, 0, ZaDbFileLiterals::kColorDxfName,
                                  ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 384);
}

// Hands out a reference into the object's own data, so copy the colour if it has to outlive the
// object or a later setColor.
const ZaCmColor& ZaDbColor::cmColor() const {
  assertReadEnabled();
  return colorImpl()->m_color;
}

void ZaDbColor::setColor(const ZaCmColor& color) {
  // Must come before the assignment, so that the object is open for write and the old state can go
  // to undo before it changes.
  assertWriteEnabled(true, true);
  colorImpl()->m_color = color;
}

ZaResult ZaDbColor::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbObject::dwgInFields(filer);
  // The base class fields come first in the stream. If they fail, the filer's position means
  // nothing for the colour, which is therefore left unread.
  if (result != eOk) return result;
  colorImpl()->m_color.dwgIn(filer);
  return eOk;
}

ZaResult ZaDbColor::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  colorImpl()->m_color.dwgOut(filer);
  return eOk;
}

ZaResult ZaDbColor::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this class's subclass marker is accepted, and the colour stays as it was.
  if (!filer->atSubclassData(ZaDbFileLiterals::kColorClassName)) return eOk;
  ZaCmColor& color = colorImpl()->m_color;
  // Gives the colour a defined state before reading, for input that has the marker but no colour
  // groups.
  color.setColorMethod(ZaCmEntityColor::kByLayer);
  if (!filer->atEOF()) color.dxfIn(filer, 0);
  return eOk;
}

ZaResult ZaDbColor::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kColorClassName);
  // For AC1015 and older just the subclass marker is written, with no colour groups behind it.
  if (filer->dwgVersion() > ZaDb::kDHL_1015) colorImpl()->m_color.dxfOut(filer, 0);
  return eOk;
}

// The linked data base object: registration, its name and description and
// their DWG and DXF fields.
#include "entities/tables/ZaDbLinkedData.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

namespace {
// Null until rxInit registers the class, and null again after rxUninit. desc(), isA(), queryX()
// and createObject() all read this one pointer, so registration has to come before the first cast
// or creation.
ZaRxClass* g_pZaDbLinkedDataDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbLinkedData::desc() { return g_pZaDbLinkedDataDesc; }
ZaRxClass* ZaDbLinkedData::isA() const { return g_pZaDbLinkedDataDesc; }
ZaRxObject* ZaDbLinkedData::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class's own descriptor is tried first; a miss goes to the base class, so a query walks up
  // the hierarchy one level per call.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbLinkedDataDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbLinkedData> ZaDbLinkedData::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbLinkedData>();
  // Attached instead of assigned: the smart pointer takes over the reference that queryX hands
  // out, so no extra one is left behind.
  return ZaSmartPtr<ZaDbLinkedData>(static_cast<ZaDbLinkedData*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbLinkedData> ZaDbLinkedData::createObject() {
  return ZaSmartPtr<ZaDbLinkedData>(::zaRxCreateFrom(g_pZaDbLinkedDataDesc));
}
ZaRxObjectPtr ZaDbLinkedData::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbLinkedData, kZaRxObjAttach); }
void ZaDbLinkedData::rxInit() { rxInit(nullptr); }
void ZaDbLinkedData::rxUninit() {
  if (!g_pZaDbLinkedDataDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbLinkedDataDesc);
  g_pZaDbLinkedDataDesc = nullptr;
}
void ZaDbLinkedData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws instead of replacing the descriptor, which other classes may
  // already hold as their parent.
  if (g_pZaDbLinkedDataDesc) throw ZaError(eExtendedError);
  g_pZaDbLinkedDataDesc = newZaRxClass(ZaDbFileLiterals::TableData::kLinkedDataClassName, ZaDbObject::desc(),
                                       &pseudoConstructor, ZaDb::kDHL_1021, 25, 0x480, ZaString(), ZaString(),
                                       appNameChangeFunc, 0x180);
}

ZaDbLinkedData::ZaDbLinkedData() : ZaDbObject(new ZaDbLinkedDataImpl) {}
// Lets a derived class supply its own data object, as ZaDbLinkedTableData does. It must be a
// ZaDbLinkedDataImpl or derive from it, because the accessors here reach the name and description
// through linkedDataImpl().
ZaDbLinkedData::ZaDbLinkedData(ZaDbObjectImpl* impl) : ZaDbObject(impl) {}

ZaString ZaDbLinkedData::name() const {
  assertReadEnabled();
  return linkedDataImpl()->name;
}
void ZaDbLinkedData::setName(const ZaString& name) {
  assertWriteEnabled();
  linkedDataImpl()->name = name;
}
ZaString ZaDbLinkedData::description() const {
  assertReadEnabled();
  return linkedDataImpl()->description;
}
void ZaDbLinkedData::setDescription(const ZaString& description) {
  assertWriteEnabled();
  linkedDataImpl()->description = description;
}

ZaResult ZaDbLinkedDataImpl::dwgIn(ZaDbDwgFiler* f) {
  // The two strings carry no tags in DWG and are told apart by position alone, so this order must
  // match dwgOut.
  name = f->rdString();
  description = f->rdString();
  return eOk;
}

void ZaDbLinkedDataImpl::dwgOut(ZaDbDwgFiler* f) const {
  f->wrString(name);
  f->wrString(description);
}

ZaResult ZaDbLinkedData::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbObject::dwgInFields(f);
  return linkedDataImpl()->dwgIn(f);
}

ZaResult ZaDbLinkedData::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  linkedDataImpl()->dwgOut(f);
  return eOk;
}

ZaResult ZaDbLinkedData::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  // The marker opens this class's section; dxfInFields looks for the same literal before it reads
  // codes 1 and 300.
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kLinkedDataClassName);
  f->wrString(1, linkedDataImpl()->name);
  f->wrString(300, linkedDataImpl()->description);
  return eOk;
}

ZaResult ZaDbLinkedData::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  // A missing section is not an error: the name and description keep their present values and
  // reading goes on.
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kLinkedDataClassName)) return eOk;
  ZaDbLinkedDataImpl* impl = linkedDataImpl();
  // The end is tested before each item is taken, so an empty section reads nothing. Codes other
  // than 1 and 300 are passed over, and a field the section lacks keeps its old value.
  while (!zadb_table_dxf::sectionEnds(f)) {
    const int code = f->nextItem();
    if (code == 1) f->rdString(impl->name);
    else if (code == 300) f->rdString(impl->description);
  }
  return eOk;
}

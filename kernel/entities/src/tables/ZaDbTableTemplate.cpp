// The table template: registration, capturing a table and stamping it onto
// another, its DWG and DXF records, and the merge of its cell styles into a
// table style.
#include "entities/tables/ZaDbTableTemplate.h"

#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace {
// Registers the table template class with the runtime, copies a table's content into a template
// and back onto a table, and files the result. The class descriptor is shared by all of this:
// rxInit sets it, and createObject throws until then. capture empties and resizes the template
// before copying, while createTable resizes the target table and leaves the template as it is.
// Filing relies on ZaDbTableContent; the DXF record merely adds a subclass marker after the base
// fields.
ZaRxClass* g_pZaDbTableTemplateDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbTableTemplate::desc() { return g_pZaDbTableTemplateDesc; }
ZaRxClass* ZaDbTableTemplate::isA() const { return g_pZaDbTableTemplateDesc; }
ZaRxObject* ZaDbTableTemplate::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The template's own class is tried first; other requests go up to the base class.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbTableTemplateDesc)) return found;
  return ZaDbTableContent::queryX(c);
}
ZaSmartPtr<ZaDbTableTemplate> ZaDbTableTemplate::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbTableTemplate>();
  // An object of another class gives a null pointer, not an exception; isTemplate relies on that.
  return ZaSmartPtr<ZaDbTableTemplate>(static_cast<ZaDbTableTemplate*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbTableTemplate> ZaDbTableTemplate::createObject() {
  if (!g_pZaDbTableTemplateDesc) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDbTableTemplate>(::zaRxCreateFrom(g_pZaDbTableTemplateDesc));
}
ZaRxObjectPtr ZaDbTableTemplate::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbTableTemplate, kZaRxObjAttach); }
void ZaDbTableTemplate::rxInit() { rxInit(nullptr); }
void ZaDbTableTemplate::rxUninit() {
  if (!g_pZaDbTableTemplateDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbTableTemplateDesc);
  // Back to null so that the class can be registered again; rxInit throws while a descriptor is
  // set.
  g_pZaDbTableTemplateDesc = nullptr;
}
void ZaDbTableTemplate::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::TableData;
  if (g_pZaDbTableTemplateDesc) throw ZaError(eExtendedError);
  // The parent's descriptor is read at this moment, so ZaDbTableContent has to be registered
  // first.
  g_pZaDbTableTemplateDesc = newZaRxClass(kTableTemplateClassName, ZaDbTableContent::desc(), &pseudoConstructor,
                                          ZaDb::kDHL_1800, 21, 0x480, kTableTemplateDxfName, kAppName,
                                          appNameChangeFunc, 0x180);
}

// The base is handed the template's own implementation object, so no plain content one is made.
ZaDbTableTemplate::ZaDbTableTemplate() : ZaDbTableContent(new ZaDbTableTemplateImpl) {}

// --- Capture and stamping ------------------------------------------------------------

ZaResult ZaDbTableTemplate::capture(const ZaDbTable* table, ZaDb::TableCopyOption option) {
  if (!table) return eInvalidInput;
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  // The template starts afresh: what the option leaves out must not be
  // left over from an earlier capture, nor its merged ranges doubled.
  ZaDbLinkedTableData::clear();
  // The size is set before the copy so that the cells exist to be filled. The qualified names call
  // the linked data versions directly, past any override.
  ZaDbLinkedTableData::setSize(content->numRows(), content->numColumns());
  ZaDbLinkedTableData::copyFrom(content.get(), option);
  return eOk;
}

ZaResult ZaDbTableTemplate::createTable(ZaDbTable* table, ZaDb::TableCopyOption option) {
  assertReadEnabled();
  if (!table) return eInvalidInput;
  const int rows = numRows(), columns = numColumns();
  // Negative counts become 0 before the cast, since -1 as an unsigned number would ask for
  // 4294967295 rows.
  table->setSize(std::uint32_t(rows < 0 ? 0 : rows), std::uint32_t(columns < 0 ? 0 : columns));
  table->copyFrom(this, option);
  return eOk;
}

// --- Filing --------------------------------------------------------------------------

ZaResult ZaDbTableTemplate::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  return ZaDbTableContent::dwgOutFields(f);
}

ZaResult ZaDbTableTemplate::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbTableContent::dwgInFields(f);
  return eOk;
}

ZaResult ZaDbTableTemplate::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbTableContent::dxfOutFields(f);
  // A failed base record ends here, so no marker is written after incomplete fields.
  if (result != eOk) return result;
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kTableTemplateClassName);
  return eOk;
}

ZaResult ZaDbTableTemplate::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  const ZaResult result = ZaDbTableContent::dxfInFields(f);
  // The section carries nothing; the marker is passed over either way.
  (void)f->atSubclassData(ZaDbFileLiterals::TableData::kTableTemplateClassName);
  return result;
}

void ZaDbTable::createTemplate(ZaDbTableTemplate* tableTemplate, ZaDb::TableCopyOption option) const {
  assertReadEnabled();
  // A null template throws here, whereas capture would only return eInvalidInput, and its result
  // is dropped below.
  if (!tableTemplate) throw ZaError(eNullObjectPointer);
  (void)tableTemplate->capture(this, option);
}

bool ZaDbTableTemplate::isTemplate(const ZaDbObject* object) { return bool(ZaDbTableTemplate::cast(object)); }

// Helpers of the underlay tests: the runtime with the underlay classes and
// the DWG loaders, a new drawing, and a host extension whose files hold
// one item of fixed extents that logs its drawing as a rectangle.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

struct UnderlayRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbUnderlayItem> item;
  ScopedRxClass<ZaDbUnderlayFile> file;
  ScopedRxClass<ZaDbUnderlayHostPE> host;
  ScopedRxClass<ZaDbUnderlayDefinition> definition;
  ScopedRxClass<ZaDbPdfDefinition> pdfDefinition;
  ScopedRxClass<ZaDbDwfDefinition> dwfDefinition;
  ScopedRxClass<ZaDbDgnDefinition> dgnDefinition;
  ScopedRxClass<ZaDbUnderlayReference> reference;
  ScopedRxClass<ZaDbPdfReference> pdfReference;
  ScopedRxClass<ZaDbDwfReference> dwfReference;
  ScopedRxClass<ZaDbDgnReference> dgnReference;
};

/// One page from (0,0) to (8,6) named "1"; its drawing is the rectangle of
/// its extents.
class FakeUnderlayItem : public ZaDbUnderlayItem {
 public:
  ZaString getName() const override { return ZaString(L"1"); }
  ZaSmartPtr<ZaGiRasterImage> getThumbnail() const override { return {}; }
  void getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const override { min.set(0, 0), max.set(8, 6); }
  int getUnits() const override { return 0; }
  bool worldDraw(ZaGiWorldDraw*, const ZaDbUnderlayDrawContext&) const override { return false; }
  void viewportDraw(ZaGiViewportDraw* vd, const ZaDbUnderlayDrawContext& context) const override {
    lastContrast = context.contrast;
    const ZaGePoint3d p[] = {{1, 1, 0}, {7, 5, 0}};
    vd->geometry().polyline(2, p);
  }
  mutable int lastContrast = -1;
};

class FakeUnderlayFile : public ZaDbUnderlayFile {
 public:
  int getItemCount() const override { return 1; }
  ZaSmartPtr<ZaDbUnderlayItem> getItem(int index) const override {
    if (index != 0) throw ZaError(eInvalidIndex);
    return ZaSmartPtr<ZaDbUnderlayItem>(item.get());
  }
  ZaSmartPtr<ZaDbUnderlayItem> getItem(const ZaString& name) const override {
    return name == ZaString(L"1") ? ZaSmartPtr<ZaDbUnderlayItem>(item.get()) : ZaSmartPtr<ZaDbUnderlayItem>();
  }
  ZaResult loadFile(const ZaString&, const ZaString&) override { return eOk; }
  ZaSmartPtr<FakeUnderlayItem> item = ZaRxObjectImpl<FakeUnderlayItem>::createObject();
};

/// Opens every path found that does not name a missing file; counts its
/// calls.
class FakeUnderlayHost : public ZaDbUnderlayHostPE {
 public:
  ZaResult load(ZaDbDatabase*, const ZaString& path, const ZaString&, ZaSmartPtr<ZaDbUnderlayFile>& file) const override {
    ++calls;
    if (path.isEmpty() || std::wstring(path.c_str()).find(L"missing") != std::wstring::npos) return eFileNotFound;
    file = ZaSmartPtr<ZaDbUnderlayFile>(ZaRxObjectImpl<FakeUnderlayFile>::createObject().get());
    return eOk;
  }
  mutable int calls = 0;
};

/// The fake host on the PDF definition class, for the scope.
struct FakeHostScope {
  ZaStaticRxObject<FakeUnderlayHost> host;
  FakeHostScope() { ZaDbPdfDefinition::desc()->addX(ZaDbUnderlayHostPE::desc(), &host); }
  ~FakeHostScope() { ZaDbPdfDefinition::desc()->delX(ZaDbUnderlayHostPE::desc()); }
  FakeHostScope(const FakeHostScope&) = delete;
  FakeHostScope& operator=(const FakeHostScope&) = delete;
};

/// A file of that name in the temporary folder, made when missing; its
/// full path.
inline ZaString underlayTestFile(const char* name) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  if (!std::filesystem::exists(path)) std::ofstream(path) << "%PDF-1.4\n";
  const std::string text = path.string();
  return ZaString(std::wstring(text.begin(), text.end()).c_str());
}

/// A new drawing with its standard records.
struct UnderlayDrawing {
  UnderlayRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  UnderlayDrawing() { db->initialize(); }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
};

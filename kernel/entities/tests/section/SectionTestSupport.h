// Helpers of the section tests: the runtime with the section classes and
// the DWG loaders, a new drawing, and the drawing's files written to bytes.
#pragma once

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/section/ZaDbSection.h"
#include "entities/section/ZaDbSectionManager.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/io/ZaMemoryStream.h"

struct SectionRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  StyleRecordClasses styles;
  ScopedRxClass<ZaDbSectionSettings> settings;
  ScopedRxClass<ZaDbSectionManager> manager;
  ScopedRxClass<ZaDbSectionManagerIterator> iterator;
  ScopedRxClass<ZaDbSection> section;
};

/// A new drawing with its standard records.
struct SectionDrawing {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  SectionDrawing() { db->initialize(); }
  /// Appends to the block (model space by default); the entity is closed
  /// when the caller's pointer goes.
  ZaDbObjectId add(ZaDbEntity* e, ZaDbObjectId block = ZaDbObjectId::kNull) {
    if (block.isNull()) block = db->modelSpaceId();
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(block.safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
};

/// A plane section along the points, standing on +z.
inline ZaSmartPtr<ZaDbSection> sectionThrough(std::initializer_list<ZaGePoint3d> points) {
  ZaGePoint3dArray vertices;
  for (const ZaGePoint3d& p : points) vertices.push_back(p);
  return ZaDbSection::createObject(vertices, ZaGeVector3d(0, 0, 1));
}

inline std::string sectionDxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

inline std::string sectionDwgBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db, version, out, nullptr, 7);
  return std::string(out.begin(), out.end());
}

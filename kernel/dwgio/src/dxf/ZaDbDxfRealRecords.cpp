// Records read by their own registered classes instead of stand-ins.
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "dxf/ZaDbDxfChainClasses.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zadxf_real {

/// Whether the class can take the record as read: a value with a line
/// break has no text form to hand on. The texts of a binary file come
/// caret-escaped (a line feed as "^J", a caret as "^ "), as a text file
/// holds them, so they replay whole.
bool replayable(const ZaDxfRawItems& items) {
  return std::none_of(items.begin(), items.end(), [&](const ZaDxfRawItem& item) {
    // Two scans for one byte each: a scan for either byte of a set costs
    // a search of the set per character.
    return item.value.find('\n') != std::string::npos || item.value.find('\r') != std::string::npos;
  });
}

std::string textOf(const ZaDxfRawItems& items) {
  static constexpr char kEnd[] = "0\nEOF\n";
  std::size_t size = sizeof kEnd;
  for (const ZaDxfRawItem& item : items) size += item.value.size() + 8;
  // One buffer for the whole record: it is built for every record read.
  std::string text;
  text.reserve(size);
  char code[16];
  for (const ZaDxfRawItem& item : items) {
    const auto end = std::to_chars(code, code + sizeof code, item.code).ptr;
    text.append(code, end);
    text += '\n';
    text += item.value;
    text += '\n';
  }
  return text.append(kEnd);
}

}  // namespace zadxf_real

void ZaDbDxfLoader::registerXDataApps(const ZaDxfRawItems& items) {
  ZaDbDatabase* db = database();
  for (const ZaDxfRawItem& item : items) {
    if (item.code != 1001 || item.value.empty()) continue;
    ZaString name(item.value.c_str());
    if (!db->regAppIdOf(name).isNull()) continue;
    // Records may come before the APPID table that names their
    // applications; the table's record of that name takes this one over.
    try {
      registerXDataApp(name);
    } catch (const ZaError&) {
      warnAt("Extended data of an application that cannot be registered");
    }
  }
}

namespace zadxf_real {

/// The handle when no object of the database holds it yet, else null.
ZaDbHandle unusedHandle(ZaDbDatabase* db, const ZaDbHandle& handle) {
  if (handle.isNull()) return handle;
  ZaDbObjectId id = db->getZaDbObjectId(handle);
  return !id.isNull() && id->getObject() ? ZaDbHandle() : handle;
}

}  // namespace zadxf_real

void ZaDbDxfLoader::registerXDataApp(const ZaString& name) {
  namespace R = ZaDbFileLiterals::DxfReal;
  ZaDbDatabase* db = database();
  ZaDbObjectId appTable = tableId(R::kTableRegApp, true, zadxf_real::unusedHandle(db, m_fileAppTable));
  auto known = m_fileAppIds.find(std::string(static_cast<const char*>(name)));
  ZaDbHandle handle = known == m_fileAppIds.end() ? ZaDbHandle() : zadxf_real::unusedHandle(db, known->second);
  if (handle.isNull()) {
    freeHandle(db);
    db->addRegApp(name);
    return;
  }
  ZaSmartPtr<ZaDbRegAppTableRecord> app(new ZaDbRegAppTableRecord, kZaRxObjAttach);
  app->setName(name);
  bindRecord(app.get(), handle, appTable.getHandle());
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(appTable.openObject(ZaDb::kForWrite).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  table->add(app.get());
}

void ZaDbDxfLoader::scanAppIdHandles() {
  m_fileAppTable = ZaDbHandle();
  m_fileAppIds.clear();
  try {
    scanAppIdItems();
  } catch (const ZaError&) {
    // Damage is met again, and dealt with, by the read itself.
  }
}

namespace zadxf_real {

std::string scanText(ZaDbCommonDxfFilerImpl* filer) {
  ZaDxfRawItems items;
  filer->rdRawItems(items);
  return items.empty() ? std::string() : items.front().value;
}

}  // namespace zadxf_real

void ZaDbDxfLoader::scanAppIdItems() {
  namespace L = ZaDbFileLiterals::Dxf;
  namespace R = ZaDbFileLiterals::DxfReal;
  ZaDbCommonDxfFilerImpl* f = m_filer.get();
  auto same = [](const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; };
  bool inTables = false;
  std::string record, name;
  ZaDbHandle handle;
  for (;;) {
    const int code = f->nextItem();
    if (code == 2) name = zadxf_real::scanText(f);
    if (code == 5) handle = f->rdHandle();
    if (code != 0) continue;
    if (!handle.isNull() && !name.empty()) {
      if (same(record, R::kTable) && same(name, R::kTableRegApp) && m_fileAppTable.isNull()) m_fileAppTable = handle;
      if (same(record, R::kTableRegApp)) m_fileAppIds.emplace(name, handle);
    }
    record = zadxf_real::scanText(f);
    name.clear();
    handle = ZaDbHandle();
    if (same(record, L::kEndOfFile) || (inTables && same(record, L::kEndSection))) return;
    if (!same(record, L::kSection)) continue;
    if (f->nextItem() != 2) return;
    const std::string section = zadxf_real::scanText(f);
    // The tables follow the header and the classes; past them there is
    // nothing to look for.
    inTables = section == L::kTables;
    if (!inTables && section != L::kHeader && section != L::kClasses) return;
    record.clear();
  }
}

bool ZaDbDxfLoader::readRealRecord(ZaDbObject* record, const ZaDxfRawItems& items) {
  registerXDataApps(items);
  ZaSmartPtr<ZaDbAsciiDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject();
  filer->setDrawingCodePage(m_filer->drawingCodePage());
  filer->setController(this);
  // The items go to the class as read; only a value with a line break
  // goes through its text form, which splits it as the file's lines would.
  const bool whole = zadxf_real::replayable(items);
  std::string text = whole ? std::string() : zadxf_real::textOf(items);
  ZaSmartPtr<ZaFlatMemStream> replay = whole ? nullptr : ZaFlatMemStream::createNew(text.data(), text.size());
  ZaSmartPtr<ZaStreamBuf> file(stream());
  if (whole)
    filer->readItems(&items);
  else
    openR(replay.get());
  ZaResult result = eOk;
  try {
    result = record->dxfIn(filer.get());
  } catch (const ZaError& e) {
    result = e.code();
  }
  filer->setController(nullptr);
  if (!whole) openR(file.get());
  return result == eOk;
}

namespace zadxf_real {

/// Files before R13 hold only the entities of the built-in slots up to
/// the viewport (34); the ellipse, spline and region slots after it came
/// with R13.
bool writesR12(ZaRxClass* cls) {
  if (!cls->isDerivedFrom(ZaDbEntity::desc())) return true;
  std::uint16_t type = zaDbDwgClassMap()->dwgType(cls);
  return type >= 1 && type <= 34;
}

}  // namespace zadxf_real

namespace zadxf_real {

bool isNamedByMarker(const std::string& name) {
  const auto& names = ZaDbFileLiterals::DxfReal::kRecordNamesByMarker;
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return ::strcasecmp(n, name.c_str()) == 0; });
}

/// The registered entity class of the record's last subclass marker that
/// is no base of an earlier one, or null. Markers run from base to derived
/// class, but a rotated dimension lists the aligned dimension's marker,
/// which is no base of its own class, before its own.
ZaRxClass* classOfMarkers(const ZaDxfRawItems& items) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* found = nullptr;
  for (const ZaDxfRawItem& item : items) {
    if (item.code != 100 || !classes.get()) continue;
    ZaRxClass* cls = ZaRxClass::cast(classes->getAt(ZaString(item.value.c_str())).get()).get();
    if (!cls || !cls->isDerivedFrom(ZaDbEntity::desc()) || (found && found->isDerivedFrom(cls))) continue;
    found = cls;
  }
  return found && found != ZaDbEntity::desc() ? found : nullptr;
}

}  // namespace zadxf_real

namespace zadxf_real {

namespace FL = ZaDbFileLiterals;

/// The value of the last group 70 of an R12 record; 0 when none.
int r12Flags(const ZaDxfRawItems& items) {
  int flags = 0;
  for (const ZaDxfRawItem& item : items)
    if (item.code == 70) flags = std::atoi(item.value.c_str());
  return flags;
}

/// The class of an R12 POLYLINE by its flags: polyface mesh (64) first,
/// then polygon mesh (16), 3D polyline (8), else 2D polyline.
const wchar_t* r12PolylineClass(int flags) {
  if (flags & 64) return FL::kPolyFaceMeshClassName;
  if (flags & 16) return FL::kPolygonMeshClassName;
  if (flags & 8) return FL::k3dPolylineClassName;
  return FL::k2dPolylineClassName;
}

/// The class of the VERTEX records after an R12 POLYLINE of these flags;
/// null for a polyface mesh, whose vertices tell by their own flags.
const wchar_t* r12VertexClassAfter(int polylineFlags) {
  if (polylineFlags & 64) return nullptr;
  if (polylineFlags & 16) return FL::kPolygonMeshVertexClassName;
  if (polylineFlags & 8) return FL::k3dVertexClassName;
  return FL::k2dVertexClassName;
}

/// The class of an R12 VERTEX by its own flags.
const wchar_t* r12VertexClass(int flags) {
  if ((flags & 192) == 192) return FL::kPolyFaceMeshVertexClassName;
  if (flags & 128) return FL::kFaceRecordClassName;
  if (flags & 64) return FL::kPolygonMeshVertexClassName;
  if (flags & 32) return FL::k3dVertexClassName;
  return FL::k2dVertexClassName;
}

ZaRxClass* r12ClassNamed(const wchar_t* name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* cls = classes.get() ? ZaRxClass::cast(classes->getAt(ZaString(name)).get()).get() : nullptr;
  return cls && cls->isDerivedFrom(ZaDbEntity::desc()) && writesR12(cls) ? cls : nullptr;
}

/// The class of an R12 DIMENSION by the kind code of its flags; null for
/// an unknown kind.
ZaRxClass* r12DimensionClass(int flags) {
  const auto& kinds = FL::kR12DimensionClassByKind;
  const int kind = flags & 0x0F;
  return kind < int(std::size(kinds)) ? r12ClassNamed(kinds[kind]) : nullptr;
}

}  // namespace zadxf_real

namespace zadxf_real {

/// Whether an INSERT record is an arrayed one: by its subclass marker, or
/// by more than one row or column (R12 records, and those other programs
/// write under the plain reference's marker).
bool isArrayedInsert(const ZaDxfRawItems& items) {
  const std::string marker((const char*)ZaString(ZaDbFileLiterals::kMInsertBlockClassName));
  return std::any_of(items.begin(), items.end(), [&](const ZaDxfRawItem& item) {
    if (item.code == 100) return item.value == marker;
    return (item.code == 70 || item.code == 71) && std::atoi(item.value.c_str()) > 1;
  });
}

}  // namespace zadxf_real

ZaRxClass* ZaDbDxfLoader::recordClassOf(const ZaDbDxfStandIn& read) {
  ZaRxClass* arrayed = zaDbDwgClassMap()->getClass(8);
  if (arrayed && ::strcasecmp(read.recordName().c_str(), ZaDbFileLiterals::DxfReal::kInsert) == 0 &&
      zadxf_real::isArrayedInsert(read.items()))
    return arrayed;
  if (!zadxf_real::isNamedByMarker(read.recordName())) return readingClassOf(read.recordName());
  if (getDwgVer(nullptr) > ZaDb::kDHL_1009) return zadxf_real::classOfMarkers(read.items());
  // Files before R13 carry no subclass markers: polylines, vertices and
  // dimensions name their class by their flags; other such records stay
  // as read.
  const std::string& name = read.recordName();
  if (::strcasecmp(name.c_str(), ZaDbFileLiterals::DxfReal::kDimension) == 0)
    return zadxf_real::r12DimensionClass(zadxf_real::r12Flags(read.items()));
  if (::strcasecmp(name.c_str(), ZaDbFileLiterals::DxfReal::kPolyline) != 0 &&
      ::strcasecmp(name.c_str(), ZaDbFileLiterals::DxfReal::kVertex) != 0)
    return nullptr;
  return r12ChainClassOf(read);
}

ZaRxClass* ZaDbDxfLoader::r12ChainClassOf(const ZaDbDxfStandIn& read) {
  using namespace zadxf_real;
  int flags = r12Flags(read.items());
  if (::strcasecmp(read.recordName().c_str(), FL::DxfReal::kPolyline) == 0) {
    m_r12VertexClass = r12VertexClassAfter(flags);
    return r12ClassNamed(r12PolylineClass(flags));
  }
  return r12ClassNamed(m_r12VertexClass ? m_r12VertexClass : r12VertexClass(flags));
}

ZaRxClass* ZaDbDxfLoader::readingClassOf(const std::string& name) { return realClassOf(name); }

ZaDbObjectId ZaDbDxfLoader::loadRealRecord(const ZaDbDxfStandIn& read) {
  ZaRxClass* cls = recordClassOf(read);
  if (!cls || !zadxf_real::replayable(read.items())) return ZaDbObjectId();
  // A name of a class that makes no object of its own (an abstract base
  // named as a record type in a damaged file) is kept as read.
  ZaSmartPtr<ZaDbObject> record = ZaDbObject::cast(cls->create().get());
  if (!record.get()) return ZaDbObjectId();
  ZaDbObjectId id = bindRecord(record.get(), read.fileHandle(), ZaDbHandle());
  m_loadingId = id;
  const bool later = getDwgVer(nullptr) <= ZaDb::kDHL_1009 && !zadxf_real::writesR12(cls);
  bool done = later ? readLaterRecord(record.get(), cls, read.items()) : readRealRecord(record.get(), read.items());
  m_loadingId = ZaDbObjectId();
  if (!done) keepAsStandIn(record.get(), read);
  return id;
}

namespace zadxf_real {

/// The items of a record of a class newer than R13 as that version
/// writes them: a record without subclass markers (as other programs write
/// them into older files) gets the entity's and its class's after its
/// handle and owner groups; the groups the entity reads join its class's,
/// which hands them on.
ZaDxfRawItems withLaterMarkers(ZaRxClass* cls, const ZaDxfRawItems& items) {
  const bool marked = std::any_of(items.begin(), items.end(), [](const ZaDxfRawItem& i) { return i.code == 100; });
  if (marked) return items;
  ZaDxfRawItems out;
  std::size_t i = 0;
  for (bool inGroup = false; i < items.size(); ++i) {
    const ZaDxfRawItem& item = items[i];
    if (item.code == 102) inGroup = !inGroup && item.value.size() > 1 && item.value[0] == '{';
    else if (!inGroup && item.code != 5 && item.code != 330 && item.code != 360) break;
    out.push_back(item);
  }
  out.push_back({100, std::string((const char*)ZaDbEntity::desc()->name())});
  out.push_back({100, std::string((const char*)cls->name())});
  out.insert(out.end(), items.begin() + std::ptrdiff_t(i), items.end());
  return out;
}

}  // namespace zadxf_real

bool ZaDbDxfLoader::readLaterRecord(ZaDbObject* record, ZaRxClass* cls, const ZaDxfRawItems& items) {
  // Older files may hold records of later classes (their header says
  // R12, or there is none and no record has subclass markers): they are
  // read as the first version of those classes writes them.
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = getDwgVer(&maint);
  setDwgVer(ZaDb::kDHL_1015, maint);
  bool done = false;
  try {
    done = readRealRecord(record, zadxf_real::withLaterMarkers(cls, items));
  } catch (...) {
    setDwgVer(version, maint);
    throw;
  }
  setDwgVer(version, maint);
  return done;
}

void ZaDbDxfLoader::keepAsStandIn(ZaDbObject* record, const ZaDbDxfStandIn& read) {
  warnAt("Record its class could not read; it is kept as read");
  ZaSmartPtr<ZaDbObject> keep;
  if (ZaDbEntity::cast(record))
    keep = ZaSmartPtr<ZaDbObject>(new ZaDbDxfEntityStandIn, kZaRxObjAttach);
  else
    keep = ZaSmartPtr<ZaDbObject>(new ZaDbDxfStandIn, kZaRxObjAttach);
  static_cast<ZaDxfRecordData&>(*dynamic_cast<ZaDxfRecordData*>(keep.get())) = read;
  ZaSmartPtr<ZaDbObject> opened = record->objectId().openObject(ZaDb::kForWrite);
  if (opened) opened->handOverTo(keep.get());
}

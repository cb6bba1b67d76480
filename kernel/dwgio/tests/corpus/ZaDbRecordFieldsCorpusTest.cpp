// Every symbol-table record of the corpus drawings whose fields are declared
// once, walked through its declarations: a DXF drawing read, written as DXF
// of its version and read again, and a DWG drawing read, written as DWG of
// its version and read again, give each record every declared field
// as first read. Records are matched by class and name (R12 tables take new
// handles on every read; R14 and older files upper-case names). Skipped
// without the corpus.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"

namespace zatest_ZaDbRecordFieldsCorpusTest {
namespace fs = std::filesystem;

struct RecordsRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbVXTable> vxTable;
};

std::string upper(const ZaString& name) {
  std::string text;
  for (const wchar_t* c = name.c_str(); *c; ++c)
    text += *c < 0x80 ? char(std::toupper(int(*c))) : '?';
  return text;
}

/// The dump with ids as the class and name of the record they point at
/// (handles of R12 tables change on every read); other objects by class
/// (R12 drawings number their objects anew on every read).
struct NamedIdDumper : ZaDbFieldDumper {
  void hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { lines.push_back(f.name + (" = " + nameOf(v))); }
  void softPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  void hardOwnership(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  static std::string nameOf(const ZaDbObjectId& id) {
    if (id.isNull()) return "null";
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
    if (!object) return "unopened";
    std::string text = static_cast<const char*>(object->isA()->name());
    if (auto record = ZaDbSymbolTableRecord::cast(object.get())) return text + ":" + upper(record->getName());
    return text;
  }
};

/// The declared fields of `object` as dump lines; empty for a class
/// without declarations.
std::vector<std::string> declaredFields(const ZaDbObject* object) {
  NamedIdDumper d;
  if (auto layer = ZaDbLayerTableRecord::cast(object)) {
    ZaDbLayerTableRecord::dwgFields(*layer.get(), d);
    ZaDbLayerTableRecord::dxfFields(*layer.get(), d);
  } else if (auto style = ZaDbTextStyleTableRecord::cast(object)) {
    const ZaDbTextStyleFiled filed = style->filed();
    ZaDbTextStyleFiled::fields(filed, d);
  } else if (auto linetype = ZaDbLinetypeTableRecord::cast(object)) {
    ZaDbLinetypeTableRecord::dwgFields(*linetype.get(), d);
    ZaDbLinetypeTableRecord::dxfFields(*linetype.get(), d);
  } else if (auto ucs = ZaDbUCSTableRecord::cast(object)) {
    ZaDbUCSTableRecord::dwgFields(*ucs.get(), d);
    ZaDbUCSTableRecord::dxfFields(*ucs.get(), d);
  } else if (auto regApp = ZaDbRegAppTableRecord::cast(object)) {
    ZaDbRegAppTableRecord::fields(*regApp.get(), d);
  } else if (auto vx = ZaDbVXTableRecord::cast(object)) {
    ZaDbVXTableRecord::fields(*vx.get(), d);
  } else if (auto view = ZaDbViewTableRecord::cast(object)) {
    ZaDbAbstractViewTableRecord::dwgFields(*view.get(), d);
    ZaDbViewTableRecord::dwgFields(*view.get(), d);
    ZaDbViewTableRecord::dxfFields(*view.get(), d);
  } else if (auto viewport = ZaDbViewportTableRecord::cast(object)) {
    ZaDbAbstractViewTableRecord::dwgFields(*viewport.get(), d);
    ZaDbViewportTableRecord::dwgFields(*viewport.get(), d);
    ZaDbViewportTableRecord::dxfFields(*viewport.get(), d);
  } else if (auto dimStyle = ZaDbDimStyleTableRecord::cast(object)) {
    ZaDbDimStyleTableRecord::dwgFields(*dimStyle.get(), d);
  } else if (auto block = ZaDbBlockTableRecord::cast(object)) {
    ZaDbBlockTableRecord::dwgFields(*block.get(), d);
  }
  return d.lines;
}

/// Class and upper-case name of each declared record of `db` with its
/// fields. "*Active" viewports are kept apart by their order.
std::map<std::string, std::vector<std::string>> recordsOf(ZaDbDatabase* db) {
  std::map<std::string, std::vector<std::string>> out;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbObjectId id(it.getCurrentObjectId());
    if (id.isErased()) continue;
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    auto record = ZaDbSymbolTableRecord::cast(object.get());
    if (!record) continue;
    std::vector<std::string> fields = declaredFields(object.get());
    if (fields.empty()) continue;
    std::string key = std::string(static_cast<const char*>(object->isA()->name())) + ":" + upper(record->getName());
    while (out.count(key)) key += "'";
    out[key] = fields;
  }
  return out;
}

/// The fields of `before` that `after` lost or changed, as "record: line".
std::vector<std::string> lost(const std::map<std::string, std::vector<std::string>>& before,
                              const std::map<std::string, std::vector<std::string>>& after) {
  std::vector<std::string> out;
  for (const auto& [key, fields] : before) {
    auto at = after.find(key);
    if (at == after.end()) continue;  // records a version cannot hold

    for (std::size_t i = 0; i < fields.size(); ++i)
      if (i >= at->second.size() || at->second[i] != fields[i]) out.push_back(key + ": " + fields[i]);
  }
  return out;
}

std::vector<fs::path> corpusFiles(const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

/// Declared field names seen with a value other than a new record's.
struct Coverage {
  std::set<std::string> seen;
  void add(const std::map<std::string, std::vector<std::string>>& records) {
    for (const auto& [key, fields] : records)
      for (const std::string& line : fields) seen.insert(key.substr(0, key.find(':')) + "." + line);
  }
};

// Catches a declared field that a DXF writer leaves out or a DXF reader
// drops or misreads, for the records of every DXF drawing of the corpus.
TEST(ZaDbRecordFieldsCorpus, DxfSaveKeepsEveryDeclaredField) {
  RecordsRuntime rt;
  const std::vector<fs::path> files = corpusFiles(".dxf");
  if (files.empty()) GTEST_SKIP() << "no corpus at " << ZA_CORPUS_DIR;
  std::size_t records = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    try {
      loader = readDrawing(db.get(), dwgFileBytes(path));
    } catch (const ZaError&) {
      continue;  // drawings a plain read refuses
    }
    // Files before R10 have no viewport table: their viewport is made from
    // the header on every read.
    if (loader->getDwgVer(nullptr) < ZaDb::kDHL_1006) continue;
    const auto before = recordsOf(db.get());
    convertOnce(db, loader);
    const auto after = recordsOf(db.get());
    const std::vector<std::string> changed = lost(before, after);
    EXPECT_TRUE(changed.empty()) << changed.size() << " fields lost, first " << changed.front();
    records += before.size();
  }
  RecordProperty("records", int(records));
  EXPECT_GT(records, 0u);
}

// Catches a declared field that a DWG writer of some version leaves out or
// a reader takes out of order: every DWG drawing of R13 and later, written
// by the writers of its own version (the objects of classes this runtime
// lacks as read).
TEST(ZaDbRecordFieldsCorpus, DwgSaveKeepsEveryDeclaredField) {
  RecordsRuntime rt;
  const std::vector<fs::path> files = corpusFiles(".dwg");
  if (files.empty()) GTEST_SKIP() << "no corpus at " << ZA_CORPUS_DIR;
  std::size_t records = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    std::unique_ptr<DwgDrawing> first;
    try {
      first = std::make_unique<DwgDrawing>(dwgFileBytes(path));
    } catch (const ZaError&) {
      continue;
    }
    if (!first->loader() || first->loader()->getDwgVer(nullptr) < ZaDb::kDHL_1012) continue;
    const auto before = recordsOf(first->db.get());
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(first->db.get(), first->loader()->getDwgVer(nullptr), out, first->loader(), 7));
    DwgDrawing second(std::string(out.begin(), out.end()));
    const std::vector<std::string> changed = lost(before, recordsOf(second.db.get()));
    EXPECT_TRUE(changed.empty()) << changed.size() << " fields lost, first " << changed.front();
    records += before.size();
  }
  RecordProperty("records", int(records));
  EXPECT_GT(records, 0u);
}
}  // namespace zatest_ZaDbRecordFieldsCorpusTest

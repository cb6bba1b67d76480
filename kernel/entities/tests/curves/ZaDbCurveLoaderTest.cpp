// Real drawings through the DXF loader: the HELIX, RAY, XLINE, POINT and
// 3D POLYLINE, polyface and polygon mesh records of the corpus DXF files
// become entities of their own classes (not stand-ins), draw, and are
// written back under their record names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbHelix.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "entities/curves/ZaDbRay.h"

namespace zatest_ZaDbCurveLoaderTest {
namespace fs = std::filesystem;

struct CurveLoaderRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbHelix> helix;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbPolyFaceMeshVertex> pfaceVertex;
  ScopedRxClass<ZaDbFaceRecord> faceRecord;
  ScopedRxClass<ZaDbPolyFaceMesh> pface;
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> mesh;
};

/// The record of a handle: its name, and for a POLYLINE the class its flags
/// give ("" for a 2D polyline, which other tests cover).
struct LoaderRecord {
  std::string name;
  std::string handle;
  int flags = 0;
};

std::string loaderTrim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/// The records of the names looked for, with their handles and group 70.
std::vector<LoaderRecord> loaderRecords(const std::string& text) {
  static const char* const names[] = {"HELIX", "RAY", "XLINE", "POINT", "POLYLINE"};
  std::vector<LoaderRecord> out;
  std::istringstream in(text);
  std::string code, value;
  bool open = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    code = loaderTrim(code);
    value = loaderTrim(value);
    if (code == "0") {
      open = std::any_of(std::begin(names), std::end(names), [&](const char* n) { return value == n; });
      if (open) out.push_back({value, "", 0});
    } else if (open && code == "5") {
      out.back().handle = value;
    } else if (open && code == "70") {
      out.back().flags = std::atoi(value.c_str());
    }
  }
  return out;
}

/// The class a record must load as; null for records left to other tests.
ZaRxClass* loaderExpectedClass(const LoaderRecord& r) {
  if (r.name == "HELIX") return ZaDbHelix::desc();
  if (r.name == "RAY") return ZaDbRay::desc();
  if (r.name == "XLINE") return ZaDbXline::desc();
  if (r.name == "POINT") return ZaDbPoint::desc();
  if (r.flags & 64) return ZaDbPolyFaceMesh::desc();
  if (r.flags & 16) return ZaDbPolygonMesh::desc();
  if (r.flags & 8) return ZaDb3dPolyline::desc();
  return nullptr;
}

std::size_t loaderCount(const std::string& text, const std::string& name) {
  std::size_t n = 0;
  for (const LoaderRecord& r : loaderRecords(text)) n += r.name == name && loaderExpectedClass(r) != nullptr;
  return n;
}

std::string loaderName(const ZaRxClass* cls) {
  const ZaString name = cls->name();
  std::string out;
  for (const wchar_t* c = name.c_str(); *c; ++c) out += char(*c);
  return out;
}

/// Opens the record, checks its class (not a stand-in) and draws it.
void loaderCheckRecord(ZaDbDatabase* db, const LoaderRecord& r, std::map<std::string, int>& counts) {
  ZaRxClass* expected = loaderExpectedClass(r);
  if (!expected || r.handle.empty()) return;
  SCOPED_TRACE(r.name + " " + r.handle);
  const std::wstring handle(r.handle.begin(), r.handle.end());
  ZaSmartPtr<ZaDbObject> object;
  ASSERT_EQ(db->getZaDbObjectId(ZaDbHandle(handle.c_str())).openObject(object, ZaDb::kForRead), eOk);
  ASSERT_EQ(object->isA(), expected) << "read as " << loaderName(object->isA());
  GiDrawRecorder rec;
  rec.drawTop(ZaDbEntity::cast(object.get()).get());
  rec.drawViewport(ZaDbEntity::cast(object.get()).get());
  EXPECT_FALSE(rec.geometryLines().empty());
  ++counts[loaderName(expected)];
}

TEST(ZaDbCurveLoader, CorpusRecordsReadAsTheirClasses) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  CurveLoaderRuntime rt;
  std::map<std::string, int> counts;
  for (const auto& entry : fs::recursive_directory_iterator(ZA_CORPUS_DIR)) {
    if (entry.path().extension() != ".dxf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<LoaderRecord> records = loaderRecords(bytes);
    if (std::none_of(records.begin(), records.end(), [](const LoaderRecord& r) { return loaderExpectedClass(r); }))
      continue;
    SCOPED_TRACE(entry.path().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    try {
      loader = readDrawing(db.get(), bytes);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "read failed: " << int(e.code());
      continue;
    }
    if (loader->getDwgVer(nullptr) <= ZaDb::kDHL_1009) continue;  // R12: no subclass markers
    for (const LoaderRecord& r : records) loaderCheckRecord(db.get(), r, counts);
    const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
    for (const char* name : {"HELIX", "RAY", "XLINE", "POINT", "POLYLINE"})
      EXPECT_EQ(loaderCount(written, name), loaderCount(bytes, name)) << name;
  }
  EXPECT_EQ(counts["AcDbHelix"], 1);
  EXPECT_GT(counts["AcDbRay"], 0);
  EXPECT_GT(counts["AcDbXline"], 0);
  EXPECT_GT(counts["AcDbPoint"], 0);
  EXPECT_GT(counts["AcDb3dPolyline"], 0);
  EXPECT_GT(counts["AcDbPolyFaceMesh"], 0);
  for (const auto& [name, n] : counts) RecordProperty(name, n);
}

}  // namespace zatest_ZaDbCurveLoaderTest

// The vertex caches of old-style polylines on real drawings: every 2D and
// 3D POLYLINE record of the corpus DXF files draws the same with its
// vertices unloaded into the cache and after they are loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/root/ZaDbStub.h"

namespace zatest_ZaDbPolylineCacheCorpusTest {
namespace fs = std::filesystem;

// The curve class comes before the polylines derived from it, and reverse destruction removes
// those first.
struct PolylineCacheRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

/// Handles of the POLYLINE records without mesh flags (16, 64).
std::vector<std::string> polylineHandles(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string code, value, handle;
  // True from the start of a POLYLINE record until its flags are read or the next record begins.
  bool open = false;
  // Group codes may be padded on the left and lines may end in a carriage return. For a blank line
  // find_first_not_of gives npos, which std::min cuts to the size, so substr stays in range.
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
  };
  // A DXF group is two lines, code then value; reading both each time keeps the pairs aligned, and
  // a lone last line ends the loop.
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code);
    value = trim(value);
    if (code == "0") {
      open = value == "POLYLINE";
      // Clearing here keeps a record without its own group 5 from taking the handle of the one
      // before.
      handle.clear();
    } else if (open && code == "5") {
      handle = value;
    } else if (open && code == "70" && !handle.empty() && !(std::atoi(value.c_str()) & (16 | 64))) {
      // Flags of 9 get here since 9 & 80 is 0, while 17 does not. A record without group 70, or
      // with its handle after it, is not listed.
      out.push_back(handle);
      open = false;
    }
  }
  return out;
}

std::vector<std::string> drawLog(const ZaDbObjectId& id) {
  GiDrawRecorder rec;
  rec.drawTop(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()).get());
  return rec.log;
}

/// Unloaded vertices of the polyline `id`.
std::size_t pagedOut(const ZaDbObjectId& id) {
  std::size_t n = 0;
  ZaSmartPtr<ZaDbObject> poly = id.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObjectIterator> it;
  if (auto p2 = ZaDb2dPolyline::cast(poly.get())) it = p2->vertexIterator();
  else if (auto p3 = ZaDb3dPolyline::cast(poly.get())) it = p3->vertexIterator();
  // The flag is read from the stub behind the id and added as 0 or 1. For an object of another
  // class the iterator stays null and the count is 0.
  for (; it && !it->done(); it->step()) n += static_cast<ZaDbStub*>(it->objectId())->hasFlag(ZaDbStub::kStubPagedOut);
  return n;
}

/// Builds or clears the cache of the 2D or 3D polyline `id`.
void setCached(const ZaDbObjectId& id, bool on) {
  ZaSmartPtr<ZaDbObject> poly = id.openObject(ZaDb::kForRead);
  // The implementation pointer is untyped at this point; the class cast that succeeds below
  // decides which static_cast is valid.
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(poly.get());
  if (auto p2 = ZaDb2dPolyline::cast(poly.get())) {
    auto* r = static_cast<ZaDb2dPolylineImpl*>(impl);
    on ? r->createCache(p2.get()) : r->clearCache(p2.get());
  } else if (auto p3 = ZaDb3dPolyline::cast(poly.get())) {
    auto* r = static_cast<ZaDb3dPolylineImpl*>(impl);
    on ? r->createCache(p3.get()) : r->clearCache(p3.get());
  }
}

TEST(ZaDbPolylineCacheCorpus, DrawsTheSameFromTheCache) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  PolylineCacheRuntime rt;
  std::size_t cached = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ZA_CORPUS_DIR)) {
    if (entry.path().extension() != ".dxf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Binary mode leaves the carriage returns in, which polylineHandles trims.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<std::string> handles = polylineHandles(bytes);
    if (handles.empty()) continue;
    SCOPED_TRACE(entry.path().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    try {
      loader = readDrawing(db.get(), bytes);
    } catch (const ZaError& e) {
      // An unreadable drawing fails the test but does not stop it, so the remaining files are
      // still compared.
      ADD_FAILURE() << "read failed: " << int(e.code());
      continue;
    }
    for (const std::string& h : handles) {
      SCOPED_TRACE(h);
      // Handles are hexadecimal digits, so widening them character by character is enough.
      const std::wstring wide(h.begin(), h.end());
      const ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(wide.c_str()));
      if (!ZaDb2dPolyline::cast(id.openObject(ZaDb::kForRead).get()) &&
          !ZaDb3dPolyline::cast(id.openObject(ZaDb::kForRead).get()))
        continue;
      // The reference drawing has to be taken before the cache is built, as both later drawings
      // are compared with it.
      const std::vector<std::string> loaded = drawLog(id);
      setCached(id, true);
      // With no vertex unloaded the comparison would prove nothing, so such a polyline is not
      // counted.
      if (pagedOut(id) == 0) continue;
      ++cached;
      EXPECT_EQ(drawLog(id), loaded);
      setCached(id, false);
      // Clearing the cache must bring back every vertex, not just make the drawing look right.
      EXPECT_EQ(pagedOut(id), 0u);
      EXPECT_EQ(drawLog(id), loaded);
    }
  }
  RecordProperty("cached", int(cached));
  // Without this the test would pass on a corpus where no polyline was ever unloaded.
  EXPECT_GT(cached, 0u);
}

}  // namespace zatest_ZaDbPolylineCacheCorpusTest
namespace zatest_ZaDbPolylineCacheCorpusTest {

}  // namespace zatest_ZaDbPolylineCacheCorpusTest

// A runtime with the curve entities registered, filers for their round
// trips and small helpers for the curve entity tests.
#pragma once

#include <cmath>

#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/curves/ZaDbTrace.h"
#include "dwgio/dwg/ZaDwgStream.h"

/// The entity fixture with this library's classes.
struct CurveFixture : EntityFixture {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbFace> face;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbTrace> trace;
  ScopedRxClass<ZaDbEllipse> ellipse;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDbCurvePE> curvePE;
};

/// A real layer table for a test drawing, for code that finds or makes the
/// drawing's own layers through it.
struct LayerTableScope {
  ScopedRxClass<ZaDbSymbolTable> symbolTable;
  ScopedRxClass<ZaDbLayerTable> layerTable;
  ScopedRxClass<ZaDbLayerTableRecord> layerRecord;
  /// Makes the table the layer table of `db`; returns its id.
  ZaDbObjectId install(ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbLayerTable> table(new ZaDbLayerTable, kZaRxObjAttach);
    const ZaDbObjectId id = db->addZaDbObject(table.get());
    ZaDbDatabaseImpl::getImpl(db)->dbIds().layerTable = id;
    return id;
  }
};

/// The I/O module's services loaded as "KV_DbIO" for one test, without its
/// class registration: what entities reach by name (proxies, the proxy
/// graphics player).
struct ScopedIOModule {
  struct Services : ZaDbIOModuleImpl {
    void initApp() override {}
    void uninitApp() override {}
  };
  ScopedIOModule() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<Services>::createModule(L"KV_DbIO.qx"), false);
  }
  ~ScopedIOModule() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
  ScopedIOModule(const ScopedIOModule&) = delete;
  ScopedIOModule& operator=(const ScopedIOModule&) = delete;
};

/// The DWG bit stream as a file filer of `version`. Its ids stand for the
/// handles a drawing would resolve: they are kept in the in-process form, so
/// a record written by the test reads back its own ids.
class FileStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
  ZaDbObjectId rdObjectId(ZaDb::ReferenceType* kind = nullptr) override { return rdInProcessId(kind); }
};
using FileStream = ZaStaticRxObject<FileStreamBase>;

/// Writes `from` with dwgOutFields and reads it into `to` over `filer`
/// kinds: the bit stream as a file, or the test byte filer.
template <class T>
void streamRoundTrip(const T* from, T* to, ZaDb::DwgVersion version, ZaBinaryData* bytes = nullptr) {
  ZaBinaryData data;
  FileStream w;
  w.version = version;
  w.openW(data);
  from->dwgOutFields(&w);
  w.close();
  FileStream r;
  r.version = version;
  r.openR(&data);
  to->dwgInFields(&r);
  if (bytes) *bytes = data;
}

template <class T>
ZaSmartPtr<T> makeEnt() {
  return ZaSmartPtr<T>(new T, kZaRxObjAttach);
}

inline const ZaResBuf* groupOf(const TestDxfFiler& filer, int code) {
  for (const auto& rb : filer.items)
    if (rb->restype() == code) return rb.get();
  return nullptr;
}

/// A DXF filer positioned at the start of `items` written by another filer.
inline void rewind(TestDxfFiler& filer) { filer.pos = 0; }

constexpr double kTestPi = 3.141592653589793;
constexpr double kTestTwoPi = 6.283185307179586;

#define EXPECT_PT_NEAR(a, b, tol)   \
  do {                              \
    EXPECT_NEAR((a).x, (b).x, tol); \
    EXPECT_NEAR((a).y, (b).y, tol); \
    EXPECT_NEAR((a).z, (b).z, tol); \
  } while (0)

template <class T>
ZaArray<T> arrayOf(std::initializer_list<T> values) {
  ZaArray<T> out;
  for (const T& v : values) out.append(v);
  return out;
}

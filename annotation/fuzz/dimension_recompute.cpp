// Fuzz target of the dimension block recompute: the first byte picks the
// kind (modulo 9: rotated, aligned, radial, diametric, ordinate, arc
// length, 3-point angular, 2-line angular, jogged radius) and, when its
// ninth is odd, turns the jog symbol on at the text position (the jog of
// linear dimensions); when its eighteenth is odd, it makes an inspection
// dimension with label and rate, whose frame ends are its thirty-sixth
// modulo 4 (none, round, pointed, both); the rest is DXF text, code and value
// lines (a point's value may give "x,y,z") read into the dimension, which
// takes the defaults of a fresh drawing (its texts need the drawing's text
// style) without joining its blocks. The recompute then measures, formats
// and builds the block; it ends with a block of finite entities or none,
// and never throws.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zafuzz_dimension_recompute {
template <class T>
void up() {
  if (!T::desc()) T::rxInit();
}

void classesUp() {
  static const bool done = [] {
    up<ZaResBuf>();
    up<ZaDbObject>();
    up<ZaDbEntity>();
    up<ZaDbSymbolTableRecord>();
    up<ZaDbBlockTableRecord>();
    up<ZaDbDimStyleTableRecord>();
    up<ZaDbBlockReference>();
    // The drawing whose defaults the dimension takes.
    up<ZaDbFiler>();
    up<ZaDbDwgFiler>();
    up<ZaDbDxfFiler>();
    up<ZaDbDatabase>();
    up<ZaDbDatabaseReactor>();
    up<ZaFileDependencyInfo>();
    up<ZaFileDependencyManager>();
    up<ZaDbObjectReactor>();
    up<ZaDbDictionary>();
    up<ZaDbDictionaryWithDefault>();
    up<ZaDbPlaceHolder>();
    up<ZaDbXrecord>();
    up<ZaDbDatabaseSummaryInfo>();
    up<ZaDbObjectIterator>();
    up<ZaDbSequenceEnd>();
    up<ZaDbSymbolTable>();
    up<ZaDbSymbolTableIterator>();
    up<ZaDbLayerTableRecord>();
    up<ZaDbLinetypeTableRecord>();
    up<ZaDbTextStyleTableRecord>();
    up<ZaDbRegAppTableRecord>();
    up<ZaDbAbstractViewTableRecord>();
    up<ZaDbViewportTableRecord>();
    up<ZaDbBlockTable>();
    up<ZaDbLayerTable>();
    up<ZaDbLinetypeTable>();
    up<ZaDbTextStyleTable>();
    up<ZaDbRegAppTable>();
    up<ZaDbViewportTable>();
    up<ZaDbDimStyleTable>();
    up<ZaDbCurve>();
    up<ZaDbLine>();
    up<ZaDbCircle>();
    up<ZaDbArc>();
    up<ZaDbPoint>();
    up<ZaDbTraceBase>();
    up<ZaDbSolid>();
    up<ZaDbMText>();
    up<ZaDbDimension>();
    up<ZaDbRotatedDimension>();
    up<ZaDbAlignedDimension>();
    up<ZaDbRadialDimension>();
    up<ZaDbDiametricDimension>();
    up<ZaDbOrdinateDimension>();
    up<ZaDbArcDimension>();
    up<ZaDb3PointAngularDimension>();
    up<ZaDb2LineAngularDimension>();
    up<ZaDbRadialDimensionLarge>();
    up<ZaDbDimensionRecomputePE>();
    return true;
  }();
  (void)done;
}

ZaGePoint3d pointOf(const std::string& v) {
  double c[3] = {0, 0, 0};
  std::istringstream in(v);
  std::string part;
  for (int i = 0; i < 3 && std::getline(in, part, ','); ++i) c[i] = std::stod(part);
  return ZaGePoint3d(c[0], c[1], c[2]);
}

bool add(TestDxfFiler& f, int code, const std::string& v) {
  try {
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindLayerName: f.add(code).setString(ZaString(v.c_str())); return true;
      case ZaDxfCode::kKindBool: f.add(code).setBool(std::stoi(v) != 0); return true;
      case ZaDxfCode::kKindInt8: f.add(code).setInt8(std::int8_t(std::stoi(v))); return true;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return true;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return true;
      case ZaDxfCode::kKindReal:
      case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v)); return true;
      case ZaDxfCode::kKindPoint: f.add(code).setPoint3d(pointOf(v)); return true;
      default: return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

void items(TestDxfFiler& f, const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      if (!add(f, std::stoi(code), value)) return;
    } catch (const std::exception&) {
      return;
    }
  }
}

bool finite(const ZaGePoint3d& p) { return std::isfinite(p.x + p.y + p.z); }

/// Every line, arc and text of the block is placed by finite numbers,
/// every other entity has finite extents.
void checkBlock(ZaDbDimension* dim) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = dim->dimBlock(ZaDb::kForRead);
  if (!block) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (!e) continue;
    if (const ZaDbLine* l = ZaDbLine::cast(e.get())) {
      zafuzz::check(finite(l->startPoint()) && finite(l->endPoint()), "a block line off the finite plane");
    } else if (const ZaDbArc* a = ZaDbArc::cast(e.get())) {
      zafuzz::check(finite(a->center()) && std::isfinite(a->radius()), "a block arc off the finite plane");
    } else if (const ZaDbMText* t = ZaDbMText::cast(e.get())) {
      zafuzz::check(finite(t->location()), "a block text off the finite plane");
    } else {
      ZaGeExtents3d box;
      if (e->getGeomExtents(box) == eOk)
        zafuzz::check(finite(box.minPoint()) && finite(box.maxPoint()), "a block entity off the finite plane");
    }
  }
}
}  // namespace zafuzz_dimension_recompute

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace z = zafuzz_dimension_recompute;
  zafuzz::runtimeUp();
  z::classesUp();
  if (size < 1) return 0;
  TestDxfFiler filer;
  z::items(filer, data + 1, size - 1);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kMetric);
  static ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> rotatedPE;
  static ZaStaticRxObject<ZaDbAlignedDimRecomputePEImpl> alignedPE;
  static ZaStaticRxObject<ZaDbRadialDimRecomputePEImpl> radialPE;
  static ZaStaticRxObject<ZaDbDiametricDimRecomputePEImpl> diametricPE;
  static ZaStaticRxObject<ZaDbOrdinateDimRecomputePEImpl> ordinatePE;
  static ZaStaticRxObject<ZaDbArcDimRecomputePEImpl> arcPE;
  static ZaStaticRxObject<ZaDb3PointAngularDimRecomputePEImpl> angular3PE;
  static ZaStaticRxObject<ZaDb2LineAngularDimRecomputePEImpl> angular2PE;
  static ZaStaticRxObject<ZaDbRadialDimLargeRecomputePEImpl> largeRadialPE;
  ZaSmartPtr<ZaDbDimension> dim;
  ZaDbDimRecomputePEImpl* pe = nullptr;
  switch (data[0] % 9) {
    case 0: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbRotatedDimension, kZaRxObjAttach), pe = &rotatedPE; break;
    case 1: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbAlignedDimension, kZaRxObjAttach), pe = &alignedPE; break;
    case 2: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbRadialDimension, kZaRxObjAttach), pe = &radialPE; break;
    case 3: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbDiametricDimension, kZaRxObjAttach), pe = &diametricPE; break;
    case 4: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbOrdinateDimension, kZaRxObjAttach), pe = &ordinatePE; break;
    case 5: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbArcDimension, kZaRxObjAttach), pe = &arcPE; break;
    case 6: dim = ZaSmartPtr<ZaDbDimension>(new ZaDb3PointAngularDimension, kZaRxObjAttach), pe = &angular3PE; break;
    case 7: dim = ZaSmartPtr<ZaDbDimension>(new ZaDb2LineAngularDimension, kZaRxObjAttach), pe = &angular2PE; break;
    default: dim = ZaSmartPtr<ZaDbDimension>(new ZaDbRadialDimensionLarge, kZaRxObjAttach), pe = &largeRadialPE; break;
  }
  try {
    dim->dxfInFields(&filer);
    dim->setDatabaseDefaults(db.get());
    if ((data[0] / 9) % 2 == 1) ZaDbDimensionImpl::setJogSymbolOn(dim.get(), true, dim->textPosition());
    if ((data[0] / 18) % 2 == 1) {
      dim->setInspection(true);
      dim->setInspectionFrame(std::int16_t(0x30 | (data[0] / 36) % 4));
      dim->setInspectionLabel(L"A");
      dim->setInspectionRate(L"100%");
    }
  } catch (const ZaError&) {
  }
  try {
    pe->recomputeDimBlock(dim.get(), nullptr);
    ZaString text;
    pe->formatMeasurement(dim.get(), text, dim->getMeasurement(), dim->dimensionText());
    z::checkBlock(dim.get());
  } catch (const ZaError&) {
    // Failures of the block itself (outside the guarded build) are errors
    // the caller sees; they must not be crashes.
  }
  return 0;
}

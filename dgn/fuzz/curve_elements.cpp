// Fuzz target of the line, curve and cell elements. The first byte picks
// the kind (lines, line strings, shapes, curves, complex strings and
// shapes, ellipses, arcs, point strings, cells, shared cell definitions and
// instances, B-spline curves with their poles, knots and weights), the second its form (bit 0: 3D) and the stored descendant
// count of a complex kind; then a 16-bit length, a 16-bit fixed length,
// that many bytes of fields and linkages, and after them whole member
// records. The target builds the record's headers, makes the element, adds
// the members a complex kind takes (a shared cell instance takes the first
// definition as its own), then writes it, asks the curve questions, draws
// it, takes its extents, converts it to the other form, moves, explodes and
// reverses it. Reading may refuse only with eEndOfFile or eInvalidInput;
// every other step may answer any ZaError code but must not crash, hang or
// grow without bound.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DgFuzzRecords.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgStoredCells.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/module/ZaDgnModule.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "gi/clip/GiClipBoundary.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
constexpr std::uint16_t kTypes[] = {3, 4, 6, 11, 12, 14, 15, 16, 22, 2, 34, 35, 27};

void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

std::vector<std::uint8_t> buildRecord(std::uint16_t type, bool is3d, std::int32_t count, const std::uint8_t* fields,
                                      std::uint32_t fieldsSize, std::uint32_t fixedSize) {
  bool complex = type == 2 || type == 12 || type == 14 || type == 34 || type == 27;
  std::vector<std::uint8_t> r(108, 0);
  r[4] = std::uint8_t(type);
  std::uint16_t flags = 0x1000 | (complex ? 0x2000 : 0);
  std::memcpy(&r[6], &flags, 2);
  std::uint16_t props = is3d ? 0x0800 : 0;
  std::memcpy(&r[44], &props, 2);
  if (complex) r.insert(r.end(), reinterpret_cast<const std::uint8_t*>(&count),
                        reinterpret_cast<const std::uint8_t*>(&count) + 4);
  std::uint32_t head = std::uint32_t(r.size());
  r.insert(r.end(), fields, fields + fieldsSize);
  if (r.size() & 1) r.push_back(0);
  std::uint32_t fixed = std::min<std::uint32_t>(head + fixedSize, std::uint32_t(r.size()));
  fixed &= ~1u;
  std::uint32_t words = std::uint32_t((r.size() - 4) / 2), attr = (fixed - 4) / 2;
  std::memcpy(&r[8], &words, 4);
  std::memcpy(&r[12], &attr, 4);
  return r;
}

using zafuzz_dgn::tolerate;

/// The B-spline questions, then the same curve set again from its data.
template <class Curve>
void askBSpline(Curve& curve) {
  std::uint32_t order = 0;
  bool rational = false, closed = false;
  std::vector<ZaGePoint3d> poles;
  ZaGeKnotVector knots;
  std::vector<double> weights;
  ZaGePoint3d p;
  ZaGeVector3d s, e;
  tolerate([&] { curve.getNurbsData(order, rational, closed, poles, knots, weights); });
  tolerate([&] { curve.getKnots(); });
  tolerate([&] { curve.weightAt(1); });
  tolerate([&] { curve.getControlPointAt(0, p); });
  tolerate([&] { curve.getFitPointAt(0, p); });
  tolerate([&] { curve.getFitTangents(s, e); });
  tolerate([&] { curve.isPeriodic(); });
  tolerate([&] { curve.bspline()->hasSelfIntersect(); });
  tolerate([&] { curve.setNurbsData(order, rational, closed, poles, knots, weights); });
}

void askCurve(ZaDgElement* element) {
  auto* curve = dynamic_cast<ZaDgCurveQueries*>(element);
  if (!curve) return;
  double start = 0, end = 0, value = 0;
  ZaGePoint3d p;
  tolerate([&] { curve->getStartParam(start); });
  tolerate([&] { curve->getEndParam(end); });
  for (int k = 0; k <= 4; ++k) {
    double t = std::isfinite(start) && std::isfinite(end) ? start + (end - start) * k / 4.0 : 0.0;
    tolerate([&] { curve->getPointAtParam(t, p); });
    tolerate([&] { curve->getDistAtParam(t, value); });
    tolerate([&] { curve->getParamAtDist(double(k), value); });
  }
  tolerate([&] { curve->getParamAtPoint(ZaGePoint3d(1, 2, 3), value); });
  tolerate([&] { curve->getArea(value); });
  tolerate([&] { curve->getStartPoint(p); });
  tolerate([&] { curve->getEndPoint(p); });
  ZaGeCurve3d* ge = nullptr;
  tolerate([&] { curve->getZaGeCurve(ge); });
  delete ge;
  if (auto* complex = dynamic_cast<ZaDgComplexCurve*>(element)) {
    ZaDgBulgePolyline pl;
    tolerate([&] { complex->getBulgePolyline(pl); });
  }
  if (auto* b2 = dynamic_cast<ZaDgBSplineCurve2d*>(element)) askBSpline(*b2);
  if (auto* b3 = dynamic_cast<ZaDgBSplineCurve3d*>(element)) askBSpline(*b3);
}

/// The cell record's services: children's class bits and colour, scaling
/// with the clip boundary, written back.
template <int Dim>
void askCell(ECellT<Dim>& cell) {
  cell.GetClassBitMap();
  cell.GetRenderColor();
  cell.Scale(2.0, true);
  ZaDgRecordWriter out(ZaDg::kFileFiler);
  cell.dgnOutLinkages(out);
}

void exercise(ZaDgElement* element) {
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  element->dgnOut(out);
  askCurve(element);
  GiDrawRecorder rec;
  tolerate([&] { rec.drawTop(element); });
  zafuzz::check(rec.log.size() < 200000, "drawing grew without bound");
  ZaGeExtents3d extents;
  tolerate([&] { element->getGeomExtents(extents); });
  ZaDgElementPtr other;
  if (auto* c2 = dynamic_cast<ZaDgCurveElement2d*>(element)) tolerate([&] { other = c2->convertTo3d(); });
  if (auto* c3 = dynamic_cast<ZaDgCurveElement3d*>(element)) tolerate([&] { other = c3->convertTo2d(); });
  if (auto* cell2 = dynamic_cast<ZaDgCellHeader2d*>(element)) tolerate([&] { other = cell2->convertTo3d(); });
  if (auto* cell3 = dynamic_cast<ZaDgCellHeader3d*>(element)) tolerate([&] { other = cell3->convertTo2d(); });
  if (!other.isNull()) askCurve(other.get());
  if (auto* cell2 = dynamic_cast<ZaDgCellHeader2d*>(element)) tolerate([&] { askCell(*cell2->cell()); });
  if (auto* cell3 = dynamic_cast<ZaDgCellHeader3d*>(element)) tolerate([&] { askCell(*cell3->cell()); });
  ZaArray<ZaRxObjectPtr> parts;
  if (auto* cell2 = dynamic_cast<ZaDgCellHeader2d*>(element)) tolerate([&] { cell2->explode(parts); });
  if (auto* cell3 = dynamic_cast<ZaDgCellHeader3d*>(element)) tolerate([&] { cell3->explode(parts); });
  for (const ZaRxObjectPtr& part : parts)
    if (auto* e = dynamic_cast<ZaDgElement*>(part.get())) askCurve(e);
  if (auto* reference = dynamic_cast<ZaDgSharedCellReference*>(element)) {
    tolerate([&] { reference->explode(parts); });
    ZaGiClipBoundary clip;
    tolerate([&] {
      if (reference->getClipBoundary(clip)) reference->setClipBoundary(clip);
    });
  }
  ZaGeMatrix3d m = ZaGeMatrix3d::rotation(0.5, ZaGeVector3d(0, 0, 1));
  m[0][3] = 10.0;
  tolerate([&] { zadgTransformElement(element, m); });
  ZaArray<ZaRxObjectPtr> lines;
  if (auto* mv2 = dynamic_cast<ZaDgMultiVertex2d*>(element)) tolerate([&] { mv2->explode(lines); });
  if (auto* mv3 = dynamic_cast<ZaDgMultiVertex3d*>(element)) tolerate([&] { mv3->explode(lines); });
  if (auto* curve = dynamic_cast<ZaDgCurveQueries*>(element)) tolerate([&] { curve->reverseCurve(); });
  askCurve(element);
}

void fuzzElement(const std::uint8_t* data, std::uint32_t size) {
  if (size < 6) return;
  std::uint16_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  bool is3d = data[1] & 1;
  std::int32_t count = data[1] >> 1;
  std::uint16_t length, fixed;
  std::memcpy(&length, data + 2, 2);
  std::memcpy(&fixed, data + 4, 2);
  data += 6;
  size -= 6;
  std::uint32_t fieldsSize = std::min<std::uint32_t>(length, size);
  std::vector<std::uint8_t> record = buildRecord(type, is3d, count, data, fieldsSize, fixed);
  ZaDgElementPtr element = zafuzz_dgn::elementOfRecord(record);
  if (element.isNull()) return;
  // A cell becomes the kind its record tells, as the loader makes it.
  tolerate([&] { element = zadgConvertStoredCell(element, record.data(), std::uint32_t(record.size()), nullptr); });
  const std::vector<ZaDgElementPtr> members = zafuzz_dgn::memberRecords(data + fieldsSize, size - fieldsSize);
  auto* reference = dynamic_cast<ZaDgSharedCellReference*>(element.get());
  for (const ZaDgElementPtr& member : members) {
    if (reference) {
      if (auto* def = dynamic_cast<ZaDgSharedCellDefinition*>(member.get())) reference->setDefinition(def);
      continue;
    }
    tolerate([&] {
      if (auto* complex = dynamic_cast<ZaDgComplexCurve*>(element.get())) complex->add(member.get());
      else if (element->getElementType() == 27) element->impl()->add(member.get());
      else if (auto* c2 = dynamic_cast<ZaDgCellHeader2d*>(element.get())) c2->add(member.get());
      else if (auto* c3 = dynamic_cast<ZaDgCellHeader3d*>(element.get())) c3->add(member.get());
      else if (auto* def = dynamic_cast<ZaDgSharedCellDefinition*>(element.get())) def->add(member.get());
    });
  }
  exercise(element.get());
  if (reference) reference->setDefinition(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size > (1u << 20)) return 0;
  try {
    fuzzElement(data, std::uint32_t(size));
  } catch (const ZaError& e) {
    zafuzz::check(false, "an error escaped the steps that tolerate errors");
    (void)e;
  }
  return 0;
}

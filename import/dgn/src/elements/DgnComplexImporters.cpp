// Complex strings and shapes whose members (lines, line strings, circular
// arcs) lie in one plane become one lightweight polyline with bulges,
// closed for a shape or when the chain ends where it starts; a filled
// complex shape lies under a solid hatch tied to it, one with a gradient
// under a gradient hatch. The polyline takes
// the properties of the first member when all members share theirs, else
// those of the complex element. Other chains are drawn through the explode
// collector.
#include <cmath>
#include <type_traits>

#include "DgnCurveImporters.h"
#include "DgnElementFills.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace KV_DGN_IMPORT {
namespace dgncomplex {

bool sameLook(const ZaDgSymbology& a, const ZaDgSymbology& b) {
  return a.color == b.color && a.weight == b.weight && a.style == b.style;
}

const CDGElementGeneral* recordOf(const ZaDgElement* element) {
  return element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
}

/// The element whose properties the polyline takes: the first member when
/// every member looks like it and it differs from the chain, else the chain.
const ZaDgElement* propertyBase(const ZaDgComplexCurve& chain, ZaDgElementPtr& holder) {
  const CDGElementGeneral* own = recordOf(&chain);
  if (!own || !own->getElementHeader().displayData()) return &chain;
  ZaDgSymbology running = zadgOwnSymbology(*own);
  bool first = true;
  for (const ZaDgComplexCurveItem& item : chain.items()) {
    if (item.member.isNull()) continue;
    ZaDgElementPtr member = item.member.openObject(ZaDg::kForRead);
    const CDGElementGeneral* record = recordOf(member.get());
    if (!record || !record->getElementHeader().displayData()) continue;
    const ZaDgSymbology look = zadgOwnSymbology(*record);
    if (first) {
      first = false;
      if (sameLook(look, running)) return &chain;
      holder = member;
      running = look;
    } else if (!sameLook(look, running)) {
      return &chain;
    }
  }
  return holder.isNull() ? static_cast<const ZaDgElement*>(&chain) : holder.get();
}

/// The lightweight polyline of a bulge chain in the plane of its normal;
/// null for one of fewer than two points.
ZaSmartPtr<ZaDbPolyline> polylineOf(ZaDgBulgePolyline chain, bool closed) {
  for (const ZaGePoint3d& p : chain.points) dgncurves::checkFinite(p);
  if (chain.points.size() > 1 && chain.points.front().distanceTo(chain.points.back()) <= 1e-10) {
    chain.points.pop_back();
    closed = true;
  }
  if (chain.points.size() < 2) return {};
  ZaGeVector3d normal = chain.normal.isZeroLength() ? ZaGeVector3d::kZAxis : chain.normal.normal();
  if (normal.isParallelTo(ZaGeVector3d::kZAxis)) normal = normal.z < 0 ? -ZaGeVector3d::kZAxis : ZaGeVector3d::kZAxis;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
  polyline->setNormal(normal);
  polyline->setElevation((toPlane * chain.points.front()).z);
  for (unsigned i = 0; i < chain.points.size(); ++i) {
    const ZaGePoint3d p = toPlane * chain.points[i];
    const double bulge = i < chain.bulges.size() ? chain.bulges[i] : 0.0;
    polyline->addVertexAt(i, ZaGePoint2d(p.x, p.y), std::isfinite(bulge) ? bulge : 0.0, -1.0, -1.0);
  }
  polyline->setClosed(closed);
  return polyline;
}

template <class Chain>
class ComplexImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* chain = dynamic_cast<const Chain*>(element);
    ZaDgBulgePolyline bulges;
    if (!chain || !chain->getBulgePolyline(bulges)) return ZaDgnImportPE::subImportElement(element, block);
    constexpr bool shape = std::is_same_v<Chain, ZaDgComplexShape>;
    ZaSmartPtr<ZaDbPolyline> polyline = polylineOf(bulges, shape);
    if (!polyline) return ZaDgnImportPE::subImportElement(element, block);
    ZaDgElementPtr holder;
    const ZaDgElement* base = propertyBase(*chain, holder);
    std::uint32_t fill = 0;
    // A chain of two vertices or fewer has no area to fill.
    if (shape && polyline->numVerts() > 2 && zadgGetFillColor(*element->impl(), fill)) {
      // The background fill has no hatch: the collector draws it.
      if (fill == 255) return ZaDgnImportPE::subImportElement(element, block);
      appendFilledOutline(element, base, polyline, fill, block);
    } else if (shape) {
      importClosedElementFill(element, base, polyline.get(), block);
    } else {
      appendImportedEntity(polyline.get(), base, block);
    }
    return DgnImportRoute::kOwnImporter;
  }
};

using ZaDgComplexStringImportPE = ComplexImportPE<ZaDgComplexString>;
using ZaDgComplexShapeImportPE = ComplexImportPE<ZaDgComplexShape>;

template <class PE>
ZaDgnImportPE* pe() {
  static ZaStaticRxObject<PE> instance;
  return &instance;
}

}  // namespace dgncomplex

void attachComplexImporters() {
  ZaDgComplexString::desc()->addX(ZaDgnImportPE::desc(), dgncomplex::pe<dgncomplex::ZaDgComplexStringImportPE>());
  ZaDgComplexShape::desc()->addX(ZaDgnImportPE::desc(), dgncomplex::pe<dgncomplex::ZaDgComplexShapeImportPE>());
}

void detachComplexImporters() {
  ZaDgComplexShape::desc()->delX(ZaDgnImportPE::desc());
  ZaDgComplexString::desc()->delX(ZaDgnImportPE::desc());
}

}  // namespace KV_DGN_IMPORT

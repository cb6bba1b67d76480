// Fuzz target of the V7 reader: any bytes loaded into a records list, whose
// records and components are then walked and asked; then the same bytes
// read into a DGN database through the V7 module (the conversion into the
// V8 model), whose elements are walked and asked for their extents and
// whose views are asked for their boxes and rectangles.
#include <cstdint>
#include <map>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Folds each value it reads into one sum, so every getter call has a use; the total means nothing
// and may wrap, which is well defined for an unsigned type. Nested lists add their own sums
// through recursion.
std::uint64_t walk(const CIsffRecordsList& list) {
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    CRecHeader* r = list.GetRecordAt(i);
    sum += r->GetType() + r->getRecordIndex();
    if (CDispHeader* d = r->GetDispHeader()) sum += d->GetAssocID() + unsigned(d->GetFillColor() + 1) + d->color();
    // These casts are separate tests, not an else chain, so a record that matches several types is
    // asked through each of them.
    if (auto* s = dynamic_cast<CIsffShape*>(r)) sum += s->GetPointsCount();
    if (auto* c = dynamic_cast<CIsffCellInst*>(r)) sum += c->GetName().getLength() + unsigned(c->GetLevelsUsed());
    if (auto* t = dynamic_cast<CIsffText*>(r)) sum += t->GetText().getLength() + t->GetTextOptions().flags;
    if (auto* t = dynamic_cast<CIsffMicroStationTCB*>(r))
      sum += t->name1.GetString().getLength() + unsigned(t->text.getLength()) + unsigned(t->views[0].usesCamera());
    // The cast starts from the record's entity interface, not the record; dynamic_cast of a null
    // pointer gives null, so a record without one is passed over.
    if (auto* t = dynamic_cast<I_dgMicroStationTCB*>(r->GetEntityItf())) {
      I_dgMicroStationTCB::MSTCB block;
      t->GetMSTCB(block);
      sum += unsigned(block.name4.getLength()) + block.words2[1];
    }
    if (auto* s = dynamic_cast<I_dgSettings*>(r->GetEntityItf())) {
      I_dgSettings::SETTINGS block;
      s->GetSettings(block);
      sum += unsigned(block.lastByte) + block.raw[7];
    }
    if (auto* l = dynamic_cast<CIsffMicroStationViews*>(r))
      sum += std::uint16_t(l->GetWorkSpaceRect()->v[0]) + std::uint16_t(l->GetViewRectAt(7)->v[3]);
    if (auto* v = dynamic_cast<CIsffNamedViewInfo*>(r))
      sum += v->getName().getLength() + v->view().flags + v->getACSType() + unsigned(v->isNamedView());
    if (auto* c = dynamic_cast<CIsffBSplineCurve*>(r)) {
      sum += c->GetOrder() + c->GetPolesCount() + c->GetKnotsCount() + c->GetWeightsCount();
      // The guard matters because the last index is count - 1: 8 knots ask for index 7, while 0
      // knots would ask for -1.
      if (c->GetKnotsCount()) sum += std::uint64_t(std::int64_t(c->GetKnotAt(int(c->GetKnotsCount() - 1)) * 10));
    }
    if (CIsffRecordsList* sub = r->GetSubRecordsList()) sum += walk(*sub);
  }
  return sum;
}
// Adds an element's type, plus 1 when its extents are available, to the sums of its children;
// failing extents are a normal result and do not stop the descent.
std::uint64_t walkElement(const ZaDgElementId& id, int depth) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  // The depth cap ends the recursion on deeply nested input: top elements start at 0, so depth 80
  // still counts and depth 81 gives 0.
  if (element.isNull() || depth > 80) return 0;
  ZaGeExtents3d extents;
  std::uint64_t sum = element->getElementType() + (element->getGeomExtents(extents) == eOk ? 1 : 0);
  ZaDgElementIteratorPtr it = element->impl()->createIterator(true, true);
  // A null iterator is taken as an element without children.
  for (; it && !it->done(); it->step()) sum += walkElement(it->item(), depth + 1);
  return sum;
}

/// A view's box or camera rectangle and its window rectangle.
std::uint64_t askView(const ZaDgElementId& id) {
  ZaDgViewPtr view = ZaDgView::cast(id.openObject(ZaDg::kForRead).get());
  if (view.isNull()) return 0;
  std::uint64_t sum = std::uint64_t(view->getViewRectangle().m_maxX) + view->getVisibleFlag();
  // Only the query that fits the view's projection is made, so a view never answers both.
  if (view->getUseCameraFlag()) {
    ZaGeExtents2d rect;
    view->getCameraVisibleRectangle(rect);
    // The comparison adds 0 or 1, which keeps extreme coordinates out of a conversion to an
    // integer.
    sum += std::uint64_t(rect.maxPoint().x > rect.minPoint().x);
  } else {
    ZaGeExtents3d box;
    view->getOrthographyVisibleBox(box);
    sum += std::uint64_t(box.maxPoint().z >= box.minPoint().z);
  }
  return sum;
}

/// The views of the active view group and the named views.
std::uint64_t askViews(ZaDgDatabase* database) {
  std::uint64_t sum = 0;
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(zadgActiveViewGroupId(database).openObject(ZaDg::kForRead).get());
  if (!group.isNull())
    for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step()) sum += askView(it->item());
  ZaDgNamedViewTablePtr named = zadgNamedViewTable(database);
  for (ZaDgElementIteratorPtr it = named->createIterator(); !it->done(); it->step()) sum += askView(it->item());
  return sum;
}

/// The bytes read into a database through the V7 module.
void convert(const std::uint8_t* data, std::size_t size) {
  // Each call builds its own database, so no elements carry over from one input to the next.
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  try {
    ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
    if (size) buf->putBytes(data, std::uint32_t(size));
    database->readFromStream(buf.get());
  } catch (const ZaError&) {
    // Only the read may refuse its input this way. The walk below runs outside the try, and the
    // caller does not catch either, so a ZaError thrown there ends the run.
    return;
  }
  ZaDgModelPtr model = ZaDgModel::cast(database->getActiveModelId().openObject(ZaDg::kForRead).get());
  if (model.isNull()) return;
  std::uint64_t sum = 0;
  for (const ZaDgElementId& id : model->graphicElementIds()) sum += walkElement(id, 0);
  sum += askViews(database.get());
  // The volatile store keeps the compiler from dropping the sum as unused.
  volatile std::uint64_t sink = sum;
  (void)sink;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initialiser runs once per process, so later inputs reuse the loaded modules.
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl);
    return true;
  }();
  (void)up;
  try {
    std::unique_ptr<CIsffRecordsList> list = ZaDgIsffLoader::LoadFile(data, size);
    // The walk shares the try with the load, so a ZaError from either is accepted here.
    volatile std::uint64_t sum = walk(*list);
    (void)sum;
    (void)list->Find(3, 0, true);
    (void)list->GetElementByAssocID(1);
  } catch (const ZaError&) {
  }
  // Reached even when the loader above threw, so the conversion also gets the inputs that the
  // records list refused.
  convert(data, size);
  return 0;
}

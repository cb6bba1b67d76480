// Elements left in their chunk at load time: restoring one from the record
// its resolver points at, and reading its range without restoring it.
#include <cstring>

#include "database/root/ZaMutexPool.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgElementLoading.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/models/ZaDgModel.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"

namespace {
/// The resolver a stub holds; ZaError_NotThatKindOfClass for another object.
ZaSmartPtr<ZaDgElementMTResolver> heldResolver(const ZaDgElementId& id) {
  // The smart pointer returned takes its own reference, so the resolver stays readable after the
  // stub is bound to something else; an empty stub throws as well, with a null class in the error.
  ZaRxObject* held = id.stub()->object();
  auto* resolver = dynamic_cast<ZaDgElementMTResolver*>(held);
  if (!resolver) throw ZaError_NotThatKindOfClass(held ? held->isA() : nullptr, ZaRxObject::desc());
  return ZaSmartPtr<ZaDgElementMTResolver>(resolver);
}

/// Takes the id out of the element list of its owner, a model or a complex
/// header, under the owner's lock while several threads load.
void leaveOwnerList(const ZaDgElementId& id) {
  ZaDgElementId ownerId(id.stub()->owner());
  // An owner that is itself still a resolver has no element list to edit, and opening it would
  // restore it just for this.
  if (ownerId.isNull() || dynamic_cast<ZaDgElementMTResolver*>(ownerId.stub()->object())) return;
  ZaDgElementPtr owner = ownerId.openObject(ZaDg::kForRead, true);
  if (owner.isNull()) return;
  ZaDgMutexAutoLockId lock(ownerId.stub(), ownerId.database());
  if (auto* model = dynamic_cast<CDGModel*>(owner->impl())) {
    // The id does not tell which of the two lists holds it, so it is taken out of both.
    model->m_graphicIds.remove(id);
    model->m_controlIds.remove(id);
  } else if (auto* complex = dynamic_cast<CDGComplexGeneral*>(owner->impl())) {
    complex->removeItem(id, false);
  }
}

/// What loading a record leaves to do on a restored element.
void finishRestored(ZaDgElement* element, const ZaDgElementMTResolver& resolver, std::uint32_t chunkId,
                    bool keepChunkPlace) {
  ZaDgElementImpl* record = element->impl();
  for (const ZaDgElementId& child : const_cast<ZaDgElementMTResolver&>(resolver).getIdArray())
    record->addElementId(child);
  if (auto* general = dynamic_cast<CDGElementGeneral*>(record))
    general->setFlag(ZaDgElementFlags::kModifiedGraphics, false);
  // Without its chunk place, the element keeps its new and modified state and gets no chunk id or
  // offset.
  if (!keepChunkPlace) return;
  record->setChunkId(chunkId);
  record->setChunkOffset(resolver.getOffset());
  record->setFlag(ZaDgElementFlags::kNewObject, false);
  record->setModified(false);
  record->setRangeModifiedFlag(false);
  record->setFlag(ZaDgElementFlags::kUndoing | ZaDgElementFlags::kLinkagesModified, false);
}

std::int64_t load64(const std::uint8_t* b) {
  std::int64_t v;
  // Copying the bytes avoids a misaligned read, since a record can start at any offset in the
  // chunk.
  std::memcpy(&v, b, 8);
  return v;
}

/// Scales a range in storage units into the working units of its model and
/// moves it by the model's global origin in master units.
void toModelUnits(const ZaDgElementId& modelId, ZaGeExtents3d& extents) {
  // With no model to ask, the range stays in storage units and getElementRange still reports
  // success.
  if (modelId.isNull()) return;
  ZaDgElementPtr opened = modelId.openObject(ZaDg::kForRead, true);
  if (opened.isNull()) return;
  ZaSmartPtr<ZaDgModel> model = ZaDgModel::cast(opened.get());
  ZaDgModel::WorkingUnit unit = model->getWorkingUnit();
  double factor = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, unit);
  const ZaGePoint3d& lo = extents.minPoint();
  const ZaGePoint3d& hi = extents.maxPoint();
  extents.set(ZaGePoint3d(lo.x * factor, lo.y * factor, lo.z * factor),
              ZaGePoint3d(hi.x * factor, hi.y * factor, hi.z * factor));
  ZaGePoint3d origin = model->getGlobalOrigin();
  // The origin is in master units, so it applies only when the range is too. With a factor of
  // 0.001 and an origin at x = 2, a stored x range of 0 to 5000 becomes 0 to 5, then -2 to 3.
  if (unit != ZaDgModel::kWuMasterUnit || origin == ZaGePoint3d::kOrigin) return;
  ZaGeVector3d shift = ZaGePoint3d::kOrigin - origin;
  extents.set(extents.minPoint() + shift, extents.maxPoint() + shift);
}
}  // namespace

void ZaDgElementChunk::restoreElement(const ZaDgElementId& id, bool keepChunkPlace, bool) {
  // An element that is already restored has lost this flag, so a repeated call does nothing.
  if (id.isNull() || !id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk)) return;
  // Binding the element releases the stub's reference to its resolver.
  ZaSmartPtr<ZaDgElementMTResolver> resolver = heldResolver(id);
  ZaDgDatabase* database = zadgDatabaseOf(id.database());
  if (!database) throw ZaError(eNoDatabase);
  std::uint64_t offset = resolver->getOffset();
  ZaDgElementPtr element;
  std::uint32_t remembered = 0;
  try {
    // An offset beyond 32 bits is not cut down to a wrong position; the element stays null and is
    // erased below.
    if (offset <= 0xFFFFFFFFu) element = zadgCreateFromStream(this, std::uint32_t(offset), database, remembered, id);
  } catch (const ZaError& e) {
    // Bad or truncated data counts as an unreadable record. Other errors leave before the
    // left-on-disk flag is cleared here.
    if (e.code() != eInvalidInput && e.code() != eEndOfFile) throw;
  }
  if (element.isNull()) {
    // The owner is found through the stub, so the id leaves the owner's list before the stub is
    // erased.
    leaveOwnerList(id);
    static_cast<ZaDgStub*>(id.stub())->erasePermanently();
    id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk, false);
    return;
  }
  id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk, false);
  finishRestored(element.get(), *resolver, getChunkId(), keepChunkPlace);
}

ZaResult ZaDgElementChunk::getElementRange(const ZaDgElementId& id, ZaGeExtents3d& extents) const {
  // The minimum lies above the maximum, so a caller that gets eInvalidExtents holds an empty box
  // rather than stale values.
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  if (id.isNull() || !id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk)) return eInvalidExtents;
  ZaSmartPtr<ZaDgElementMTResolver> resolver = heldResolver(id);
  std::uint64_t offset = resolver->getOffset();
  const std::uint32_t size = getRawDataSize();
  // Testing the offset first keeps the unsigned subtraction from wrapping. The 108 bytes are the
  // 60 before the range plus six 8-byte values: in a chunk of 1000 bytes, offset 892 passes and
  // 893 does not.
  if (offset > size || size - offset < 108) return eInvalidExtents;
  const std::uint8_t* bytes = getRawData() + offset;
  ZaDgRecordReader in(bytes, 36);
  Dgn8::SElementHeader header;
  Dgn8::readElementHeader(in, header);
  if (!(header.flags & 0x1000) || header.type == 90) return eInvalidExtents;
  std::int64_t v[6];
  for (int i = 0; i < 6; ++i) v[i] = load64(bytes + 60 + 8 * i);
  if (v[3] < 0 || v[4] < 0 || v[5] < 0) return eInvalidExtents;
  // The last three values are sizes, not a corner: a low x of 100 with a size of 50 gives 100 to
  // 150. Adding as doubles avoids integer overflow.
  extents.set(ZaGePoint3d(double(v[0]), double(v[1]), double(v[2])),
              ZaGePoint3d(double(v[0]) + double(v[3]), double(v[1]) + double(v[4]), double(v[2]) + double(v[5])));
  toModelUnits(resolver->getModelId(), extents);
  return eOk;
}

// Making the records of an element chunk resident: one element per record,
// registered under its handle, nested by the descendant counts of complex
// headers.
#include "dgn/fileio/ZaDgElementLoading.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/cells/ZaDgStoredCells.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace {
/// One open complex header of the walk.
struct SStackFrame {
  std::size_t index;
  std::size_t count;
  ZaDgElementPtr element;
};

std::uint32_t load32(const std::uint8_t* b) {
  return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t(b[3]) << 24;
}

/// The descendant count of a complex header read from the record's own
/// bytes (after the display header when there is one); 0 for other records
/// and where the count lies past the data.
std::size_t childrenCount(const std::uint8_t* bytes, std::uint32_t size) {
  if (size < 36) return 0;
  std::uint16_t type = std::uint16_t(bytes[4] | bytes[5] << 8), flags = std::uint16_t(bytes[6] | bytes[7] << 8);
  if (!(flags & 0x2000)) return 0;
  std::uint32_t at = (flags & 0x1000) && type != 100 ? 108 : 36;
  if (size < at + 4) return 0;
  std::int32_t count = std::int32_t(load32(bytes + at));
  return count > 0 ? std::size_t(count) : 0;
}

void warnInvalidHeader(ZaDgDatabase* database, ZaDgElement* element, std::uint64_t handle) {
  ZaDgHostAppServices* services = database->appServices();
  if (!services) return;
  wchar_t text[256];
  std::swprintf(text, 256, L"Dgn element %ls<%ls> has invalid header data", element->isA()->name().c_str(),
                ZaDbHandle(handle).ascii().c_str());
  services->warning(ZaString(text));
}

ZaSmartPtr<ZaDgXAttributeSet> xAttributesOf(ZaDgElementChunk* chunk, std::uint64_t handle) {
  ZaSmartPtr<ZaDgXAttributeChunk> xchunk = ZaDgXAttributeChunk::cast(chunk->getXAttributeChunk().get());
  return xchunk.isNull() ? ZaSmartPtr<ZaDgXAttributeSet>() : xchunk->getXAttributeSetByHandle(handle);
}

void attachXAttributes(ZaDgElementChunk* chunk, ZaDgElement* element, std::uint64_t handle) {
  ZaSmartPtr<ZaDgXAttributeSet> set = xAttributesOf(chunk, handle);
  if (!set.isNull()) element->impl()->setXAttributeSet(set.get());
}

// TODO-INTEGRATION: waits for the conversion of type-107 elements by their
// extended element type: until then only level-mask groups are told apart,
// the record read again by their class (kept as read when it refuses).
ZaDgElementPtr asLevelMaskGroup(ZaDgElementChunk* chunk, const std::uint8_t* bytes, const ZaDgRecordHead& head,
                                ZaDgElementPtr element) {
  if (head.header.type != 107 || !ZaDgReferenceAttachmentLevelMaskGroup::desc() ||
      !zadgIsLevelMaskGroupType(xAttributesOf(chunk, head.header.elementId).get()))
    return element;
  ZaDgElementPtr group = ZaDgElement::cast(ZaDgReferenceAttachmentLevelMaskGroup::desc()->create().get());
  try {
    ZaDgRecordReader in(bytes, head.recordSize, ZaDg::kFileFiler);
    if (group->dgnIn(in) == eOk) return group;
  } catch (const ZaError& e) {
    if (e.code() != eEndOfFile && e.code() != eInvalidInput) throw;
  }
  return element;
}

// A type-107 element carrying display style XAttributes (and no environment
// map) is the display style table, read again by its class.
ZaDgElementPtr asDisplayStyleTable(ZaDgElementChunk* chunk, const std::uint8_t* bytes, const ZaDgRecordHead& head,
                                   ZaDgElementPtr element) {
  if (head.header.type != 107 || !ZaDgDisplayStyleTable::desc() ||
      !zadgIsDisplayStyleTableType(xAttributesOf(chunk, head.header.elementId).get()))
    return element;
  ZaDgElementPtr table = ZaDgElement::cast(ZaDgDisplayStyleTable::desc()->create().get());
  try {
    ZaDgRecordReader in(bytes, head.recordSize, ZaDg::kFileFiler);
    if (table->dgnIn(in) == eOk) return table;
  } catch (const ZaError& e) {
    if (e.code() != eEndOfFile && e.code() != eInvalidInput) throw;
  }
  return element;
}

/// Puts a component under its open header; a header that refuses the
/// class leaves the component out.
void addToParent(ZaDgElement* parent, ZaDgElement* child) {
  try {
    parent->impl()->add(child);
  } catch (const ZaError& e) {
    if (e.code() != eNotThatKindOfClass) throw;
  }
}
}  // namespace

ZaDgElementPtr zadgCreateFromStream(ZaDgElementChunk* chunk, std::uint32_t offset, ZaDgDatabase* database,
                                    std::uint32_t& rememberedTableSubtype, const ZaDgElementId& id) {
  const std::uint32_t size = chunk->getRawDataSize();
  if (offset > size || size - offset < 36) return ZaDgElementPtr();
  const std::uint8_t* bytes = chunk->getRawData() + offset;
  ZaDgRecordHead head;
  if (!zadgParseRecordHead(bytes, size - offset, head)) return ZaDgElementPtr();
  std::uint32_t type = std::uint32_t(head.header.type);
  std::uint32_t remembered = rememberedTableSubtype;
  if (type == 96) rememberedTableSubtype = head.header.level;
  else if (type != 95) rememberedTableSubtype = 0;
  ZaDgElementPtr element;
  try {
    element = zadgElementFromRecord(bytes, head.recordSize, ZaDg::kFileFiler, remembered);
  } catch (const ZaError& e) {
    if (e.code() == eInvalidInput || e.code() == eEndOfFile) return ZaDgElementPtr();
    throw;
  }
  if (element.isNull()) return element;
  element = asLevelMaskGroup(chunk, bytes, head, element);
  element = asDisplayStyleTable(chunk, bytes, head, element);
  if (type == 2)
    element = zadgConvertStoredCell(element, bytes, head.recordSize, xAttributesOf(chunk, head.header.elementId).get());
  std::uint64_t handle = head.header.elementId;
  if (auto* stub = dynamic_cast<ZaDgStub*>(id.stub())) stub->bindObject(element.get());
  else database->addZaDgElement(element.get(), ZaDgElementId(), ZaDbHandle(handle));
  if (head.invalidAttributeOffset) warnInvalidHeader(database, element.get(), handle);
  attachXAttributes(chunk, element.get(), handle);
  ZaDgElementImpl* record = element->impl();
  record->setFlag(ZaDgElementFlags::kNewObject, false);
  record->setModified(false);
  record->setRangeModifiedFlag(false);
  if (ZaDbStub* stub = record->elementId().stub()) {
    stub->setFlag(ZaDbStub::kStubSameOnDisk, true);
    stub->setFlag(ZaDbStub::kStubLeftOnDisk, false);
  }
  return element;
}

namespace {
/// Leaves a top-level graphic record of a model in its chunk behind a
/// partial resolver in the stub of its handle; false (nothing changed) for
/// a record that is loaded now: a complex header, a table record, a type
/// the loader converts, a handle of 0 or one whose stub is taken.
bool leaveInChunk(ZaDgElementChunk* chunk, std::uint32_t offset, const ZaDgRecordHead& head, CDGModel* model,
                  ZaDgDatabase* database, ZaArray<ZaDgElementId>& container) {
  const std::uint32_t type = std::uint32_t(head.header.type);
  if (!model || head.isComplex || !head.hasDisplay || type == 95 || type == 96 || type == 107) return false;
  const std::uint64_t handle = head.header.elementId;
  if (handle == 0 || !ZaDgDatabaseImpl::getElementId(database, ZaDbHandle(handle), false).isNull()) return false;
  ZaDgElementId id = ZaDgDatabaseImpl::getElementId(database, ZaDbHandle(handle), true);
  ZaSmartPtr<ZaDgElementResolver> resolver = ZaRxObjectImpl<ZaDgElementResolver>::createObject();
  resolver->setElementId(id);
  resolver->setOffset(offset);
  resolver->setChunk(chunk);
  resolver->setModelId(model->elementId());
  resolver->setRecordType(type);
  id.stub()->setObject(resolver.get());
  id.stub()->setOwner(model->elementId().stub());
  id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk | ZaDbStub::kStubLoading, true);
  container.append(id);
  return true;
}
}  // namespace

void zadgBuildStructuredArray(ZaDgElementChunk* chunk, ZaArray<ZaDgElementId>& container, CDGModel* model,
                              ZaDgDatabase* database, ZaArray<ZaDgElementId>* resolvers) {
  if (!chunk || !database) throw ZaError(eNullObjectPointer);
  const std::vector<std::uint32_t> offsets = chunk->getElementOffsets();
  std::vector<SStackFrame> stack;
  std::uint32_t remembered = 0;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::uint8_t* bytes = chunk->getRawData() + offsets[i];
    const std::uint32_t available = chunk->getRawDataSize() - offsets[i];
    ZaDgRecordHead head;
    const bool parsed = zadgParseRecordHead(bytes, available, head);
    bool complex = parsed && head.isComplex;
    std::size_t children = childrenCount(bytes, available);
    if (resolvers && stack.empty() && parsed &&
        leaveInChunk(chunk, offsets[i], head, model, database, container)) {
      resolvers->append(container.last());
      remembered = 0;
      continue;
    }
    ZaDgElementPtr element = zadgCreateFromStream(chunk, offsets[i], database, remembered);
    if (element.isNull()) {
      i += children;  // a header that does not read takes its components along
    } else {
      if (!stack.empty()) {
        addToParent(stack.back().element.get(), element.get());
      } else {
        container.append(element->elementId());
        if (model) element->impl()->setOwnerId(model->elementId());
      }
      if (complex) {
        // A header claims no more components than its own header leaves.
        if (!stack.empty()) children = std::min(children, stack.back().index + stack.back().count - i);
        stack.push_back({i, children, element});
      }
      if (auto* general = dynamic_cast<CDGElementGeneral*>(element->impl()))
        general->setFlag(ZaDgElementFlags::kModifiedGraphics, false);
    }
    while (!stack.empty() && stack.back().index + stack.back().count <= i) stack.pop_back();
  }
}

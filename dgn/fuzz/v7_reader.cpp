// Fuzz target of the V7 reader: any bytes loaded into a records list, whose
// records and components are then walked and asked.
#include <cstdint>
#include <map>

#include "dgn/v7/ZaDgIsffLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
std::uint64_t walk(const CIsffRecordsList& list) {
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    CRecHeader* r = list.GetRecordAt(i);
    sum += r->GetType() + r->getRecordIndex();
    if (CDispHeader* d = r->GetDispHeader()) sum += d->GetAssocID() + unsigned(d->GetFillColor() + 1) + d->color();
    if (auto* s = dynamic_cast<CIsffShape*>(r)) sum += s->GetPointsCount();
    if (auto* c = dynamic_cast<CIsffCellInst*>(r)) sum += c->m_name.GetString().getLength();
    if (CIsffRecordsList* sub = r->GetSubRecordsList()) sum += walk(*sub);
  }
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool up = [] {
    zafuzz::runtimeUp();
    return true;
  }();
  (void)up;
  try {
    std::unique_ptr<CIsffRecordsList> list = ZaDgIsffLoader::LoadFile(data, size);
    volatile std::uint64_t sum = walk(*list);
    (void)sum;
    (void)list->Find(3, 0, true);
    (void)list->GetElementByAssocID(1);
  } catch (const ZaError&) {
  }
  return 0;
}

// Saving records lists as V7 design files.
#include "dgn/v7/ZaDgIsffLibrary.h"

#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

namespace ZaDgIsffLibrary {
void SaveDGNFile(CIsffOutStream& out, const CIsffRecordsList& list) {
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    const CRecHeader* record = list.GetRecordAt(i);
    if (!record || record->IsDeleted()) continue;
    const unsigned type = record->GetType();
    if (!out.IsMeasure() && (type == 2 || type == 34)) {
      const std::uint32_t length = GetLength(record, out.m_b3D);
      if (length >= kSplitLength && SaveSplitList(out, *record, length)) continue;
    }
    SaveEntity(out, record);
  }
}

void SaveEntity(CIsffOutStream& out, const CRecHeader* record) {
  if (!record) throw ZaError(eInvalidInput);
  const unsigned type = record->GetType(), level = record->GetLevel();
  if (record->IsKnownRecordType()) {
    if (type == 5 && level != 1 && level != 3 && level != 9) return;
    if (type == 9 && level != 8) return;
  }
  record->write(out);
}

bool SaveSplitList(CIsffOutStream&, const CRecHeader&, std::uint32_t) { return false; }

std::uint32_t GetLength(const CRecHeader* record, bool is3D) {
  CIsffOutStreamLengthCounter counter;
  counter.m_b3D = is3D;
  SaveEntity(counter, record);
  if (counter.m_dataPos != 0) counter.UpdateRecHeader();
  return std::uint32_t(counter.length());
}

std::uint32_t GetLength(const CIsffRecordsList* list, bool is3D) {
  if (!list) throw ZaError(eInvalidInput);
  CIsffOutStreamLengthCounter counter;
  counter.m_b3D = is3D;
  SaveDGNFile(counter, *list);
  if (counter.m_dataPos != 0) counter.UpdateRecHeader();
  return std::uint32_t(counter.length());
}

std::vector<std::uint8_t> SaveFile(const CIsffRecordsList* list) {
  if (!list) throw ZaError(eInvalidInput);
  CIsffOutStream out;
  SaveDGNFile(out, *list);
  for (std::size_t i = 0; i < out.GetSharedCellDefCount(); ++i) SaveEntity(out, out.GetSharedCellDefByIndex(i));
  out.writeTermination();
  return out.bytes();
}

void SaveFile(const ZaString& path, const CIsffRecordsList* list) {
  const std::vector<std::uint8_t> bytes = SaveFile(list);
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) throw ZaError(eInvalidContext);
  ZaSmartPtr<ZaStreamBuf> file = services->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
  if (file.isNull()) throw ZaError(eFileAccessErr);
  if (!bytes.empty()) file->putBytes(bytes.data(), std::uint32_t(bytes.size()));
}

void DeleteList(CIsffRecordsList* list) {
  if (!list) throw ZaError(eInvalidInput);
  delete list;
}
}  // namespace ZaDgIsffLibrary

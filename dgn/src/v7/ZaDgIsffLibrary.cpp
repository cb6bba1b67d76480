// Saving records lists as V7 design files, measuring them, and the cell
// names and shared cell definitions a save can use.
#include "dgn/v7/ZaDgIsffLibrary.h"

#include <algorithm>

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
  // The names of the file's cells, for names made while it is written.
  DPCellNameMap names(list);
  out.m_cellNames = &names;
  try {
    SaveDGNFile(out, *list);
    for (std::size_t i = 0; i < out.GetSharedCellDefCount(); ++i) SaveEntity(out, out.GetSharedCellDefByIndex(i));
  } catch (...) {
    out.m_cellNames = nullptr;
    throw;
  }
  out.m_cellNames = nullptr;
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

namespace {
std::string upperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string cellNameOf(const CRecHeader& record) {
  ZaString name;
  if (auto* cell = dynamic_cast<const CIsffCellInst*>(&record)) name = cell->GetName();
  else if (auto* def = dynamic_cast<const CIsffSharedCellDef*>(&record)) name = def->GetName();
  std::string out;
  for (const wchar_t* c = name.c_str(); c && *c; ++c) out += char(*c & 0xFF);
  return out;
}

void widen(VN_VERTEX& low, VN_VERTEX& high, const VN_VERTEX& l, const VN_VERTEX& h) {
  low.x = std::min(low.x, l.x), low.y = std::min(low.y, l.y), low.z = std::min(low.z, l.z);
  high.x = std::max(high.x, h.x), high.y = std::max(high.y, h.y), high.z = std::max(high.z, h.z);
}
}  // namespace

DPCellNameMap::DPCellNameMap(const CIsffRecordsList* list) {
  if (list) AddNamesFromList(*list);
}

int DPCellNameMap::MapCellNameIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  return 36;
}

bool DPCellNameMap::IsCellNamePresent(const std::string& name) const {
  const std::vector<std::string>& bucket = m_buckets[std::size_t(MapCellNameIndex(name.empty() ? '\0' : name[0]))];
  const std::string wanted = upperCase(name);
  return std::any_of(bucket.begin(), bucket.end(), [&](const std::string& n) { return n == wanted; });
}

void DPCellNameMap::AddCellName(const std::string& name) {
  m_buckets[std::size_t(MapCellNameIndex(name.empty() ? '\0' : name[0]))].push_back(upperCase(name));
}

void DPCellNameMap::AddNamesFromList(const CIsffRecordsList& list) {
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    CRecHeader* record = list.GetRecordAt(i);
    if (!record) continue;
    if (record->GetType() == 2 || record->GetType() == 34) {
      const std::string name = cellNameOf(*record);
      if (!IsCellNamePresent(name)) AddCellName(name);
    }
    if (const CIsffRecordsList* sub = record->GetSubRecordsList()) AddNamesFromList(*sub);
  }
}

std::string DPCellNameMap::GenerateTempCellName(const std::string& base) {
  const std::string stem = base.substr(0, std::min(base.find(' '), std::size_t(5)));
  std::string candidate;
  long first = 0, last = 9;
  for (std::size_t prefix = 5;; --prefix) {
    for (long i = first; i <= last; ++i) {
      candidate = stem.substr(0, prefix) + std::to_string(i).substr(0, 6 - prefix);
      if (IsCellNamePresent(candidate)) continue;
      AddCellName(candidate);
      return candidate;
    }
    if (prefix == 0) return candidate;
    first = last + 1;
    last = last * 10 + 9;
  }
}

namespace ZaDgIsffLibrary {
void QueryElemValuesRecursive(const CRecHeader* record, VN_VERTEX& low, VN_VERTEX& high, std::uint64_t& levels,
                              std::uint16_t& classes) {
  if (!record) return;
  levels |= std::uint64_t(1) << ((record->GetLevel() + 63) % 64);
  if (auto* element = dynamic_cast<const CElHeader*>(record)) {
    if (auto* display = dynamic_cast<const CDispHeader*>(record)) classes |= std::uint16_t(1u << (display->GetProperties() & 0xF));
    VN_VERTEX l, h;
    element->GetRange(l, h);
    widen(low, high, l, h);
  }
  if (CIsffRecordsList* sub = const_cast<CRecHeader*>(record)->GetSubRecordsList())
    for (std::uint32_t i = 0; i < sub->GetCount(); ++i)
      QueryElemValuesRecursive(sub->GetRecordAt(i), low, high, levels, classes);
}

bool QuerySplitBlock(const CIsffRecordsList* list, std::uint32_t& count, std::vector<std::uint32_t>& blocks) {
  if (!list) return false;
  count = 0;
  blocks.clear();
  std::uint64_t sum = 0;
  std::uint32_t inBlock = 0;
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    const std::uint32_t length = GetLength(list->GetRecordAt(i));
    if (inBlock && (length > kSplitLength || sum + length > kSplitLength)) {
      blocks.push_back(inBlock);
      sum = 0, inBlock = 0;
    }
    sum += length;
    ++inBlock;
  }
  if (inBlock) blocks.push_back(inBlock);
  count = std::uint32_t(blocks.size());
  return true;
}

std::unique_ptr<CIsffSharedCellDef> CreateSharedCellDef(CIsffRecordsList* list, int first, int last,
                                                        const ZaString& name) {
  if (!list) return nullptr;
  last = std::min<int>(last, int(list->GetCount()));
  first = std::clamp(first, 0, std::max(last, 0));
  auto definition = std::make_unique<CIsffSharedCellDef>(std::uint16_t(0xA201));
  definition->SetName(name);
  VN_VERTEX low{1e15, 1e15, 1e15}, high{-1e15, -1e15, -1e15};
  std::uint64_t levels = 0;
  std::uint16_t classes = 0;
  std::vector<CRecHeader*> taken;
  for (int i = first; i < last; ++i) taken.push_back(list->GetRecordAt(std::uint32_t(i)));
  for (CRecHeader* record : taken) {
    QueryElemValuesRecursive(record, low, high, levels, classes);
    definition->append(list->remove(record));
  }
  definition->SetRange(low, high);
  definition->SetCellRange(low, high);
  definition->SetLevelsUsed(levels);
  definition->SetClass(std::uint16_t(definition->GetClass() | classes));
  return definition;
}
}  // namespace ZaDgIsffLibrary

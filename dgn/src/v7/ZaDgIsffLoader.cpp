// The record loop of V7 design files and the loading of a whole file.
#include "dgn/v7/ZaDgIsffLoader.h"

#include <algorithm>
#include <cwctype>

#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

namespace {
/// The record object of a header, or null for a record that is skipped.
/// `numbered` is set for graphic records, which take a record index.
std::unique_ptr<CRecHeader> makeRecord(const CIsffStream& in, std::uint16_t word, bool& numbered) {
  const unsigned type = word >> 8 & 0x7F, level = word & 0x3F;
  numbered = true;
  switch (type) {
    case 2: return std::make_unique<CIsffCellInst>(word);
    case 3: return std::make_unique<CIsffLine>(word);
    case 4: case 6: case 11: return std::make_unique<CIsffShape>(word);
    case 7: return std::make_unique<CIsffTextNode>(word);
    case 12: case 14: return std::make_unique<CIsffComplexShape>(word);
    case 15: case 16: return std::make_unique<CIsffArc>(word);
    case 17: return std::make_unique<CIsffText>(word);
    case 18: case 19: return std::make_unique<CIsffSurface3D>(word);
    case 22: return std::make_unique<CIsffPointString>(word);
    case 27: return std::make_unique<CIsffBSplineCurve>(word);
    case 34: return std::make_unique<CIsffSharedCellDef>(word);
    case 35: return std::make_unique<CIsffSharedCellInst>(word);
    case 38: return std::make_unique<CIsffDgnStoreComponent>(word);
    // Read as bytes until their record classes exist: B-spline surfaces,
    // cones, dimensions, multilines, tags, raster headers and data.
    case 23: case 24: case 33: case 36: case 37: case 87: case 88:
      return std::make_unique<CIsffDispHeaderUnknown>(word);
    default: break;
  }
  numbered = false;
  if (type == 1) return std::make_unique<CIsffCellHeader>(word);
  if (type == 9) return level == 8 && in.m_recordCounter == 1 ? std::make_unique<CIsffSettings>(word) : nullptr;
  if (type == 5 && level != 1 && level != 3 && level != 9) return nullptr;
  if (type == 5 && level == 1) return std::make_unique<CIsffColorMap>(word);
  if (type == 10) return std::make_unique<CIsffLevelSymbology>(word);
  if (type == 5 && level == 3) return std::make_unique<CIsffNamedViewInfo>(word);
  if (type == 92 || type == 93) return std::make_unique<CIsffDispHeaderUnknown>(word);
  if (type == 66 && level == 7) return std::make_unique<CIsffMicroStationViews>(word);
  if (type == 66 && level == 9) return std::make_unique<CIsffMicroStationTCB>(word);
  if (type == 66 && level == 6) return std::make_unique<CIsffNamedLevel>(word);
  if (type == 66 && level == 20) return std::make_unique<CIsffAppData>(word);
  if (type == 66 && level == 23) return std::make_unique<CIsffCustLineStyleDef>(word);
  return std::make_unique<CIsffUnknown>(word);
}

/// Only the colour table of screen 0 is the file's.
bool colorMapKept(const CRecHeader& record) {
  const auto* map = dynamic_cast<const CIsffColorMap*>(&record);
  return map && map->GetScreenNumber() == 0;
}

/// A named view goes into the list's named views once per name; an
/// auxiliary coordinate system counts among the reserved ids.
void fileNamedView(CIsffStream& in, CIsffRecordsList& list, CRecHeader& record) {
  auto* view = dynamic_cast<CIsffNamedViewInfo*>(&record);
  if (!view || !view->isNamedView()) {
    ++in.m_reserveCount;
    return;
  }
  for (CRecHeader* other : list.m_namedViews)
    if (static_cast<CIsffNamedViewInfo*>(other)->getName() == view->getName()) return;
  list.m_namedViews.push_back(&record);
  ++in.m_namedViewCount;
}

/// A type 66, level 25 record that is a reference order: the letters
/// "cTxU" at body bytes 32 to 35 and more than one byte collected from byte
/// 46 up to the second zero byte.
bool isReferenceOrder(const CIsffUnknown& record) {
  const std::vector<std::uint8_t>& b = record.body;
  if (b.size() <= 46 || b[32] != 0x63 || b[33] != 0x54 || b[34] != 0x78 || b[35] != 0x55) return false;
  std::size_t collected = 0, zeros = 0;
  for (std::size_t at = 46; at < b.size(); ++at) {
    if (b[at] == 0 && ++zeros == 2) break;
    ++collected;
  }
  return collected > 1;
}

/// The reserve counts and side lists a record enters after its read.
/// Returns false for a record that is not kept.
bool fileRecord(CIsffStream& in, CIsffRecordsList& list, CRecHeader& record) {
  const unsigned type = record.GetType(), level = record.GetLevel();
  if (type == 5 && level == 1) {
    if (!colorMapKept(record)) return false;
    list.m_pColorMap = &record;
    in.m_colorMapSeen = true;
  }
  if ((type == 5 && level == 9) || (type == 66 && (level == 5 || level == 20)) || type == 90 || type == 93)
    ++in.m_reserveCount;
  if (type == 92) in.m_reserveCount += 2;
  if (type == 5 && level == 3) fileNamedView(in, list, record);
  if (const auto* styles = dynamic_cast<const CIsffCustLineStyleDef*>(&record))
    in.m_lineStyleAccordances = std::uint32_t(styles->GetAccordancesCount());
  if (const auto* unknown = dynamic_cast<const CIsffUnknown*>(&record); unknown && type == 66)
    if (level == 25 && isReferenceOrder(*unknown)) ++in.m_reserveCount;
  if (type == 10 && !list.m_pLevelSymbology) list.m_pLevelSymbology = &record;
  if (type == 66 && level == 9) list.m_pTCB = &record;
  if (type == 66 && level == 6) list.m_pNamedLevel = &record;
  if (type == 66 && level == 24) list.m_tagSets.push_back(&record);
  return true;
}

/// The settings of a file that starts with a control block (type 5, level
/// 8) instead of a design-file header: one unit, origin 0, 2D.
std::unique_ptr<CRecHeader> madeUpSettings(std::uint16_t word) {
  auto settings = std::make_unique<CIsffSettings>(std::uint16_t((word & 0x80FF) | 0x0900));
  settings->subPerMaster = 1;
  settings->uorPerSub = 1;
  return settings;
}

/// Reads one record and appends it; a ZaError drops the record.
void loadRecord(CIsffStream& in, CIsffRecordsList& list, std::uint16_t word) {
  if ((word >> 8 & 0x7F) == 5 && (word & 0x3F) == 0) {
    ++in.m_nextRecordIndex;
    return;
  }
  if ((word >> 8 & 0x7F) == 5 && (word & 0x3F) == 8) {
    if (in.m_recordCounter == 1) list.append(madeUpSettings(word));
    return;
  }
  if ((word >> 8 & 0x7F) == 66 && (word & 0x3F) == 6 && list.m_pNamedLevel) {
    // Every named level record of the file goes into the first one.
    list.m_pNamedLevel->read(in);
    return;
  }
  bool numbered = false;
  std::unique_ptr<CRecHeader> record = makeRecord(in, word, numbered);
  if (!record) return;
  const bool inside = in.m_insideSharedCellDef;
  if (record->GetType() == 34) in.m_insideSharedCellDef = true;
  try {
    if (numbered) CIsffRecordsList::registerGraphicsElement(*record, in);
    record->read(in);
  } catch (const ZaError&) {
    in.m_insideSharedCellDef = inside;
    throw;
  }
  in.m_insideSharedCellDef = inside;
  if (fileRecord(in, list, *record)) list.append(std::move(record));
}

struct DepthScope {
  explicit DepthScope(CIsffStream& in) : m_in(in) {
    if (++m_in.m_depth > ZaDgIsffLoader::kMaxDepth) {
      --m_in.m_depth;
      throw ZaError(eInvalidInput);
    }
  }
  ~DepthScope() { --m_in.m_depth; }
  CIsffStream& m_in;
};

bool settingsRequired(const ZaString& path) {
  std::wstring name(path.c_str());
  const std::size_t dot = name.rfind(L'.');
  std::wstring ext = dot == std::wstring::npos ? name : name.substr(dot + 1);
  if (ext.size() < 3) return true;
  for (wchar_t& c : ext) c = wchar_t(std::towupper(c));
  return ext != L"DGN" && ext != L"CEL" && ext != L"RDL";
}

void computeBounds(const CIsffStream& in, CIsffRecordsList& list) {
  std::uint32_t h = in.m_highestFixedId + std::uint32_t(in.m_reserveCount) + 65;
  if (in.m_firstReserve) h += in.m_firstReserve + 1;
  if (in.m_lineStyleAccordances) h += in.m_lineStyleAccordances + 1;
  if (in.m_secondReserve) h += in.m_secondReserve + 1;
  h += std::uint32_t(in.m_namedViewCount) + std::uint32_t(in.m_defGraphicsCount);
  if (in.m_colorMapSeen) h += 1;
  list.m_highestElementId = h;
  list.m_lastDbElementId = in.m_nextRecordIndex + h;
}

std::unique_ptr<CIsffRecordsList> loadChecked(CIsffStream& in, bool settingsFirst) {
  auto list = std::make_unique<CIsffRecordsList>();
  ZaDgIsffLoader::LoadDGNFile(in, -1, *list, -1, settingsFirst);
  if (!list->GetFileSettings()) throw ZaError(eInvalidInput);
  return list;
}
}  // namespace

namespace ZaDgIsffLoader {
void LoadDGNFile(CIsffStream& in, std::int64_t end, CIsffRecordsList& list, int count, bool settingsFirst) {
  DepthScope depth(in);
  const std::int32_t start = in.m_recordCounter;
  bool first = true;
  for (;;) {
    if (count != -1 && std::int64_t(in.m_recordCounter) >= std::int64_t(start) + count) return;
    if (in.m_nextPos >= in.length()) {
      in.seek(in.length());
      return;
    }
    in.seek(in.m_nextPos);
    if (end != -1 && std::int64_t(in.tell()) >= end) return;
    std::uint16_t word = 0;
    try {
      word = in.GetNextRecHeader(false);
    } catch (const ZaError&) {
      return;  // bytes too few for a record header end the design
    }
    if ((word >> 8 & 0x7F) == 127) return;
    if (first && settingsFirst && (word >> 8 & 0x7F) != 9) return;
    first = false;
    if (word & 0x8000) continue;
    try {
      loadRecord(in, list, word);
    } catch (const ZaError&) {
      if (in.m_nextPos >= in.length()) return;
    }
  }
}

std::unique_ptr<CIsffRecordsList> LoadFile(const ZaString& path) {
  try {
    CIsffStream in(path);
    std::unique_ptr<CIsffRecordsList> list = loadChecked(in, settingsRequired(path));
    computeBounds(in, *list);
    return list;
  } catch (const ZaError&) {
    throw ZaError(eInvalidInput);
  }
}

std::unique_ptr<CIsffRecordsList> LoadFile(const std::uint8_t* data, std::uint64_t size) {
  try {
    CIsffStream in(data, size);
    return loadChecked(in, false);
  } catch (const ZaError&) {
    throw ZaError(eInvalidInput);
  }
}
}  // namespace ZaDgIsffLoader

void CDGFile7::load(const ZaString& path) {
  m_fileName = path;
  m_records = ZaDgIsffLoader::LoadFile(path);
}

void CDGFile7::load(ZaStreamBuf* stream) {
  m_fileName = ZaString();
  if (!stream) throw ZaError(eInvalidInput);
  const std::uint64_t size = stream->length();
  stream->seek(0, ZaDb::kSeekFromStart);
  std::vector<std::uint8_t> bytes(size);
  if (size) stream->getBytes(bytes.data(), std::uint32_t(size));
  m_records = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
}

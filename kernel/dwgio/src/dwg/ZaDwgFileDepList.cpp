// The file dependency section of paged drawings.

#include "dwgio/dwg/ZaDwgFileDepList.h"

#include <algorithm>
#include <string>

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"

namespace zadwg_filedeps {

using Bytes = std::vector<std::uint8_t>;
// From this version number on, an empty list is written as two zero counts; lower ones get the
// default font entry.
constexpr int kFirstVersionWithoutDefault = 32;

// One stored record, as read.
struct Record {
  ZaString fullFileName, foundPath, fingerprintGuid, versionGuid;
  std::uint32_t feature = 0;
  std::int32_t timeStamp = 0, fileSize = 0, referenceCount = 0;
  bool affectsGraphics = false;
};

// Builds the section in memory, and its text form has to match what readText expects for the same
// `wide` and code page.
class Writer {
 public:
  Writer(bool wide, ZaCodePageId cp) : m_wide(wide), m_cp(cp) {}
  // Low byte first: 0x1234 goes out as 34 12.
  void u16(std::uint16_t v) {
    m_out.push_back(std::uint8_t(v));
    m_out.push_back(std::uint8_t(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(std::uint16_t(v));
    u16(std::uint16_t(v >> 16));
  }
  // The byte count, then the units or bytes; no terminator.
  void text(const ZaString& s) {
    if (m_wide) {
      // The count is in bytes, not units, so a text of five units is stored with a count of 10.
      u32(std::uint32_t(s.getLength()) * 2);
      for (int i = 0; i < s.getLength(); ++i) u16(std::uint16_t(s.getAt(i)));
      return;
    }
    // Converted before counting, since a multi-byte code page can need more bytes than the text
    // has characters.
    ZaAnsiString narrow(s, m_cp);
    u32(std::uint32_t(narrow.getLength()));
    m_out.insert(m_out.end(), narrow.c_str(), narrow.c_str() + narrow.getLength());
  }
  Bytes take() { return std::move(m_out); }

 private:
  bool m_wide;
  ZaCodePageId m_cp;
  Bytes m_out;
};

[[noreturn]] void improperlyRead() { throw ZaError(eDwgObjectImproperlyRead); }

ZaString readText(ZaByteReader& in, bool wide, ZaCodePageId cp) {
  const std::uint32_t count = in.u32le();
  // The count is tested before anything is built from it, so a damaged one cannot ask for more
  // than the section holds. An odd count would cut a two-byte unit in half.
  if (!in.ok() || count > in.remaining() || (wide && count % 2)) improperlyRead();
  if (wide) {
    std::wstring text;
    for (std::uint32_t i = 0; i < count / 2; ++i) text.push_back(wchar_t(in.u16le()));
    return ZaString(text.c_str(), int(text.size()));
  }
  const char* bytes = reinterpret_cast<const char*>(in.bytes(count).data());
  return count ? ZaString(bytes, int(count), cp) : ZaString();
}

// A count of items of at least `least` bytes each, checked against the
// bytes left.
std::uint32_t readCount(ZaByteReader& in, std::size_t least) {
  const std::uint32_t count = in.u32le();
  // Dividing the bytes left avoids the overflow that multiplying the count could bring. With 100
  // bytes left and 34 a record, a count of 3 is refused before a vector is sized by it.
  if (!in.ok() || std::size_t(count) > in.remaining() / least) improperlyRead();
  return count;
}

Record readRecord(ZaByteReader& in, bool wide, ZaCodePageId cp, std::uint32_t features) {
  Record r;
  r.fullFileName = readText(in, wide, cp);
  r.foundPath = readText(in, wide, cp);
  r.fingerprintGuid = readText(in, wide, cp);
  r.versionGuid = readText(in, wide, cp);
  r.feature = in.u32le();
  r.timeStamp = in.i32le();
  r.fileSize = in.i32le();
  r.affectsGraphics = in.u16le() != 0;
  r.referenceCount = in.i32le();
  // The feature is an index into the names read earlier, and zadwgReadFileDepList uses it
  // unchecked. With no features at all, every record is refused.
  if (!in.ok() || r.feature >= features) improperlyRead();
  return r;
}

// Four text counts, four words and one short: the least a record takes.
constexpr std::size_t kLeastRecord = 4 * 4 + 4 + 4 + 4 + 2 + 4;

ZaCodePageId codePageOf(ZaDbDatabase* db) { return ZaCodePageId(ZaDbDatabaseImpl::getImpl(db)->getDWGCODEPAGE()); }

// The features in the order their first entries come, and each entry's
// index among them.
std::vector<std::uint32_t> featureIndexes(const std::vector<ZaFileDependencyInfoPtr>& entries,
                                          std::vector<ZaString>& features) {
  // Entries with features A, B, A give the indexes 0, 1, 0 and the features A, B.
  std::vector<std::uint32_t> indexes;
  for (const ZaFileDependencyInfoPtr& e : entries) {
    auto at = std::find_if(features.begin(), features.end(), [&](const ZaString& f) { return f == e->m_Feature; });
    // For a new feature `at` is the end, so the index is the size before the name is added. It
    // must be taken before push_back, which can invalidate `at`.
    indexes.push_back(std::uint32_t(at - features.begin()));
    if (at == features.end()) features.push_back(e->m_Feature);
  }
  return indexes;
}

void writeDefault(Writer& out, int version) {
  if (version >= kFirstVersionWithoutDefault) {
    out.u32(0);
    out.u32(0);
    return;
  }
  // One feature, then one record that names it by index 0, in the field order of readRecord.
  out.u32(1);
  out.text(ZaDbFileLiterals::FileDependency::kText);
  out.u32(1);
  out.text(ZaDbFileLiterals::FileDependency::kDefaultFont);
  for (int i = 0; i < 3; ++i) out.text(ZaString());
  out.u32(0);
  // The time stamp, which readRecord takes back as -1.
  out.u32(0xFFFFFFFFu);
  out.u32(0);
  out.u16(0);
  out.u32(1);
}

}  // namespace zadwg_filedeps

std::vector<std::uint8_t> zadwgWriteFileDepList(ZaDbDatabase* db, bool wide, int version) {
  using namespace zadwg_filedeps;
  Writer out(wide, codePageOf(db));
  std::vector<ZaFileDependencyInfoPtr> entries;
  // Without a manager the entries stay empty and the default is written.
  if (ZaFileDependencyManagerPtr manager = db->fileDependencyManager()) manager->entriesToSave(entries);
  if (entries.empty()) {
    writeDefault(out, version);
    return out.take();
  }
  std::vector<ZaString> features;
  // Has to come before the feature count is written, because this call fills `features`.
  const std::vector<std::uint32_t> featureOf = featureIndexes(entries, features);
  out.u32(std::uint32_t(features.size()));
  for (const ZaString& feature : features) out.text(feature);
  out.u32(std::uint32_t(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZaFileDependencyInfo& e = *entries[i];
    // The order and widths of these fields must stay in step with readRecord, as nothing in the
    // section marks them.
    out.text(e.m_FullFileName);
    out.text(e.m_FoundPath);
    out.text(e.m_FingerprintGuid);
    out.text(e.m_VersionGuid);
    out.u32(featureOf[i]);
    out.u32(std::uint32_t(e.m_nTimeStamp));
    out.u32(std::uint32_t(e.m_nFileSize));
    out.u16(e.m_bAffectsGraphics ? 1 : 0);
    out.u32(std::uint32_t(int(e.m_nReferenceCount)));
  }
  return out.take();
}

void zadwgReadFileDepList(ZaDbDatabase* db, std::span<const std::uint8_t> bytes, bool wide) {
  using namespace zadwg_filedeps;
  const ZaCodePageId cp = codePageOf(db);
  ZaByteReader in(bytes);
  std::vector<ZaString> features(readCount(in, 4));
  for (ZaString& feature : features) feature = readText(in, wide, cp);
  // All records are parsed before the manager is touched, so a section that fails halfway adds no
  // entries.
  std::vector<Record> records(readCount(in, kLeastRecord));
  for (Record& r : records) r = readRecord(in, wide, cp, std::uint32_t(features.size()));
  ZaFileDependencyManagerPtr manager = db->fileDependencyManager();
  if (!manager) return;
  for (const Record& r : records) {
    if (r.fullFileName.isEmpty()) continue;
    const std::uint32_t index = manager->createEntry(features[r.feature], r.fullFileName, r.affectsGraphics, false);
    ZaFileDependencyInfoPtr entry;
    // An entry that cannot be fetched is passed over and the rest are still taken.
    if (manager->getEntry(index, entry, true) != eOk || !entry) continue;
    // The values of the file replace whatever createEntry put into the entry, the reference count
    // included.
    entry->m_FoundPath = r.foundPath;
    entry->m_FingerprintGuid = r.fingerprintGuid;
    entry->m_VersionGuid = r.versionGuid;
    entry->m_nTimeStamp = r.timeStamp;
    entry->m_nFileSize = r.fileSize;
    entry->m_nReferenceCount = r.referenceCount;
  }
}

void ZaDwgFileLoader::keepFileDepList() {
  // Only the bytes are kept here; endDbLoading has them parsed after the objects are read. A
  // section that cannot be had leaves the list empty, which loadFileDepList takes as nothing to
  // do.
  if (!sectionBytes(ZaDbFileLiterals::kDwgSectionFileDepList, m_fileDepList)) m_fileDepList.clear();
}

void ZaDwgFileLoader::loadFileDepList() {
  if (m_fileDepList.empty()) return;
  // Taken out of the member first, so that the bytes are given up even when parsing throws, and a
  // second call returns at once.
  const std::vector<std::uint8_t> bytes = std::move(m_fileDepList);
  m_fileDepList.clear();
  try {
    zadwgReadFileDepList(database(), bytes, getDwgVer(nullptr) >= ZaDb::kDHL_2100a);
  } catch (const ZaError& e) {
    // Only a recovering read goes on without the list, and even there eRecoveryFailed ends the
    // load.
    if (!recovering() || e.code() == eRecoveryFailed) throw;
    const ZaString name(ZaDbFileLiterals::kDwgSectionFileDepList);
    auditRow(ZaString().format(L"File section \"%ls\" has invalid data", static_cast<const wchar_t*>(name)),
             L"Removed", true);
  }
}

// The summary information section of paged drawings.

#include "dwgio/dwg/ZaDwgSummaryInfo.h"

#include <algorithm>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/io/ZaByteReader.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaString.h"

namespace zadwg_summary {

using Bytes = std::vector<std::uint8_t>;

// Turns the drawing's summary information into the bytes of its section and back. The writer lays
// out the fixed texts, two words given by the caller, the creation and update stamps, the custom
// pairs and two zero words. The reader walks the same order, so a change on one side needs its
// match on the other. It returns the two words and passes over the stamps. The loader picks wide
// or narrow texts by the file's version and, in recovery, turns a read error into an audit row.
void putU16(Bytes& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void putU32(Bytes& out, std::uint32_t v) {
  putU16(out, std::uint16_t(v));
  putU16(out, std::uint16_t(v >> 16));
}

ZaCodePageId codePageOf(ZaDbDatabase* db) {
  return ZaCodePageId(ZaDbDatabaseImpl::getImpl(db)->getDWGCODEPAGE());
}

// A text as its count (terminator included) and its units or bytes. The
// count is 16 bits: a longer text keeps what fits.
void putText(Bytes& out, const ZaString& text, bool wide, ZaCodePageId cp) {
  if (wide) {
    // The stored count adds the terminator, so 0xFFFE units give 0xFFFF, the most that 16 bits
    // hold.
    const int n = std::min(text.getLength(), 0xFFFE);
    putU16(out, std::uint16_t(n + 1));
    for (int i = 0; i < n; ++i) putU16(out, std::uint16_t(text.getAt(i)));
    putU16(out, 0);
    return;
  }
  ZaAnsiString narrow(text, cp);
  // The limit is half that of wide texts because readText takes a narrow count as signed: 0x7FFE
  // bytes and the zero give 0x7FFF, and one more would read back as negative and be refused.
  const int n = std::min(narrow.getLength(), 0x7FFE);
  putU16(out, std::uint16_t(n + 1));
  out.insert(out.end(), narrow.c_str(), narrow.c_str() + n);
  out.push_back(0);
}

void putStamp(Bytes& out, const ZaDbDate& date) {
  putU32(out, date.timeStamp().julianDay());
  putU32(out, date.timeStamp().msecsPastMidnight());
}

[[noreturn]] void improperlyRead() { throw ZaError(eDwgObjectImproperlyRead); }

ZaString readText(ZaByteReader& in, bool wide, ZaCodePageId cp) {
  if (wide) {
    const std::uint16_t count = in.u16le();
    // The count is checked before the loop reads anything: a count of 5 needs 10 bytes to be left.
    if (!in.ok() || std::size_t(count) * 2 > in.remaining()) improperlyRead();
    std::wstring text;
    for (std::uint16_t i = 0; i < count; ++i) text.push_back(wchar_t(in.u16le()));
    // Just one closing zero is dropped. An empty text, written as count 1 and a zero, comes back
    // empty, and so does a count of 0.
    if (!text.empty() && text.back() == 0) text.pop_back();
    return ZaString(text.c_str(), int(text.size()));
  }
  const std::int16_t count = in.i16le();
  if (!in.ok() || count < 0 || std::size_t(count) > in.remaining()) improperlyRead();
  const char* bytes = reinterpret_cast<const char*>(in.bytes(std::size_t(count)).data());
  // The text ends at the first zero, or at the count when there is none: "abc" is stored with
  // count 4 and gives length 3.
  const int length = int(std::find(bytes, bytes + count, '\0') - bytes);
  return length ? ZaString(bytes, length, cp) : ZaString();
}

}  // namespace zadwg_summary

std::vector<std::uint8_t> zadwgWriteSummaryInfo(ZaDbDatabase* db, bool wide, const ZaDwgSummaryWords& words) {
  using namespace zadwg_summary;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(db);
  const ZaCodePageId cp = codePageOf(db);
  Bytes out;
  for (int i = 0; i < kSummaryTextCount; ++i) putText(out, zadbSummaryText(*info, i), wide, cp);
  putU32(out, words.first);
  putU32(out, words.second);
  const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  putStamp(out, impl->getTDUCREATE());
  putStamp(out, impl->getTDUUPDATE());
  // Capped for the same reason as narrow texts: the reader takes this count as signed.
  const int count = std::min(info->numCustomInfo(), 0x7FFF);
  putU16(out, std::uint16_t(count));
  ZaString key, value;
  for (int i = 0; i < count; ++i) {
    info->getCustomSummaryInfo(i, key, value);
    putText(out, key, wide, cp);
    putText(out, value, wide, cp);
  }
  putU32(out, 0);
  putU32(out, 0);
  return out;
}

ZaDwgSummaryWords zadwgReadSummaryInfo(ZaDbDatabase* db, std::span<const std::uint8_t> bytes, bool wide) {
  using namespace zadwg_summary;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(db);
  const ZaCodePageId cp = codePageOf(db);
  ZaByteReader in(bytes);
  for (int i = 0; i < kSummaryTextCount; ++i) zadbSetSummaryText(*info, i, readText(in, wide, cp));
  ZaDwgSummaryWords words;
  words.first = in.u32le();
  words.second = in.u32le();
  // The two stamps that putStamp wrote, each a day and a millisecond word of 4 bytes; the
  // database's own times are not set from them.
  in.skip(16);
  const std::int16_t count = in.i16le();
  if (!in.ok() || count < 0) improperlyRead();
  for (std::int16_t i = 0; i < count; ++i) {
    // The key gets its own statement because C++ leaves the order of evaluating arguments open;
    // two reads in one call could swap key and value.
    ZaString key = readText(in, wide, cp);
    info->addCustomSummaryInfo(key, readText(in, wide, cp));
  }
  zadbPutSummaryInfo(info.get());
  return words;
}

void ZaDwgFileLoader::loadSummaryInfo() {
  const char* name = ZaDbFileLiterals::kDwgSectionSummaryInfo;
  std::vector<std::uint8_t> bytes;
  try {
    if (sectionBytes(name, bytes))
      m_summaryWords = zadwgReadSummaryInfo(database(), bytes, getDwgVer(nullptr) >= ZaDb::kDHL_2100a);
  } catch (const ZaError& e) {
    // Outside recovery the error goes on to the caller, and eRecoveryFailed does so even during
    // recovery. m_summaryWords is assigned only after a complete read, so a failed one leaves it
    // as it was.
    if (!recovering() || e.code() == eRecoveryFailed) throw;
    auditRow(ZaString().format(L"File section \"%ls\" has invalid data", static_cast<const wchar_t*>(ZaString(name))),
             L"Removed", true);
  }
}

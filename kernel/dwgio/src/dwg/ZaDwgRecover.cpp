// The recovery report and the recovering loader of R13 to R2000 drawings:
// file header, sections found by locator or sentinel, the object map read
// or rebuilt from the records, and the summary.
#include "dwgio/dwg/ZaDwgRecover.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "runtime/io/RxSystemServices.h"
#include "database/root/ZaAuditInfo.h"
#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTable.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/rx/ZaMessages.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgRecover, ZaDwgFileLoader)

namespace zadwg_recover {

// Message numbers of the recovery report.
enum RecoverMsg : unsigned {
  kMsgDwgFile = 515,
  kMsgRecoverDwg = 793,
  kMsgHeaderLocator = 794,
  kMsgClassesLocator = 795,
  kMsgObjectMapLocator = 796,
  kMsgLocatorRecords = 797,
  kMsgCrcMismatch = 798,
  kMsgSkip = 799,
  kMsgAddress = 800,
  kMsgFileTooShort = 801,
  kMsgFailed = 802,
  kMsgRecoveryFailed = 803,
  kMsgMapRebuilt = 805,
  kMsgMapTotal = 806,
  kMsgLoadedObjects = 807,
  kMsgTotalErrors = 808,
  kMsgHeaderErrors = 809,
  kMsgSections = 810,
  kMsgObjectMap = 811,
  kMsgHeader = 812,
  kMsgSecondHeader = 813,
  kMsgClasses = 814,
  kMsgTemplate = 819,
  kMsgPreview = 820,
  kMsgSecondAfterFreeSpace = 823,
  kMsgSecondNotFound = 824,
  kMsgResize = 825,
  kMsgReconstruct = 826,
  kMsgMapErrors = 827,
  kMsgRecover = 828,
  kMsgClassesList = 833,
  kMsgInvalidSizeAt = 837,
  kMsgRootObject = 841,
  kMsgRegAppAcad = 847,
  kMsgLinetypeByBlock = 848,
  kMsgLinetypeByLayer = 849,
  kMsgLinetypeContinuous = 850,
  kMsgLayerZero = 852,
  kMsgKeyedDictionary = 843,
  kMsgPlotStyleNormal = 846,
  kMsgPaperSpace = 855,
  kMsgModelSpace = 856,
  kMsgCreated = 581,
  kMsgSectionLost = 857,
};

// Start value of the check sums tested here. Each run covers the data together with its stored
// check sum, so an intact block ends at 0 and no separate comparison is needed.
constexpr std::uint16_t kRecoverCrcSeed = 0xC0C1;
constexpr std::size_t kRecoverSentinelBytes = 16;
/// How far past the classes section the first object record is looked for.
constexpr std::uint32_t kRecoverRecordWindow = 1024;

// Gives message() a plain pointer to pass through its variable arguments. The text still belongs
// to `s`; a temporary lives until the end of the full expression, which covers the formatting
// call.
const wchar_t* recoverText(const ZaString& s) { return static_cast<const wchar_t*>(s); }

/// A symbol table kind: the type code of its table object (its slot in
/// the DWG class map) and the slot of its id.
struct RecoverTableKind {
  std::int16_t type;
  ZaDbObjectId ZaDbDatabaseIds::*slot;
};

// Each type is that of the table object itself. The records of a table carry the next number: the
// block table is 48 and its records are 49, the layer table is 50 and its records 51.
const RecoverTableKind kRecoverTables[] = {
    {48, &ZaDbDatabaseIds::blockTable},    {50, &ZaDbDatabaseIds::layerTable},
    {52, &ZaDbDatabaseIds::textStyleTable}, {56, &ZaDbDatabaseIds::linetypeTable},
    {60, &ZaDbDatabaseIds::viewTable},     {62, &ZaDbDatabaseIds::ucsTable},
    {64, &ZaDbDatabaseIds::viewportTable}, {66, &ZaDbDatabaseIds::regAppTable},
    {68, &ZaDbDatabaseIds::dimStyleTable},
};

// An unknown type or a row without a name gives an empty string, so the result can go straight
// into a message as a text argument.
const wchar_t* recoverClassName(std::int16_t type) {
  const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(std::uint16_t(type));
  return row && row->className ? row->className : L"";
}

// The test for "usable" that the repair steps share. A null or erased id, an open that throws and
// an open that yields no object all count as absent, so a damaged object is replaced just like a
// missing one.
bool recoverOpens(const ZaDbObjectId& id) {
  if (id.isNull() || id.isErased()) return false;
  try {
    return !id.openObject(ZaDb::kForRead).isNull();
  } catch (const ZaError&) {
    return false;
  }
}

/// The linetype table keeps the ByBlock and ByLayer records recovery
/// settled on (perhaps found outside the table) in its slots, owned by it
/// and out of its list.
void placeLinetypeSlots(ZaDbDatabaseIds& ids) {
  auto table = ZaDbLinetypeTable::cast(ids.linetypeTable.openObject(ZaDb::kForWrite).get());
  if (!table) return;
  ZaDbLinetypeTableImpl* impl = table->linetypeImpl();
  const std::pair<ZaDbObjectId*, ZaDbObjectId> slots[] = {{&impl->m_byBlock, ids.linetypeByBlock},
                                                          {&impl->m_byLayer, ids.linetypeByLayer}};
  for (const auto& [slot, id] : slots) {
    // Nothing to do when recovery settled on no record, or when the slot already holds that id.
    if (id.isNull() || *slot == id) continue;
    ZaSmartPtr<ZaDbObject> record = id.openObject(ZaDb::kForWrite);
    if (!record) continue;
    // The record leaves the table's list before it goes into the slot, so that it is not reachable
    // both ways. The owner is set as well because the record may have been found under another
    // one.
    impl->removeRecord(id);
    record->setOwnerId(table->objectId());
    *slot = id;
  }
}
}  // namespace zadwg_recover

using namespace zadwg_recover;

ZaDbRecover::~ZaDbRecover() = default;

// Null is refused here. Without this call m_audit may stay unset, and the print methods then do
// nothing while errors are still counted.
void ZaDbRecover::setRecoverAuditInfo(ZaAuditInfo* audit) {
  if (!audit) throw ZaError(eNullObjectPointer);
  m_audit = audit;
}

void ZaDbRecover::startDbRecover(ZaDbDatabase* db) {
  // The host is set before the first message, because message() picks its text source from it.
  m_host = db ? db->appServices() : nullptr;
  if (!m_audit) return;
  m_audit->setFixErrors(true);
  printInfo(message(kMsgRecoverDwg));
}

void ZaDbRecover::printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                             const ZaString& fix) {
  if (m_audit) m_audit->printError(name, value, validation, fix);
}

void ZaDbRecover::printInfo(const ZaString& line) {
  if (m_audit) m_audit->printInfo(line);
}

// Formats with the first source available: the host application, then the system services, then
// the built-in message table. The arguments are passed on untyped, so they must match the
// placeholders of the message `id` in type and order.
ZaString ZaDbRecover::message(unsigned id, ...) const {
  va_list args;
  va_start(args, id);
  ZaString result;
  if (m_host) result = m_host->formatMessage(id, &args);
  else if (ZaRxSystemServices* system = zarxSystemServices()) result = system->formatMessage(id, &args);
  else result = zarxFormatTableMessage(id, &args);
  va_end(args);
  return result;
}

// Reports one problem of the file as a whole. The loader's own count goes up even without an audit
// object, so the total in the summary does not depend on one being set.
void ZaDbRecover::reportRow(const ZaString& value, const ZaString& validation, const ZaString& fix) {
  countError();
  if (m_audit) m_audit->errorsFound(1);
  printError(message(kMsgDwgFile), value, validation, fix);
}

// Accepts addresses from 1 to fileSize - 1. Zero stands for "no address" and is reported as bad
// too, so callers for which a missing section is normal must test for zero first.
bool ZaDbRecover::checkAddr(std::uint64_t address, std::size_t fileSize, const ZaString& name) {
  if (address != 0 && address < fileSize) return true;
  reportRow(message(kMsgAddress, recoverText(name), unsigned(address)), ZaString(), message(kMsgSkip));
  return false;
}

// Takes the remainder of a check sum run, not the stored value: 0 means intact. Callers that
// learned of a mismatch through an exception pass 1 to get the same row.
void ZaDbRecover::checkCRC(std::uint16_t crc, const ZaString& name) {
  if (crc != 0) reportRow(message(kMsgCrcMismatch, recoverText(name)), ZaString(), ZaString());
}

// Returns the offset of the first match, or 0 for none. A match at offset 0 looks the same as no
// match, which is harmless for section sentinels because the file begins with its version text. An
// empty file is reported and ends the recovery.
std::uint32_t ZaDbRecover::findSequence(std::span<const std::uint8_t> file, std::span<const std::uint8_t> pattern) {
  if (file.empty()) {
    reportRow(message(kMsgFileTooShort), ZaString(), message(kMsgFailed));
    throw ZaError(eRecoveryFailed);
  }
  if (pattern.empty() || pattern.size() > 255) return 0;
  auto found = std::search(file.begin(), file.end(), pattern.begin(), pattern.end());
  return found == file.end() ? 0 : std::uint32_t(found - file.begin());
}

void ZaDwgRecover::loadStructure() {
  if (ZaAuditInfo* audit = getAuditInfo()) setRecoverAuditInfo(audit);
  startDbRecover(database());
}

bool ZaDwgRecover::recovering() const { return true; }

// Counts rows raised while objects load, and apart from them those whose default action is "Skip".
// endDbRecover subtracts the two: 5 rows with 2 skips give 3 objects reported as loaded with
// errors. Rows outside object loading raise just the total.
void ZaDwgRecover::auditRow(const ZaString& value, const wchar_t* defaultValue, bool fixed) {
  countError();
  if (m_inObjects) {
    ++m_objectRows;
    if (std::wcscmp(defaultValue, L"Skip") == 0) ++m_objectSkips;
  }
  ZaDwgFileLoader::auditRow(value, defaultValue, fixed);
}

// Runs the whole recovery: the file structure first, then the objects. On failure the summary is
// still printed, followed by the failure message, and the error goes on to the caller.
void ZaDwgRecover::endDbLoading() {
  try {
    recoverFileHeader();
    m_inObjects = true;
    // Without the header data the ids of the symbol tables are unknown, so the tables are loaded
    // and the root objects found before the other objects.
    if (m_headerLost) loadTablesFirst();
    loadObjects();
    m_inObjects = false;
  } catch (const ZaError&) {
    m_inObjects = false;
    endDbRecover();
    printInfo(message(kMsgRecoveryFailed));
    throw;
  }
  endDbRecover();
}

void ZaDwgRecover::endDbRecover() {
  std::size_t loaded = realObjects() + standIns();
  std::uint32_t withErrors = m_objectRows - m_objectSkips;
  // Map entries that produced no object. The comparison keeps the unsigned subtraction from
  // wrapping when more objects were loaded than the map lists.
  std::size_t invalid = m_map.size() > loaded ? m_map.size() - loaded : 0;
  printInfo(message(kMsgMapTotal, int(m_map.size())));
  printInfo(message(kMsgLoadedObjects, int(loaded), int(withErrors), int(invalid)));
  printInfo(message(kMsgTotalErrors, int(errorCount())));
}

// The order matters. The version must be set before the second header is read, since its layout
// depends on it, and the second header must come before the sections, whose lookup falls back on
// its addresses. Lost classes, header data, template or preview are reported and passed over; too
// short a file or an object map that cannot be rebuilt ends the recovery.
void ZaDwgRecover::recoverFileHeader() {
  // recoverLocators reads byte 11 directly, so at least 12 bytes must be there.
  if (m_file.size() < 12) {
    reportRow(message(kMsgFileTooShort), ZaString(), message(kMsgFailed));
    throw ZaError(eRecoveryFailed);
  }
  recoverLocators();
  setFileVersion(m_header.version, m_header.maintRelease, ZaDb::kDHL_1012, ZaDb::kDHL_1015);
  setFileCodePage(m_header.codePage);
  recoverSecondHeader();
  recoverClasses();
  recoverObjectMap();
  recoverHeader();
  recoverTemplate();
  recoverPreview();
}

void ZaDwgRecover::recoverLocators() {
  ZaByteReader file(m_file.data(), m_file.size());
  try {
    try {
      m_header = zadwgReadFileHeader(file, true);
    } catch (const ZaError& e) {
      // Only a wrong check sum is worth a second reading with the check turned off. Other errors
      // mean the locator records themselves cannot be read, and go to the outer handler.
      if (e.code() != eDwgCRCError) throw;
      checkCRC(1, message(kMsgSections));
      m_header = zadwgReadFileHeader(file, false);
    }
  } catch (const ZaError&) {
    reportRow(message(kMsgLocatorRecords), ZaString(), message(kMsgSkip));
    // Starts again from an empty header and takes just the version text and the maintenance
    // release from their fixed places. All locators are then zero, so the sections have to be
    // found through the second header or by their sentinels.
    m_header = ZaDwgFileHeader();
    std::memcpy(m_header.version, m_file.data(), 6);
    m_header.maintRelease = m_file[11];
  }
  const unsigned names[] = {kMsgHeaderLocator, kMsgClassesLocator, kMsgObjectMapLocator};
  for (int record = 0; record < 3; ++record)
    if (m_header.sections.sections[record].seeker == 0) reportRow(message(names[record]), ZaString(), message(kMsgSkip));
}

// Finds where a section starts by three attempts in turn: the file header's address if the
// sentinel stands there, the second header's address if it lies within the file, and a search of
// the file for the sentinel. Throws when all three fail.
std::uint32_t ZaDwgRecover::seekSection(int record, const ZaString& name, const std::uint8_t* sentinel) {
  std::uint32_t seeker = m_header.sections.sections[record].seeker;
  // The sum is made in 64 bits, because a damaged address such as 0xFFFFFFF8 plus 16 would wrap in
  // 32 bits and pass the range check.
  if (seeker != 0 && std::uint64_t(seeker) + kRecoverSentinelBytes <= m_file.size() &&
      std::memcmp(m_file.data() + seeker, sentinel, kRecoverSentinelBytes) == 0)
    return seeker;
  // A zero address gets no row here, since recoverLocators has already reported it.
  if (seeker != 0) reportRow(message(kMsgAddress, recoverText(name), unsigned(seeker)), ZaString(), message(kMsgSkip));
  std::uint32_t second = m_second.sections[record].seeker;
  if (second != 0 && checkAddr(second, m_file.size(), name)) return second;
  if (std::uint32_t found = findSequence(m_file, std::span<const std::uint8_t>(sentinel, kRecoverSentinelBytes))) return found;
  reportRow(message(kMsgSectionLost, recoverText(name)), ZaString(), message(kMsgFailed));
  throw ZaError(eRecoveryFailed);
}

void ZaDwgRecover::recoverSecondHeader() {
  const ZaDwgSectionLocator& freeSpace = m_header.sections.sections[ZaDwgFileSectionsInfo::kFreeSpace];
  // The second header is expected directly behind the free space section: a section at 9000 with
  // size 53 puts it at 9053. Without a free space address the sentinel search is the one way to
  // it.
  std::uint32_t after = freeSpace.seeker == 0 ? 0 : freeSpace.seeker + freeSpace.size;
  if (after != 0) {
    if (loadSecondHeader(after)) return;
    reportRow(message(kMsgSecondAfterFreeSpace), ZaString(), message(kMsgSkip));
  }
  std::span<const std::uint8_t> sentinel(ZaDwgSentinels::kSecondHeaderStart, kRecoverSentinelBytes);
  std::uint32_t found = findSequence(m_file, sentinel);
  // A sentinel found at the address just tried is not read again, so the same failure does not get
  // a second row. Finding no sentinel at all adds no row either.
  if (found != 0 && found != after && !loadSecondHeader(found))
    reportRow(message(kMsgSecondNotFound), ZaString(), message(kMsgSkip));
}

// Reads the second header at `at` into m_second and tells whether it could be used. m_second is
// emptied first and filled after a complete reading, so a failure leaves it with zero addresses,
// which the lookups ignore.
bool ZaDwgRecover::loadSecondHeader(std::uint32_t at) {
  m_second = ZaDwgFileSectionsInfo();
  ZaByteReader in = ZaByteReader(m_file.data(), m_file.size()).from(std::size_t(at) + kRecoverSentinelBytes);
  std::uint32_t size = in.u32le();
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  ZaDb::DwgVersion version = getDwgVer(&maint);
  // Later versions, and earlier ones with a maintenance release above 5, count 8 more bytes in the
  // stored size. They lie behind the check sum and are left out of the data.
  std::uint32_t tail = version >= ZaDb::kDHL_1014 || int(maint) > 5 ? 8 : 0;
  // The lower bound is tested before the subtraction, which would wrap otherwise. With a stored
  // size of 100 and a tail of 8 the data takes 86 bytes, and 88 must remain to include the check
  // sum.
  if (in.failed() || size < 6 + tail || size - 6 - tail + 2 > in.remaining()) return false;
  std::uint32_t count = size - 6 - tail;
  // Covers the 4 size bytes, the data and the 2 bytes of the stored check sum. A mismatch is
  // reported, but the reading goes on, since the addresses may still be good.
  checkCRC(ZaDwgCrc16::update(kRecoverCrcSeed, m_file.data() + at + kRecoverSentinelBytes, 4 + std::size_t(count) + 2),
           message(kMsgSecondHeader));
  ZaBitBinaryData bytes;
  bytes.resize(ZaBinaryData::size_type(count));
  if (count) std::memcpy(bytes.asArrayPtr(), m_file.data() + at + kRecoverSentinelBytes + 4, count);
  bytes.setBitSize(std::uint64_t(count) * 8);
  try {
    ZaSmartPtr<ZaDwgStream> s = ZaRxObjectImpl<ZaDwgStream>::createObject();
    s->openR(&bytes);
    // The header stores its own address. This rejects a position that merely looked plausible,
    // which matters for the one computed from the free space section, where no sentinel was
    // compared.
    if (std::uint32_t(s->rdInt32()) != at) return false;
    std::uint8_t skipped[11];
    s->rdBytes(skipped, 11);
    s->rdUInt8();
    s->rdUInt8();
    s->rdInt16();
    s->rdRawUInt16();
    std::int32_t records = s->rdInt32();
    // Each record takes at least three bytes.
    if (records < 0 || std::uint64_t(records) * 3 > s->bytesLeft()) return false;
    ZaDwgFileSectionsInfo read;
    for (std::int32_t i = 0; i < records; ++i) {
      std::uint8_t number = s->rdUInt8();
      std::uint32_t seeker = std::uint32_t(s->rdInt32());
      std::uint32_t length = std::uint32_t(s->rdInt32());
      // Records with a section number beyond the known ones are read to keep the stream in step,
      // but not stored.
      if (number < ZaDwgFileSectionsInfo::kRecords) read.sections[number] = {seeker, length};
    }
    m_second = read;
    return true;
  } catch (const ZaError&) {
    return false;
  }
}

// The check sum is not tested here. If the section cannot be found or read, the error ends in this
// handler and recovery goes on without the file's class list.
void ZaDwgRecover::recoverClasses() {
  try {
    ZaDwgSectionLocator found{seekSection(ZaDwgFileSectionsInfo::kClasses, message(kMsgClasses), ZaDwgSentinels::kClassesStart), 0};
    m_classes = zadwgReadClasses(zadwgReadFramedSection(ZaByteReader(m_file.data(), m_file.size()), found, false));
    indexClasses();
  } catch (const ZaError&) {
    reportRow(message(kMsgClassesList), ZaString(), message(kMsgSkip));
  }
}

void ZaDwgRecover::recoverHeader() {
  try {
    ZaDwgSectionLocator found{seekSection(ZaDwgFileSectionsInfo::kHeader, message(kMsgHeader), ZaDwgSentinels::kHeaderStart), 0};
    ZaByteReader file(m_file.data(), m_file.size());
    std::vector<std::uint8_t> data;
    try {
      data = zadwgReadFramedSection(file, found, true);
    } catch (const ZaError& e) {
      // As with the locators, a wrong check sum is reported and the data read again without the
      // check; any other error makes the header count as lost.
      if (e.code() != eDwgCRCError) throw;
      checkCRC(1, message(kMsgHeader));
      data = zadwgReadFramedSection(file, found, false);
    }
    loadHeaderData(data);
  } catch (const ZaError&) {
    // Makes endDbLoading load the symbol tables ahead of the other objects.
    m_headerLost = true;
    reportRow(message(kMsgHeaderErrors), ZaString(), message(kMsgSkip));
  }
}

void ZaDwgRecover::loadTablesFirst() {
  // The range takes in the symbol tables and their records, from the block table (48) to the
  // dimension style records (69).
  constexpr std::int16_t kFirstTableType = 48, kLastTableType = 69;
  for (const auto& [handle, offset] : m_map) {
    std::int16_t type = 0;
    std::uint64_t own = 0;
    try {
      recordHead(offset, type, own);
    } catch (const ZaError&) {
      // A record whose head cannot be read has no known type, so this pass leaves it alone.
      continue;
    }
    if (type >= kFirstTableType && type <= kLastTableType) loadMapObject(handle, offset);
  }
  completeRootObjects();
}

// Prefers the file header's address and takes the second header's when the first is zero or beyond
// the file and the second is not. If neither is usable the first is returned, so callers still
// have to check the address.
ZaDwgSectionLocator ZaDwgRecover::mapLocator() const {
  const ZaDwgSectionLocator& first = m_header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap];
  const ZaDwgSectionLocator& second = m_second.sections[ZaDwgFileSectionsInfo::kObjectMap];
  if (first.seeker == 0 || first.seeker >= m_file.size()) {
    if (second.seeker != 0 && second.seeker < m_file.size()) return second;
  }
  return first;
}

// Gives the limit for scanning object records, which lie ahead of the object map. The file size as
// result means that the map's address is unknown; callers compare with it to notice this.
std::uint32_t ZaDwgRecover::objectMapEnd() const {
  std::uint32_t seeker = mapLocator().seeker;
  return seeker != 0 && seeker < m_file.size() ? seeker : std::uint32_t(m_file.size());
}

// Reads the object map with its check sum tested and, on any ZaError, rebuilds it from the
// records. Entries read before the error stay in m_map for a while, because scanStart uses them to
// find the first record.
void ZaDwgRecover::recoverObjectMap() {
  const ZaDwgSectionLocator& first = m_header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap];
  ZaDwgSectionLocator locator = mapLocator();
  m_map.clear();
  try {
    // A wrong address of the file header is reported even when the second
    // header gives the right one.
    if (first.seeker != locator.seeker) checkAddr(first.seeker, m_file.size(), message(kMsgObjectMap));
    if (!checkAddr(locator.seeker, m_file.size(), message(kMsgObjectMap))) throw ZaError(eInvalidInput);
    zadwgReadObjectMapInto(ZaByteReader(m_file.data(), m_file.size()), locator, true, m_map);
    // A map that reads without error but lists nothing is treated as damaged, so that the records
    // are scanned.
    if (m_map.empty()) throw ZaError(eInvalidInput);
  } catch (const ZaError& e) {
    if (e.code() == eDwgCRCError) checkCRC(1, message(kMsgObjectMap));
    reportRow(message(kMsgMapErrors), ZaString(), message(kMsgReconstruct));
    recoverObjectMapFromObjects();
  }
  // Done after both ways of getting the map, since the handles must come from its final contents.
  bindHandles();
  raiseHandleSeed();
  std::uint32_t end = objectMapEnd();
  // An unknown end of the records is passed as 0, not as the file size that objectMapEnd gives for
  // it.
  setObjectRecords(m_file, end == m_file.size() ? 0 : end);
}

// Tells whether a whole record with a correct check sum starts at `at`. It reports nothing, so it
// can be tried at one offset after another.
bool ZaDwgRecover::validRecordAt(std::uint32_t at) const {
  ZaByteReader in = ZaByteReader(m_file.data(), m_file.size()).from(at);
  if (in.failed()) return false;
  std::uint32_t size = 0;
  try {
    size = zadwgReadModularShort(in);
  } catch (const ZaError&) {
    return false;
  }
  // The length covers the size field, the data and the 2 check sum bytes: a 2-byte size field and
  // 50 bytes of data give 54.
  std::size_t length = in.position() + std::size_t(size) + 2;
  if (size == 0 || in.remaining() < std::size_t(size) + 2) return false;
  return ZaDwgCrc16::update(kRecoverCrcSeed, m_file.data() + at, length) == 0;
}

// Finds the first object record, or returns 0. The lowest offset in the partly read map is used if
// a valid record stands there; otherwise the search begins behind the classes section. It must run
// before m_map is cleared.
std::uint32_t ZaDwgRecover::scanStart() const {
  std::uint32_t lowest = 0;
  for (const auto& entry : m_map)
    if (entry.second != 0 && (lowest == 0 || entry.second < lowest)) lowest = entry.second;
  if (lowest != 0 && validRecordAt(lowest)) return lowest;
  std::uint8_t classesEnd[kRecoverSentinelBytes];
  // The sentinel that ends a section is the bitwise complement of the one that starts it, so a
  // byte 0x0F there becomes 0xF0 here.
  for (std::size_t i = 0; i < kRecoverSentinelBytes; ++i) classesEnd[i] = std::uint8_t(~ZaDwgSentinels::kClassesStart[i]);
  auto found = std::search(m_file.begin(), m_file.end(), std::begin(classesEnd), std::end(classesEnd));
  if (found == m_file.end()) return 0;
  std::uint32_t from = std::uint32_t(found - m_file.begin() + kRecoverSentinelBytes);
  // Tries each offset in a limited window, as some bytes may lie between the sentinel and the
  // first record. With the sentinel at 5000 the tries run from 5016 up to 6039, or stop earlier at
  // the object map.
  std::uint32_t until = std::min<std::uint32_t>(objectMapEnd(), from + kRecoverRecordWindow);
  for (std::uint32_t at = from; at < until; ++at)
    if (validRecordAt(at)) return at;
  return 0;
}

// Reads the record at `at` and returns the offset of the next, or 0 when the scan cannot go on.
// `handle` stays 0 when the head cannot be read; the scan then steps over the record without
// listing it.
std::uint32_t ZaDwgRecover::scanRecord(std::uint32_t at, std::uint32_t end, std::uint64_t& handle) {
  handle = 0;
  ZaByteReader in = ZaByteReader(m_file.data(), end).from(at);
  std::uint32_t size = zadwgReadModularShort(in);
  std::size_t head = in.position();
  if (size == 0) {
    reportRow(message(kMsgInvalidSizeAt, unsigned(at), 0), ZaString(), message(kMsgSkip));
    return 0;
  }
  if (in.remaining() < 2) return 0;
  // A size reaching past the end is cut to what is there. With 40 bytes remaining and a size of 50
  // it becomes 38, and the returned offset is exactly `end`, which finishes the scan.
  if (std::size_t(size) + 2 > in.remaining()) {
    reportRow(message(kMsgInvalidSizeAt, unsigned(at), int(size)), ZaString(), message(kMsgResize));
    size = std::uint32_t(in.remaining() - 2);
  }
  std::int16_t type = 0;
  try {
    recordHead(at, type, handle);
  } catch (const ZaError&) {
    handle = 0;
  }
  // The stored size leaves out the size field and the check sum. A record at 1000 with a 2-byte
  // size field and size 50 is followed by one at 1054.
  return std::uint32_t(at + head + size + 2);
}

// Reads the type and handle from the start of a record without loading the object. It does not
// test the check sum and throws on unreadable data, so callers must be ready to catch.
void ZaDwgRecover::recordHead(std::uint32_t at, std::int16_t& type, std::uint64_t& handle) const {
  ZaByteReader in = ZaByteReader(m_file.data(), m_file.size()).from(at);
  std::uint32_t size = zadwgReadModularShort(in);
  std::size_t head = in.position();
  // The head takes a few bytes; the record may be cut short after them.
  size = std::uint32_t(std::min<std::size_t>(size, in.remaining()));
  ZaBitBinaryData bytes;
  bytes.resize(ZaBinaryData::size_type(size));
  if (size) std::memcpy(bytes.asArrayPtr(), m_file.data() + at + head, size);
  bytes.setBitSize(std::uint64_t(size) * 8);
  ZaSmartPtr<ZaDwgStream> stream = ZaRxObjectImpl<ZaDwgStream>::createObject();
  stream->openR(&bytes);
  type = stream->rdInt16();
  // After R14 a 32-bit value stands between the type and the handle. It has to be read past, or
  // the handle would be taken from the wrong bits.
  if (getDwgVer(nullptr) > ZaDb::kDHL_1014) stream->rdRawUInt32();
  handle = std::uint64_t(stream->rdDbHandle());
}

void ZaDwgRecover::recoverObjectMapFromObjects() {
  m_rebuilt = true;
  printInfo(message(kMsgMapRebuilt));
  // Both limits are taken before the map is cleared, because scanStart looks at the entries that
  // were read.
  std::uint32_t start = scanStart();
  std::uint32_t end = objectMapEnd();
  m_map.clear();
  if (start == 0) {
    reportRow(message(kMsgSectionLost, recoverText(message(kMsgObjectMap))), ZaString(), message(kMsgFailed));
    throw ZaError(eRecoveryFailed);
  }
  // Without the object map's address the records' end is not known: the
  // scan then ends at the first record whose check sum is wrong, rather
  // than reading the map and what follows as records.
  bool endUnknown = end == m_file.size();
  // Each step goes to the offset scanRecord returns, which lies past the current record, so the
  // loop moves forward until it reaches the end or gets 0. An error while scanning keeps the
  // entries found so far.
  for (std::uint32_t at = start; at != 0 && at < end;) {
    if (endUnknown && !validRecordAt(at)) break;
    std::uint64_t handle = 0;
    std::uint32_t next = 0;
    try {
      next = scanRecord(at, end, handle);
    } catch (const ZaError&) {
      break;
    }
    // A handle met again keeps its first record.
    if (handle != 0) m_map.emplace(handle, at);
    at = next;
  }
  if (m_map.empty()) throw ZaError(eRecoveryFailed);
}

void ZaDwgRecover::recoverTemplate() {
  const ZaDwgSectionLocator& locator = m_header.sections.sections[ZaDwgFileSectionsInfo::kTemplate];
  // A drawing without a template section is normal and gets no row.
  if (locator.seeker == 0 || locator.size == 0) return;
  ZaByteReader record = ZaByteReader(m_file.data(), m_file.size()).sub(locator.seeker, locator.size);
  if (record.failed()) {
    reportRow(message(kMsgTemplate), ZaString(), message(kMsgSkip));
    return;
  }
  loadTemplateBytes(record.bytes(locator.size));
}

void ZaDwgRecover::recoverPreview() {
  if (m_header.sections.imageSeeker == 0) return;
  try {
    m_preview = zadwgReadPreview(ZaByteReader(m_file.data(), m_file.size()), m_header.sections.imageSeeker);
  } catch (const ZaError&) {
    reportRow(message(kMsgPreview), ZaString(), message(kMsgSkip));
  }
}

// Makes sure the database has the objects it cannot do without. It first looks for survivors among
// the map's records, then creates the standard records, spaces and dictionaries still missing.
// Tables are settled first, since the later steps look up and add records in them.
void ZaDwgRecover::completeRootObjects() {
  ZaDbDatabase* db = database();
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  for (const RecoverTableKind& kind : kRecoverTables) {
    ZaDbObjectId& slot = ids.*kind.slot;
    // An id that opens is not enough: a damaged header may point at an object of another kind, so
    // the record's type must match as well. Otherwise the first map record of the right type that
    // opens takes the slot.
    if (recoverOpens(slot) && recordType(std::uint64_t(slot.getHandle())) == kind.type) continue;
    for (const auto& entry : m_map) {
      ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(entry.first), false);
      if (recordType(entry.first) != kind.type || !recoverOpens(id)) continue;
      reportRow(message(kMsgRootObject, recoverClassName(kind.type)), ZaString(), message(kMsgRecover));
      slot = id;
      break;
    }
  }
  // The block table's list leaves the spaces apart: they are found among
  // the block records by name.
  if (!recoverOpens(ids.modelSpace)) ids.modelSpace = blockRecordNamed(ZaDbFileLiterals::kBlockModelSpace);
  if (!recoverOpens(ids.paperSpace)) ids.paperSpace = blockRecordNamed(ZaDbFileLiterals::kBlockPaperSpace);
  recoverStandardRecords();
  // Spaces not found by name are created now, with the block table already settled above.
  ids.modelSpace = ensureSpace(ids.modelSpace, ZaDbFileLiterals::kBlockModelSpace, kMsgModelSpace);
  ids.paperSpace = ensureSpace(ids.paperSpace, ZaDbFileLiterals::kBlockPaperSpace, kMsgPaperSpace);
  recoverDictionaries();
  // Comes last, so that ids given an object by the repairs are not marked.
  markHangingIds();
}

// Returns `current` if it opens, otherwise adds a new block record called `name` to the block
// table. Without a usable block table `current` comes back unchanged; a ZaError while adding is
// reported and ends the recovery.
ZaDbObjectId ZaDwgRecover::ensureSpace(const ZaDbObjectId& current, const wchar_t* name, unsigned row) {
  if (recoverOpens(current)) return current;
  ZaDbObjectId tableId = ZaDbDatabaseImpl::getImpl(database())->dbIds().blockTable;
  if (!recoverOpens(tableId)) return current;
  try {
    auto table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(name);
    ZaDbObjectId made = table ? table->add(block.get()) : ZaDbObjectId();
    reportRow(message(row), ZaString(), message(made.isNull() ? kMsgFailed : kMsgCreated));
    return made.isNull() ? current : made;
  } catch (const ZaError&) {
    reportRow(message(row), ZaString(), message(kMsgFailed));
    throw ZaError(eRecoveryFailed);
  }
}

void ZaDwgRecover::recoverDictionaries() {
  namespace L = ZaDbFileLiterals;
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  // The named-objects dictionary comes first, because the other dictionaries are looked up in it,
  // added under it and owned by it.
  if (!recoverOpens(ids.namedObjectsDict)) {
    ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
    ids.namedObjectsDict = database()->addZaDbObject(nod.get());
    reportRow(message(kMsgRootObject, static_cast<const wchar_t*>(ZaDbDictionary::desc()->name())), ZaString(),
              message(kMsgCreated));
  }
  auto nod = ZaDbDictionary::cast(ids.namedObjectsDict.openObject(ZaDb::kForWrite).get());
  if (!nod) return;
  recoverDictionary(*nod, ids.groupDict, ZaDbDictionary::desc(), L::kDictGroup);
  recoverDictionary(*nod, ids.mlineStyleDict, ZaDbDictionary::desc(), L::kDictMlineStyle);
  // Drawings before R2000 have these only when the file named them.
  const bool r2000 = getDwgVer(nullptr) >= ZaDb::kDHL_1015;
  struct Later {
    ZaDbObjectId ZaDbDatabaseIds::*slot;
    ZaRxClass* cls;
    const wchar_t* key;
  };
  const Later later[] = {{&ZaDbDatabaseIds::plotStyleNameDict, ZaDbDictionaryWithDefault::desc(), L::kDictPlotStyleName},
                         {&ZaDbDatabaseIds::plotSettingsDict, ZaDbDictionary::desc(), L::kDictPlotSettings},
                         {&ZaDbDatabaseIds::layoutDict, ZaDbDictionary::desc(), L::kDictLayout}};
  // An R14 drawing with no layout dictionary therefore stays without one, while an R2000 drawing
  // gets an empty one.
  for (const Later& d : later)
    if (r2000 || !(ids.*d.slot).isNull() || nod->has(d.key)) recoverDictionary(*nod, ids.*d.slot, d.cls, d.key);
  // Needs the slot that the loop above has just settled.
  recoverDefaultPlotStyle(ids.plotStyleNameDict);
}

// Gives the plot style dictionary a default entry when its own does not open. Nothing happens if
// the dictionary is missing, as in older drawings, or is of another class.
void ZaDwgRecover::recoverDefaultPlotStyle(const ZaDbObjectId& dictId) {
  if (!recoverOpens(dictId)) return;
  auto dict = ZaDbDictionaryWithDefault::cast(dictId.openObject(ZaDb::kForWrite).get());
  if (!dict || recoverOpens(dict->defaultId())) return;
  reportRow(message(kMsgPlotStyleNormal), ZaString(), message(kMsgCreated));
  ZaSmartPtr<ZaDbPlaceHolder> normal(new ZaDbPlaceHolder, kZaRxObjAttach);
  ZaDbObjectId entry = dict->getAt(ZaDbFileLiterals::kPlotStyleNormal);
  if (!entry.isNull()) dict->remove(ZaDbFileLiterals::kPlotStyleNormal);
  database()->addZaDbObject(normal.get(), dictId);
  // The placeholder was added to the database first and so has an id; setAt returns the id of the
  // entry, which becomes the default.
  dict->setDefaultId(dict->setAt(ZaDbFileLiterals::kPlotStyleNormal, normal.get()));
}

// Brings the database's slot and the entry under `key` into line. A slot that opens wins and
// repairs the entry, otherwise an entry that opens fills the slot, and a new dictionary is created
// when neither does.
void ZaDwgRecover::recoverDictionary(ZaDbDictionary& nod, ZaDbObjectId& slot, ZaRxClass* cls, const wchar_t* key) {
  ZaDbObjectId entry = nod.getAt(key);
  if (recoverOpens(slot)) {
    // A dictionary that survived a lost named-objects dictionary joins the new one.
    if (!recoverOpens(entry)) nod.setAt(key, slot.openObject(ZaDb::kForWrite).get());
    return;
  }
  if (recoverOpens(entry)) {
    slot = entry;
    return;
  }
  ZaSmartPtr<ZaDbObject> made = cls ? ZaDbObject::cast(cls->create().get()) : ZaSmartPtr<ZaDbObject>();
  if (!made) return;
  reportRow(message(kMsgKeyedDictionary, static_cast<const wchar_t*>(cls->name()), key), ZaString(),
            message(kMsgCreated));
  // The entry that does not open is taken out before the new dictionary goes in under the same
  // key.
  if (!entry.isNull()) nod.remove(key);
  database()->addZaDbObject(made.get(), nod.objectId());
  slot = nod.setAt(key, made.get());
}

void ZaDwgRecover::markHangingIds() {
  // Ids that objects referred to but no record filled: nothing will ever
  // open them.
  ZaHandleTree& tree = ZaDbDatabaseImpl::getImpl(database())->handleTree();
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    // Marking them erased lets later checks such as recoverOpens turn them down at once. Stubs
    // already erased in some way keep their flags.
    if (stub && !stub->getObject() && !stub->hasFlag(ZaDbStub::kStubAnyErased)) stub->setFlag(ZaDbStub::kStubErased, true);
  }
}

void ZaDwgRecover::recoverStandardRecords() {
  namespace L = ZaDbFileLiterals;
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  // Record types, each one above the type of its table in kRecoverTables.
  constexpr std::int16_t kLinetype = 57, kLayer = 51, kRegApp = 67;
  ZaRxClass* linetype = ZaDbLinetypeTableRecord::desc();
  ids.linetypeByBlock = ensureRecord(ids.linetypeTable, linetype, {L::kLinetypeByBlock, kLinetype, kMsgLinetypeByBlock},
                                     ids.linetypeByBlock);
  ids.linetypeByLayer = ensureRecord(ids.linetypeTable, linetype, {L::kLinetypeByLayer, kLinetype, kMsgLinetypeByLayer},
                                     ids.linetypeByLayer);
  ids.linetypeContinuous = ensureRecord(ids.linetypeTable, linetype,
                                        {L::kLinetypeContinuous, kLinetype, kMsgLinetypeContinuous},
                                        ids.linetypeContinuous);
  // Waits until both ids are settled, since the table's own slots are filled from them.
  zadwg_recover::placeLinetypeSlots(ids);
  // No current id is passed for layer 0 and the ACAD application, so they are looked up by name
  // each time. The result is not needed, only that the record exists.
  ensureRecord(ids.layerTable, ZaDbLayerTableRecord::desc(), {L::kLayerZero, kLayer, kMsgLayerZero}, ZaDbObjectId());
  ensureRecord(ids.regAppTable, ZaDbRegAppTableRecord::desc(), {L::kRegAppAcad, kRegApp, kMsgRegAppAcad},
               ZaDbObjectId());
}

// Returns a usable record by trying the current id, the table's list, and then all records of the
// wanted type in the map. A new one is created last. The result is null if the table does not open
// or the creation fails, and recovery goes on.
ZaDbObjectId ZaDwgRecover::ensureRecord(const ZaDbObjectId& tableId, ZaRxClass* cls, const StandardRecord& wanted,
                                        const ZaDbObjectId& current) {
  if (recoverOpens(current)) return current;
  auto table = ZaDbSymbolTable::cast(recoverOpens(tableId) ? tableId.openObject(ZaDb::kForRead).get() : nullptr);
  if (!table || !cls) return ZaDbObjectId();
  // A record that is listed but was not read does not count; some records
  // (ByBlock, ByLayer) the table's list leaves apart.
  ZaDbObjectId found = table->getAt(wanted.name);
  if (recoverOpens(found)) return found;
  found = recordNamed(wanted.type, wanted.name);
  if (!found.isNull()) return found;
  const wchar_t* name = wanted.name;
  unsigned row = wanted.row;
  try {
    table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(cls->create().get());
    if (!table || !record) return ZaDbObjectId();
    record->setName(name);
    ZaDbObjectId made = table->add(record.get());
    reportRow(message(row), ZaString(), message(kMsgCreated));
    return made;
  } catch (const ZaError&) {
    reportRow(message(row), ZaString(), message(kMsgFailed));
    return ZaDbObjectId();
  }
}

ZaDbObjectId ZaDwgRecover::blockRecordNamed(const wchar_t* name) const {
  constexpr std::int16_t kBlockRecordType = 49;
  return recordNamed(kBlockRecordType, name);
}

// Searches the object map instead of a table's list, so it also finds records no table lists.
// Names are compared without regard to case, and the first match in map order that opens is
// returned. The type is tested first, which saves opening unrelated objects.
ZaDbObjectId ZaDwgRecover::recordNamed(std::int16_t type, const wchar_t* name) const {
  ZaDbDatabase* db = database();
  for (const auto& entry : m_map) {
    if (recordType(entry.first) != type) continue;
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(entry.first), false);
    if (!recoverOpens(id)) continue;
    auto record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead).get());
    if (record && record->getName().iCompare(name) == 0) return id;
  }
  return ZaDbObjectId();
}

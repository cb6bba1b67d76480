// The DWG header section: which fields each version and filer kind carries
// in which order (checked against a transcription of the section layout),
// round trips, the fields with rules of their own and the trailer words.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/sysvars/ZaDbDimVarCodes.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbHeaderSectionTest {

struct HostRuntime : CoreRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> host;
};

/// Records every typed call as a kind letter and its value; reads give the
/// records back in order and throw ZaError_DwgObjectImproperlyRead on a
/// kind mismatch or at the end.
class RecordingFilerBase : public ZaDbDwgFiler {
 public:
  using Value = std::variant<std::int64_t, double, ZaString, ZaDbObjectId, ZaGePoint3d, ZaGePoint2d>;
  std::string kinds;
  std::vector<Value> values;
  size_t pos = 0;
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::DwgVersion version = ZaDb::kDHL_CURRENT;
  bool persistent = false;

  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
  bool isPersistentMode() const override { return persistent; }
  void seek(std::int64_t, ZaDb::FilerSeekType) override {}
  std::int64_t tell() const override { return std::int64_t(pos); }

  void put(char kind, Value v) {
    kinds += kind;
    values.push_back(std::move(v));
  }
  const Value& take(char kind) {
    if (pos >= kinds.size() || kinds[pos] != kind) throw ZaError_DwgObjectImproperlyRead();
    return values[pos++];
  }
  std::int64_t integer(char kind) { return std::get<std::int64_t>(take(kind)); }

  bool rdBool() override { return integer('B') != 0; }
  ZaString rdString() override { return std::get<ZaString>(take('T')); }
  void rdBytes(void*, std::uint32_t) override { throw ZaError_DwgObjectImproperlyRead(); }
  std::int8_t rdInt8() override { return std::int8_t(integer('c')); }
  std::uint8_t rdUInt8() override { return std::uint8_t(integer('C')); }
  std::int16_t rdInt16() override { return std::int16_t(integer('S')); }
  std::int32_t rdInt32() override { return std::int32_t(integer('L')); }
  std::int64_t rdInt64() override { return integer('X'); }
  double rdDouble() override { return std::get<double>(take('D')); }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(std::uint64_t(integer('H'))); }
  ZaDbObjectId rdSoftOwnershipId() override { return std::get<ZaDbObjectId>(take('o')); }
  ZaDbObjectId rdHardOwnershipId() override { return std::get<ZaDbObjectId>(take('O')); }
  ZaDbObjectId rdHardPointerId() override { return std::get<ZaDbObjectId>(take('P')); }
  ZaDbObjectId rdSoftPointerId() override { return std::get<ZaDbObjectId>(take('p')); }
  ZaGePoint2d rdPoint2d() override { return std::get<ZaGePoint2d>(take('2')); }
  ZaGePoint3d rdPoint3d() override { return std::get<ZaGePoint3d>(take('3')); }
  ZaGeVector2d rdVector2d() override { throw ZaError_DwgObjectImproperlyRead(); }
  ZaGeVector3d rdVector3d() override { throw ZaError_DwgObjectImproperlyRead(); }
  ZaGeScale3d rdScale3d() override { throw ZaError_DwgObjectImproperlyRead(); }

  void wrBool(bool v) override { put('B', std::int64_t(v)); }
  void wrString(const ZaString& v) override { put('T', v); }
  void wrBytes(const void*, std::uint32_t) override { put('Y', std::int64_t(0)); }
  void wrInt8(std::int8_t v) override { put('c', std::int64_t(v)); }
  void wrUInt8(std::uint8_t v) override { put('C', std::int64_t(v)); }
  void wrInt16(std::int16_t v) override { put('S', std::int64_t(v)); }
  void wrInt32(std::int32_t v) override { put('L', std::int64_t(v)); }
  void wrInt64(std::int64_t v) override { put('X', v); }
  void wrDouble(double v) override { put('D', v); }
  void wrDbHandle(const ZaDbHandle& v) override { put('H', std::int64_t(std::uint64_t(v))); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { put('o', id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { put('O', id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { put('p', id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { put('P', id); }
  void wrPoint2d(const ZaGePoint2d& v) override { put('2', v); }
  void wrPoint3d(const ZaGePoint3d& v) override { put('3', v); }
  void wrVector2d(const ZaGeVector2d&) override { put('V', std::int64_t(0)); }
  void wrVector3d(const ZaGeVector3d&) override { put('W', std::int64_t(0)); }
  void wrScale3d(const ZaGeScale3d&) override { put('Z', std::int64_t(0)); }

  /// Starts reading what was written.
  void rewind() { pos = 0; }
};
using RecordingFiler = ZaStaticRxObject<RecordingFilerBase>;

// ----- The section layout, row by row: condition and field kinds. -----
// K stands for a colour (S before R2004, S L C after), A for a date (L L).
enum Cond { kAll, kUpTo14, kAfter14, kUpTo15, kAfter15, kAfter18, kAfter21, kAfter24, kFileOnly, kVx, kCepsn, kUndo };
struct Row {
  int number;
  Cond cond;
  const char* kinds;
};
// clang-format off
const Row kRows[] = {
    {1, kAfter24, "X"}, {2, kAll, "DDDD"}, {3, kAll, "TTTT"}, {4, kAll, "LL"}, {5, kUpTo14, "S"},
    {6, kUpTo15, "P"}, {7, kAll, "BB"}, {8, kUpTo14, "B"}, {9, kAll, "BBBBBBB"}, {10, kUpTo14, "B"},
    {11, kAfter15, "B"}, {12, kAll, "BBBB"}, {13, kUpTo14, "BB"}, {14, kAll, "BB"}, {15, kUpTo14, "B"},
    {16, kAll, "BBB"}, {17, kUpTo14, "B"}, {18, kAll, "BB"}, {19, kAll, "S"}, {20, kUpTo14, "S"},
    {21, kAll, "SSSSS"}, {22, kUpTo14, "S"}, {23, kAll, "S"}, {24, kUpTo14, "S"}, {25, kAll, "S"},
    {26, kUpTo14, "S"}, {27, kAfter15, "LLL"}, {28, kAll, "SSSSSSSSSSSSSSSSSSS"},
    {29, kAll, "DDDDDDDDDDDDDDDDDDDDD"}, {30, kAll, "T"}, {31, kAll, "AA"}, {32, kAfter15, "LLL"},
    {33, kAll, "AA"}, {34, kAll, "K"}, {35, kFileOnly, "H"}, {36, kAll, "PPP"}, {37, kAfter18, "P"},
    {38, kAll, "PP"}, {39, kAfter14, "D"}, {40, kAll, "333"}, {41, kAll, "22"}, {42, kAll, "D"},
    {43, kAll, "333"}, {44, kAll, "P"}, {45, kAfter14, "P"}, {46, kAfter14, "S"}, {47, kAfter14, "P"},
    {48, kAfter14, "333333"}, {49, kAll, "333"}, {50, kAll, "22"}, {51, kAll, "D"}, {52, kAll, "333"},
    {53, kAll, "P"}, {54, kAfter14, "P"}, {55, kAfter14, "S"}, {56, kAfter14, "P"}, {57, kAfter14, "333333"},
    {58, kAfter14, "TT"}, {59, kUpTo14, "BBBBBBBBBBB"}, {60, kUpTo14, "CC"}, {61, kUpTo14, "BB"},
    {62, kUpTo14, "CCC"}, {63, kUpTo14, "B"}, {64, kUpTo14, "CCCC"}, {65, kUpTo14, "SSSSSS"},
    {66, kUpTo14, "P"}, {67, kAll, "DDDDDDDDD"}, {68, kAfter18, "DD"}, {69, kAfter18, "S"},
    {70, kAfter18, "K"}, {71, kAfter14, "BBBBBB"}, {72, kAfter14, "SSS"}, {73, kAfter18, "S"},
    {74, kAll, "DDDDDDDD"}, {75, kUpTo14, "TT"}, {76, kUpTo14, "TTT"}, {77, kAfter14, "D"},
    {78, kAfter14, "B"}, {79, kAfter14, "S"}, {80, kAfter14, "BBBB"}, {81, kAll, "KKK"},
    {82, kAfter14, "SSSSSSSSSSS"}, {83, kAfter14, "BB"}, {84, kAfter14, "SSSS"}, {85, kAfter14, "B"},
    {86, kAfter14, "S"}, {87, kAfter18, "B"}, {88, kAfter21, "B"}, {89, kAfter21, "DTDT"},
    {90, kAfter14, "PPPPP"}, {91, kAfter18, "PPP"}, {92, kAfter14, "SS"}, {93, kAll, "OOOOOOOOO"},
    {94, kVx, "O"}, {95, kAll, "PP"}, {96, kAll, "O"}, {97, kAfter14, "SS"}, {98, kAfter14, "TT"},
    {99, kAfter14, "PPP"}, {100, kAfter15, "PP"}, {101, kAfter18, "P"}, {102, kAfter24, "P"},
    {103, kAfter14, "L"}, {104, kAfter14, "SS"}, {105, kCepsn, "P"}, {106, kAfter14, "TT"},
    {107, kAfter15, "CCC"}, {108, kAfter15, "c"}, {109, kAfter15, "CC"}, {110, kAfter15, "SS"},
    {111, kAfter15, "CC"}, {112, kAfter15, "T"}, {113, kAll, "P"}, {114, kAll, "P"}, {115, kAll, "PPP"},
    {116, kAfter18, "B"}, {117, kAfter18, "LLD"}, {118, kAfter18, "DDDDD"}, {119, kAfter18, "cc"},
    {120, kAfter18, "DDDDDD"}, {121, kAfter18, "S"}, {122, kAfter18, "c"}, {123, kAfter18, "DDD"},
    {124, kAfter18, "L"}, {125, kAfter18, "cccc"}, {126, kAfter18, "B"}, {127, kAfter18, "K"},
    {128, kAfter18, "PPP"}, {129, kAfter18, "c"}, {130, kAfter18, "D"}, {131, kUndo, "PPPPPPPPPPPPPP"},
};
// clang-format on

bool rowApplies(const Row& r, int ver, ZaDb::FilerType type, bool cepsn, bool idOnly) {
  switch (r.cond) {
    case kAll: return true;
    case kUpTo14: return ver <= 21;
    case kAfter14: return ver > 21;
    case kUpTo15: return ver <= 23;
    case kAfter15: return ver > 23;
    case kAfter18: return ver > 25;
    case kAfter21: return ver > 27;
    case kAfter24: return ver > 29;
    case kFileOnly: return type == ZaDb::kFileFiler;
    case kVx: return idOnly || (ver <= 23 && type == ZaDb::kFileFiler);
    case kCepsn: return ver > 21 && cepsn;
    case kUndo: return type == ZaDb::kUndoFiler;
  }
  return false;
}

/// The field kinds the layout gives for a version and filer kind.
std::string expectedKinds(int ver, ZaDb::FilerType type, bool cepsn) {
  const bool idOnly = type == ZaDb::kIdFiler || type == ZaDb::kPurgeFiler;
  std::string out;
  for (const Row& r : kRows) {
    if (!rowApplies(r, ver, type, cepsn, idOnly)) continue;
    const std::string kinds = r.kinds;
    const bool refsOnly = kinds.find_first_not_of("PO") == std::string::npos;
    if (idOnly && !refsOnly && (r.number < 116 || r.number > 130)) continue;
    for (char k : kinds) {
      if (k == 'K') out += ver >= 24 ? "SLC" : "S";
      else if (k == 'A') out += "LL";
      else out += k;
    }
  }
  return out;
}

ZaDbDatabaseImpl& implOf(const ZaSmartPtr<ZaDbDatabase>& db) { return *ZaDbDatabaseImpl::getImpl(db.get()); }

/// Writes the header of `db` with a filer of that kind and version.
void writeHeader(const ZaSmartPtr<ZaDbDatabase>& db, RecordingFiler& filer, int ver,
                 ZaDb::FilerType type = ZaDb::kFileFiler) {
  filer.version = ZaDb::DwgVersion(ver);
  filer.type = type;
  ASSERT_EQ(db->dwgOutFields(&filer), eOk);
}

// Catches any field missing, added, misplaced or of the wrong kind, for
// each release boundary, each filer kind rule and the CEPSNID condition.
TEST(ZaDbHeaderSection, FieldLayoutByVersionAndFilerKind) {
  HostRuntime rt;
  struct Case {
    int ver;
    ZaDb::FilerType type;
    bool cepsn;
  };
  const Case cases[] = {
      {ZaDb::vAC14, ZaDb::kFileFiler, false}, {ZaDb::kDHL_1500, ZaDb::kFileFiler, true},
      {ZaDb::vAC15, ZaDb::kFileFiler, true},  {ZaDb::vAC15, ZaDb::kCopyFiler, false},
      {ZaDb::vAC18, ZaDb::kFileFiler, false}, {ZaDb::vAC21, ZaDb::kFileFiler, false},
      {ZaDb::vAC24, ZaDb::kFileFiler, true},  {ZaDb::vAC32, ZaDb::kFileFiler, false},
      {ZaDb::vAC32, ZaDb::kIdFiler, true},    {ZaDb::vAC32, ZaDb::kPurgeFiler, false},
      {ZaDb::vAC14, ZaDb::kIdFiler, false},   {ZaDb::vAC32, ZaDb::kUndoFiler, false},
      {ZaDb::vAC13, ZaDb::kFileFiler, false},
  };
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.ver << " filer kind " << int(c.type) << " CEPSNTYPE 3 "
                                    << c.cepsn);
    implOf(db).setCEPSNTYPE(c.cepsn ? 3 : 0);
    RecordingFiler filer;
    writeHeader(db, filer, c.ver, c.type);
    EXPECT_EQ(filer.kinds, expectedKinds(c.ver, c.type, c.cepsn));
  }
}

// Catches values that do not come back, or land in another field, after a
// write and a read, in each of the three formats; writing the read copy
// must give the very same stream.
TEST(ZaDbHeaderSection, RoundTripKeepsEveryField) {
  HostRuntime rt;
  for (int ver : {int(ZaDb::vAC14), int(ZaDb::vAC15), int(ZaDb::vAC32)}) {
    SCOPED_TRACE(testing::Message() << "version " << ver);
    ZaSmartPtr<ZaDbDatabase> a = ZaDbDatabase::createObject(), b = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl& h = implOf(a);
    h.setDefaultVar(ZaDb::kMetric);
    h.setLTSCALE(2.5);
    h.setUCSXDIR(ZaGeVector3d(0, 0, 1));
    h.setPROJECTNAME(L"proj");
    h.setCELWEIGHT(ZaDb::kLnWt050);
    h.setLWDISPLAY(true);
    h.setXEDIT(false);
    h.setLOFTNORMALS(3);
    h.setDimlwd(ZaDb::kLnWt013);
    h.setDimtad(3);
    h.setDimatfit(1);
    h.setDimtmove(2);
    h.headerKept().doubles[2] = 7.5;
    h.headerKept().strings[3] = L"kept";
    RecordingFiler out;
    writeHeader(a, out, ver);
    out.rewind();
    ZaDbHeaderLoadInfo info;
    ASSERT_EQ(implOf(b).dwgInFields(&out, info), eOk);
    EXPECT_EQ(out.pos, out.kinds.size());
    RecordingFiler again;
    writeHeader(b, again, ver);
    EXPECT_EQ(again.kinds, out.kinds);
    EXPECT_TRUE(again.values == out.values);
    ZaDbDatabaseImpl& r = implOf(b);
    EXPECT_EQ(r.getLTSCALE(), 2.5);
    EXPECT_EQ(r.getUCSXDIR(), ZaGeVector3d(0, 0, 1));
    EXPECT_EQ(r.dimlwd(), ver > ZaDb::vAC14 ? ZaDb::kLnWt013 : ZaDb::kLnWtByBlock);
    // R14 files carry the composed fit value only, which keeps DIMTMOVE 2.
    EXPECT_EQ(r.dimatfit(), ver > ZaDb::vAC14 ? 1 : 3);
    EXPECT_EQ(r.dimtmove(), 2);
    EXPECT_EQ(r.headerKept().strings[3], ZaString(L"kept"));
    EXPECT_EQ(r.getPROJECTNAME(), ver > ZaDb::vAC15 ? ZaString(L"proj") : ZaString());
    EXPECT_EQ(r.getLOFTNORMALS(), ver > ZaDb::vAC18 ? 3 : 1);
  }
}

// The fields with rules of their own: the flags word, XCLIPFRAME by
// version, the host settings of R14 headers, clamped dates, DIMBLK names.
TEST(ZaDbHeaderSection, FieldsWithOwnRules) {
  HostRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl& h = implOf(db);
  h.setXCLIPFRAME(2);
  for (int ver : {int(ZaDb::vAC21), int(ZaDb::kDHL_2400a), int(ZaDb::vAC24)}) {
    RecordingFiler filer;
    writeHeader(db, filer, ver);
    const size_t at = filer.kinds.find('c');
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::get<std::int64_t>(filer.values[at]), ver >= ZaDb::vAC24 ? 2 : 0) << "version " << ver;
  }
  // CELWEIGHT by layer is index 29; a word with bit 9 reads LWDISPLAY false.
  h.setCELWEIGHT(ZaDb::kLnWtByLayer);
  h.setLWDISPLAY(true);
  h.setEXTNAMES(true);
  RecordingFiler filer;
  writeHeader(db, filer, ZaDb::vAC15);
  const size_t word = expectedKinds(ZaDb::vAC15, ZaDb::kFileFiler, false).find("LSSTT") ;
  ASSERT_NE(word, std::string::npos);
  EXPECT_EQ(std::get<std::int64_t>(filer.values[word]), 29 | 0x800 | 0x2000);
  filer.values[word] = std::int64_t(0x200 | 7);
  filer.rewind();
  ZaDbHeaderLoadInfo info;
  h.dwgInFields(&filer, info);
  EXPECT_FALSE(h.getLWDISPLAY());
  EXPECT_EQ(h.getCELWEIGHT(), ZaDb::kLnWt025);
  EXPECT_FALSE(h.getEXTNAMES());
}

// R14 headers carry the host's settings; reading one never changes the
// host. A milliseconds value past the day is held at the last millisecond.
TEST(ZaDbHeaderSection, R14HostSettingsNamesAndDates) {
  HostRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setOSMODE(99);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl& h = implOf(db);
  h.setAppServices(&host);
  RecordingFiler filer;
  writeHeader(db, filer, ZaDb::vAC14);
  // OSMODE follows PROXYGRAPHICS, DRAGMODE and the five shorts of row 21.
  const size_t osmode = filer.kinds.find("SSSSSSS") + 7;
  EXPECT_EQ(std::get<std::int64_t>(filer.values[osmode]), 99);
  filer.values[osmode] = std::int64_t(5);
  // Dates: TDUCREATE is the first L L after the doubles and the menu name.
  const size_t created = filer.kinds.find("DTLL") + 2;
  filer.values[created + 1] = std::int64_t(90000000);
  // The three DIMBLK names: the last T T T of the stream.
  const size_t names = filer.kinds.rfind("TTT");
  filer.values[names] = ZaString(L"_DOT");
  filer.values[names + 1] = ZaString(L".");
  filer.rewind();
  ZaDbHeaderLoadInfo info;
  h.dwgInFields(&filer, info);
  EXPECT_EQ(host.getOSMODE(), 99);
  EXPECT_EQ(h.getTDUCREATE().timeStamp().msecsPastMidnight(), 86399999u);
  EXPECT_EQ(info.dimblk, ZaString(L"_DOT"));
  EXPECT_EQ(info.dimblk1, ZaString(L"."));
  EXPECT_TRUE(info.dimblk2.isEmpty());
  h.setAppServices(nullptr);
}

// The undo filer carries the fourteen cached dictionary ids and neither the
// handle seed nor the VX table; the paper-space block is kept only from
// file filers or persistent ones.
TEST(ZaDbHeaderSection, UndoFilerAndKeptPaperSpace) {
  HostRuntime rt;
  ZaSmartPtr<ZaDbDatabase> a = ZaDbDatabase::createObject(), b = ZaDbDatabase::createObject();
  ZaDbObjectId layout = a->getZaDbObjectId(ZaDbHandle(0x40u), true);
  ZaDbObjectId group = a->getZaDbObjectId(ZaDbHandle(0x41u), true);
  ZaDbObjectId paper = a->getZaDbObjectId(ZaDbHandle(0x42u), true);
  implOf(a).dbIds().layoutDict = layout;
  implOf(a).dbIds().groupDict = group;
  implOf(a).dbIds().paperSpace = paper;
  RecordingFiler filer;
  writeHeader(a, filer, ZaDb::vAC15, ZaDb::kUndoFiler);
  EXPECT_EQ(filer.kinds.find('H'), std::string::npos);
  filer.rewind();
  ZaDbHeaderLoadInfo info;
  implOf(b).dwgInFields(&filer, info);
  EXPECT_EQ(implOf(b).dbIds().layoutDict, layout);
  EXPECT_EQ(implOf(b).dbIds().groupDict, group);
  EXPECT_TRUE(implOf(b).headerKept().paperSpaceBlock.isNull());
  filer.rewind();
  filer.persistent = true;
  implOf(b).dwgInFields(&filer, info);
  EXPECT_EQ(implOf(b).headerKept().paperSpaceBlock, paper);
  // While an incremental save runs the kept id is written, not the current one.
  implOf(a).headerKept().paperSpaceBlock = layout;
  implOf(a).setIncrementalSaving(true);
  RecordingFiler incremental;
  writeHeader(a, incremental, ZaDb::vAC15);
  const size_t at = incremental.kinds.rfind("PPPPP");
  EXPECT_EQ(std::get<ZaDbObjectId>(incremental.values[at]), layout);
}

// Catches a variable the declaration tables give a DWG form for a version
// that the section of that version never files or files twice, or a row
// naming a variable the tables leave out of it (or file by a hook).
TEST(ZaDbHeaderSection, EveryDeclaredVariableHasOneRow) {
  auto declared = [](int v) {
    std::map<std::string, int> names;
    auto rowed = [](const std::string& form) { return form != "No" && form != "Hook"; };
#define ZATEST_DWG_FORM(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, ...) \
  if (rowed(#dwg) && v > dwgAbove && v <= dwgUpTo) names[#N] = 0;
    ZA_DB_HEADER_VARS(ZATEST_DWG_FORM)
#undef ZATEST_DWG_FORM
#define ZATEST_DIM_FORM(N, Set, code, kind, dwg14, dwg, above) \
  if (v <= ZaDb::vAC14 ? rowed(#dwg14) : rowed(#dwg) && v > above) names[#N] = 0;
    ZA_DB_DIMVAR_CODES(ZATEST_DIM_FORM)
#undef ZATEST_DIM_FORM
    return names;
  };
  // Header and dimension variables with a row of their own, counted once
  // with a script from the section layout (the transcription above).
  const std::pair<int, std::size_t> counts[] = {
      {ZaDb::vAC13, 99 + 50},  {ZaDb::vAC14, 99 + 50},  {ZaDb::vAC15, 124 + 64}, {ZaDb::vAC18, 134 + 64},
      {ZaDb::vAC21, 165 + 73}, {ZaDb::vAC24, 165 + 78}, {ZaDb::vAC27, 166 + 78}, {ZaDb::vAC32, 166 + 78}};
  for (auto [version, count] : counts) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    std::map<std::string, int> names = declared(version);
    EXPECT_EQ(names.size(), count);
    for (const char* name : ZaDbDatabaseImpl::dwgHeaderVariableRows(version)) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(names.count(name));
      ++names[name];
    }
    for (const auto& [name, rows] : names) EXPECT_EQ(rows, 1) << name;
  }
}

// Trailer words by version; a truncated trailer is dropped quietly, a
// truncated field section is an error.
TEST(ZaDbHeaderSection, TrailerWordsAndTruncation) {
  HostRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const std::pair<int, const char*> rows[] = {{19, ""}, {20, "SSSS"}, {23, "SSSS"}, {24, "SSSSLLB"}, {33, "SSSSLLB"}};
  for (auto& [ver, kinds] : rows) {
    SCOPED_TRACE(ver);
    RecordingFiler filer;
    filer.version = ZaDb::DwgVersion(ver);
    implOf(db).dwgOutChecksum(&filer);
    EXPECT_EQ(filer.kinds, kinds);
    if (filer.kinds.size() > 1) {
      filer.kinds.pop_back();
      filer.rewind();
      EXPECT_NO_THROW(implOf(db).dwgInChecksum(&filer));
    }
  }
  RecordingFiler filer;
  writeHeader(db, filer, ZaDb::vAC15);
  filer.kinds.resize(filer.kinds.size() / 2);
  filer.rewind();
  ZaDbHeaderLoadInfo info;
  EXPECT_EQ(thrownCode([&] { implOf(db).dwgInFields(&filer, info); }), eDwgObjectImproperlyRead);
}

}  // namespace zatest_ZaDbHeaderSectionTest

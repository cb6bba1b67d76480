// MText through older file versions: the round-trip sections and text
// records item by item, a save to R2004, R2000 and R14 read back whole,
// and the round-trip data real drawings carry taken back on loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "entities/text/ZaDbTextContextPE.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/explode/ZaGiDrawObjectForExplodeAsR12.h"
#include "database/objects/ZaDbFieldList.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "entities/text/ZaDbMTextRoundTrip.h"

namespace zatest_ZaDbMTextRoundTripTest {
namespace fs = std::filesystem;

struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct Runtime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  Runtime() { zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false); }
  ~Runtime() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
};

ZaDbMTextImpl* implOf(ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += s.getAt(i) < 128 ? char(s.getAt(i)) : '?';
  return out;
}

/// The chain as "code:value" items, reals with six decimals.
std::vector<std::string> items(const ZaResBuf* rb) {
  std::vector<std::string> out;
  for (; rb; rb = rb->next().get()) {
    const int c = rb->restype();
    std::string v;
    if (c == 1000 || c == 1001 || c == 1) v = narrow(rb->getString());
    else if (c == 1070) v = std::to_string(rb->getInt16());
    else if (c == 1071) v = std::to_string(rb->getInt32());
    else if (c == 1040 || c == 40) v = std::to_string(rb->getDouble());
    out.push_back(std::to_string(c) + ":" + v);
  }
  return out;
}

ZaSmartPtr<ZaResBuf> chainOf(std::initializer_list<std::pair<int, const char*>> list) {
  ZaSmartPtr<ZaResBuf> head, last;
  for (const auto& [code, value] : list) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    const std::string v(value);
    if (code == 1000 || code == 1001) rb->setString(ZaString(v.c_str()));
    else if (code == 1070) rb->setInt16(std::int16_t(std::stoi(v)));
    else if (code == 1071) rb->setInt32(std::stoi(v));
    else rb->setDouble(std::stod(v));
    if (last) last->setNext(rb.get());
    else head = rb;
    last = rb;
  }
  return head;
}

/// An MText with every property the sections carry.
void fill(ZaDbMTextImpl* t) {
  t->renderData.lineSpacingStyle = 2;
  t->renderData.lineSpacingFactor = 1.5;
  t->renderData.definedHeight = 42.0;
  t->background.flags = 0x01;
  t->background.scaleFactor = 1.25;
  t->background.color.setRGB(10, 20, 30);
  t->background.transparency.serializeIn(0x02000080);
  t->columns.type = 2;
  t->columns.count = 3;
  t->columns.width = 20.0;
  t->columns.gutter = 1.0;
  t->columns.flowReversed = true;
  t->columns.heights = ZaArray<double>();
  for (double h : {7.0, 9.0, 5.0}) t->columns.heights.append(h);
}

// Catches a section whose items are not in the order and codes older
// readers expect (the item tables of the format), and a reader that does
// not give back what the writer put.
TEST(ZaDbMTextRoundTripData, SectionsHoldTheirItemsAndReadBack) {
  Runtime rt;
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  fill(implOf(m.get()));
  ZaSmartPtr<ZaResBuf> chain;
  saveLineSpacingRoundTripXData(implOf(m.get()), chain);
  EXPECT_EQ(items(chain.get()), (std::vector<std::string>{"1001:ACAD", "1000:MTEXTBEGIN", "1070:73", "1070:2", "1070:44",
                                                          "1040:1.500000", "1000:MTEXTEND"}));
  saveBackgroundRoundTripXData(implOf(m.get()), chain);
  saveColumnsInfoRoundTripXData(implOf(m.get()), chain);
  saveHeightRoundTripXData(implOf(m.get()), chain);
  const std::vector<std::string> all = items(chain.get());
  const std::vector<std::string> columnInfo(all.begin() + 21, all.end() - 4);
  EXPECT_EQ(columnInfo, (std::vector<std::string>{"1000:ACAD_MTEXT_COLUMN_INFO_BEGIN", "1070:75", "1070:2", "1070:79", "1070:0",
                                                  "1070:76", "1070:3", "1070:78", "1070:1", "1070:48", "1040:20.000000",
                                                  "1070:49", "1040:1.000000", "1070:50", "1070:3", "1040:7.000000",
                                                  "1040:9.000000", "1040:5.000000", "1000:ACAD_MTEXT_COLUMN_INFO_END"}));
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
            (std::vector<std::string>{"1000:ACAD_MTEXT_DEFINED_HEIGHT_BEGIN", "1070:46", "1040:42.000000",
                                      "1000:ACAD_MTEXT_DEFINED_HEIGHT_END"}));

  ZaSmartPtr<ZaDbMText> back(new ZaDbMText, kZaRxObjAttach);
  ZaDbMTextImpl* b = implOf(back.get());
  ZaSmartPtr<ZaResBuf> cur = chain->next();
  processLineSpacingRoundTripXData(b, cur, true);
  processBackgroundRoundTripXData(b, cur, true);
  processColumnsInfoRoundTripXData(b, cur, true);
  processHeightRoundTripXData(b, cur, true);
  EXPECT_TRUE(cur.isNull());
  EXPECT_EQ(b->renderData.lineSpacingStyle, 2);
  EXPECT_EQ(b->renderData.lineSpacingFactor, 1.5);
  EXPECT_EQ(b->renderData.definedHeight, 42.0);
  EXPECT_EQ(b->background.flags, 0x01);
  EXPECT_EQ(b->background.scaleFactor, 1.25);
  EXPECT_EQ(b->background.color.color(), implOf(m.get())->background.color.color());
  EXPECT_EQ(b->background.transparency.serializeOut(), 0x02000080u);
  EXPECT_EQ(b->columns.type, 2);
  EXPECT_EQ(b->columns.count, 3);
  EXPECT_TRUE(b->columns.flowReversed);
  EXPECT_FALSE(b->columns.autoHeight);
  EXPECT_EQ(b->columns.heights.length(), 3u);
  EXPECT_EQ(b->columns.width, 20.0);
  EXPECT_EQ(b->columns.gutter, 1.0);
}

// Catches the readers' rules the format sets: a line-spacing section of
// default values holds only its markers; a border factor before the flags
// is dropped while the frame is off; a background without names clears
// them; heights read twice are appended twice; a skipped section leaves the
// next one to be read; bad items throw.
TEST(ZaDbMTextRoundTripData, ReadersFollowTheirRules) {
  Runtime rt;
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  ZaDbMTextImpl* t = implOf(m.get());
  ZaSmartPtr<ZaResBuf> chain;
  saveLineSpacingRoundTripXData(t, chain);
  EXPECT_EQ(items(chain.get()), (std::vector<std::string>{"1001:ACAD", "1000:MTEXTBEGIN", "1000:MTEXTEND"}));

  ZaSmartPtr<ZaResBuf> cur = chainOf({{1000, "ACAD_MTEXT_TEXT_BORDERS_BEGIN"}, {1070, "46"}, {1040, "3.0"}, {1070, "80"},
                                      {1070, "16"}, {1000, "ACAD_MTEXT_TEXT_BORDERS_END"}});
  processTextBordersRoundTripXData(t, cur, true);
  EXPECT_EQ(t->background.scaleFactor, 1.5);
  EXPECT_EQ(t->background.flags, 0x10);

  t->background.color.setNames(L"name", L"book");
  cur = chainOf({{1000, "ACAD_MTEXT_BBRT"}, {1070, "46"}, {1040, "2.0"}, {1000, "ACAD_MTEXT_BERT"},
                 {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"}, {1070, "50"}, {1070, "2"}, {1040, "4.0"}, {1040, "6.0"},
                 {1000, "note"}, {1000, "ACAD_MTEXT_COLUMN_INFO_END"}});
  ZaSmartPtr<ZaResBuf> again = cur->next()->next()->next()->next();
  processBackgroundRoundTripXData(t, cur, true);
  EXPECT_TRUE(t->background.color.colorName().isEmpty());
  EXPECT_TRUE(t->background.color.bookName().isEmpty());
  ZaSmartPtr<ZaResBuf> skipped = chainOf({{1000, "ACAD_MTEXT_BBRT"}, {1070, "91"}, {1071, "1"}, {1000, "ACAD_MTEXT_BERT"}});
  skipped->last()->setNext(again.get());
  processBackgroundRoundTripXData(t, skipped, false);
  EXPECT_EQ(skipped.get(), again.get());
  processColumnsInfoRoundTripXData(t, cur, true);
  processColumnsInfoRoundTripXData(t, again, true);
  EXPECT_EQ(t->columns.heights.length(), 4u);

  struct Bad {
    const char* what;
    ZaSmartPtr<ZaResBuf> chain;
  } bad[] = {
      {"tag without value", chainOf({{1000, "MTEXTBEGIN"}, {1070, "44"}})},
      {"colour as a string", chainOf({{1000, "ACAD_MTEXT_BBRT"}, {1070, "64"}, {1000, "red"}, {1000, "ACAD_MTEXT_BERT"}})},
      {"value where a tag goes", chainOf({{1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"}, {1040, "1.0"}})},
      {"unknown border tag", chainOf({{1000, "ACAD_MTEXT_TEXT_BORDERS_BEGIN"}, {1070, "9"}, {1070, "1"}})},
  };
  for (Bad& row : bad) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaResBuf> c = row.chain;
    const std::string begin = narrow(c->getString());
    auto read = begin == "MTEXTBEGIN"                         ? processLineSpacingRoundTripXData
                : begin == "ACAD_MTEXT_BBRT"                  ? processBackgroundRoundTripXData
                : begin == "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN" ? processHeightRoundTripXData
                                                              : processTextBordersRoundTripXData;
    EXPECT_THROW(read(t, c, true), ZaError);
  }
}

/// A drawing with one MText in model space.
struct Drawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::uint64_t handle = 0;
  explicit Drawing(ZaDbHostAppServices* host) {
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(host);
    ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
    m->setDatabaseDefaults(db.get());
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(m.get());
    handle = std::uint64_t(m->objectId().getHandle());
  }
  ZaSmartPtr<ZaDbMText> open(ZaDb::OpenMode mode = ZaDb::kForRead) const { return openIn(db.get(), mode); }
  ZaSmartPtr<ZaDbMText> openIn(ZaDbDatabase* other, ZaDb::OpenMode mode = ZaDb::kForRead) const {
    return ZaDbMText::cast(other->getZaDbObjectId(ZaDbHandle(handle)).openObject(mode).get());
  }
};

std::string savedAs(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), type, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Catches MText properties an older file loses: the background mask and
// defined height before R2007, line spacing before R2000, strike-through
// codes and paragraph settings written for the older readers and the whole
// text not brought back from its record, and carriers left behind.
TEST(ZaDbMTextRoundTrip, OlderFilesGiveTheMTextBackWhole) {
  Runtime rt;
  const ZaString contents = L"\\pxqc;first \\Kstruck\\k line\\Psecond\tline";
  const struct {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
  } rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1800}, {ZaDb::kDwg, ZaDb::kDHL_1015}, {ZaDb::kDwg, ZaDb::kDHL_1014},
              {ZaDb::kDxf, ZaDb::kDHL_1015}, {ZaDb::kDxf, ZaDb::kDHL_1014}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    Drawing d(&rt.host);
    {
      ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
      m->setContents(contents);
      m->setLocation(ZaGePoint3d(1, 2, 0));
      m->setTextHeight(2.5);
      m->setWidth(40.0);
      ZaDbMTextImpl* t = implOf(m.get());
      t->renderData.definedHeight = 30.0;
      t->renderData.lineSpacingStyle = 2;
      t->renderData.lineSpacingFactor = 1.5;
      t->background.flags = 0x01;
      t->background.scaleFactor = 1.25;
      t->background.color.setColorIndex(3);
    }
    DwgDrawing again(savedAs(d.db.get(), row.type, row.version));
    ZaSmartPtr<ZaDbMText> m = d.openIn(again.db.get());
    ASSERT_TRUE(m);
    ZaDbMTextImpl* t = implOf(m.get());
    EXPECT_EQ(narrow(m->contents()), narrow(contents));
    EXPECT_NEAR(t->renderData.definedHeight, 30.0, 1e-9);
    EXPECT_EQ(t->renderData.lineSpacingStyle, 2);
    EXPECT_NEAR(t->renderData.lineSpacingFactor, 1.5, 1e-9);
    EXPECT_EQ(t->background.flags & 0x01, 0x01);
    EXPECT_NEAR(t->background.scaleFactor, 1.25, 1e-9);
    EXPECT_EQ(t->background.color.colorIndex(), 3);
    EXPECT_TRUE(m->extensionDictionary().isNull());
    ZaSmartPtr<ZaResBuf> acad = m->xData(L"ACAD");
    for (const std::string& item : items(acad.get())) EXPECT_EQ(item.find("MTEXT"), std::string::npos) << item;
  }
}

// Catches a text record cut in the wrong places (one piece up to 249
// characters, pieces of 250 beyond) and a record whose checksum does not
// match taken as the contents, or a matching one left unused.
TEST(ZaDbMTextRoundTrip, TextRecords) {
  Runtime rt;
  Drawing d(&rt.host);
  ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
  ZaDbMTextImpl* t = implOf(m.get());
  for (const auto& [length, pieces] : std::vector<std::pair<int, int>>{{249, 1}, {250, 1}, {300, 2}}) {
    SCOPED_TRACE(length);
    addRoundTripXRecord(m.get(), L"ACAD_MTEXT_RT", ZaString(std::wstring(std::size_t(length), L'a').c_str()), 1.0);
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m->extensionDictionary().openObject().get());
    ZaSmartPtr<ZaDbXrecord> x = ZaDbXrecord::cast(dict->getAt(L"ACAD_MTEXT_RT").openObject().get());
    const std::vector<std::string> got = items(x->rbChain(d.db.get()).get());
    ASSERT_EQ(int(got.size()), pieces + 1);
    EXPECT_EQ(got[0], "40:1.000000");
    if (pieces == 2) {
      EXPECT_EQ(got[1].size(), 2u + 250u);
    }
  }
  // "xx\Pxx": 120 + 240 + 276 + 320 + 600 + 720.
  m->setContents(L"xx\\Pxx");
  for (const auto& [checksum, takes] : std::vector<std::pair<double, bool>>{{2276.0, true}, {2275.0, false}}) {
    SCOPED_TRACE(checksum);
    t->renderData.contents = L"xx\\Pxx";
    ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(40);
    chain->setDouble(checksum);
    chain->setNext(ZaResBuf::newRb(1))->setString(ZaString(L"xx\\P\\pxt1;xx\0\0", 14));
    bool applied = false;
    EXPECT_TRUE(processRoundTripText(t, chain, ZaDb::kDHL_1015, ZaDb::kDwg, applied, m.get()));
    EXPECT_EQ(applied, takes);
    EXPECT_EQ(narrow(t->renderData.contents), takes ? "xx\\P\\pxt1;xx" : "xx\\Pxx");
  }
  ZaSmartPtr<ZaResBuf> none;
  bool applied = true;
  EXPECT_FALSE(processRoundTripText(t, none, ZaDb::kDHL_1015, ZaDb::kDwg, applied, m.get()));
  EXPECT_FALSE(applied);
}

// ----- Real drawings -----

fs::path root() { return fs::path(ZA_CORPUS_DIR).parent_path(); }

/// The round-trip markers and text records a plain scan of a DXF file finds,
/// by name.
std::map<std::string, int> scan(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, int> found;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.rfind("ACAD_MTEXT", 0) == 0 || value == "MTEXTBEGIN") ++found[value];
  }
  return found;
}

/// Markers and text records the MTexts of `db` still carry.
int carriersLeft(ZaDbDatabase* db) {
  int left = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
  for (auto it = model->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(it->objectId().openObject().get());
    if (!m) continue;
    for (const std::string& item : items(m->xData(L"ACAD").get()))
      if (item.find("ACAD_MTEXT") != std::string::npos || item.find("MTEXTBEGIN") != std::string::npos) ++left;
    if (m->extensionDictionary().isNull()) continue;
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m->extensionDictionary().openObject().get());
    for (const wchar_t* key : {L"ACAD_MTEXT_RT", L"ACAD_MTEXT_2008_RT", L"ACAD_MTEXT_2013_RT"})
      if (dict && !dict->getAt(key).isNull()) ++left;
  }
  return left;
}

// Catches round-trip data of real files left on their MTexts after a load
// (sections and text records the reading should take back), and the text
// record of the R13 example not taken: its checksum, 2276, is the sum of
// the loaded text "xx\Pxx" weighted by position.
TEST(ZaDbMTextRoundTripCorpus, LoadingTakesTheRecordsBack) {
  Runtime rt;
  int files = 0;
  for (const char* name : {"corpus/dwg/example_2000.dxf", "corpus/dwg/example_r13.dxf", "corpus/dwg/2000/Leader.dxf",
                           "corpus/dwg/2007/Text.dxf", "realworld/ezdxf/examples_dxf/mtext_columns_R2000.dxf",
                           "realworld/ezdxf/integration_tests/data/mtext_text_frame.dxf",
                           "realworld/bjnortier-dxf/test/resources/issue28.dxf"}) {
    const fs::path path = root() / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    const std::map<std::string, int> found = scan(path);
    EXPECT_FALSE(found.empty());
    std::ifstream in(path, std::ios::binary);
    DwgDrawing d(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(carriersLeft(d.db.get()), 0);
    if (std::string(name).find("example_r13") != std::string::npos) {
      ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(d.db->getZaDbObjectId(ZaDbHandle(0x1114)).openObject().get());
      ASSERT_TRUE(m);
      EXPECT_EQ(narrow(m->contents()), "xx\\P\\pxt1;xx");
    }
    ++files;
  }
  if (files == 0) GTEST_SKIP() << "no drawing found";
}
/// The MTexts of a DXF file by a plain scan of its group codes: each one's
/// text (its 3 items, then its 1 item) and x.
std::vector<std::pair<std::string, double>> mtextsOf(const std::string& dxf) {
  std::vector<std::pair<std::string, double>> out;
  std::istringstream in(dxf);
  std::string code, value;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(code);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (c == 0) {
      inside = value == "MTEXT";
      if (inside) out.emplace_back();
    } else if (inside && (c == 1 || c == 3)) {
      out.back().first += value;
    } else if (inside && c == 10) {
      out.back().second = std::stod(value);
    }
  }
  return out;
}

/// The items of the text record `key` of `m`, empty without one.
std::vector<std::string> textRecord(ZaDbMText* m, const wchar_t* key) {
  if (m->extensionDictionary().isNull()) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> x = dict ? ZaDbXrecord::cast(dict->getAt(key).openObject().get()) : ZaSmartPtr<ZaDbXrecord>();
  return x ? items(x->rbChain(m->database()).get()) : std::vector<std::string>();
}

// Catches strike-through codes written to a version that cannot show them
// (R2010 and older), a record written for R2013, an escaped backslash
// before K taken for a code, and the record not bringing the codes back
// from the file. The checksums are the sums of the written text's
// characters weighted by position: "abc" 97 + 2 * 98 + 3 * 99, "a\\b"
// 97 + 2 * 92 + 3 * 92 + 4 * 98.
TEST(ZaDbMTextRoundTrip, StrikeThroughTravelsInItsOwnRecord) {
  const struct {
    ZaDb::DwgVersion version;
    const wchar_t* contents;
    const char* written;
    std::vector<std::string> record;
  } rows[] = {
      {ZaDb::kDHL_1027, L"a\\Kb\\kc", "a\\Kb\\kc", {}},
      {ZaDb::kDHL_1024, L"a\\Kb\\kc", "abc", {"40:590.000000", "1:a\\Kb\\kc"}},
      {ZaDb::kDHL_1024, L"a\\\\Kb", "a\\\\Kb", {}},
      {ZaDb::kDHL_1024, L"a\\\\\\Kb\\k", "a\\\\b", {"40:949.000000", "1:a\\\\\\Kb\\k"}},
  };
  Runtime rt;
  for (const auto& row : rows) {
    SCOPED_TRACE(narrow(row.contents) + " " + std::to_string(int(row.version)));
    Drawing d(&rt.host);
    d.open(ZaDb::kForWrite)->setContents(row.contents);
    const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, row.version);
    const auto found = mtextsOf(bytes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, row.written);
    EXPECT_EQ(bytes.find("ACAD_MTEXT_2013_RT") != std::string::npos, !row.record.empty());
    {
      ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
      implOf(m.get())->decomposeForSave(m.get(), ZaDb::kDxf, row.version);
      EXPECT_EQ(textRecord(m.get(), L"ACAD_MTEXT_2013_RT"), row.record);
    }
    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbMText> m = d.openIn(again.db.get());
    ASSERT_TRUE(m);
    EXPECT_EQ(narrow(m->contents()), narrow(row.contents));
    EXPECT_EQ(carriersLeft(again.db.get()), 0);
  }
}

// Catches the text records of an R2013 DXF file of maintenance release
// 105 read (their text is not to be trusted there: they are only
// erased), and the records of other files or releases not read.
TEST(ZaDbMTextRoundTrip, TextRecordsOfRelease105DxfFilesAreOnlyErased) {
  const struct {
    ZaDb::SaveType type;
    int release;
    bool taken;
  } rows[] = {{ZaDb::kDxf, 105, false}, {ZaDb::kDxf, 104, true}, {ZaDb::kDwg, 105, true}};
  Runtime rt;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(int(row.type)) + " " + std::to_string(row.release));
    Drawing d(&rt.host);
    ZaDbDatabaseImpl::getImpl(d.db.get())->setOriginalFileVersion(ZaDb::kDHL_1027, ZaDb::MaintReleaseVer(row.release));
    ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
    m->setContents(L"xx\\Pxx");
    // 2276 is the checksum of "xx\Pxx" (see TextRecords).
    addRoundTripXRecord(m.get(), L"ACAD_MTEXT_RT", L"whole", 2276.0);
    implOf(m.get())->composeForLoad(m.get(), row.type, ZaDb::kDHL_1027);
    EXPECT_EQ(narrow(m->contents()), row.taken ? "whole" : "xx\\Pxx");
    EXPECT_TRUE(m->extensionDictionary().isNull());
  }
}

// Catches an MText kept for an R12 save, which has no MText: it is to be
// replaced by the texts of its lines, and its annotative data is not to
// follow them.
struct R12Services : ZaRxModule, ZaDbEntitiesServices {
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  void ExplodeAsR12(const ZaDbEntity* e, const ZaGeDoubleArray& d, ZaArray<ZaRxObjectPtr>& pieces) override {
    exExplodeAsR12(e, d, pieces);
  }
};

TEST(ZaDbMTextRoundTrip, R12FilesGetTheExplodedText) {
  Runtime rt;
  zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<R12Services>::createModule(L"KV_DbEntities.qx"), false);
  struct Unload {
    ~Unload() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  } unload;
  Drawing d(&rt.host);
  {
    ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
    m->setContents(L"first\\Psecond");
    m->setTextHeight(2.5);
    d.db->addRegApp(L"AcadAnnotative");
    ZaSmartPtr<ZaResBuf> x = chainOf({{1001, "AcadAnnotative"}, {1000, "AnnotativeData"}, {1070, "1"}});
    m->setXData(x.get());
  }
  {
    ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
    implOf(m.get())->decomposeForSave(m.get(), ZaDb::kDxf, ZaDb::kDHL_1009);
  }
  // The two lines go into a block of their own whose reference takes the
  // MText's place.
  ZaSmartPtr<ZaDbBlockReference> ref =
      ZaDbBlockReference::cast(d.db->getZaDbObjectId(ZaDbHandle(d.handle)).openObject().get());
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->xData(L"AcadAnnotative").isNull());
  std::vector<std::string> texts;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject().get());
  ASSERT_TRUE(block);
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbText> t = ZaDbText::cast(it->objectId().openObject().get());
    ASSERT_TRUE(t);
    texts.push_back(narrow(t->textString()));
    EXPECT_TRUE(t->xData(L"AcadAnnotative").isNull());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

/// The group-2 names of each DXF record named `record` in `text`.
std::vector<std::string> dxfNamesOf(const std::string& text, const std::string& record) {
  std::istringstream in(text);
  std::vector<std::string> names;
  std::string code, value;
  bool inRecord = false;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code);
    value = trim(value);
    if (code == "0") inRecord = value == record;
    else if (inRecord && code == "2") names.push_back(value), inRecord = false;
  }
  return names;
}

/// The texts of the block each block reference of model space names.
std::vector<std::string> textsOfInsertedBlocks(ZaDbDatabase* db) {
  std::vector<std::string> texts;
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
  for (auto it = model->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->objectId().openObject().get());
    if (!ref) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject().get());
    if (!block) continue;
    for (auto e = block->newIterator(); !e->done(); e->step())
      if (ZaSmartPtr<ZaDbText> t = ZaDbText::cast(e->objectId().openObject().get())) texts.push_back(narrow(t->textString()));
  }
  return texts;
}

/// The scale classes and the text classes' scale protocols, which the
/// stand-in entities module above does not bring.
struct AnnotativeText {
  ScopedRxClass<ZaDbScale> scaleClass;
  ScopedRxClass<ZaDbObjectContext> contextClass;
  ScopedRxClass<ZaDbAnnotationScale> annoClass;
  ScopedRxClass<ZaDbObjectContextCollection> collectionBase;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> iteratorBase;
  ScopedRxClass<ZaDbAnnotationScaleCollection> collectionClass;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> iteratorClass;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbMTextObjectContextData> mtextData;
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativeBase;
  bool ownsProtocol = ZaDbObjectContextInterface::desc() == nullptr;
  AnnotativeText() {
    if (ownsProtocol) zaDbRegisterObjectContextPE();
    ZaDbTextContextPEAttachment::rxInit();
    ZaDbTextAnnotativePEAttachment::rxInit();
  }
  ~AnnotativeText() {
    ZaDbTextAnnotativePEAttachment::rxUninit();
    ZaDbTextContextPEAttachment::rxUninit();
    if (ownsProtocol) zaDbUnregisterObjectContextPE();
  }
};

// Catches an annotative MText broken up for an R12 save while still
// annotative: it would stay counted in the drawing and its pieces would
// carry its annotative data.
TEST(ZaDbMTextRoundTrip, R12SavesMakeAnnotativeTextPlainFirst) {
  Runtime rt;
  zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<R12Services>::createModule(L"KV_DbEntities.qx"), false);
  struct Unload {
    ~Unload() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  } unload;
  AnnotativeText classes;
  Drawing d(&rt.host);
  ZaDbDatabaseImpl* counts = ZaDbDatabaseImpl::getImpl(d.db.get());
  {
    ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
    m->setContents(L"first\\Psecond");
    ZaRxObjectPtr x(m->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
    auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get());
    ASSERT_TRUE(pe);
    ASSERT_EQ(pe->setAnnotative(m.get(), true), eOk);
    ASSERT_TRUE(pe->annotative(m.get()));
    ASSERT_EQ(counts->annotativeObjectCount(), 1);
    implOf(m.get())->decomposeForSave(m.get(), ZaDb::kDwg, ZaDb::kDHL_1009);
  }
  EXPECT_EQ(counts->annotativeObjectCount(), 0);
  EXPECT_EQ(textsOfInsertedBlocks(d.db.get()), (std::vector<std::string>{"first", "second"}));
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(d.db->modelSpaceId().openObject().get());
  for (auto it = model->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(it->objectId().openObject().get());
    ASSERT_TRUE(e);
    EXPECT_FALSE(ZaDbSystemInternals::getImpl(e.get())->isAnnotative());
    ZaSmartPtr<ZaResBuf> data = e->xData(L"AcadAnnotative");
    EXPECT_TRUE(data.isNull() || data->next().isNull()) << "annotative data follows the pieces";
  }
}

// Catches an R12 save that writes the reference to the block an MText is
// broken into but not the block itself (made after the blocks were out),
// so that the file names a block it does not hold.
TEST(ZaDbMTextRoundTrip, R12SavesHoldTheBlockOfTheExplodedText) {
  Runtime rt;
  zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<R12Services>::createModule(L"KV_DbEntities.qx"), false);
  struct Unload {
    ~Unload() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  } unload;
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDwg}) {
    SCOPED_TRACE(int(type));
    Drawing d(&rt.host);
    d.open(ZaDb::kForWrite)->setContents(L"first\\Psecond");
    const std::string bytes = savedAs(d.db.get(), type, ZaDb::kDHL_1009);
    if (type == ZaDb::kDxf) {
      const std::vector<std::string> inserts = dxfNamesOf(bytes, "INSERT");
      ASSERT_EQ(inserts.size(), 1u);
      const std::vector<std::string> blocks = dxfNamesOf(bytes, "BLOCK");
      EXPECT_NE(std::find(blocks.begin(), blocks.end(), inserts[0]), blocks.end()) << inserts[0];
    }
    DwgDrawing again(bytes);
    EXPECT_EQ(textsOfInsertedBlocks(again.db.get()), (std::vector<std::string>{"first", "second"}));
  }
}

/// One MText in static columns of width 10 and gutter 2 at x = 1, of six
/// paragraphs, three columns high enough for two lines each.
void setColumns(ZaDbMText* m) {
  m->setContents(L"a\\Pb\\Pc\\Pd\\Pe\\Pf");
  m->setLocation(ZaGePoint3d(1, 2, 0));
  m->setTextHeight(2.5);
  m->setWidth(34.0);
  ZaDbMTextImpl* t = implOf(m);
  t->renderData.definedHeight = 9.0;
  t->columns.type = 1;
  t->columns.count = 3;
  t->columns.width = 10.0;
  t->columns.gutter = 2.0;
}

// Catches columns that an older file gets as one MText (its reader shows
// them as one column), pieces placed off their columns or cut in the
// wrong places, and pieces not merged back into the one MText on reading.
TEST(ZaDbMTextRoundTrip, ColumnsBecomeMTextsOfTheirOwnAndComeBack) {
  Runtime rt;
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDwg}) {
    SCOPED_TRACE(int(type));
    Drawing d(&rt.host);
    {
      ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
      setColumns(m.get());
    }
    const std::string bytes = savedAs(d.db.get(), type, ZaDb::kDHL_1015);
    if (type == ZaDb::kDxf) {
      const auto found = mtextsOf(bytes);
      ASSERT_EQ(found.size(), 3u);
      const char* pieces[] = {"a\\Pb\\P", "c\\Pd\\P", "e\\Pf"};
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(found[i].first, pieces[i]);
        EXPECT_NEAR(found[i].second, 1.0 + 12.0 * double(i), 1e-9);
      }
    }
    DwgDrawing again(bytes);
    int count = 0;
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(again.db->modelSpaceId().safeOpenObject().get());
    for (auto it = model->newIterator(); !it->done(); it->step())
      if (ZaDbMText::cast(it->objectId().openObject().get())) ++count;
    EXPECT_EQ(count, 1);
    ZaSmartPtr<ZaDbMText> m = d.openIn(again.db.get());
    ASSERT_TRUE(m);
    EXPECT_EQ(narrow(m->contents()), "a\\Pb\\Pc\\Pd\\Pe\\Pf");
    EXPECT_EQ(implOf(m.get())->columns.type, 1);
    EXPECT_EQ(implOf(m.get())->columns.count, 3);
    EXPECT_NEAR(m->location().x, 1.0, 1e-9);
    EXPECT_EQ(carriersLeft(again.db.get()), 0);
  }
}

struct FieldRuntime : Runtime {
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  FieldRuntime() { zadbInitFieldEngine(); }
  ~FieldRuntime() { zadbUninitFieldEngine(); }
};

// Catches the field of an MText in columns lost through a file that keeps
// each column as an MText of its own: the column that shows the field's
// child takes a field with a copy of it, the first column, which shows
// none, none; on loading the columns' fields join in one field of the
// whole text again, the text of a column without a field included.
TEST(ZaDbMTextRoundTrip, ColumnFieldsJoinAgain) {
  FieldRuntime rt;
  Drawing d(&rt.host);
  {
    ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
    setColumns(m.get());
    ZaDbFieldPtr field(new ZaDbField, kZaRxObjAttach);
    ASSERT_TRUE(fieldCreator(L"a\\Pb\\P%<\\AcVar Date>%\\Pd\\Pe\\Pf", d.db.get(), field));
    m->setField(L"TEXT", field.get());
  }
  const std::string contents = narrow(d.open()->contents());
  const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, ZaDb::kDHL_1024);
  ASSERT_EQ(mtextsOf(bytes).size(), 3u);
  // The second column's own field, its child's text replaced by its
  // placeholder.
  EXPECT_NE(bytes.find("%<\\_FldIdx 0>%\\Pd\\P"), std::string::npos);
  DwgDrawing again(bytes);
  ZaSmartPtr<ZaDbMText> m = d.openIn(again.db.get());
  ASSERT_TRUE(m);
  EXPECT_EQ(narrow(m->contents()), contents);
  ZaDbFieldPtr field = ZaDbField::cast(m->getField(L"TEXT", ZaDb::kForRead).get());
  ASSERT_TRUE(field);
  EXPECT_EQ(narrow(field->fieldImpl()->fieldCode), "a\\Pb\\P%<\\_FldIdx 0>%\\Pd\\Pe\\Pf");
  ASSERT_EQ(field->childCount(), 1);
  EXPECT_EQ(narrow(field->getChild(0, ZaDb::kForRead)->fieldImpl()->fieldCode), "\\AcVar Date");
}

// Catches column breaks an older file loses: each piece ends with the
// "\N" that closed its column (in the format group it stood in), so the
// pieces read back join to the text as it was; a break past the last
// static column stays in that column.
TEST(ZaDbMTextRoundTrip, ColumnBreaksStayWithTheirColumns) {
  struct Case {
    const wchar_t* contents;
    int count;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {L"a\\Nb\\Nc", 3, {"a\\N", "b\\N", "c"}},
      {L"a\\Pb\\Nc\\Pd\\Ne", 3, {"a\\Pb\\N", "c\\Pd\\N", "e"}},
      {L"a\\Nb\\Nc", 2, {"a\\N", "b\\Nc"}},
      {L"{\\C1;a\\N}b", 2, {"{\\C1;a\\N}", "b"}},
  };
  Runtime rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.contents));
    Drawing d(&rt.host);
    {
      ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
      setColumns(m.get());
      m->setContents(c.contents);
      implOf(m.get())->columns.count = c.count;
      implOf(m.get())->renderData.definedHeight = 50.0;
    }
    const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, ZaDb::kDHL_1015);
    const auto found = mtextsOf(bytes);
    ASSERT_EQ(found.size(), c.pieces.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].first, c.pieces[i]) << i;
    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbMText> m = d.openIn(again.db.get());
    ASSERT_TRUE(m);
    EXPECT_EQ(narrow(m->contents()), narrow(c.contents));
    EXPECT_EQ(implOf(m.get())->columns.count, c.count);
  }
}

// Catches dynamic columns of manual heights that keep more columns than
// their text fills: the count drops to the columns used and a centred
// text moves by half the columns dropped, (4 - 2) * (10 + 2) / 2.
TEST(ZaDbMTextRoundTrip, DynamicColumnsKeepTheColumnsTheirTextFills) {
  Runtime rt;
  Drawing d(&rt.host);
  ZaSmartPtr<ZaDbMText> m = d.open(ZaDb::kForWrite);
  m->setContents(L"a\\Pb\\Pc");
  m->setLocation(ZaGePoint3d(1, 2, 0));
  m->setTextHeight(2.5);
  m->setAttachment(ZaDbMText::kTopCenter);
  ZaDbMTextImpl* t = implOf(m.get());
  t->columns.type = 2;
  t->columns.count = 4;
  t->columns.width = 10.0;
  t->columns.gutter = 2.0;
  t->columns.heights = ZaArray<double>();
  for (int i = 0; i < 4; ++i) t->columns.heights.append(7.0);
  t->multiColunmDataCorrect(d.db.get());
  EXPECT_EQ(t->columns.count, 2);
  EXPECT_EQ(t->columns.heights.length(), 2u);
  EXPECT_NEAR(t->renderData.location.x, 13.0, 1e-9);
  EXPECT_NEAR(t->renderData.definedWidth, 10.0, 1e-9);
}
}  // namespace zatest_ZaDbMTextRoundTripTest

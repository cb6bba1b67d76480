// Proxy data in DWG records: the corpus drawings' proxies read from DWG
// carry the same data bits and references as the DXF the drawing was
// exported to, draw their graphics and write back unchanged; the proxy
// header's layout per version and the copy form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/filing/ZaDbClassList.h"
#include "database/objects/ZaDbColor.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/proxy/ZaDwgStrData.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zatest_ZaDbProxyDwgTest {
namespace fs = std::filesystem;

// Registers the proxy classes for as long as a test runs. Members are built in declaration order
// and destroyed in reverse, so the wrapper classes arrive after the proxy classes whose objects
// they make and leave before them. Tests declare it ahead of their databases, drawings and
// proxies, so those are destroyed while the classes are still registered.
struct ProxyDwgRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
};

constexpr auto& bytesOf = dwgFileBytes;

using LoadedProxyDwg = DwgDrawing;

/// What a DXF proxy record says of its data: bit count, data bytes in hex
/// and the number of references.
struct DxfProxyData {
  // Taken from group 93 or 161. It counts bits, so the last data byte may be only partly used.
  std::uint64_t bits = 0;
  // All 310 chunks that follow the bit count, joined in file order. It is compared as plain text,
  // so letter case matters.
  std::string hex;
  // Counts only the handles that come after the data has started. An owner handle ahead of it is
  // not one of the proxy's references.
  std::size_t references = 0;
};

/// The data of every proxy record of DXF text, by handle (upper-case hex).
std::map<std::string, DxfProxyData> dxfProxyData(const std::string& text) {
  // Example: the pairs 0/ACAD_PROXY_OBJECT, 5/2A, 330/1F, 93/16, 310/ABC0, 330/3C give record "2A"
  // with 16 bits, hex "ABC0" and one reference. The first 330 is passed over because no bit count
  // has been seen yet.
  std::map<std::string, DxfProxyData> records;
  std::istringstream in(text);
  std::string code, value, handle;
  // inData is switched on by the bit count and off by the first group that is neither 310 nor a
  // reference. This keeps 310 chunks that stand before the count out of the hex.
  bool inProxy = false, inData = false;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    // For a blank line find_first_not_of gives npos, which substr would reject with an exception;
    // the min turns it into the string's length and the result is empty.
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  };
  // DXF text is pairs of lines, a group code and then its value. A single line left over at the
  // end is dropped.
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code), value = trim(value);
    // The comma keeps both assignments under the if, so each new record also ends the data of the
    // one before.
    if (code == "0") inProxy = value == "ACAD_PROXY_ENTITY" || value == "ACAD_PROXY_OBJECT", inData = false;
    if (!inProxy) continue;
    // The handle has to come before the bit count in the record, because it is the key for
    // everything stored afterwards.
    if (code == "5") handle = value;
    if (code == "93" || code == "161") records[handle].bits = std::stoull(value), inData = true;
    else if (code == "310" && inData) records[handle].hex += value;
    else if (code == "330" || code == "340" || code == "350" || code == "360") {
      if (inData) ++records[handle].references;
    } else if (code != "310") inData = false;
  }
  return records;
}

// Two upper-case digits for each byte, high half first: {0xAB, 0xC0} becomes "ABC0". This must
// match the form of the DXF's 310 values, as the two strings are compared directly.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) out += digits[b >> 4], out += digits[b & 15];
  return out;
}

// Gives the proxy data inside the object, or nullptr for a null object or one that is no proxy.
// The result points into the object and is valid only while the object is alive.
ZaProxyStuff* proxyStuffOf(ZaDbObject* object) {
  if (auto* entity = dynamic_cast<ZaDbProxyEntity*>(object)) return &entity->proxyStuff();
  if (auto* plain = dynamic_cast<ZaDbProxyObject*>(object)) return &plain->proxyStuff();
  return nullptr;
}

// Opens the object with this hexadecimal handle and returns its proxy data. The caller passes in
// holder to keep the object open, since the returned pointer refers into it. A null result with a
// filled holder means the object exists but is no proxy.
ZaProxyStuff* proxyAt(ZaDbDatabase* db, const std::string& handle, ZaSmartPtr<ZaDbObject>& holder) {
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(std::stoull(handle, nullptr, 16)), false);
  holder = id.openObject(ZaDb::kForRead);
  return proxyStuffOf(holder.get());
}

/// A bit stream that files as a file filer of a given version over a
/// database, as a DWG record's stream does.
class VersionedStream : public ZaDwgStream {
 public:
  VersionedStream(ZaDb::DwgVersion version, ZaDbDatabase* db) : m_version(version), m_db(db) {}
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  // The maintenance release is reported as 0 for every version, so the tests' results depend on
  // the version alone.
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override {
    if (maint) *maint = ZaDb::MaintReleaseVer(0);
    return m_version;
  }
  ZaDbDatabase* database() const override { return m_db; }

 private:
  ZaDb::DwgVersion m_version;
  // Not owned: the database must outlive the stream. The tests append their classes to it, and
  // reading a proxy finds its class there by number.
  ZaDbDatabase* m_db;
};

using FileStreamOf = ZaRxObjectImpl<VersionedStream>;

}  // namespace zatest_ZaDbProxyDwgTest
namespace zatest_ZaDbProxyDwgTest {

// Uses the DXF export of each drawing as the expected result: every proxy record in the text is
// looked up by handle in the loaded DWG. Only records that the DWG itself stores as proxies can be
// compared bit for bit.
TEST(ZaDbProxyDwgCorpus, ProxiesMatchTheExportedDxf) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  const char* names[] = {"r14/Leader", "example_r13", "2018/Constraints"};
  ProxyDwgRuntime rt;
  // Two separate counts, because the two kinds of record are checked differently and the test has
  // to meet both.
  int checked = 0, classRecords = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string dwg = bytesOf(dir / (std::string(name) + ".dwg"));
    const std::string dxf = bytesOf(dir / (std::string(name) + ".dxf"));
    // A drawing without its DXF partner, or the reverse, is passed over, so a partial corpus can
    // still be tested.
    if (dwg.empty() || dxf.empty()) continue;
    LoadedProxyDwg loaded(dwg);
    ASSERT_TRUE(loaded.loader());
    for (const auto& [handle, data] : dxfProxyData(dxf)) {
      SCOPED_TRACE(handle);
      // Records the export made (not in the drawing's object map) are left.
      if (!loaded.loader()->objectMap().count(std::stoull(handle, nullptr, 16))) continue;
      ZaSmartPtr<ZaDbObject> holder;
      ZaProxyStuff* stuff = proxyAt(loaded.db.get(), handle, holder);
      ASSERT_TRUE(holder);
      // Records of a class the program has (an R13 Xrecord) are read as such.
      if (!stuff) continue;
      EXPECT_TRUE(stuff->m_pClass);
      // The record's type in the DWG decides what can be compared; the loaded object is a proxy in
      // either case.
      const std::int16_t type = loaded.loader()->recordType(std::stoull(handle, nullptr, 16));
      if (type != 498 && type != 499) {
        // A record of a class the program lacks: its own data, which the
        // export turned into items.
        EXPECT_FALSE(stuff->m_bDxfFormat);
        ++classRecords;
        continue;
      }
      // The count is compared as well as the bytes, because padding bits in the last byte would
      // hide a count that is off by a few bits.
      EXPECT_EQ(stuff->m_dataBitCount, data.bits);
      EXPECT_EQ(hexOf(stuff->m_dataBits), data.hex);
      EXPECT_EQ(stuff->m_references.size(), data.references);
      ++checked;
    }
  }
  // Without a single compared record the test is skipped, not failed, so it can run where the
  // corpus is absent. Once one was compared, the drawings must also have yielded a record of a
  // missing class.
  if (checked == 0) GTEST_SKIP() << "no proxy drawings in " << dir;
  EXPECT_GT(checked, 0);
  EXPECT_GT(classRecords, 0);
}

TEST(ZaDbProxyDwgCorpus, ProxyEntityOfR14DrawingDrawsItsGraphics) {
  const std::string dwg = bytesOf(fs::path(ZA_CORPUS_DIR) / "dwg" / "r14" / "Leader.dwg");
  if (dwg.empty()) GTEST_SKIP() << "no Leader.dwg in the corpus";
  ProxyDwgRuntime rt;
  LoadedProxyDwg loaded(dwg);
  ZaSmartPtr<ZaDbObject> holder;
  ASSERT_TRUE(proxyAt(loaded.db.get(), "732", holder));
  GiDrawRecorder rec;
  rec.drawTop(dynamic_cast<ZaDbEntity*>(holder.get()));
  std::string shapes;
  // Keeps what stands before " {" on each line, which leaves the shape and its coordinates. On a
  // line without it, find gives npos and the whole line is kept.
  for (const std::string& l : rec.geometryLines()) shapes += l.substr(0, l.find(" {")) + "\n";
  // The same record's graphics in the exported DXF, decoded with python3.
  EXPECT_EQ(shapes,
            "text (16.7609,14.4531,0) \"LEADER\"\n"
            "polygon (20.2001,13.8293,0) (20.3582,13.738,0) (20.1791,13.7731,0)\n"
            "polyline (20.1896,13.8012,0) (18.2104,14.5431,0)\n"
            "polyline (18.2104,14.5431,0) (17.8504,14.5431,0)\n");
}

// Loads the drawing, writes it, loads the written bytes and compares the proxies by handle. The
// expected values come from the first load, so the check is that writing and reading lose nothing.
TEST(ZaDbProxyDwgCorpus, PagedDrawingWritesItsProxiesBackUnchanged) {
  const std::string dwg = bytesOf(fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Constraints.dwg");
  if (dwg.empty()) GTEST_SKIP() << "no Constraints.dwg in the corpus";
  ProxyDwgRuntime rt;
  LoadedProxyDwg first(dwg);
  ASSERT_TRUE(first.loader());
  std::vector<std::uint8_t> written;
  zadwgWritePaged(first.db.get(), *first.loader(), written, 0x5EED);
  // The string is built from an iterator range, so zero bytes in the drawing do not cut it short.
  LoadedProxyDwg second(std::string(written.begin(), written.end()));
  ASSERT_TRUE(second.loader());
  int proxies = 0;
  for (const auto& [handle, offset] : first.loader()->objectMap()) {
    std::ostringstream text;
    // proxyAt parses its handle as hexadecimal text, so the map's number is formatted that way
    // first.
    text << std::hex << std::uppercase << handle;
    const std::string hex = text.str();
    ZaSmartPtr<ZaDbObject> a, b;
    ZaProxyStuff* before = proxyAt(first.db.get(), hex, a);
    // The map covers all the drawing's objects; those that are no proxies are left out here. If
    // the object is a proxy in the first drawing, it must be one in the second too.
    if (!before) continue;
    SCOPED_TRACE(hex);
    ZaProxyStuff* after = proxyAt(second.db.get(), hex, b);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->m_dataBits, before->m_dataBits);
    EXPECT_EQ(after->m_dataBitCount, before->m_dataBitCount);
    EXPECT_EQ(after->m_stringBits, before->m_stringBits);
    EXPECT_EQ(after->m_references.size(), before->m_references.size());
    EXPECT_EQ(after->m_dataVersion, before->m_dataVersion);
    EXPECT_EQ(after->m_maintVersion, before->m_maintVersion);
    ++proxies;
  }
  // Guards against passing without having compared anything.
  EXPECT_GT(proxies, 0);
}

// Writes one proxy per version, then reads the same bits twice: field by field to fix the header's
// layout, and through dwgInFields to show that reading undoes writing.
TEST(ZaDbProxyDwgFiling, HeaderLayoutPerVersion) {
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzCustomThing");
  cls->setItemClassId(498);
  // Listed under 500, a number different from the item class id 498, so the header checks can tell
  // the two apart.
  zaDbAppendClass(db.get(), 500, cls.get());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    ZaProxyStuff& stuff = proxy->proxyStuff();
    stuff.m_pClass = cls.get();
    stuff.m_dataVersion = 23;
    stuff.m_maintVersion = 19;
    stuff.m_dataBits = {0xAB, 0xC0};
    // Ten bits are all of 0xAB and the top two of 0xC0. A count that is no multiple of eight shows
    // whether the exact length survives.
    stuff.m_dataBitCount = 10;
    ZaBinaryData buffer;
    FileStreamOf out(version, db.get());
    out.openW(buffer);
    stuff.dwgOutFields(&out);
    // The position is in bits, as its use as the bit size below shows. It has to be taken before
    // the stream is closed.
    const std::uint64_t written = std::uint64_t(out.tell());
    out.close();
    ZaBitBinaryData bits;
    bits.resize(buffer.size());
    std::copy(buffer.begin(), buffer.end(), bits.begin());
    // The buffer holds whole bytes, but proxy data runs to the end of the stream. Without the
    // exact bit size the padding would be read as data and the count would exceed 10.
    bits.setBitSize(written);

    FileStreamOf in(version, db.get());
    in.openR(&bits);
    // The oldest layout has the item class id first and then the class number, with neither a
    // version nor a flag after them.
    if (version == ZaDb::kDHL_1014) {
      EXPECT_EQ(in.rdInt32(), 498);
      EXPECT_EQ(in.rdInt32(), 500);
    } else {
      EXPECT_EQ(in.rdInt32(), 500);
      // Versions after kDHL_1015 also carry the class name, marked with "cn:", between the class
      // number and the data version.
      if (version > ZaDb::kDHL_1015) {
        EXPECT_EQ(in.rdString(), ZaString(L"cn:ZzCustomThing"));
      }
      if (version == ZaDb::kDHL_1032) {
        EXPECT_EQ(in.rdInt16(), 23);
        EXPECT_EQ(in.rdInt32(), 19);
      } else {
        // Before kDHL_1032 both versions share one number, with the maintenance release in the
        // upper half: 19 * 65536 + 23 = 1245207.
        EXPECT_EQ(in.rdInt32(), (19 << 16) | 23);
      }
      EXPECT_FALSE(in.rdBool());
    }
    // The data follows the header's last bit directly, so reading its first byte correctly shows
    // that no header field was missed or read too many.
    EXPECT_EQ(in.rdUInt8(), 0xAB);

    // Read back: the class by its number, the data to the end; an R14
    // header says nothing of the version and means data in DXF form.
    FileStreamOf again(version, db.get());
    // A fresh stream over the same bits, since the first one has already moved past the header.
    again.openR(&bits);
    ZaSmartPtr<ZaDbProxyEntity> read = ZaDbProxyEntity::createObject();
    ZaProxyStuff& back = read->proxyStuff();
    EXPECT_EQ(back.dwgInFields(&again), eOk);
    EXPECT_EQ(back.m_pClass.get(), cls.get());
    EXPECT_EQ(back.m_bDxfFormat, version == ZaDb::kDHL_1014);
    EXPECT_EQ(back.m_dataVersion, version == ZaDb::kDHL_1014 ? 0 : 23);
    EXPECT_EQ(back.m_dataBitCount, 10u);
    EXPECT_EQ(back.m_dataBits, (std::vector<std::uint8_t>{0xAB, 0xC0}));
  }
}

/// Data in DXF form with its texts apart: a text and a number item, then
/// two bytes that are no item.
void itemsWithBitsAfterThem(ZaProxyStuff& stuff) {
  // The filer writes its items straight into the given proxy data and puts the text apart in the
  // string bits. It is closed before the data is extended, so the extra bytes land after the
  // finished items.
  ZaStaticRxObject<ZaProxy2OrigDxfFiler> items;
  items.openW(nullptr, &stuff);
  items.wrString(1, L"kept");
  items.wrInt16(70, 7);
  items.close();
  stuff.m_dataBits.resize(stuff.m_dataBits.size() + 2, 0xA5);
  // Counts whole bytes again, so the two added bytes are part of the data and not padding.
  stuff.m_dataBitCount = 8 * stuff.m_dataBits.size();
}

// Catches the data of items in DXF form changed, or its texts lost, when the
// items cannot be typed again for a file version that keeps texts inside
// the data: bits that are no items, and whole items with more bits after
// them (typing the items again would drop those). The data goes as it came
// with its texts joined after it, and splitting the bits read back gives
// both unchanged.
TEST(ZaDbProxyDwgFiling, UntypedItemsKeepTheirTextsInAJoiningVersion) {
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzCustomThing");
  zaDbAppendClass(db.get(), 500, cls.get());
  for (bool items : {false, true}) {
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800}) {
      SCOPED_TRACE(testing::Message() << "items " << items << " version " << int(version));
      ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
      ZaProxyStuff& stuff = proxy->proxyStuff();
      stuff.m_pClass = cls.get();
      stuff.m_bDxfFormat = true;
      stuff.m_dataVersion = 27;
      if (items) {
        itemsWithBitsAfterThem(stuff);
      } else {
        // 28 bits are three full bytes and the upper half of 0xF0; the lower half is padding. The
        // text's 32 bits therefore have to be joined on in the middle of a byte.
        stuff.m_dataBits = {0xFF, 0xFF, 0xFF, 0xF0};
        stuff.m_dataBitCount = 28;
        stuff.m_stringBits = {'T', 'X', 'T', 0};
        stuff.m_stringBitCount = 32;
      }
      // The items variant gets its texts from the filer. If none were kept apart, there would be
      // nothing to join and the checks below would show little.
      ASSERT_NE(stuff.m_stringBitCount, 0u);
      ZaBinaryData buffer;
      FileStreamOf out(version, db.get());
      out.openW(buffer);
      stuff.dwgOutFields(&out);
      const std::uint64_t written = std::uint64_t(out.tell());
      out.close();
      ZaBitBinaryData bits;
      bits.resize(buffer.size());
      std::copy(buffer.begin(), buffer.end(), bits.begin());
      bits.setBitSize(written);
      FileStreamOf in(version, db.get());
      in.openR(&bits);
      ZaSmartPtr<ZaDbProxyObject> read = ZaDbProxyObject::createObject();
      ZaProxyStuff& back = read->proxyStuff();
      ASSERT_EQ(back.dwgInFields(&in), eOk);
      // Works on copies because the split changes its arguments: it shortens the data and its
      // count and fills the text and its count.
      std::vector<std::uint8_t> joined = back.m_dataBits, split;
      std::uint64_t joinedBits = back.m_dataBitCount, splitBits = 0;
      // In the 28-bit case, the bits read back hold data and text together; the split must give 28
      // bits of data and 32 of text again.
      ASSERT_NO_THROW(zadwgExtractStrData(joined, joinedBits, split, splitBits, version));
      EXPECT_EQ(joinedBits, stuff.m_dataBitCount);
      // The bit count checked above says how much is data, so surplus bytes at the end are cut off
      // before the vectors are compared.
      joined.resize(stuff.m_dataBits.size());
      EXPECT_EQ(joined, stuff.m_dataBits);
      EXPECT_EQ(splitBits, stuff.m_stringBitCount);
      split.resize(stuff.m_stringBits.size());
      EXPECT_EQ(split, stuff.m_stringBits);
    }
  }
}

// Two failures at the same first field: a class number that the database does not list, and a
// stream that ends inside that number. Both must surface as ZaError.
TEST(ZaDbProxyDwgFiling, UnknownClassNumberAndTruncatedHeaderThrow) {
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaBinaryData buffer;
  FileStreamOf out(ZaDb::kDHL_1015, db.get());
  out.openW(buffer);
  out.wrInt32(777);
  out.close();
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut);
    // Each pass cuts its own copy, so the written buffer stays whole.
    ZaBinaryData bytes = buffer;
    if (cut) bytes.resize(1);
    FileStreamOf in(ZaDb::kDHL_1015, db.get());
    in.openR(&bytes);
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    EXPECT_THROW(proxy->proxyStuff().dwgInFields(&in), ZaError);
  }
}

TEST(ZaDbProxyDwgFiling, UnlistedNumber83OfVersion25IsTheColourClass) {
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // If the class were not registered, its descriptor would be null and the comparison below could
  // match an unset class pointer.
  ASSERT_NE(ZaDbColor::desc(), nullptr);
  struct Row {
    std::int32_t number;
    std::int32_t dataVersion;
    bool colour;
  };
  // Each refused row differs from the accepted one in a single value, so both the number and the
  // version are shown to matter.
  const Row rows[] = {{83, 25, true}, {83, 24, false}, {84, 25, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.number << " " << row.dataVersion);
    ZaBinaryData buffer;
    FileStreamOf out(ZaDb::kDHL_1015, db.get());
    out.openW(buffer);
    out.wrInt32(row.number);
    // In this version's header the upper half of the number is the maintenance release, so writing
    // plain 25 means version 25, release 0.
    out.wrInt32(row.dataVersion);
    out.wrBool(false);
    out.close();
    FileStreamOf in(ZaDb::kDHL_1015, db.get());
    in.openR(&buffer);
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    if (row.colour) {
      EXPECT_EQ(proxy->proxyStuff().dwgInFields(&in), eOk);
      EXPECT_EQ(proxy->proxyStuff().m_pClass.get(), ZaDbColor::desc());
    } else {
      EXPECT_THROW(proxy->proxyStuff().dwgInFields(&in), ZaError);
    }
  }
}

// Records of type 83 hold colours in files of version 25 with maintenance
// release 0 only.
TEST(ZaDbProxyDwgFiling, RecordType83IsTheColourClassOfVersion25Release0) {
  ProxyDwgRuntime rt;
  struct Row {
    std::int16_t type;
    int version, maint;
    bool colour;
  };
  // The first row is the only match; each of the others changes one of the three values and must
  // give no class.
  const Row rows[] = {{83, 25, 0, true}, {83, 25, 1, false}, {83, 24, 0, false}, {84, 25, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.type << " " << row.version << " " << row.maint);
    EXPECT_EQ(zadbDwgUnlistedRecordClass(row.type, row.version, row.maint), row.colour ? ZaDbColor::desc() : nullptr);
  }
}

// The plain stream, unlike VersionedStream, does not present itself as a file filer, and proxies
// take their copy form on it. No database or class list is involved here, yet the very same class
// record must come back.
TEST(ZaDbProxyDwgFiling, CopyFormKeepsEverything) {
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  ZaProxyStuff& stuff = proxy->proxyStuff();
  stuff.m_pClass = cls.get();
  stuff.m_bWrapper = true;
  stuff.m_dataVersion = 27;
  stuff.m_maintVersion = 4;
  stuff.m_dataBits = {1, 2, 3};
  // 20 bits in three bytes, and 7 in one byte for the texts. Neither count can be worked out from
  // the byte sizes, which would give 24 and 8, so both have to be stored.
  stuff.m_dataBitCount = 20;
  stuff.m_stringBits = {9};
  stuff.m_stringBitCount = 7;
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgStream> s = ZaDwgStream::createObject();
  s->openW(buffer);
  stuff.dwgOutFields(s.get());
  s->close();
  // The second pass drops the last byte: an incomplete copy must throw and not yield a shortened
  // proxy.
  for (std::size_t keep : {buffer.size(), buffer.size() - 1}) {
    SCOPED_TRACE(keep);
    ZaBinaryData bytes = buffer;
    bytes.resize(ZaBinaryData::size_type(keep));
    s->openR(&bytes);
    ZaSmartPtr<ZaDbProxyObject> copy = ZaDbProxyObject::createObject();
    ZaProxyStuff& back = copy->proxyStuff();
    if (keep < buffer.size()) {
      EXPECT_THROW(back.dwgInFields(s.get()), ZaError);
      continue;
    }
    EXPECT_EQ(back.dwgInFields(s.get()), eOk);
    EXPECT_TRUE(back.m_bWrapper);
    EXPECT_EQ(back.m_pClass.get(), cls.get());
    EXPECT_EQ(back.m_dataVersion, 27);
    EXPECT_EQ(back.m_maintVersion, 4);
    EXPECT_EQ(back.m_dataBits, stuff.m_dataBits);
    EXPECT_EQ(back.m_dataBitCount, 20u);
    EXPECT_EQ(back.m_stringBits, stuff.m_stringBits);
    EXPECT_EQ(back.m_stringBitCount, 7u);
  }
}

TEST(ZaDbProxyDwgFiling, SaveAsOriginalOnlyForItsOwnVersionAndKind) {
  struct Row {
    std::int16_t dataVersion;
    ZaDb::DwgVersion target;
    bool expected;
  };
  // Data of version 23 may go into a kDHL_1015 file but not into kDHL_1800. Version 21 is accepted
  // for kDHL_1015 as well, while the later 25 is not.
  const Row rows[] = {{23, ZaDb::kDHL_1015, true}, {23, ZaDb::kDHL_1800, false},
                      {21, ZaDb::kDHL_1015, true}, {25, ZaDb::kDHL_1015, false}};
  ProxyDwgRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dataVersion);
    SCOPED_TRACE(int(row.target));
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    ZaProxyStuff& p = proxy->proxyStuff();
    p.m_dataVersion = row.dataVersion;
    FileStreamOf file(row.target, db.get());
    // Sets m_bSaveAsOriginal from the data version, the data's form and the target file's version.
    p.adjustProxyForSave(&file);
    EXPECT_EQ(p.m_bSaveAsOriginal, row.expected);
    // Data in DXF form is never written as its class into a DWG file.
    p.m_bDxfFormat = true;
    // The same proxy is asked again. In the rows that gave true before, this shows that the flag
    // is cleared and not merely left alone.
    p.adjustProxyForSave(&file);
    EXPECT_FALSE(p.m_bSaveAsOriginal);
  }
}

TEST(ZaDbProxyWrappers, ClassesMakeMarkedProxies) {
  struct Row {
    const wchar_t* name;
    bool entity, wrapper;
  };
  const Row rows[] = {{L"AcDbProxyEntityWrapper", true, true}, {L"AcDbProxyObjectWrapper", false, true},
                      {L"AcDbDxfZombieEntity", true, false}, {L"AcDbDxfZombieObject", false, false}};
  ProxyDwgRuntime rt;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.name);
    ZaSmartPtr<ZaDbObject> made = ZaDbObject::cast(zarxCreateObject(ZaString(row.name)).get());
    ASSERT_TRUE(made);
    // The names only select how the object is made: what comes out is an ordinary proxy entity or
    // object, told apart by its flags.
    EXPECT_EQ(made->isA(), row.entity ? ZaDbProxyEntity::desc() : ZaDbProxyObject::desc());
    ZaProxyStuff* stuff = proxyStuffOf(made.get());
    ASSERT_TRUE(stuff);
    EXPECT_EQ(stuff->m_bWrapper, row.wrapper);
    EXPECT_EQ(stuff->m_bDxfZombie, !row.wrapper);
    // A wrapper's class record is its wrapper class; a zombie's comes with
    // its data.
    EXPECT_EQ(stuff->m_pClass ? stuff->m_pClass->name() : ZaString(), row.wrapper ? ZaString(row.name) : ZaString());
  }
}

TEST(ZaDbProxyWrappers, NeedTheProxyClasses) {
  // Uses the base runtime on purpose, so the wrapper classes are registered while the proxy
  // classes they create objects of are not.
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  EXPECT_THROW(createProxyEntityWrapper(), ZaError);
  EXPECT_THROW(createDxfZombieObject(), ZaError);
  // Called while the wrappers registered above are still alive; this must throw too.
  EXPECT_THROW(ZaDbProxyWrapperClasses::rxInit(), ZaError);
}

TEST(ZaDbProxyEntityData, AppliedTransformLeavesNoTrace) {
  ProxyDwgRuntime rt;
  ScopedRxClass<ZaDbProxyEntityData> entityData;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const ZaGeMatrix3d move = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  // Adds the entity to the database, gives it an extension dictionary and files the matrix there
  // under ACAD_PROXY_DATA. Returns the ids of the entity and the dictionary, so the caller can
  // reopen the one and check later whether the other was erased.
  auto store = [&](ZaDbEntity* entity) {
    const ZaDbObjectId id = db->addZaDbObject(entity);
    entity->createExtensionDictionary();
    const ZaDbObjectId dict = entity->extensionDictionary();
    ZaSmartPtr<ZaDbDictionary> d = ZaDbDictionary::cast(dict.openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::createObject();
    data->setMatrix(move);
    db->addZaDbObject(data.get());
    d->setAt(L"ACAD_PROXY_DATA", data.get());
    return std::pair{id, dict};
  };
  {
    SCOPED_TRACE("line");
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(3, 4, 0)), kZaRxObjAttach);
    const auto [id, dict] = store(line.get());
    // Lets go of the pointer that created the line, so that it is opened again through its id, as
    // an object stored in a drawing would be.
    line.release();
    ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForWrite);
    line = ZaDbLine::cast(opened.get());
    ASSERT_TRUE(line);
    ZaDbProxyEntityData::applyTo(line.get());
    // The stored move adds 10 to x: 1 becomes 11 and 3 becomes 13, with y and z as they were.
    EXPECT_EQ(line->startPoint(), ZaGePoint3d(11, 2, 0));
    EXPECT_EQ(line->endPoint(), ZaGePoint3d(13, 4, 0));
    // The matrix was the dictionary's only entry, so the emptied dictionary goes with it. Data
    // left behind could be applied to the line a second time.
    EXPECT_TRUE(line->extensionDictionary().isNull());
    EXPECT_TRUE(dict.isErased());
  }
  {
    SCOPED_TRACE("a proxy keeps its data");
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    const auto [id, dict] = store(proxy.get());
    proxy.release();
    ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForWrite);
    proxy = ZaDbProxyEntity::cast(opened.get());
    ASSERT_TRUE(proxy);
    // On a proxy the call leaves the matrix where it is, so the dictionary must still be attached
    // and not erased.
    ZaDbProxyEntityData::applyTo(proxy.get());
    EXPECT_EQ(proxy->extensionDictionary(), dict);
    EXPECT_FALSE(dict.isErased());
  }
}

TEST(ZaDbProxyEntityData, MatrixThroughDxfAndDwg) {
  ProxyDwgRuntime rt;
  ScopedRxClass<ZaDbProxyEntityData> entityData;
  ZaGeMatrix3d m;
  // Sixteen different values, counted along the rows, so a swapped or missing entry shows. Each is
  // exact in binary, which allows the plain equality check at the end.
  for (unsigned i = 0; i < 16; ++i) m[i / 4][i % 4] = 0.5 + i;
  ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::createObject();
  data->setMatrix(m);
  DxfWriterFixture w(ZaDb::kDHL_1015);
  data->dxfOutFields(w.filer.get());
  std::string text = w.bytes();
  // Carriage returns are removed so the searches below can use plain line feeds.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // Entries [2][1] onwards (groups 50 to 56) are written as angles, in
  // degrees: 9.5 radians is 544.309905374282 degrees.
  EXPECT_NE(text.find("AcDbProxyEntityData"), std::string::npos);
  EXPECT_NE(text.find(" 41\n0.5\n"), std::string::npos) << text;
  // Groups run on from 41 in row order, so 49 holds the ninth entry, 8.5, and 50 the tenth, 9.5,
  // converted to degrees. Searching for both together also fixes their order.
  EXPECT_NE(text.find(" 49\n8.5\n 50\n544.3099053742"), std::string::npos);

  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgStream> s = ZaDwgStream::createObject();
  s->openW(buffer);
  data->dwgOutFields(s.get());
  s->close();
  s->openR(&buffer);
  ZaSmartPtr<ZaDbProxyEntityData> back = ZaDbProxyEntityData::createObject();
  EXPECT_EQ(back->dwgInFields(s.get()), eOk);
  // Exact equality covers the entries that DXF writes as angles too: through DWG they must return
  // with no trace of a conversion.
  EXPECT_EQ(back->getMatrix(), m);
}

}  // namespace zatest_ZaDbProxyDwgTest

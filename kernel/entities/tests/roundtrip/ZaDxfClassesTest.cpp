// The CLASSES section: CLASS records read into the drawing's class list and
// written back from it per version.
#include <gtest/gtest.h>

#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/curves/ZaDbLine.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/proxy/ZaProxyStuff.h"

namespace zatest_ZaDxfClassesTest {

const char* const kClasses =
    "0\nCLASS\n1\nWIPEOUT\n2\nAcDbWipeout\n3\nWipeOut\n90\n33921\n91\n2\n280\n0\n281\n1\n"
    "0\nCLASS\n1\nMYOBJ\n2\nMyObject\n3\nmyapp\n90\n1\n91\n7\n280\n1\n281\n0\n";

/// The CLASSES section a save of `version` writes, one line per item.
std::string classesWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, loader.contents(), out.get(), ZaDb::kDxf, version, 16);
  std::string text(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(text.data(), std::uint32_t(text.size()));
  std::size_t start = text.find("CLASSES\r\n"), end = text.find("ENDSEC", start);
  if (start == std::string::npos) return "";
  std::istringstream lines(text.substr(start + 9, end - start - 9));
  std::string code, value, items;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    auto trim = [](std::string s) {
      while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
      return s.substr(s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    };
    if (trim(code) != "0") items += trim(code) + "=" + trim(value) + " ";
    else items += "| ";
  }
  return items;
}

struct ClassMapRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
};

/// An R2000 drawing with these CLASS records and ENTITIES records.
std::string drawingWith(const std::string& classes, const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n200\n0\nENDSEC\n"
         "0\nSECTION\n2\nCLASSES\n" +
         classes + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

ZaSmartPtr<ZaDbObject> objectAt(ZaDbDatabase* db, std::uint64_t handle) {
  return db->getZaDbObjectId(ZaDbHandle(handle), false).openObject(ZaDb::kForRead);
}

}  // namespace zatest_ZaDxfClassesTest
namespace zatest_ZaDxfClassesTest {

// Before any file is read the names map to the registered classes by their
// DXF names, case ignored, and an older file's name to the class that reads
// it; unknown names to nothing.
TEST(DxfClassMap, RegisteredClassesByDxfName) {
  ClassMapRuntime rt;
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaDbDxfLoader::createObject();
  EXPECT_EQ(loader->getRxClass(ZaString(L"line")), ZaDbLine::desc());
  EXPECT_EQ(loader->getRxClass(ZaString(L"3DLINE")), ZaDbLine::desc());
  EXPECT_EQ(loader->getRxClass(ZaString(L"NO_SUCH_RECORD")), nullptr);
  EXPECT_TRUE(loader->createObject(ZaString(L"NO_SUCH_RECORD")).isNull());
  EXPECT_TRUE(ZaDbLine::cast(loader->createObject(ZaString(L"Line")).get()));
  loader->setRxClass(ZaString(L"LINE"), ZaDbCircle::desc());
  EXPECT_EQ(loader->getRxClass(ZaString(L"line")), ZaDbCircle::desc());
}

// CLASS records take over the names they give: a name whose class the
// program has is read by that class, another's name too; a name whose class
// is not loaded makes proxies carrying the class record, a built-in name
// included.
TEST(DxfClassMap, ClassRecordsTakeOverTheirNames) {
  ClassMapRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const std::string classes =
      "0\nCLASS\n1\nMYLINE\n2\nAcDbLine\n3\napp\n90\n0\n280\n0\n281\n1\n"
      "0\nCLASS\n1\nLWPOLYLINE\n2\nZzPolyline\n3\napp\n90\n0\n280\n0\n281\n1\n";
  const std::string entities =
      "0\nMYLINE\n5\nA0\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
      "0\nLWPOLYLINE\n5\nA1\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n0\n"
      "10\n0\n20\n0\n10\n5\n20\n0\n";
  auto loader = readDrawing(db.get(), drawingWith(classes, entities));
  ASSERT_NE(dynamic_cast<ZaProxyClass*>(loader->getRxClass(ZaString(L"lwpolyline"))), nullptr);

  ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(objectAt(db.get(), 0xA0).get());
  ASSERT_TRUE(line.get());
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(3, 4, 0));

  ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::cast(objectAt(db.get(), 0xA1).get());
  ASSERT_TRUE(proxy.get());
  ASSERT_TRUE(proxy->proxyStuff().m_pClass.get());
  EXPECT_EQ(proxy->proxyStuff().m_pClass->name(), ZaString(L"ZzPolyline"));
  EXPECT_EQ(proxy->ownerId(), db->modelSpaceId());
}

// A record of a class that is not loaded is written back as a record of
// that class with its items as read (it was written as a proxy record,
// whose data in DXF form R13 and R14 files cannot mark, and lost on the
// next read): in R14 and R2000 saves alike, read after read.
TEST(DxfClassMap, RecordsOfClassesNotLoadedWriteBackAsRead) {
  ClassMapRuntime rt;
  const std::string classes = "0\nCLASS\n1\nZZWIDGET\n2\nZzWidget\n3\napp\n90\n0\n280\n0\n281\n1\n";
  const std::string own = "100\nZzWidget\n90\n2\n1\nhello\n10\n1.5\n20\n2.5\n30\n0.0\n";
  const std::string entities = "0\nZZWIDGET\n5\nA1\n100\nAcDbEntity\n8\n0\n" + own;
  for (const char* version : {"AC1014", "AC1015"}) {
    SCOPED_TRACE(version);
    std::string file = drawingWith(classes, entities);
    file.replace(file.find("AC1015"), 6, version);
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
      auto loader = readDrawing(db.get(), file);
      ASSERT_TRUE(ZaDbProxyEntity::cast(objectAt(db.get(), 0xA1).get()).get());
      file = writeBack(db.get(), *loader, ZaDb::kDxf);
      // The record's items as "code value" lines, trimmed.
      std::istringstream lines(file);
      std::string code, value, written;
      bool inRecord = false;
      auto trim = [](std::string t) {
        while (!t.empty() && (t.back() == '\r' || t.back() == ' ')) t.pop_back();
        return t.substr(std::min(t.find_first_not_of(' '), t.size()));
      };
      while (std::getline(lines, code) && std::getline(lines, value)) {
        code = trim(code), value = trim(value);
        if (code == "0") inRecord = value == "ZZWIDGET";
        if (inRecord) written += code + "\n" + value + "\n";
      }
      EXPECT_EQ(file.find("ACAD_PROXY_ENTITY"), std::string::npos);
      EXPECT_EQ(written.substr(0, 11), "0\nZZWIDGET\n");
      EXPECT_NE(written.find("\n8\n0\n" + own), std::string::npos) << written;
    }
  }
}

// The records join the class list in file order and write back as read,
// with bit 0x8000 of the proxy flags up to R13 only and the instance count
// after R2000 only; an R12 file has no CLASSES.
TEST(DxfClasses, ReadIntoTheClassListAndWrittenPerVersion) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto loader = readDrawing(db.get(), std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                                                  "0\nSECTION\n2\nCLASSES\n") +
                                          kClasses +
                                          // A root dictionary of its own: the file's classes alone join the list.
                                          "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\n"
                                          "AcDbDictionary\n0\nENDSEC\n0\nEOF\n");
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db.get())->classList();
  ASSERT_EQ(list.numEntries(), 2u);
  EXPECT_EQ(list.classNumber(ZaString(L"MyObject")), 501);
  struct Case {
    ZaDb::DwgVersion version;
    const char* expected;
  };
  const Case cases[] = {
      // A save in R13 or R14 lists the built-in classes of its version
      // after them (here the two this runtime registers).
      {ZaDb::kDHL_1012,
       "| 1=WIPEOUT 2=AcDbWipeout 3=WipeOut 90=33921 280=0 281=1 | 1=MYOBJ 2=MyObject 3=myapp 90=1 280=1 281=0 "
       "| 1=XRECORD 2=AcDbXrecord 3=ObjectDBX Classes 90=32768 280=0 281=0 "
       "| 1=ACDBPLACEHOLDER 2=AcDbPlaceHolder 3= 90=0 280=0 281=0 "},
      {ZaDb::kDHL_1014,
       "| 1=WIPEOUT 2=AcDbWipeout 3=WipeOut 90=1153 280=0 281=1 | 1=MYOBJ 2=MyObject 3=myapp 90=1 280=1 281=0 "
       "| 1=XRECORD 2=AcDbXrecord 3=ObjectDBX Classes 90=0 280=0 281=0 "
       "| 1=ACDBPLACEHOLDER 2=AcDbPlaceHolder 3= 90=0 280=0 281=0 "},
      {ZaDb::kDHL_1800,
       "| 1=WIPEOUT 2=AcDbWipeout 3=WipeOut 90=1153 91=2 280=0 281=1 | 1=MYOBJ 2=MyObject 3=myapp 90=1 91=7 280=1 "
       "281=0 "},
      {ZaDb::kDHL_1009, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.version));
    EXPECT_EQ(classesWritten(db.get(), *loader, c.version), c.expected);
  }
}

// A class of the running program in the list (an object of it was made)
// writes its own names and kind: registered, so not a proxy.
TEST(DxfClasses, ClassOfTheProgramWritesItsOwnValues) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto loader = readDrawing(db.get(), "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nEOF\n");
  zaDbAppendClass(db.get(), ZaDbDxfEntityStandIn::desc(), false);
  std::string written = classesWritten(db.get(), *loader, ZaDb::kDHL_1015);
  EXPECT_NE(written.find("2=ZaDbDxfEntityStandIn "), std::string::npos) << written;
  EXPECT_NE(written.find("280=0 281=1 "), std::string::npos) << written;
}

}  // namespace zatest_ZaDxfClassesTest

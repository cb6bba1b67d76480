// The CLASSES section: CLASS records read into the drawing's class list and
// written back from it per version.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "ZaDbClassList.h"
#include "ZaDbDatabaseImpl.h"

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

}  // namespace zatest_ZaDxfClassesTest
using namespace zatest_ZaDxfClassesTest;

// The records join the class list in file order and write back as read,
// with bit 0x8000 of the proxy flags up to R13 only and the instance count
// after R2000 only; an R12 file has no CLASSES.
TEST(DxfClasses, ReadIntoTheClassListAndWrittenPerVersion) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto loader = readDrawing(db.get(), std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                                                  "0\nSECTION\n2\nCLASSES\n") +
                                          kClasses + "0\nENDSEC\n0\nEOF\n");
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db.get())->classList();
  ASSERT_EQ(list.numEntries(), 2u);
  EXPECT_EQ(list.classNumber(ZaString(L"MyObject")), 501);
  struct Case {
    ZaDb::DwgVersion version;
    const char* expected;
  };
  const Case cases[] = {
      {ZaDb::kDHL_1012,
       "| 1=WIPEOUT 2=AcDbWipeout 3=WipeOut 90=33921 280=0 281=1 | 1=MYOBJ 2=MyObject 3=myapp 90=1 280=1 281=0 "},
      {ZaDb::kDHL_1014,
       "| 1=WIPEOUT 2=AcDbWipeout 3=WipeOut 90=1153 280=0 281=1 | 1=MYOBJ 2=MyObject 3=myapp 90=1 280=1 281=0 "},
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

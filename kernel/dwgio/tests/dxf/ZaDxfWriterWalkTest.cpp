// The DXF writer's walk of the database: the order of blocks, entities and
// objects, objects named by two owners, and records no walk reaches.
#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfWriterWalkTest {

/// An R2000 drawing whose records stand in another order than the writer's:
/// a paper space entity before a model space one, an owned object before
/// its owner, an object named by two dictionaries and one named by none.
const char* kWalkDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n90\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n2\n"
    "  0\nBLOCK_RECORD\n  5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Model_Space\n"
    "  0\nBLOCK_RECORD\n  5\n1E\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Paper_Space\n"
    "  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nTEXT\n  5\n31\n330\n1E\n 67\n1\n  8\n0\n  1\nP\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n"
    "  0\nLINE\n  5\n30\n330\n1F\n100\nAcDbEntity\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n"
    "  0\nDICTIONARY\n  5\n40\n330\n0\n100\nAcDbDictionary\n  3\nA\n350\n41\n  3\nB\n350\n44\n"
    "  0\nZZ_THING\n  5\n43\n330\n41\n 90\n7\n"
    "  0\nZZ_THING\n  5\n45\n330\n0\n 90\n9\n"
    "  0\nZZ_LIST\n  5\n41\n330\n40\n360\n43\n360\n44\n"
    "  0\nZZ_THING\n  5\n44\n330\n40\n 90\n8\n"
    "  0\nENDSEC\n  0\nEOF\n";

/// "NAME:HANDLE" of every record of a section of a text DXF file.
std::vector<std::string> walkRecordsOf(const std::string& text, const std::string& section) {
  std::istringstream lines(text);
  std::string code, value, name;
  std::vector<std::string> records;
  bool inside = false, sectionName = false;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    int group = std::atoi(code.c_str());
    if (sectionName) inside = value == section;
    sectionName = group == 0 && value == "SECTION";
    if (group == 0) name = value;
    if (inside && group == 5) records.push_back(name + ":" + value);
  }
  return records;
}

}  // namespace zatest_ZaDxfWriterWalkTest
namespace zatest_ZaDxfWriterWalkTest {

// Paper space entities written before model space, owned objects before
// their owners, an object written twice or lost when nothing owns it.
TEST(DxfWriterWalk, OrderOwnersAndStrays) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kWalkDrawing);
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db.get());
  writer->setFiler(filer.get());
  writer->writeDatabase(loader->contents());
  writer->setFiler(nullptr);
  std::string text(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(text.data(), std::uint32_t(text.size()));

  EXPECT_EQ(walkRecordsOf(text, "ENTITIES"), (std::vector<std::string>{"LINE:30", "TEXT:31"}));
  // Breadth first from the named-objects dictionary; 44 once, at its
  // first owner; 45, which nothing owns, kept at the end.
  EXPECT_EQ(walkRecordsOf(text, "OBJECTS"),
            (std::vector<std::string>{"DICTIONARY:40", "ZZ_LIST:41", "ZZ_THING:44", "ZZ_THING:43", "ZZ_THING:45"}));
  ASSERT_EQ(writer->warnings().size(), 1u);
  EXPECT_EQ(std::string((const char*)writer->warnings()[0]), "Duplicate ownership of reference 44");

  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  EXPECT_EQ(dumpOf(*readDrawing(db2.get(), text)), dumpOf(*loader));
}

// A save with more notes than the cap fails instead of going on.
TEST(DxfWriterWalk, ManyDuplicatesDoNotFailTheSave) {
  DxfRuntime rt;
  std::string drawing =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n90\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\n40\n330\n0\n100\nAcDbDictionary\n";
  for (int i = 0; i < 1100; ++i) drawing += "  3\nK" + std::to_string(i) + "\n350\n41\n";
  drawing += "  0\nZZ_THING\n  5\n41\n330\n40\n 90\n8\n  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing);
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db.get());
  writer->setFiler(filer.get());
  EXPECT_NO_THROW(writer->writeDatabase(loader->contents()));
  writer->setFiler(nullptr);
  EXPECT_EQ(writer->warnings().size(), ZaDbFilerControllerImpl::kMaxWarnings);
}

}  // namespace zatest_ZaDxfWriterWalkTest

// Corpus DWG drawings of R13 and later, read with every class of the
// converter and written back by the writers of their own version: the
// file made holds as many records of their own classes and as many
// stand-ins as the file read, and the default objects the read completed
// the drawing with. Data a load takes back into its owner (the
// round-trip records of viewports among them) is written as read while
// the owner's record is.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppReadCompletion.h"
#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zatest_AppDwgSameVersionSaveTest {

namespace fs = std::filesystem;

class SameVersionSaveFixture : public ::testing::Test {
 protected:
  SameVersionSaveFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~SameVersionSaveFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

struct ReadDrawing {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit ReadDrawing(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  const ZaDwgFileLoader* loader() const { return dynamic_cast<const ZaDwgFileLoader*>(controller.get()); }
};

/// 1 for R13 to R2000, 2 for the paged versions, 0 for the others.
int writerKind(const std::string& head) {
  if (head == "AC1012" || head == "AC1014" || head == "AC1015") return 1;
  for (const char* v : {"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})
    if (head == v) return 2;
  return 0;
}

}  // namespace zatest_AppDwgSameVersionSaveTest
namespace zatest_AppDwgSameVersionSaveTest {

TEST_F(SameVersionSaveFixture, CorpusWrittenBackKeepsItsObjectCounts) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int saved = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dwg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const int kind = writerKind(bytes.substr(0, 6));
    if (kind == 0) continue;
    SCOPED_TRACE(entry.path().string());
    std::unique_ptr<ReadDrawing> first;
    try {
      first = std::make_unique<ReadDrawing>(bytes);
    } catch (const ZaError&) {
      continue;  // drawings a plain read refuses
    }
    const ZaDwgFileLoader* read = first->loader();
    ASSERT_NE(read, nullptr);
    std::vector<std::uint8_t> out;
    if (kind == 1) ASSERT_NO_THROW(zadwgWriteR13To2000(first->db.get(), *read, out));
    else ASSERT_NO_THROW(zadwgWritePaged(first->db.get(), *read, out, 7));
    std::unique_ptr<ReadDrawing> second;
    try {
      second = std::make_unique<ReadDrawing>(std::string(out.begin(), out.end()));
    } catch (const ZaError& e) {
      ADD_FAILURE() << "read back: error " << int(e.code()) << " " << static_cast<const char*>(e.description());
      continue;
    }
    // The read completed the drawing with its default objects, which the
    // save writes beside the file's records.
    const std::size_t completed =
        zatest_AppReadCompletion::readAdditions(first->db.get(), read->objectMap()).completed;
    EXPECT_EQ(second->loader()->realObjects(), read->realObjects() + completed);
    EXPECT_EQ(second->loader()->standIns(), read->standIns());
    ++saved;
  }
  if (saved == 0) GTEST_SKIP() << "no corpus DWG of R13 or later";
}

}  // namespace zatest_AppDwgSameVersionSaveTest

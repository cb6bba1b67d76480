// Recovery of paged drawings: damaged page maps read with what is
// readable (R2007 maps from their copies), and section steps that fail
// reported and left out, while a missing required section still fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "ZaDwgR18TestContainer.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "../../../fuzz/ZaDwgPagedSeeds.h"

namespace zatest_ZaDwgR18RecoveryTest {
using Bytes = std::vector<std::uint8_t>;

struct RecoveryRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

/// Opens `file` and reads every section; the error code (eOk when all
/// read) and the faults passed over.
template <class Controller>
ZaResult recoveryOpen(const Bytes& file, bool recovery, std::size_t& faults) {
  try {
    Controller c(file);
    c.setRecovery(recovery);
    c.loadMetadata();
    faults = c.recoveredFaults();
    Bytes data;
    for (const auto& s : c.sections()) c.readSection(s, data);
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

/// An R2004 drawing of the seed sections, `change` applied to them first.
Bytes drawingWith(ZaDbDatabase* db, const std::function<void(std::vector<zaseeds::Section>&)>& change) {
  std::vector<zaseeds::Section> all = zaseeds::sections(zaseeds::Kind::r2004, db);
  change(all);
  ZaDwgR18PagedWriter writer;
  for (const zaseeds::Section& s : all) writer.createSection(s.name, 0x7400, 2, 0);
  for (const zaseeds::Section& s : all) writer.writeSection(s.name, s.data.data(), s.data.size());
  return writer.finish(ZaDwgR18PlainHeader{});
}

/// Loads `bytes` with the R2004 loader, with `audit` when given; the
/// error code, eOk when it loaded; `kept` receives the audit error count
/// the loader keeps for later saves.
ZaResult recoveryLoad(const Bytes& bytes, ZaAuditInfo* audit, std::int32_t* kept = nullptr) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::string copy(bytes.begin(), bytes.end());
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(copy.data(), copy.size());
  ZaSmartPtr<ZaDwgR18FileLoader> loader = ZaRxObjectImpl<ZaDwgR18FileLoader>::createObject();
  loader->setAuditInfo(audit);
  try {
    loader->openR(s.get());
    loader->startDbLoading(db.get(), nullptr);
    loader->closeInput();
    if (kept) *kept = loader->auditErrorCount();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

}  // namespace zatest_ZaDwgR18RecoveryTest
namespace zatest_ZaDwgR18RecoveryTest {

// Page map faults are errors when opened plainly; in recovery they are
// counted and what the map still gives is read. A page the map lost is
// still a clear error when its section is read.
TEST(DwgR18Recovery, PageMapFaults) {
  using namespace zatest_dwgr18;
  const std::vector<SectionPlan> sections = {{"AcDb:Header", Bytes(0x300, 7), 0x100, true, 1, {}}};
  struct Row {
    const char* what;
    Hooks hooks;
    ZaResult recovered;
  } rows[] = {
      {"last page not the stated one", {{}, {}, [](ZaDwgR18FileHeader& h) { h.lastPageId = 1; }}, eOk},
      {"last page ends elsewhere", {{}, {}, [](ZaDwgR18FileHeader& h) { h.lastPageEnd += 32; }}, eOk},
      {"page id above the highest", {[](std::vector<MapEntry>& m) { m[0].id = 99; }, {}, {}}, eDwgNeedsRecovery},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Bytes file = buildContainer(sections, r.hooks);
    std::size_t faults = 0;
    EXPECT_EQ(recoveryOpen<ZaDwgR18FileController>(file, false, faults), eDwgNeedsRecovery);
    EXPECT_EQ(recoveryOpen<ZaDwgR18FileController>(file, true, faults), r.recovered);
    EXPECT_EQ(faults, 1u);
  }
}

// An R2007 page map whose first copy is destroyed is read from its second.
TEST(DwgR21Recovery, PageMapFromItsCopy) {
  ZaDwgR21PagedWriter writer(0x5EED);
  Bytes data(5000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
  writer.createSection({"AcDb:Header", 0x32B803D9, 0x800, 0, 4, true});
  writer.writeSection("AcDb:Header", data.data(), data.size());
  Bytes file = writer.finish(ZaDwgR18PlainHeader{});
  ZaDwgR21FileController sound(file);
  sound.loadMetadata();
  ASSERT_EQ(sound.header().field(0x38), 0u) << "the map is in its first reserved page";
  std::fill(file.begin() + 0x480, file.begin() + 0x880, 0xEE);
  std::size_t faults = 0;
  EXPECT_NE(recoveryOpen<ZaDwgR21FileController>(file, false, faults), eOk);
  EXPECT_EQ(recoveryOpen<ZaDwgR21FileController>(file, true, faults), eOk);
  EXPECT_EQ(faults, 1u);
  ZaDwgR21FileController c(file);
  c.setRecovery(true);
  c.loadMetadata();
  Bytes back;
  ASSERT_TRUE(c.readSection("AcDb:Header", back));
  EXPECT_TRUE(back == data);
}

// With an audit report a damaged section is reported and left out and the
// drawing loads; a missing required section fails the recovery.
TEST(DwgR18Recovery, SectionSteps) {
  RecoveryRuntime rt;
  ZaSmartPtr<ZaDbDatabase> source = ZaDbDatabase::createObject();
  auto drop = [](const char* name) {
    return [name](std::vector<zaseeds::Section>& all) {
      std::erase_if(all, [name](const zaseeds::Section& s) { return std::string(s.name) == name; });
    };
  };
  auto garble = [](const char* name) {
    return [name](std::vector<zaseeds::Section>& all) {
      for (zaseeds::Section& s : all)
        if (std::string(s.name) == name) std::fill(s.data.begin(), s.data.end(), 0x5A);
    };
  };
  namespace L = ZaDbFileLiterals;
  auto flipMapCheckSum = [](std::vector<zaseeds::Section>& all) {
    for (zaseeds::Section& s : all)
      if (std::string(s.name) == L::kDwgSectionHandles) s.data[5] ^= 0x5A;  // the first chunk's check sum
  };
  struct Row {
    const char* what;
    std::function<void(std::vector<zaseeds::Section>&)> change;
    ZaResult plain, recovered;
    int reports;
  } rows[] = {
      {"sound", [](std::vector<zaseeds::Section>&) {}, eOk, eOk, 0},
      {"header damaged", garble(L::kDwgSectionHeader), eInvalidInput, eOk, 1},
      {"object map damaged", garble(L::kDwgSectionHandles), eDwgNeedsRecovery, eOk, 1},
      // Recovering, check sums are not tested: the map is read as it stands.
      {"object map check sum wrong", flipMapCheckSum, eDwgCRCError, eOk, 0},
      {"classes missing", drop(L::kDwgSectionClasses), eDwgNeedsRecovery, eOk, 1},
      {"header missing", drop(L::kDwgSectionHeader), eDwgNeedsRecovery, eRecoveryFailed, 1},
      {"objects missing", drop(L::kDwgSectionObjects), eDwgNeedsRecovery, eRecoveryFailed, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bytes file = drawingWith(source.get(), r.change);
    EXPECT_EQ(recoveryLoad(file, nullptr), r.plain);
    ZaAuditInfo audit;
    std::int32_t kept = -1;
    EXPECT_EQ(recoveryLoad(file, &audit, &kept), r.recovered);
    EXPECT_EQ(audit.numErrors(), r.reports);
    // What a save later sees of the read: the errors found, when it loaded.
    if (r.recovered == eOk) {
      EXPECT_EQ(kept, r.reports);
    }
  }
}

}  // namespace zatest_ZaDwgR18RecoveryTest

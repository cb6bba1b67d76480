// The conversion of a whole drawing: its progress meter, the version and
// maintenance release it leaves, and the undo of a save's conversion.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/filing/ZaDbConversionMeter.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/undo/ZaDbUndoRecords.h"

namespace zatest_ZaDbDatabaseConvertTest {

/// A host meter that counts what it is told.
class CountingMeter : public ZaDbHostAppProgressMeter {
 public:
  void start(const ZaString& text) override {
    ++starts;
    shown = text;
  }
  void stop() override { ++stops; }
  void meterProgress() override { ++ticks; }
  void setLimit(int max) override { limit = max; }
  int starts = 0, stops = 0, ticks = 0, limit = 0;
  ZaString shown;
};

class MeterHost : public ZaDbBaseHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
  const ZaString program() override { return L"test"; }
  const ZaString product() override { return L"test"; }
  const ZaString companyName() override { return L"test"; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return {}; }
  ZaString getPreferableFont(const ZaString& n, ZaFontType) override { return n; }
  ZaString getSubstituteFont(const ZaString& n, ZaFontType) override { return n; }
  ZaDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter* released) override { releasedMeter = released; }
  CountingMeter meter;
  ZaDbHostAppProgressMeter* releasedMeter = nullptr;
};

struct ConvertFixture : EntityFixture {
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaStaticRxObject<MeterHost> host;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  ConvertFixture() {
    for (int i = 0; i < 10; ++i) db->addLayer(ZaString().format(L"L%d", i));
    impl->setAppServices(&host);
  }
  ~ConvertFixture() { impl->setAppServices(nullptr); }
};

}  // namespace zatest_ZaDbDatabaseConvertTest
namespace zatest_ZaDbDatabaseConvertTest {

// N objects fill 66 of the 100 ticks; each further object ends a stage
// worth 0.66 of the weight left (22, 7, 3, 1, 0 ...), never past 100.
TEST(DbConversionMeter, StagesOfTheHostMeter) {
  ConvertFixture f;
  ZaDbConversionMeter& meter = f.impl->makeConversionMeter();
  const int n = int(f.impl->approxNumObjects());
  ASSERT_GT(n, 10);
  f.impl->startConversionMeter();
  EXPECT_TRUE(f.impl->isDatabaseConverting());
  EXPECT_EQ(f.host.meter.limit, 100);
  EXPECT_EQ(f.host.meter.starts, 1);
  f.impl->progressConversionMeter();
  EXPECT_EQ(f.host.meter.ticks, 66 / n);
  for (int i = 1; i < n; ++i) f.impl->progressConversionMeter();
  EXPECT_EQ(f.host.meter.ticks, 66);
  const int stages[] = {22, 7, 3, 1, 0, 0};
  int total = 66;
  for (int stage : stages) {
    f.impl->progressConversionMeter();
    total += stage;
    EXPECT_EQ(f.host.meter.ticks, total);
  }
  for (int i = 0; i < 50; ++i) f.impl->progressConversionMeter();
  EXPECT_LE(f.host.meter.ticks, 100);
  f.impl->stopConversionMeter();
  EXPECT_FALSE(meter.inProgress());
  EXPECT_EQ(f.host.meter.stops, 1);
  EXPECT_EQ(f.host.releasedMeter, &f.host.meter);
}

// A database without a meter, or with a host that gives none, converts
// quietly; the in-progress flag follows start and stop all the same.
TEST(DbConversionMeter, SilentWithoutHostMeter) {
  ConvertFixture f;
  f.impl->startConversionMeter();
  EXPECT_FALSE(f.impl->isDatabaseConverting());
  f.impl->setAppServices(nullptr);
  f.impl->makeConversionMeter();
  f.impl->startConversionMeter();
  EXPECT_TRUE(f.impl->isDatabaseConverting());
  f.impl->progressConversionMeter();
  f.impl->stopConversionMeter();
  EXPECT_FALSE(f.impl->isDatabaseConverting());
  EXPECT_EQ(f.host.meter.ticks, 0);
}

// The version a conversion leaves, with its maintenance release; a save's
// conversion is put back afterwards, also for a drawing recording no undo.
TEST(DbConvertDatabase, VersionAndMaintenanceRelease) {
  ConvertFixture f;
  struct Row {
    ZaDb::DwgVersion version;
    int maint;
  };
  const Row rows[] = {{ZaDb::kDHL_1014, 9},  {ZaDb::kDHL_1015, 6},  {ZaDb::kDHL_1800, 0},  {ZaDb::kDHL_1021, 25},
                      {ZaDb::kDHL_1024, 6},  {ZaDb::kDHL_1027, 105}, {ZaDb::kDHL_1032, 55}, {ZaDb::kDHL_1009, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    ZaDb::MaintReleaseVer maint;
    {
      ZaDbSaveConversion conversion(f.db.get(), row.version, ZaDb::kDwg);
      EXPECT_EQ(zaDbCurrentVersion(f.db.get(), &maint), row.version);
      EXPECT_EQ(int(maint), row.maint);
      EXPECT_EQ(f.host.meter.stops, f.host.meter.starts);
    }
    EXPECT_EQ(zaDbCurrentVersion(f.db.get(), &maint), ZaDb::kDHL_CURRENT);
    EXPECT_EQ(int(maint), 55);
    EXPECT_FALSE(f.db->hasUndo());
  }
  convertDatabaseTo(f.db.get(), ZaDb::kDHL_1800, ZaDb::kDxf, false);
  EXPECT_EQ(zaDbCurrentVersion(f.db.get()), ZaDb::kDHL_1800);
}

// A conversion that fails half way (here no dictionary class to keep a
// long name in) is undone before its error passes on: the names it
// shortened come back, and so does the version.
TEST(DbConvertDatabase, FailedConversionUndone) {
  EntityFixture f;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  const ZaDbObjectId block = f.db->addBlock(L"Walls of the east wing ground floor");
  EXPECT_ANY_THROW(ZaDbSaveConversion(f.db.get(), ZaDb::kDHL_1014, ZaDb::kDwg));
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.read<ZaDbBlockTableRecord>(block);
  ASSERT_TRUE(record);
  EXPECT_EQ(std::wstring(record->getName().c_str()), L"Walls of the east wing ground floor");
  EXPECT_EQ(zaDbCurrentVersion(f.db.get()), ZaDb::kDHL_CURRENT);
  EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(f.db.get())->isDatabaseConverting());
}

// Composing an R12 drawing gives DIMDEC and DIMTDEC the drawing's LUPREC
// and DIMTMOVE 2; later files, which carry them (R13 to R2000 in DIMFIT),
// keep theirs.
TEST(DbConvertDatabase, DimensionDefaultsOfR12Files) {
  struct Row {
    ZaDb::DwgVersion version;
    int dimdec, dimtmove;
  };
  const Row rows[] = {{ZaDb::kDHL_1009, 3, 2}, {ZaDb::kDHL_1014, 4, 1}, {ZaDb::kDHL_1015, 4, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    ConvertFixture f;
    f.impl->setLUPREC(3);
    f.impl->setDimdec(4);
    f.impl->setDimtdec(4);
    f.impl->setDimtmove(1);
    zadbComposeForLoad(f.db.get(), row.version, ZaDb::kDxf);
    EXPECT_EQ(f.db->dimdec(), row.dimdec);
    EXPECT_EQ(f.db->dimtdec(), row.dimdec);
    EXPECT_EQ(f.db->dimtmove(), row.dimtmove);
  }
}

}  // namespace zatest_ZaDbDatabaseConvertTest

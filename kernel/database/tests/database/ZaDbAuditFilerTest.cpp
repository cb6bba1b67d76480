// The audit filer over a drawing made here: entities whose fields hold
// absurd reals, ownership references claimed twice or to an object that
// records another owner, and an entity whose own audit fails, each audited
// without and with repairs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "database/database/ZaDbAuditController.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbAuditFilerTest {
using namespace zatest_sysvar_support;

/// Set by a test: the probes' own audit fails.
bool g_ownAuditFails = false;

class ProbeImpl : public ZaDbEntityImpl {
 public:
  void audit(ZaAuditInfo* info) override {
    if (g_ownAuditFails) throw ZaError(eInvalidInput);
    ZaDbEntityImpl::audit(info);
  }
};

/// An entity of a built-in class name with a real, a point, a scale and
/// two ownership references.
class AuditProbe : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(AuditProbe);
  AuditProbe() : ZaDbEntity(new ProbeImpl) {}
  double real = 0;
  ZaGePoint3d at{1, 2, 3};
  ZaGeScale3d scale{1, 1, 1};
  ZaDbObjectId hard, soft;
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrDouble(real);
    f->wrPoint3d(at);
    f->wrScale3d(scale);
    f->wrHardOwnershipId(hard);
    f->wrSoftOwnershipId(soft);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    real = f->rdDouble();
    at = f->rdPoint3d();
    scale = f->rdScale3d();
    hard = f->rdHardOwnershipId();
    soft = f->rdSoftOwnershipId();
    return r;
  }
};
ZaRxObjectPtr makeAuditProbe() { return ZaRxObjectPtr(new AuditProbe, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(AuditProbe, ZaDbEntity, L"AcDbAuditProbe", makeAuditProbe)

/// The same entity under a custom class name, whose reals are its own.
class CustomProbe : public AuditProbe {
 public:
  ZA_DECLARE_MEMBERS(CustomProbe);
};
ZaRxObjectPtr makeCustomProbe() { return ZaRxObjectPtr(new CustomProbe, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(CustomProbe, AuditProbe, L"CustomAuditProbe", makeCustomProbe)

/// An entity under the class name of associative networks.
class NetworkProbe : public AuditProbe {
 public:
  ZA_DECLARE_MEMBERS(NetworkProbe);
};
ZaRxObjectPtr makeNetworkProbe() { return ZaRxObjectPtr(new NetworkProbe, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(NetworkProbe, AuditProbe, L"AcDbAssocNetwork", makeNetworkProbe)

/// Keeps the reports as "class | value | validation | fix".
class Log : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    lines.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject* object, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    printError(object && object->isA() ? object->isA()->name() : ZaString(), value, validation, fix);
  }
  void printInfo(const ZaString&) override {}
};

struct ProbeDrawing : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<AuditProbe> probeClass;
  ScopedRxClass<CustomProbe> customClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);

  ProbeDrawing() { g_ownAuditFails = false; }
  ~ProbeDrawing() { g_ownAuditFails = false; }
  /// A probe appended to model space after `set` filled it.
  template <class T = AuditProbe>
  ZaDbObjectId add(const std::function<void(T&)>& set) {
    ZaSmartPtr<T> probe(new T, kZaRxObjAttach);
    set(*probe);
    return ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get())
        ->appendZaDbEntity(probe.get());
  }
  /// An xrecord of the drawing that records `owner` as its owner.
  ZaDbObjectId xrecord(const ZaDbObjectId& owner) {
    ZaSmartPtr<ZaDbXrecord> record(new ZaDbXrecord, kZaRxObjAttach);
    const ZaDbObjectId id = db->addZaDbObject(record.get());
    record->setOwnerId(owner);
    return id;
  }
  ZaSmartPtr<AuditProbe> probe(const ZaDbObjectId& id) const {
    return AuditProbe::cast(id.safeOpenObject(ZaDb::kForRead, true).get());
  }
  /// The rows of one whole audit; the counts must match them.
  std::vector<std::string> audit(bool fix) {
    Log log;
    log.setFixErrors(fix);
    exAuditDatabase(db.get(), &log);
    EXPECT_EQ(std::size_t(log.numErrors()), log.lines.size()) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.numFixes(), fix ? log.numErrors() : 0);
    return log.lines;
  }
};

using Rows = std::vector<std::string>;

}  // namespace zatest_ZaDbAuditFilerTest
namespace zatest_ZaDbAuditFilerTest {

// Which reals count as absurd (the limit itself, signs, infinities; a NaN
// is not), the row each gives, and the repair that zeroes that component
// alone. Catches a limit off by one, a component judged twice, a report
// without the object's class, and a repair made without the fix switch.
TEST(ZaDbAuditFiler, AbsurdCoordinatesReportedAndZeroed) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double x;
    const char* shown;  // empty: not reported
  };
  const Row rows[] = {
      {1e300, "1e+300"}, {1e100, "1e+100"}, {-1e100, "-1e+100"}, {inf, "inf"},
      {-inf, "-inf"},    {9.99e99, ""},     {std::nan(""), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ProbeDrawing d;
    EXPECT_EQ(d.audit(false), Rows{}) << "a new drawing audits clean";
    const ZaDbObjectId id = d.add<AuditProbe>([&](AuditProbe& p) { p.at = ZaGePoint3d(row.x, 2, 3); });
    const Rows expected = *row.shown ? Rows{std::string("AcDbAuditProbe | X coordinate - ") + row.shown +
                                            " | Invalid | Set to 0"}
                                     : Rows{};
    EXPECT_EQ(d.audit(false), expected);
    EXPECT_EQ(std::isnan(row.x), std::isnan(d.probe(id)->at.x));
    if (!std::isnan(row.x)) {
      EXPECT_EQ(d.probe(id)->at.x, row.x);
    }
    EXPECT_EQ(d.audit(true), expected);
    const ZaGePoint3d at = d.probe(id)->at;
    if (*row.shown) {
      EXPECT_EQ(at, ZaGePoint3d(0, 2, 3));
    }
    EXPECT_EQ(d.audit(false), Rows{});
  }
}

// Every component and kind is judged with its own label and default, and
// the repair of a scale also turns a zero factor into 1, which alone is no
// fault. A class named outside the built-in prefix keeps its reals.
TEST(ZaDbAuditFiler, LabelsDefaultsAndWhoseRealsCount) {
  ProbeDrawing d;
  const ZaDbObjectId zeroOnly = d.add<AuditProbe>([](AuditProbe& p) { p.scale = ZaGeScale3d(0, 1, 1); });
  const ZaDbObjectId custom = d.add<CustomProbe>([](CustomProbe& p) { p.real = 1e300; });
  EXPECT_EQ(d.audit(false), Rows{});
  const ZaDbObjectId id = d.add<AuditProbe>([](AuditProbe& p) {
    p.real = -1e200;
    p.at = ZaGePoint3d(1, 1e100, 2e100);
    p.scale = ZaGeScale3d(0, 1e101, 4);
  });
  const Rows expected = {
      "AcDbAuditProbe | Double - -1e+200 | Invalid | Set to 0",
      "AcDbAuditProbe | Y coordinate - 1e+100 | Invalid | Set to 0",
      "AcDbAuditProbe | Z coordinate - 2e+100 | Invalid | Set to 0",
      "AcDbAuditProbe | Y scale - 1e+101 | Invalid | Set to 1",
  };
  EXPECT_EQ(d.audit(true), expected);
  ZaSmartPtr<AuditProbe> fixed = d.probe(id);
  EXPECT_EQ(fixed->real, 0.0);
  EXPECT_EQ(fixed->at, ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(fixed->scale, ZaGeScale3d(1, 1, 4));
  EXPECT_EQ(d.probe(zeroOnly)->scale, ZaGeScale3d(0, 1, 1));
  EXPECT_EQ(d.probe(custom)->real, 1e300);
}

// Two owners of one object: the second owner is reported with the owned
// object's handle and, when fixing, loses its reference while the object
// stays with the first. An owner that writes the same id twice is reported
// once. Catches a duplicate let through, one reported on the wrong owner,
// and a repair that drops the first owner's reference.
TEST(ZaDbAuditFiler, DuplicateOwnershipRemovedFromTheLaterOwner) {
  ProbeDrawing d;
  const ZaDbObjectId first = d.add<AuditProbe>([](AuditProbe&) {});
  const ZaDbObjectId owned = d.xrecord(first);
  {
    ZaSmartPtr<AuditProbe> p = AuditProbe::cast(first.safeOpenObject(ZaDb::kForWrite).get());
    p->hard = owned;
  }
  const ZaDbObjectId second = d.add<AuditProbe>([&](AuditProbe& p) { p.soft = owned; });
  const ZaDbObjectId twice = d.add<AuditProbe>([&](AuditProbe& p) { p.hard = p.soft = d.xrecord(ZaDbObjectId()); });
  const ZaDbObjectId twiceOwned = d.probe(twice)->hard;
  {
    ZaSmartPtr<ZaDbObject> record = twiceOwned.safeOpenObject(ZaDb::kForWrite);
    record->setOwnerId(twice);
  }
  const Rows expected = {
      "AcDbAuditProbe | Duplicate ownership of reference " + narrow(zaDbGetObjectIdName(owned)) +
          " | Invalid | Removed",
      "AcDbAuditProbe | Duplicate ownership of reference " + narrow(zaDbGetObjectIdName(twiceOwned)) +
          " | Invalid | Removed",
  };
  EXPECT_EQ(d.audit(false), expected);
  EXPECT_EQ(d.probe(second)->soft, owned);
  EXPECT_EQ(d.audit(true), expected);
  EXPECT_EQ(d.probe(first)->hard, owned);
  EXPECT_TRUE(d.probe(second)->soft.isNull());
  EXPECT_EQ(d.probe(twice)->hard, twiceOwned);
  EXPECT_TRUE(d.probe(twice)->soft.isNull());
  EXPECT_EQ(owned.safeOpenObject()->ownerId(), first);
  EXPECT_EQ(d.audit(false), Rows{});
}

// An owned object that records another owner is reported on itself with
// the owner it records and the object that claims it; fixing gives it the
// claiming owner. Pointer references are never judged.
TEST(ZaDbAuditFiler, WrongOwnerIdSetToTheClaimingOwner) {
  ProbeDrawing d;
  const ZaDbObjectId stranger = d.xrecord(d.db->modelSpaceId());
  const ZaDbObjectId owner = d.add<AuditProbe>([&](AuditProbe& p) { p.hard = stranger; });
  const std::string ownerName = narrow(zaDbGetObjectName(d.probe(owner).get()));
  const Rows expected = {"AcDbXrecord | Owner Id " + narrow(zaDbGetObjectIdName(d.db->modelSpaceId())) +
                         " | Invalid | Set to " + ownerName};
  EXPECT_EQ(d.audit(false), expected);
  EXPECT_EQ(stranger.safeOpenObject()->ownerId(), d.db->modelSpaceId());
  EXPECT_EQ(d.audit(true), expected);
  EXPECT_EQ(stranger.safeOpenObject()->ownerId(), owner);
  EXPECT_EQ(d.audit(false), Rows{});
}

// An object whose own audit fails is reported with the error's text and,
// when fixing, erased; the walk goes on to the next object.
TEST(ZaDbAuditFiler, FailedOwnAuditErasesTheObject) {
  ProbeDrawing d;
  const ZaDbObjectId failing = d.add<AuditProbe>([](AuditProbe&) {});
  const ZaDbObjectId after = d.add<CustomProbe>([](CustomProbe&) {});
  g_ownAuditFails = true;
  const std::string why = narrow(ZaError(eInvalidInput).description());
  const Rows expected = {"AcDbAuditProbe | Audit Failed | " + why + " | Removed",
                         "CustomAuditProbe | Audit Failed | " + why + " | Removed"};
  EXPECT_EQ(d.audit(false), expected);
  EXPECT_FALSE(failing.isErased());
  EXPECT_EQ(d.audit(true), expected);
  EXPECT_TRUE(failing.isErased());
  EXPECT_TRUE(after.isErased());
  g_ownAuditFails = false;
  EXPECT_EQ(d.audit(false), Rows{});
}

}  // namespace zatest_ZaDbAuditFilerTest
namespace zatest_ZaDbAuditFilerTest {

// An associative network is audited after the walk that met it, so its
// failure comes after that of an object met later; fixing erases it too.
TEST(ZaDbAuditFiler, AssociativeNetworksAuditedAfterTheWalk) {
  ProbeDrawing d;
  ScopedRxClass<NetworkProbe> networkClass;
  const ZaDbObjectId network = d.add<NetworkProbe>([](NetworkProbe&) {});
  d.add<AuditProbe>([](AuditProbe&) {});
  g_ownAuditFails = true;
  const std::string why = narrow(ZaError(eInvalidInput).description());
  const Rows expected = {"AcDbAuditProbe | Audit Failed | " + why + " | Removed",
                         "AcDbAssocNetwork | Audit Failed | " + why + " | Removed"};
  EXPECT_EQ(d.audit(false), expected);
  EXPECT_EQ(d.audit(true), expected);
  EXPECT_TRUE(network.isErased());
}

}  // namespace zatest_ZaDbAuditFilerTest

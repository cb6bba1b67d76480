/*
 * Checks how system variables stored as text in a drawing's variable dictionary are created,
 * looked up, refused and dropped, and how an xrecord's data is taken out of a dictionary. Each
 * test sets up its own runtime and databases, so no state passes from one to the next. Variables
 * are usually planted directly, the function under test runs, and the text is then read back
 * through a new lookup in the database. Errors are compared as codes, while warnings and audit
 * rows are collected by classes that override the reporting calls.
 */
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"

#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace zatest_ZaDbDxfDictVarsTest {

// Adds the dictionary variable class to those of the DXF runtime. As a member of the derived
// struct it is set up after the base and torn down before it.
struct DictVarsRuntime : DxfRuntime {
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
};

// Callers that change the dictionary, for instance with setAt, must ask for kForWrite; the default
// is enough for lookups.
ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(mode).get());
}

/// The text of variable `name`, or "<none>".
std::string varText(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(
      namedObjects(db)->getAt(ZaString(ZaDbFileLiterals::kVariableDictionary)).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDictionaryVar> var = getDictionaryVar(db, vars, name, ZaDb::kForRead);
  return var ? std::string((const char*)var->value()) : std::string("<none>");
}

/// Stores `text` as variable `name`, as a file read would have left it.
void storeVar(ZaDbDatabase* db, const wchar_t* name, const wchar_t* text) {
  // Starting from a null dictionary pointer, the lookup for writing creates the dictionary and the
  // variable where they are missing, so its result can be used at once. No default is compared,
  // which lets a test store texts that createDictVar would not write, such as an empty one.
  ZaSmartPtr<ZaDbDictionary> vars;
  getDictionaryVar(db, vars, name, ZaDb::kForWrite)->setValue(ZaString(text));
}

// Runs f and gives the code of the ZaError it throws, or eOk when it returns. Exceptions of other
// types pass through and fail the test.
template <class F>
ZaResult dictVarsErrorOf(F f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}


/// A host that keeps the warnings it gets.
class WarnedHost : public ZaDbBaseHostAppServices {
 public:
  // This and the other name and font overrides return fixed or unchanged values; the tests look at
  // the warnings alone.
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
  const ZaString program() override { return L"test"; }
  const ZaString product() override { return L"test"; }
  const ZaString companyName() override { return L"test"; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return {}; }
  ZaString getPreferableFont(const ZaString& n, ZaFontType) override { return n; }
  ZaString getSubstituteFont(const ZaString& n, ZaFontType) override { return n; }
  using ZaDbBaseHostAppServices::warning;
  // Overriding one overload would hide the others of the base class, hence the using declaration
  // above.
  void warning(const ZaString& message) override { warnings.push_back(message); }
  std::vector<ZaString> warnings;
};

class RowAudit : public ZaAuditInfo {
 public:
  using ZaAuditInfo::printError;
  // Keeps the four texts of a report as one row, in argument order, and does not pass them on to
  // the base class.
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    rows.push_back({name, value, validation, defaultValue});
  }
  std::vector<std::vector<ZaString>> rows;
};

}  // namespace zatest_ZaDbDxfDictVarsTest
namespace zatest_ZaDbDxfDictVarsTest {

// A value equal to what the variable says (the default when there is none,
// or its text is empty) writes nothing: no variable dictionary comes into
// being, and a stored text of the same value keeps its form.
TEST(DxfDictVars, CreateWritesOnlyChangedValues) {
  DictVarsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbDictionary> vars;
  // The dictionary pointer is both input and output: it stays null as long as nothing has to be
  // written, and the checks below rely on that.
  createDictVar(db.get(), vars, L"MSLTSCALE", 1, 1);
  createDictVar(db.get(), vars, L"CANNOSCALE", ZaString(L"1:1"), ZaString(L"1:1"));
  EXPECT_TRUE(vars.isNull());
  EXPECT_FALSE(namedObjects(db.get())->has(ZaString(ZaDbFileLiterals::kVariableDictionary)));

  // The value 0 differs from the default 1, so the dictionary is created and vars now points to it
  // for the calls that follow.
  createDictVar(db.get(), vars, L"MSLTSCALE", 0, 1);
  EXPECT_FALSE(vars.isNull());
  EXPECT_EQ(varText(db.get(), L"MSLTSCALE"), "0");

  storeVar(db.get(), L"SCALE", L"2.5");
  storeVar(db.get(), L"ORIGIN", L"1;2");
  storeVar(db.get(), L"EMPTY", L"");
  storeVar(db.get(), L"NAME", L"abc");
  // The stored 2.5 is what counts here, not the default 1.0, so nothing is written.
  createDictVar(db.get(), vars, L"SCALE", 2.5, 1.0);
  // The y value differs from the stored 2 by 1e-12, which is within tolerance, so the text "1;2"
  // is left alone.
  createDictVar(db.get(), vars, L"ORIGIN", ZaGePoint2d(1, 2 + 1e-12), ZaGePoint2d());
  // An empty text stands for the default, here true. The new value is the same, and the text stays
  // empty.
  createDictVar(db.get(), vars, L"EMPTY", true, true);
  // Texts are compared with regard to case, so "abc" is replaced by "ABC".
  createDictVar(db.get(), vars, L"NAME", ZaString(L"ABC"), ZaString());
  createDictVar(db.get(), vars, L"FLAG", true, false);
  EXPECT_EQ(varText(db.get(), L"SCALE"), "2.5");
  EXPECT_EQ(varText(db.get(), L"ORIGIN"), "1;2");
  EXPECT_EQ(varText(db.get(), L"EMPTY"), "");
  EXPECT_EQ(varText(db.get(), L"NAME"), "ABC");
  EXPECT_EQ(varText(db.get(), L"FLAG"), "1");
}

// Entries of another class are refused; reading without the variable
// dictionary finds nothing.
TEST(DxfDictVars, GetDictionaryVarRefusesOtherClasses) {
  DictVarsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbDictionary> vars;
  EXPECT_TRUE(getDictionaryVar(db.get(), vars, L"X", ZaDb::kForRead).isNull());
  storeVar(db.get(), L"X", L"1");
  // Opened for writing this time, because an entry is added to it below.
  vars = ZaDbDictionary::cast(namedObjects(db.get())
                                 ->getAt(ZaString(ZaDbFileLiterals::kVariableDictionary))
                                 .openObject(ZaDb::kForWrite)
                                 .get());
  ZaSmartPtr<ZaDbXrecord> xrecord(new ZaDbXrecord, kZaRxObjAttach);
  // The xrecord joins the database, with the dictionary as owner, before it is entered under its
  // name.
  db->addZaDbObject(xrecord.get(), vars->objectId());
  vars->setAt(ZaString(L"Y"), xrecord.get());
  EXPECT_EQ(dictVarsErrorOf([&] { getDictionaryVar(db.get(), vars, L"Y", ZaDb::kForRead); }), eNotThatKindOfClass);
  // Refusing Y leaves the dictionary usable, and X is still found through the same pointer.
  EXPECT_FALSE(getDictionaryVar(db.get(), vars, L"X", ZaDb::kForRead).isNull());
}

// An xrecord taken out of its dictionary: erased when its data starts with
// the code asked for, kept (unerased) and refused otherwise.
TEST(DxfDictVars, XrecordDataTakenOut) {
  DictVarsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db.get(), ZaDb::kForWrite);
  ZaSmartPtr<ZaResBuf> data = ZaResBuf::newRb(70);
  data->setInt16(3);
  ZaSmartPtr<ZaDbXrecord> xrecord(new ZaDbXrecord, kZaRxObjAttach);
  db->addZaDbObject(xrecord.get(), nod->objectId());
  const ZaDbObjectId id = nod->setAt(ZaString(L"ROUNDTRIP"), xrecord.get());
  xrecord->setFromRbChain(data.get());
  // The test gives up its own reference before getXrecResBuf works on the object; from here on the
  // xrecord is followed by its id.
  xrecord.release();

  ZaSmartPtr<ZaResBuf> rb;
  // The data starts with code 70, not 90. By the time the error is thrown the entry is already
  // gone from the dictionary, although the object itself is kept.
  EXPECT_EQ(dictVarsErrorOf([&] { getXrecResBuf(nod.get(), rb, L"ROUNDTRIP", 90); }), eInvalidResBuf);
  EXPECT_FALSE(nod->has(ZaString(L"ROUNDTRIP")));
  EXPECT_FALSE(id.isErased());

  // Enters the same object again under its old name, as the failed attempt has removed it, so that
  // the matching code can be tried.
  nod->setAt(ZaString(L"ROUNDTRIP"), ZaSmartPtr<ZaDbObject>(id.openObject(ZaDb::kForWrite)).get());
  EXPECT_TRUE(getXrecResBuf(nod.get(), rb, L"ROUNDTRIP", 70));
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->getInt16(), 3);
  EXPECT_TRUE(id.isErased());
  // With the entry gone, the call returns false instead of throwing.
  EXPECT_FALSE(getXrecResBuf(nod.get(), rb, L"ROUNDTRIP", 70));
  eraseObject(id);  // already erased: nothing happens
}

// A refused value: one audit row under the database header during an
// audited load (the variable erased only when the audit fixes), else a
// warning to the host and the variable erased.
TEST(DxfDictVars, InvalidSysvarReportedAndDropped) {
  DictVarsRuntime rt;
  // Declared outside the loop so that it outlives the databases that are given a pointer to it;
  // its warnings are cleared for each row.
  ZaStaticRxObject<WarnedHost> host;
  struct Row {
    const char* name;
    bool audited, fixing;
    bool erased;
  };
  const Row rows[] = {{"warning", false, false, true}, {"audit fixing", true, true, true}, {"audit only", true, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host.warnings.clear();
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
    storeVar(db.get(), L"XCLIPFRAME", L"7");
    ZaSmartPtr<ZaDbDictionary> vars;
    // Opened for writing because handleInvalidSysvar may erase it.
    ZaSmartPtr<ZaDbDictionaryVar> var = getDictionaryVar(db.get(), vars, L"XCLIPFRAME", ZaDb::kForWrite);
    ASSERT_TRUE(var);
    // The id is noted now, since var is released before the erased state is checked.
    const ZaDbObjectId id = var->objectId();
    RowAudit audit;
    audit.setFixErrors(row.fixing);
    handleInvalidSysvar(db.get(), L"XCLIPFRAME", var.get(), row.audited ? &audit : nullptr);
    var.release();
    EXPECT_EQ(id.isErased(), row.erased);
    if (!row.audited) {
      ASSERT_EQ(host.warnings.size(), 1u);
      EXPECT_EQ(std::wstring(host.warnings[0].c_str()), L"Cannot set XCLIPFRAME to that value.");
      continue;
    }
    EXPECT_TRUE(host.warnings.empty());
    ASSERT_EQ(audit.rows.size(), 1u);
    std::vector<std::wstring> texts;
    for (const ZaString& text : audit.rows[0]) texts.push_back(text.c_str());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Database header", L"System Variable \"XCLIPFRAME\"", L"Invalid",
                                                L"Ignored"}));
    // The error is counted in both audited rows, but a fix is counted only when fixing is on.
    // "audit only" thus ends with one error, no fix and the variable still there.
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), row.fixing ? 1 : 0);
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
  }
}

}  // namespace zatest_ZaDbDxfDictVarsTest

#include "database/objects/ZaDbDictionary.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDictionaryTest {

struct DictRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> iterator;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
};

/// A database whose objects stay open for write while the fixture lives.
class DictFixture {
 public:
  /// A new object of class T resident under `handle`.
  template <class T = ZaDbObject>
  T* resident(std::uint64_t handle) {
    T* obj = new T;
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj);
    ZaDbObjectId id = db.add(handle);
    impl->setObjectId(id);
    impl->setDatabase(&db);
    static_cast<ZaDbStub*>(id)->setObject(obj);
    keep.push_back(ZaRxObjectPtr(obj, kZaRxObjAttach));
    return obj;
  }
  ZaDbObjectId idOf(const ZaDbObject* obj) { return ZaDbSystemInternals::getImpl(obj)->objectId(); }
  ZaDbDictionary* dict() {
    if (!m_dict) m_dict = resident<ZaDbDictionary>(0x100);
    return m_dict;
  }
  std::vector<std::wstring> names(ZaRx::DictIterType type) {
    std::vector<std::wstring> out;
    for (auto it = dict()->newIterator(type); !it->done(); it->next()) out.push_back(it->name().c_str());
    return out;
  }

  DictRuntime rt;
  TestDatabase db;
  std::vector<ZaRxObjectPtr> keep;

 private:
  ZaDbDictionary* m_dict = nullptr;
};

/// Restores the C locale when the scope ends.
struct LocaleGuard {
  ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

// Two spellings of one name making two entries, losing the first spelling,
// or leaving the replaced object alive.
TEST(ZaDbDictionary, NamesIgnoreCaseAndReplaceErasesTheOldObject) {
  DictFixture f;
  ZaDbObject* first = f.resident(0x10);
  ZaDbObject* second = f.resident(0x11);
  ZaDbDictionary* d = f.dict();
  EXPECT_EQ(d->setAt(L"Layer1", first), f.idOf(first));
  EXPECT_EQ(d->setAt(L"LAYER1", second), f.idOf(second));
  EXPECT_EQ(d->numEntries(), 1u);
  EXPECT_EQ(d->nameAt(f.idOf(second)), ZaString(L"Layer1"));
  EXPECT_TRUE(first->isErased());
  EXPECT_EQ(first->ownerId(), f.idOf(d));
  EXPECT_EQ(d->getAt(L"layer1"), f.idOf(second));
  EXPECT_EQ(d->getAt(L"LAYER1", ZaDb::kForRead).get(), second);
  d->setAt(L"layer1", second);  // the same object: nothing changes
  EXPECT_FALSE(second->isErased());
  ZaResult status = eOk;
  EXPECT_TRUE(d->getAt(L"Layer2", &status).isNull());
  EXPECT_EQ(status, eKeyNotFound);
  EXPECT_EQ(thrownCode([&] { d->setAt(L"x", nullptr); }), eNullEntityPointer);
  ZaDbObject* loose = new ZaDbObject;
  EXPECT_EQ(thrownCode([&] { d->setAt(L"x", loose); }), eNotInDatabase);
  loose->release();
  EXPECT_EQ(d->numEntries(), 1u);
}

// Lookup changing with the user's locale (Turkish dotted and dotless i).
TEST(ZaDbDictionary, LookupIgnoresTheTurkishLocale) {
  LocaleGuard guard;
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "tr_TR.UTF-8 not installed";
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"FILE", f.resident(0x10));
  d->setAt(L"index", f.resident(0x11));
  EXPECT_TRUE(d->has(L"file"));
  EXPECT_TRUE(d->has(L"INDEX"));
  EXPECT_TRUE(d->setName(L"index", L"Index"));
  EXPECT_EQ(d->numEntries(), 2u);
}

// Anonymous names reusing a number or keeping the caller's "*" name.
TEST(ZaDbDictionary, EmptyAndStarNamesAreNumbered) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"", f.resident(0x10));
  d->setAt(L"*U", f.resident(0x11));
  d->setAt(L"*A1", f.resident(0x12));
  EXPECT_EQ(f.names(ZaRx::kDictIdOrder), (std::vector<std::wstring>{L"*A1", L"*A2", L"*A3"}));
}

// Holes left in the index, shown by iterators, or found by id after remove.
TEST(ZaDbDictionary, RemoveLeavesAHoleThatIteratorsPassOver) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  ZaDbObject* a = f.resident(0x10);
  ZaDbObject* b = f.resident(0x11);
  d->setAt(L"a", a);
  d->setAt(L"b", b);
  d->setAt(L"c", f.resident(0x12));
  EXPECT_EQ(d->remove(L"A"), f.idOf(a));
  d->remove(f.idOf(b));
  EXPECT_EQ(d->numEntries(), 1u);
  EXPECT_EQ(d->dictImpl()->items().size(), 3u);
  EXPECT_EQ(f.names(ZaRx::kDictIdOrder), std::vector<std::wstring>{L"c"});
  EXPECT_EQ(f.names(ZaRx::kDictReverseIdOrder), std::vector<std::wstring>{L"c"});
  EXPECT_TRUE(d->nameAt(f.idOf(a)).isEmpty());
  EXPECT_TRUE(d->remove(L"a").isNull());
  EXPECT_TRUE(d->dictImpl()->isSeparatedPartialUndo());
  // A missing name needs only read access.
  ZaDbSystemInternals::getImpl(d)->setOpenMode(ZaDb::kNotOpen);
  ZaDbSystemInternals::getImpl(d)->setOpenMode(ZaDb::kForRead);
  EXPECT_TRUE(d->remove(L"zz").isNull());
  EXPECT_EQ(thrownCode([&] { d->remove(L"c"); }), eNotOpenForWrite);
}

// Renames that clobber another entry or refuse a change of case.
TEST(ZaDbDictionary, SetName) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"abc", f.resident(0x10));
  d->setAt(L"xyz", f.resident(0x11));
  EXPECT_TRUE(d->setName(L"abc", L"ABC"));
  EXPECT_FALSE(d->setName(L"ABC", L"XYZ"));
  EXPECT_FALSE(d->setName(L"missing", L"q"));
  EXPECT_FALSE(d->setName(L"abc", L""));
  EXPECT_EQ(f.names(ZaRx::kDictKeyOrder), (std::vector<std::wstring>{L"ABC", L"xyz"}));
  EXPECT_TRUE(d->setName(L"xyz", L"*"));
  EXPECT_EQ(f.names(ZaRx::kDictIdOrder), (std::vector<std::wstring>{L"ABC", L"*A1"}));
}

// Appends sorted eagerly or iterated in the wrong order; bad types accepted.
TEST(ZaDbDictionary, IterationOrders) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  int handle = 0x10;
  for (const wchar_t* n : {L"b", L"A", L"c"}) d->dictImpl()->push_back(ZaDbDictItem(n, f.idOf(f.resident(handle++))));
  EXPECT_FALSE(d->dictImpl()->isSorted());
  EXPECT_EQ(f.names(ZaRx::kDictKeyOrder), (std::vector<std::wstring>{L"A", L"b", L"c"}));
  EXPECT_EQ(f.names(ZaRx::kDictIdOrder), (std::vector<std::wstring>{L"b", L"A", L"c"}));
  EXPECT_EQ(f.names(ZaRx::kDictReverseIdOrder), (std::vector<std::wstring>{L"c", L"A", L"b"}));
  EXPECT_FALSE(d->newIterator(ZaRx::DictIterType(3)));
  auto it = d->newIterator(ZaRx::kDictIdOrder);
  EXPECT_TRUE(it->setPosition(d->getAt(L"c")));
  EXPECT_EQ(it->name(), ZaString(L"c"));
  EXPECT_FALSE(it->next());
  EXPECT_FALSE(it->setPosition(ZaDbObjectId()));
  EXPECT_EQ(thrownCode([&] { d->dictImpl()->__getItemAt__(3); }), eInvalidIndex);
}

// Suggested names that are taken, too long, or built from the wrong part.
TEST(ZaDbDictionary, SuggestName) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"Style", f.resident(0x10));
  d->setAt(L"Style_1", f.resident(0x11));
  d->setAt(L"Layout", f.resident(0x12));
  d->setAt(L"L", f.resident(0x13));
  struct Case {
    const wchar_t* candidate;
    int max;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"C:/plot/Style.ctb", 255, L"Style_2"},
      {L"C:\\plot\\Free.ctb", 255, L"Free"},
      {L"Layout", 6, L"Layo_1"},
      {L"Layout", 1, L""},
      {L"a.b/c", 255, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(d->suggestName(c.candidate, c.max), ZaString(c.expected)) << c.candidate;
}

// Un-erasing re-adding an entry, or erasing leaving it in place.
TEST(ZaDbDictionary, ErasedReaction) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  ZaDbObject* a = f.resident(0x10);
  d->setAt(L"a", a);
  ZaDbSystemInternals::getImpl(d)->setOpenMode(ZaDb::kForNotify);
  d->erased(a, false);
  EXPECT_TRUE(d->has(L"a"));
  d->erased(a, true);
  EXPECT_FALSE(d->has(L"a"));
}

// Item positions, holes, flags or counter lost in an in-memory copy.
TEST(ZaDbDictionary, CopyFilerKeepsHolesAndState) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"a", f.resident(0x10));
  d->setAt(L"*", f.resident(0x11));
  d->setAt(L"c", f.resident(0x12));
  d->remove(L"a");
  d->setTreatElementsAsHard(true);
  d->setMergeStyle(ZaDb::kDrcMangleName);
  auto filer = zadbCreateCopyFiler(&f.db, 0);
  ASSERT_EQ(d->dwgOutFields(filer.get()), eOk);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaDbDictionary* copy = f.resident<ZaDbDictionary>(0x200);
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->dictImpl()->items().size(), 3u);
  EXPECT_EQ(copy->numEntries(), 2u);
  EXPECT_TRUE(copy->isTreatElementsAsHard());
  EXPECT_EQ(copy->mergeStyle(), ZaDb::kDrcMangleName);
  EXPECT_EQ(copy->dictImpl()->m_anonymousCounter, 1u);
  EXPECT_EQ(copy->getAt(L"C"), d->getAt(L"c"));
  ZaDbObjectId second;
  EXPECT_TRUE(copy->dictImpl()->getAt(1, second));
  EXPECT_EQ(second, d->getAt(L"*A1"));
}

// Version-dependent fields written in the wrong versions; holes carried into
// files; anonymous names not renumbered on load.
TEST(ZaDbDictionary, FileFieldsByVersion) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"*x", f.resident(0x10));
  d->setAt(L"gone", f.resident(0x11));
  d->remove(L"gone");
  struct Case {
    ZaDb::DwgVersion version;
    std::size_t headerBytes;  // after the common data: owner, no reactors, extension dictionary
  };
  for (Case c : {Case{ZaDb::kDHL_1015, 4 + 2 + 1}, Case{ZaDb::kDHL_1014, 4 + 1}, Case{ZaDb::kDHL_1012, 4}}) {
    TestController ctrl;
    ctrl.version = c.version;
    ctrl.db = &f.db;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    d->dwgOutFields(&out);
    // Two entries: "*A1" (2 + 6 bytes, 8-byte id) and a hole (2 bytes, null id).
    EXPECT_EQ(out.bytes.size(), 8 + 4 + 8 + c.headerBytes + 16 + 10) << c.version;
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    ZaDbDictionary* copy = f.resident<ZaDbDictionary>(0x300 + c.version);
    ASSERT_EQ(copy->dwgInFields(&in), eOk);
    EXPECT_EQ(copy->dictImpl()->items().size(), 1u);
    EXPECT_TRUE(copy->has(L"*A1"));
  }
}

/// The common object data of the current version: owner, no persistent
/// reactors, no extension dictionary, no data-storage data.
void writeCommonData(TestDwgFiler& filer) {
  filer.wrInt64(0);
  filer.wrInt32(0);
  filer.wrBool(true);
  filer.wrBool(false);
}

// Counts trusted before the data is there: a truncated stream must fail
// cleanly instead of allocating or reading past the end.
TEST(ZaDbDictionary, TruncatedStreamsFail) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"a", f.resident(0x10));
  TestController ctrl;
  ctrl.db = &f.db;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  d->dwgOutFields(&out);
  for (std::size_t cut : {std::size_t(10), out.bytes.size() - 1}) {
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes.assign(out.bytes.begin(), out.bytes.begin() + std::ptrdiff_t(cut));
    ZaDbDictionary* copy = f.resident<ZaDbDictionary>(0x400 + cut);
    EXPECT_NE(thrownCode([&] { copy->dwgInFields(&in); }), eOk) << cut;
  }
  TestDwgFiler huge;
  huge.ctrl = &ctrl;
  writeCommonData(huge);
  huge.wrInt32(0x7FFFFFFF);       // count
  huge.wrInt16(1);
  huge.wrUInt8(0);
  ZaDbDictionary* copy = f.resident<ZaDbDictionary>(0x500);
  EXPECT_EQ(thrownCode([&] { copy->dwgInFields(&huge); }), eDwgObjectImproperlyRead);
  TestDwgFiler negative;
  negative.ctrl = &ctrl;
  writeCommonData(negative);
  negative.wrInt32(-1);
  EXPECT_EQ(thrownCode([&] { copy->dwgInFields(&negative); }), eDwgObjectImproperlyRead);
}

// Wrong owner codes for the special names, defaults written, or a DXF
// round trip that loses entries.
TEST(ZaDbDictionary, DxfGroups) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  d->setAt(L"ACAD_SORTENTS", f.resident(0x10));
  d->setAt(L"acad_filter2", f.resident(0x11));
  d->setMergeStyle(ZaDb::kDrcNotApplicable);
  TestController ctrl;
  ctrl.db = &f.db;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(d->dxfOutFields(&out), eOk);
  EXPECT_EQ(out.codes(), (std::vector<int>{5, 330, 100, 3, 350, 3, 360}));
  EXPECT_EQ(out.items[2]->getString(), ZaString(L"AcDbDictionary"));
  EXPECT_EQ(out.items[3]->getString(), ZaString(L"acad_filter2"));  // name order
  out.defaults = true;
  d->setTreatElementsAsHard(true);
  out.items.clear();
  d->dxfOutFields(&out);
  EXPECT_EQ(out.codes(), (std::vector<int>{5, 330, 100, 280, 281, 3, 360, 3, 360}));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaDbDictionary* copy = f.resident<ZaDbDictionary>(0x600);
  ASSERT_EQ(copy->dxfInFields(&in), eOk);
  EXPECT_TRUE(copy->isTreatElementsAsHard());
  EXPECT_EQ(copy->mergeStyle(), ZaDb::kDrcNotApplicable);
  EXPECT_EQ(copy->getAt(L"acad_sortents"), d->getAt(L"ACAD_SORTENTS"));
  EXPECT_EQ(copy->numEntries(), 2u);
}

// Names too long or irregular for R14 files saved as they are, or made
// unique in a way that clobbers another entry.
TEST(ZaDbDictionary, R14SaveShortensNames) {
  DictFixture f;
  ZaDbDictionary* d = f.dict();
  std::wstring common(26, L'n');
  d->setAt((common + L"a234567890123x").c_str(), f.resident(0x10));
  d->setAt((common + L"b234567890123x").c_str(), f.resident(0x11));
  d->setAt(L"my layout", f.resident(0x12));
  d->setAt(L"MY_LAYOUT", f.resident(0x13));
  d->setAt(L"Short", f.resident(0x14));
  d->dictImpl()->decomposeForSave(d, ZaDb::kDwg, ZaDb::kDHL_1014);
  std::wstring upper(26, L'N');
  EXPECT_EQ(f.names(ZaRx::kDictIdOrder),
            (std::vector<std::wstring>{upper, upper.substr(0, 25) + L"0", L"my layout", L"MY_LAYOU0", L"SHORT"}));
}

// The hard-owner flag lost on an R13 round trip, or its marker left behind.
TEST(ZaDbDictionary, R13SaveCarriesTheHardOwnerFlag) {
  DictFixture f;
  f.db.addRegApp(L"ACAD");
  ZaDbDictionary* d = f.dict();
  d->setTreatElementsAsHard(true);
  d->dictImpl()->decomposeForSave(d, ZaDb::kDwg, ZaDb::kDHL_1012);
  d->dictImpl()->decomposeForSave(d, ZaDb::kDwg, ZaDb::kDHL_1012);  // added once only
  ZaSmartPtr<ZaResBuf> chain = d->xData(L"ACAD");
  ASSERT_TRUE(chain);
  std::vector<int> codes;
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) codes.push_back(rb->restype());
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1070}));
  EXPECT_EQ(chain->next()->getString(), ZaString(L"TREAT_AS_HARD"));
  d->setTreatElementsAsHard(false);
  d->dictImpl()->composeForLoad(d, ZaDb::kDwg, ZaDb::kDHL_1012);
  EXPECT_TRUE(d->isTreatElementsAsHard());
  EXPECT_FALSE(d->xData(L"ACAD"));
}

// Class names that real files do not carry, or a second registration taken.
TEST(ZaDbDictionary, Registration) {
  DictRuntime rt;
  EXPECT_EQ(ZaDbDictionary::desc()->name(), ZaString(L"AcDbDictionary"));
  EXPECT_EQ(ZaDbDictionary::desc()->dxfName(), ZaString(L"DICTIONARY"));
  EXPECT_EQ(ZaDbDictionary::desc()->getClassVersion(), ZaDb::kDHL_1012);
  EXPECT_TRUE(ZaDbDictionary::createObject()->isKindOf(ZaDbObject::desc()));
  EXPECT_EQ(thrownCode([] { ZaDbDictionary::rxInit(); }), eExtendedError);
}

}  // namespace zatest_ZaDbDictionaryTest

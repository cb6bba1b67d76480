// The DGN database object and its record: what a new database holds, its
// reference count and end, element addition and the handle choice, the
// design-file header data record, and model headers.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabasePE.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgDatabaseTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

// Writes the value low byte first whatever the host's byte order. The buffer is not grown and the
// index is not checked, so the caller must have sized it to at least at + 4.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
void put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
// The bits of the double are copied through memcpy, which avoids an aliasing cast, and then go out
// low byte first like any other 64-bit value.
void putDouble(Bytes& b, std::size_t at, double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, 8);
  put64(b, at, v);
}

class DgDatabase : public DgModuleTest {
 protected:
  // The pointer that create() returns lives only until the end of the expression. The cast's
  // result is what keeps the new object for the test.
  ZaDgDatabasePtr newDatabase() { return ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get()); }
  ZaDgElementPtr newElement() { return ZaDgElement::cast(ZaDgProxyElement::desc()->create().get()); }
  // Turns a thrown ZaError into its code so that a test can compare it. eOk means only that
  // nothing was thrown: a result that f returns is dropped, and exceptions of other types pass
  // through.
  template <class F>
  ZaResult codeOf(F f) {
    try {
      f();
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  }
};

class DgPeTestHost : public ZaDgHostAppServices {
 public:
  // The host is a local variable of the test, so counting does nothing here and no release can try
  // to delete it.
  void addRef() override {}
  void release() override {}
};

TEST_F(DgDatabase, TheDatabaseExtensionGivesTheServicesAndTheFileName) {
  ZaDgDatabasePtr db = newDatabase();
  DgPeTestHost host;
  db->setAppServices(&host);
  db->setFilename(L"/plans/site.dgn");
  ASSERT_EQ(db->queryX(ZaDbBaseDatabasePE::desc()), zadgDatabasePE());
  EXPECT_EQ(zadgDatabasePE()->appServices(db.get()), &host);
  EXPECT_STREQ(zadgDatabasePE()->getFilename(db.get()).c_str(), L"/plans/site.dgn");
  // The casts' references are given back.
  EXPECT_EQ(db->numRefs(), 2);
  // An element that is not a database is refused by an exception, not answered with an empty name.
  EXPECT_EQ(codeOf([&] { zadgDatabasePE()->getFilename(newElement().get()); }), eNotThatKindOfClass);
  EXPECT_EQ(codeOf([&] { zadgDatabasePE()->layouts(db.get()); }), eNotImplementedYet);
}

TEST(DgDatabaseModule, TheDatabaseExtensionIsTheSameObjectAfterARestart) {
  ScopedRxRuntime runtime;
  { zatest_DgTestModule::DgModuleScope first; }
  // Declared before db, so at the end of the test the database goes first, then the module, and
  // the runtime last.
  zatest_DgTestModule::DgModuleScope second;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  // The same static object after a restart.
  EXPECT_EQ(db->queryX(ZaDbBaseDatabasePE::desc()), zadgDatabasePE());
}

TEST_F(DgDatabase, ANewDatabaseHoldsItsDefaults) {
  ZaDgDatabasePtr db = newDatabase();
  ASSERT_FALSE(db.isNull());
  // One reference is the test's own pointer. The other is there from creation, yet it does not
  // keep the database alive once the last outside pointer is gone, as the lifetime test below
  // shows.
  EXPECT_EQ(db->numRefs(), 2);
  EXPECT_TRUE(db->isPersistent());
  // The database is itself an element with an id. Its handle has all 64 bits set, its stub leads
  // back to the same object, and it has no owner.
  EXPECT_EQ(std::uint64_t(db->elementId().getHandle()), ~std::uint64_t(0));
  EXPECT_EQ(db->elementId().stub()->object(), db.get());
  EXPECT_TRUE(db->ownerId().isNull());
  // Starts at a value that is not the answer, so the check for 0 proves that the call writes its
  // out parameter.
  std::uint32_t minor = 99;
  EXPECT_EQ(db->getOriginalFileVersion(&minor), 8u);
  EXPECT_EQ(minor, 0u);
  const ZaDgDatabaseImpl* r = db->dbImpl();
  EXPECT_STREQ(r->m_paperName.c_str(), L"ISO_A4_(210.00_x_297.00_MM)");
  const double expected[] = {210, 297, 20, 20, 7.5, 7.5, 0, 0, 100, 100};
  const double actual[] = {r->m_paperWidth, r->m_paperHeight, r->m_marginTop, r->m_marginBottom, r->m_marginLeft,
                           r->m_marginRight, r->m_plotWindow[0], r->m_plotWindow[1], r->m_plotWindow[2],
                           r->m_plotWindow[3]};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
  EXPECT_EQ(r->m_plotPaperUnits, 1);
  EXPECT_EQ(r->GetWorkingUnit(), ZaDgModel::kWuUnitOfResolution);
  EXPECT_EQ(r->m_headerData.getHighestModelId(), -1);
  EXPECT_EQ(r->m_headerData.getNextTextNode(), 1u);
  EXPECT_EQ(r->m_sessionInformation.data().length(), 208u);
  EXPECT_EQ(r->m_manifest.data().length(), 276u);
  EXPECT_EQ(r->m_manifest.data()[0], 0x10);
  EXPECT_EQ(db->getHandseed(), ZaDbHandle(1u));
  // A database that comes from create() already has its defaults, and a further initialize() is
  // refused.
  EXPECT_EQ(codeOf([&] { db->initialize(); }), eInvalidContext);
}

TEST_F(DgDatabase, TheLastPointerEndsTheDatabaseAndLetsItsElementsGo) {
  // Declared outside the inner block so that it outlives the database and can be examined
  // afterwards.
  ZaDgElementPtr element = newElement();
  {
    ZaDgDatabasePtr db = newDatabase();
    ZaDgElementId id = db->addZaDgElement(element.get());
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(element->isDBRO());
    EXPECT_EQ(element->database(), db.get());
    EXPECT_EQ(db->getElementId(id.getHandle()), id);
  }
  EXPECT_FALSE(element->isDBRO());
  // The one reference left is the test's own pointer, so the ended database has given back its
  // hold on the element.
  EXPECT_EQ(element->numRefs(), 1);
}

TEST_F(DgDatabase, AddingAnElementAnswersForNullResidentAndForeignElements) {
  ZaDgDatabasePtr db = newDatabase(), other = newDatabase();
  ZaDgElementPtr element = newElement();
  EXPECT_TRUE(db->addZaDgElement(nullptr).isNull());
  EXPECT_EQ(db->dbImpl()->approxNumElements(), 0u);
  ASSERT_FALSE(db->addZaDgElement(element.get()).isNull());
  // Adding again to the same database quietly gives a null id, while adding to another database
  // throws.
  EXPECT_TRUE(db->addZaDgElement(element.get()).isNull());
  EXPECT_EQ(codeOf([&] { other->addZaDgElement(element.get()); }), eAlreadyInDb);
  // The element already lives in db, but the missing database is what gets reported.
  EXPECT_EQ(codeOf([&] { ZaDgDatabaseImpl::addElement(nullptr, element.get(), ZaDbHandle(), true); }), eNoDatabase);
}

TEST_F(DgDatabase, AComplexElementBringsItsComponentsAlong) {
  ZaDgDatabasePtr db = newDatabase();
  ZaDgElementPtr cell = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create().get());
  ZaDgElementPtr inner = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create().get());
  ZaDgElementPtr a = newElement(), b = newElement();
  // The nesting is built before anything is resident: cell holds a and inner, and inner holds b.
  // The single add of cell must then reach two levels down.
  inner->impl()->add(b.get());
  cell->impl()->add(a.get());
  cell->impl()->add(inner.get());
  ZaDgElementId id = db->addZaDgElement(cell.get());
  ASSERT_FALSE(id.isNull());
  std::vector<ZaDgElement*> components;
  for (ZaDgElementIteratorPtr it = cell->impl()->createIterator(); !it->done(); it->step())
    components.push_back(it->item().openObject(ZaDg::kForRead).get());
  // The iterator gives direct components in the order they were added, so b, which sits one level
  // deeper, is not listed.
  EXPECT_EQ(components, (std::vector<ZaDgElement*>{a.get(), inner.get()}));
  for (ZaDgElement* e : {a.get(), inner.get(), b.get()}) EXPECT_TRUE(e->isDBRO());
  EXPECT_EQ(a->ownerId(), id);
  EXPECT_EQ(b->ownerId(), inner->elementId());
  EXPECT_EQ(db->dbImpl()->approxNumElements(), 4u);
}

TEST_F(DgDatabase, HandlesComeFromTheTreeAndTheHeadersHighestUniqueId) {
  ZaDgDatabasePtr db = newDatabase();
  ZaDgDatabaseImpl* r = db->dbImpl();
  ZaDgElementPtr a = newElement(), b = newElement(), c = newElement(), d = newElement();
  db->addZaDgElement(a.get(), ZaDgElementId(), ZaDbHandle(49u));
  EXPECT_EQ(r->handleTree().getNextAvailableHandle(), ZaDbHandle(50u));
  // The tree alone would offer 50, but the header's 100 is higher, so the next element gets 101
  // and the header moves up with it.
  r->m_headerData.setHighestUniqueId(100);
  EXPECT_EQ(db->addZaDgElement(b.get()).getHandle(), ZaDbHandle(101u));
  EXPECT_EQ(r->m_headerData.getHighestUniqueId(), 101u);
  // A taken handle gives way to the next free one.
  EXPECT_EQ(db->addZaDgElement(c.get(), ZaDgElementId(), ZaDbHandle(49u)).getHandle(), ZaDbHandle(102u));
  // The element's own record carries the handle it was really given, not the 49 that was asked
  // for.
  EXPECT_EQ(static_cast<CDGElementGeneral*>(c->impl())->GetElementID(), 102u);
  // A request below the handles already used changes nothing, so the highest id stays at 102.
  r->setNextAvailableHandle(ZaDbHandle(10u));
  EXPECT_EQ(r->m_headerData.getHighestUniqueId(), 102u);
  // The header keeps the last used id rather than the next one, so 500 is stored as 499 and the
  // following add receives 500.
  r->setNextAvailableHandle(ZaDbHandle(500u));
  EXPECT_EQ(r->m_headerData.getHighestUniqueId(), 499u);
  EXPECT_EQ(db->addZaDgElement(d.get()).getHandle(), ZaDbHandle(500u));
}

TEST_F(DgDatabase, LookingUpAHandleCreatesAStubOnlyWhenAsked) {
  ZaDgDatabasePtr db = newDatabase();
  EXPECT_TRUE(ZaDgDatabaseImpl::getElementId(db.get(), ZaDbHandle(), true).isNull());
  // Must run before the creating call below, which leaves a stub for handle 7 that a plain lookup
  // then finds.
  EXPECT_TRUE(ZaDgDatabaseImpl::getElementId(db.get(), ZaDbHandle(7u), false).isNull());
  ZaDgElementId made = ZaDgDatabaseImpl::getElementId(db.get(), ZaDbHandle(7u), true);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(db->getElementId(ZaDbHandle(7u)), made);
  EXPECT_EQ(made.stub()->object(), nullptr);
}

TEST_F(DgDatabase, TheUndoDisableCounterNeverGoesBelowZero) {
  ZaDgDatabasePtr db = newDatabase();
  ZaDgDatabaseImpl* r = db->dbImpl();
  // The return value is the count before the call. Here it is 0 and stays 0; the next call returns
  // 0 and raises it to 1, and the last returns 1 and brings it back to 0. A count of -1 would show
  // in the second call's result.
  EXPECT_EQ(r->disableUndoRecording(false), 0);
  EXPECT_FALSE(r->isUndoRecordingDisabled());
  EXPECT_EQ(r->disableUndoRecording(true), 0);
  EXPECT_TRUE(r->isUndoRecordingDisabled());
  EXPECT_EQ(r->disableUndoRecording(false), 1);
  EXPECT_FALSE(r->isUndoRecordingDisabled());
}

TEST_F(DgDatabase, AFileThatIsNoCompoundFileNeedsTheV7Module) {
  std::string path = ::testing::TempDir() + "dg_database_plain.dgn";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a compound file, padded well past the signature", f);
  std::fclose(f);
  ZaDgDatabasePtr db = newDatabase();
  try {
    db->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    FAIL() << "read";
  } catch (const ZaError& e) {
    // The drawing file does exist. The code is about the module named in the description, which is
    // needed for a file without the compound signature.
    EXPECT_EQ(e.code(), eFileNotFound) << e.description().c_str();
    EXPECT_NE(e.description().find(L"VN_Dgn7IO"), -1) << e.description().c_str();
  }
  // The loading flag has to be cleared on the way out through the exception too.
  EXPECT_FALSE(db->dbImpl()->m_fileLoading);
  std::remove(path.c_str());
}

TEST(DgDesignFileHeaderData, ReadsFieldsAndRefusesShortStreams) {
  struct Case {
    std::size_t size;
    ZaResult code;
  };
  // The last required field is the 32-bit word at 820, so 824 bytes are the least accepted and 823
  // fall one short. Longer streams are read as well.
  for (Case c : {Case{823, eInvalidInput}, Case{824, eOk}, Case{1596, eOk}, Case{2000, eOk}}) {
    Bytes b(c.size, 0);
    put32(b, 292, 2);
    put32(b, 296, 8);
    put32(b, 308, 5);
    put64(b, 316, 0x1234);
    // A save time that is not a number must read back as 0.0.
    putDouble(b, 324, std::numeric_limits<double>::quiet_NaN());
    // Guards the buffer of 823 bytes, where a word at 820 would run one byte past the end.
    if (c.size >= 824) put32(b, 820, 77);
    if (c.size >= 828) put32(b, 824, 9);
    ZaDgDesignFileHeaderData data;
    ZaResult code = eOk;
    try {
      data.read(b.data(), std::uint32_t(b.size()));
    } catch (const ZaError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.code) << c.size;
    if (code != eOk) continue;
    EXPECT_FALSE(data.getDefaultModelIs3D());
    EXPECT_EQ(data.getVersion(), 8u);
    EXPECT_EQ(data.getHighestModelId(), 5);
    EXPECT_EQ(data.getHighestUniqueId(), 0x1234u);
    EXPECT_EQ(data.getLastSaveTime(), 0.0);
    EXPECT_EQ(data.getPrimaryApplicationID(), 77u);
  }
}

/// A model header chunk: the 4096-byte block, the header element, then a
/// name linkage.
Bytes modelHeaderChunk(std::uint16_t type, std::uint32_t flags, const char* name) {
  Bytes link(12, 0);
  std::size_t textLength = std::strlen(name) + 1;
  link.insert(link.end(), name, name + textLength);
  while (link.size() % 8) link.push_back(0);
  // Sizes count 16-bit words. For "Sheet A" the text takes 8 bytes with its terminator, 12 + 8 =
  // 20 is padded to 24, and that makes 12 words. The first byte then holds 11, as the count leaves
  // out the first word; one byte is enough only for short names.
  std::uint32_t words = std::uint32_t(link.size() / 2);
  link[0] = std::uint8_t(words - 1);
  link[1] = 0x10;
  link[2] = 0xD2;
  link[3] = 0x56;
  put32(link, 4, 1);
  put32(link, 8, std::uint32_t(textLength));
  Bytes b(4096 + 500, 0);
  const std::size_t e = 4096;
  b[e + 4] = 66;
  // The element size in words, linkage included, less 2: for "Sheet A" (500 + 24) / 2 - 2 = 260.
  put32(b, e + 8, std::uint32_t((500 + link.size()) / 2 - 2));
  // The linkage offset in words, counted from byte 4 of the element: 4 + 2 * 248 = 500, exactly
  // where the linkage is appended.
  put32(b, e + 12, 248);
  put64(b, e + 20, 0x55);
  b[e + 38] = std::uint8_t(type);
  put32(b, e + 68, 1 | 2 << 3);
  put32(b, e + 72, flags);
  put32(b, e + 76, 1 | 2 << 3);
  putDouble(b, e + 84, 1000.0);
  putDouble(b, e + 92, 1.0);
  putDouble(b, e + 100, 1000.0);
  putDouble(b, e + 108, 1.0);
  putDouble(b, e + 116, 5.0);
  // With 1000 master units and 10000 units of resolution to a meter, one unit of resolution is
  // 1000 / 10000 = 0.1 master unit, the factor the test expects.
  putDouble(b, e + 228, 10000.0);
  putDouble(b, e + 236, 1.0);
  putDouble(b, e + 244, 1.0);
  b.insert(b.end(), link.begin(), link.end());
  return b;
}

TEST_F(DgDatabase, AModelHeaderGivesNameKindUnitsAndHandle) {
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  CDGModel* r = zadgModelImpl(model.get());
  EXPECT_EQ(r->m_modelHandle, CDGModel::kUnassignedHandle);
  EXPECT_EQ(r->loadModelHeader(nullptr, 0), eInvalidInput);
  Bytes chunk = modelHeaderChunk(1, 1, "Sheet A");
  // One byte less than the 4096-byte block plus the 500-byte element. The stated length decides,
  // although the buffer itself is longer.
  EXPECT_EQ(r->loadModelHeader(chunk.data(), 4595), eInvalidInput);
  ASSERT_EQ(r->loadModelHeader(chunk.data(), std::uint32_t(chunk.size())), eOk);
  EXPECT_STREQ(model->getName().c_str(), L"Sheet A");
  EXPECT_EQ(model->getType(), ZaDgModel::kSheetModel);
  EXPECT_TRUE(model->getModelIs3dFlag());
  EXPECT_EQ(r->m_modelHandle, 0x55u);
  EXPECT_EQ(model->getGlobalOrigin().x, 5.0);
  // 10000 units of resolution a meter, a master unit of a millimetre.
  EXPECT_DOUBLE_EQ(model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit), 0.1);
  // Loaded into the same model on purpose: the sheet type and the 3D flag of the first header must
  // not survive the second.
  Bytes drawing = modelHeaderChunk(0, 0x400, "D");
  ASSERT_EQ(r->loadModelHeader(drawing.data(), std::uint32_t(drawing.size())), eOk);
  EXPECT_EQ(model->getType(), ZaDgModel::kDrawingModel);
  EXPECT_FALSE(model->getModelIs3dFlag());
}

TEST_F(DgDatabase, TheModelEntryIdComesFromSevenCharacterBlockNames) {
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  CDGModel* r = zadgModelImpl(model.get());
  // A '#' and six hexadecimal digits: 0x1A is 26. The block name is built back from the number, so
  // its letters come out in lower case.
  r->setModelEntryId(L"#00001A");
  EXPECT_EQ(model->getEntryId(), 26u);
  EXPECT_STREQ(r->getModelBlockName().c_str(), L"#00001a");
  // Too short, a digit that is not hexadecimal, a wrong first character, and too long. After each
  // of them the id still reads 26.
  for (const wchar_t* name : {L"#1A", L"#00001G", L"X00001A", L"#000001A"}) {
    r->setModelEntryId(name);
    EXPECT_EQ(model->getEntryId(), 26u) << name;
  }
}
}  // namespace zatest_DgDatabaseTest

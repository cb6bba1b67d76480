// The element object and its ids: open modes, closing on release, stubs
// binding and letting elements go, opening through ids, erasing, and
// reading and writing a whole record.
#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_DgElementTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

/// A database stand-in: any object the stubs can point at.
class DgStubDatabase : public ZaRxObject {
 public:
  // Reference counting does nothing here because the tests keep this object on the stack or in the
  // fixture, where reaching a count of zero must not delete it.
  void addRef() override {}
  void release() override {}
};

/// A graphics element with fixed extents.
class DgBoxElement : public ZaDgGraphicsElement {
 public:
  // The display header is attached up front because dgnOut stores the range in it, and the writing
  // test reads the result back through GetRange.
  DgBoxElement() : ZaDgGraphicsElement(new CDGElementUnknownGraphics()) {
    static_cast<CDGElementGeneral*>(m_pImpl)->getElementHeader().AttachDisplayHeader();
  }
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override {
    extents.set(m_low, m_high);
    return eOk;
  }
  // These corners are public so that a test can move them between two writes. The fractions show
  // how each end is rounded: x runs from -1.5 to 10.2 and is stored as -2 with a size of 12.
  ZaGePoint3d m_low{-1.5, 2.0, 0.0}, m_high{10.2, 4.0, 0.0};
};

/// Counts its goodbyes; may detach another reactor when told.
class DgGoodbyeReactor : public ZaDgElementReactor {
 public:
  // Detaching another reactor from in here changes the element's reactor list while the goodbyes
  // are still being sent, which is the case the release test wants to exercise.
  void goodbye(const ZaDgElement* element) override {
    ++m_goodbyes;
    if (m_detach) element->removeReactor(m_detach);
  }
  int m_goodbyes = 0;
  ZaDgElementReactor* m_detach = nullptr;
};

// Ids and stubs hold plain pointers, so lifetime matters. The stubs are owned through unique_ptr,
// which keeps their addresses fixed when the vector grows, and m_db is declared before them so
// that it is destroyed after them.
class DgElementIds : public DgModuleTest {
 protected:
  /// A stub of the stand-in database holding a new proxy element.
  ZaDgStub* residentStub(std::uint64_t handle) {
    m_stubs.emplace_back(new ZaDgStub(&m_db, ZaDbHandle(handle)));
    // This pointer lets go when the function returns, which leaves the reference taken by the stub
    // as the only one. Tests that count references rely on that.
    ZaDgElementPtr element = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
    m_stubs.back()->bindObject(element.get());
    return m_stubs.back().get();
  }
  DgStubDatabase m_db;
  std::vector<std::unique_ptr<ZaDgStub>> m_stubs;
};

TEST(DgElement, AFreshElementIsOpenNewAndNotPersistent) {
  ScopedRxRuntime runtime;
  ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
  EXPECT_TRUE(element->isReadEnabled());
  EXPECT_TRUE(element->isWriteEnabled());
  EXPECT_TRUE(element->isNewObject());
  EXPECT_FALSE(element->isPersistent());
  EXPECT_EQ(element->getElementType(), 0u);
  EXPECT_EQ(element->getElementSubType(), 0xFFFFFFFFu);
  EXPECT_EQ(element->database(), nullptr);
  // Erasing is refused before anything else is tried, since there is no stub to carry the erased
  // state.
  EXPECT_EQ(element->erase(true), eNoDatabase);
  ZaGeExtents3d extents;
  EXPECT_EQ(element->getGeomExtents(extents), eNotApplicable);
  // The box is still inverted after the refused call, with its minimum at 1e20 and its maximum at
  // -1e20, so a caller can't mistake it for a measured one.
  EXPECT_EQ(extents.minPoint().x, 1e20);
  EXPECT_EQ(extents.maxPoint().z, -1e20);
  EXPECT_EQ(element->impl()->getLastModifiedTime(), 0.0);
  EXPECT_ZA_ERROR(element->impl()->setLastModifiedTime(1.0), eNotImplementedYet);
  EXPECT_ZA_ERROR(element->setOwnerId(ZaDgElementId()), eNotInDatabase);
}

TEST(DgElement, OpenModesAccumulate) {
  ScopedRxRuntime runtime;
  ZaDgElementImpl record;
  // Closing clears the state a new record starts with, so the checks below begin from flags of
  // zero.
  record.setOpenMode(ZaDg::kNotOpen);
  EXPECT_EQ(record.flags(), 0);
  EXPECT_EQ(record.transactionContext(0), -1);
  // Opening for notify counts as write access and also raises a flag of its own, so getOpenMode
  // alone can't tell the two apart.
  record.setOpenMode(ZaDg::kForNotify);
  EXPECT_EQ(record.getOpenMode(), ZaDg::kForWrite);
  EXPECT_TRUE(record.hasFlag(ZaDgElementFlags::kNotifyEnabled));
  record.setOpenMode(ZaDg::kNotOpen);
  record.setOpenMode(ZaDg::kForRead);
  EXPECT_EQ(record.getOpenMode(), ZaDg::kForRead);
  // The three bits make 0x2201. Closing drops 0x0200 together with the read mode and keeps 0x2001,
  // so some flags outlive an open and others last only as long as it does.
  record.setFlag(0x2000 | 0x0001 | 0x0200, true);
  record.setOpenMode(ZaDg::kNotOpen);
  EXPECT_EQ(record.flags(), 0x2001);
  // Only the change from unmodified to modified touches the range flag. The steps below clear that
  // flag by hand and repeat the call to show that it is not raised again.
  record.setModified(true);
  EXPECT_TRUE(record.hasFlag(ZaDgElementFlags::kModified));
  record.setRangeModifiedFlag(false);
  record.setModified(true);  // already set: the range flag stays
  EXPECT_FALSE(record.isRangeModified());
  record.setModified(false);
  EXPECT_FALSE(record.isRangeModified());
  EXPECT_FALSE(record.hasFlag(ZaDgElementFlags::kModified));
}

TEST_F(DgElementIds, NullIdsAndOrder) {
  ZaDgElementId a, b;
  EXPECT_TRUE(a == b);
  ZaDgElementId set(residentStub(5));
  // A null id sorts before an id with a stub, so ordered containers can hold both.
  EXPECT_TRUE(a < set);
  // A null id counts as erased, so code that skips erased ids skips null ones as well.
  EXPECT_TRUE(a.isErased());
  EXPECT_EQ(std::uint64_t(a.getHandle()), 0u);
  ZaSmartPtr<ZaDgElement> opened;
  // The two ways of opening differ in how they fail: openObject returns the code, while
  // safeOpenObject, whose result is the element itself, raises it as an error.
  EXPECT_EQ(a.openObject(opened, ZaDg::kForRead), eNullObjectId);
  EXPECT_ZA_ERROR(a.safeOpenObject(), eNullObjectId);
}

TEST_F(DgElementIds, AResidentElementClosesWhenItsLastUserLetsGo) {
  ZaDgElementId id(residentStub(0x20));
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  ASSERT_FALSE(element.isNull());
  EXPECT_TRUE(element->isDBRO());
  EXPECT_EQ(element->database(), &m_db);
  // One reference belongs to the stub and one to the pointer returned by openObject. The element
  // counts as in use while there are more than the stub's.
  EXPECT_EQ(element->numRefs(), 2);
  // The plain pointer stays valid after the release below because the stub still holds its
  // reference.
  ZaDgElement* raw = element.get();
  // The count falls from 2 to 1, and that is what closes the element. No explicit close call is
  // made, so keeping a smart pointer longer than needed also keeps the element open.
  element.release();
  EXPECT_EQ(raw->impl()->getOpenMode(), ZaDg::kNotOpen);
  // The first close also ends the new state, so a later open finds an ordinary resident element.
  EXPECT_FALSE(raw->isNewObject());
  EXPECT_EQ(raw->numRefs(), 1);
  // Read then write: the modes add up.
  element = id.openObject(ZaDg::kForRead);
  // The first pointer still holds the element open for read. Both pointers share one element and
  // one open mode, so the write access gained here applies to the earlier reader too.
  ZaDgElementPtr writer = id.openObject(ZaDg::kForWrite);
  EXPECT_EQ(writer->impl()->getOpenMode(), ZaDg::kForWrite);
}

TEST_F(DgElementIds, ErasedIdsOpenOnlyWhenAsked) {
  ZaDgElementId id(residentStub(0x21));
  // The erased state is kept on the stub, not in the element, so setting it here is enough to make
  // the id refuse an ordinary open.
  id.stub()->setFlag(ZaDbStub::kStubErased, true);
  ZaSmartPtr<ZaDgElement> element;
  EXPECT_EQ(id.openObject(element, ZaDg::kForRead, false), eWasErased);
  // The stub holds the element, closed, before it is opened erased.
  static_cast<ZaDgElement*>(id.stub()->object())->impl()->setOpenMode(ZaDg::kNotOpen);
  EXPECT_EQ(id.openObject(element, ZaDg::kForRead, true), eOk);
  // The element remembers that it was already erased when opened, which sets it apart from one
  // erased during the present open.
  EXPECT_TRUE(element->impl()->hasFlag(ZaDgElementFlags::kErasedAtOpen));
  // This flag makes the open fail although the stub still has its element in memory.
  id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk, true);
  EXPECT_EQ(id.openObject(element, ZaDg::kForRead, true), eLoadFailed);
  // The pointer held the element from the successful open above. A failed open empties it, so the
  // caller is not left with a stale element.
  EXPECT_TRUE(element.isNull());
  id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk, false);
}

TEST_F(DgElementIds, RedirectedIdsReportTheirTarget) {
  DgStubDatabase other;
  // The target is declared before the stub that points to it and is therefore destroyed after it.
  // The redirection holds just a plain address.
  ZaDgStub target(&other, ZaDbHandle(0x99));
  ZaDgStub redirected(&m_db, ZaDbHandle(0x11));
  redirected.setFlag(ZaDbStub::kStubRedirected, true);
  // The flag alone says that the id is redirected; where it leads is stored separately as
  // auxiliary data, so both have to be set.
  redirected.setData(ZaDbStub::kStubAuxRedirect, &target);
  ZaDgElementId id(&redirected);
  // The plain queries follow the redirection and answer for the target, here the other database
  // and handle 0x99. The original and non-forwarded variants answer for the stub itself, with m_db
  // and 0x11.
  EXPECT_EQ(id.database(), &other);
  EXPECT_EQ(id.originalDatabase(), &m_db);
  EXPECT_EQ(std::uint64_t(id.getHandle()), 0x99u);
  EXPECT_EQ(std::uint64_t(id.getNonForwardedHandle()), 0x11u);
  EXPECT_TRUE(id.convertToRedirectedId() == ZaDgElementId(&target));
  EXPECT_TRUE(id == ZaDgElementId(&target));  // different databases compare after redirection
  redirected.getData(ZaDbStub::kStubAuxRedirect, true);
}

TEST_F(DgElementIds, StubsBindAndLetGo) {
  ZaDgStub* stub = residentStub(0x30);
  ZaDgElement* element = static_cast<ZaDgElement*>(stub->object());
  // Only the stub references the element: it stays bound.
  stub->detachObject();
  EXPECT_EQ(stub->object(), element);
  // This adds a second reference, so the element survives when the stub lets go of it further
  // down.
  ZaDgElementPtr user(element);
  stub->setFlag(ZaDbStub::kStubAnyErased, true);
  // Binding clears the erased marks even when the element is the one already bound, because a stub
  // with a live element can't also be erased.
  stub->bindObject(element);
  EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubErased | ZaDbStub::kStubPermanentlyErased));
  stub->erasePermanently();
  EXPECT_EQ(stub->object(), nullptr);
  EXPECT_FALSE(user->isPersistent());
  // The count went from 2 to 1: the permanent erase gave up the stub's reference, and the element
  // lives on through this pointer alone, without a database.
  EXPECT_EQ(user->numRefs(), 1);
}

TEST_F(DgElementIds, ErasingTwiceAndPermanently) {
  ZaDgElementId id(residentStub(0x40));
  ZaDgElementPtr element = id.openObject(ZaDg::kForWrite);
  // Passing false to an element that is not erased is accepted and changes nothing, so the element
  // is still resident for the next call.
  EXPECT_EQ(element->erase(false), eOk);
  // In this setup the erase is permanent at once: the element leaves its database and the stub
  // keeps the mark.
  EXPECT_EQ(element->erase(true), eOk);
  EXPECT_FALSE(element->isPersistent());
  EXPECT_TRUE(id.stub()->hasFlag(ZaDbStub::kStubPermanentlyErased));
  // The element no longer belongs to a database, so it answers just as a fresh one does.
  EXPECT_EQ(element->erase(true), eNoDatabase);
}

TEST_F(DgElementIds, OwnersTakeTheRangeFlagAndTheComplexComponentBit) {
  // The owner gets its stub by hand because residentStub makes a simple proxy, while this test
  // needs an element of a complex class.
  ZaDgStub* ownerStub = m_stubs.emplace_back(new ZaDgStub(&m_db, ZaDbHandle(0x50))).get();
  // The temporary pointer is gone at the end of this statement; the stub's own reference keeps the
  // owner alive.
  ownerStub->bindObject(ZaDgElement::cast(ZaDgComplexProxyGraphicsElement::desc()->create()).get());
  ZaDgElementId id(residentStub(0x51));
  ZaDgElementPtr child = id.openObject(ZaDg::kForWrite);
  // The value is saved rather than assumed, because the rule is that setting an owner leaves this
  // flag as it was, whatever that is.
  bool graphics = child->isModifiedGraphics();
  child->setOwnerId(ZaDgElementId(ownerStub));
  EXPECT_EQ(child->isModifiedGraphics(), graphics);
  EXPECT_TRUE(child->ownerId() == ZaDgElementId(ownerStub));
  ZaDgElementPtr owner = ZaDgElementId(ownerStub).openObject(ZaDg::kForWrite);
  // The owner's flag is cleared first, so finding it raised below proves that the child's change
  // travelled upwards.
  owner->impl()->setRangeModifiedFlag(false);
  child->impl()->setRangeModifiedFlag(true);
  EXPECT_TRUE(owner->impl()->isRangeModified());
  ZaDgRecordWriter out;
  child->dgnOut(out);
  // Byte 7 of the record has 0x40 set because the owner is complex. The same byte carries the 0x10
  // mark for the display header.
  EXPECT_EQ(out.data()[7] & 0x40, 0x40);
}

TEST_F(DgElementIds, HandingOverAnIdAndSwappingIds) {
  ZaDgElementId id(residentStub(0x60));
  ZaDgElementPtr old = id.openObject(ZaDg::kForWrite);
  old->impl()->persistentReactors().append(ZaDgElementId(residentStub(0x61)));
  ZaDgElementPtr fresh = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  // The handover works only from a resident element to one outside the database. The opposite
  // direction is refused, and the failed attempt leaves both usable for the real call below.
  EXPECT_ZA_ERROR(fresh->handOverTo(old.get()), eIllegalReplacement);
  // The stub, the unique id and the persistent reactors all move to the new element, and the old
  // one is left as a new object without a database.
  old->handOverTo(fresh.get());
  EXPECT_TRUE(fresh->elementId() == id);
  EXPECT_EQ(id.stub()->object(), fresh.get());
  EXPECT_FALSE(old->isPersistent());
  EXPECT_TRUE(old->impl()->persistentReactors().isEmpty());
  EXPECT_EQ(fresh->impl()->persistentReactors().length(), 1u);
  EXPECT_EQ(fresh->impl()->getUniqueId(), 0x60u);
  EXPECT_TRUE(old->isNewObject());
  ZaDgElementPtr reopened = id.openObject(ZaDg::kForRead);
  EXPECT_EQ(reopened.get(), fresh.get());

  ZaDgElementId other(residentStub(0x62));
  // The mark is put on the stub before the swap to show that it stays with the id: afterwards this
  // id is still erased, although it now leads to a different element.
  other.stub()->setFlag(ZaDbStub::kStubErased, true);
  ZaDgElement* second = static_cast<ZaDgElement*>(other.stub()->object());
  fresh->swapIdWith(other);
  EXPECT_TRUE(fresh->elementId() == other);
  EXPECT_TRUE(second->elementId() == id);
  EXPECT_EQ(fresh->impl()->getUniqueId(), 0x62u);
  EXPECT_TRUE(other.stub()->hasFlag(ZaDbStub::kStubErased));
  EXPECT_FALSE(id.stub()->hasFlag(ZaDbStub::kStubErased));
  DgStubDatabase elsewhere;
  ZaDgStub foreign(&elsewhere, ZaDbHandle(0x70));
  foreign.bindObject(ZaDgElement::cast(ZaDgProxyElement::desc()->create()).get());
  // Both ids must belong to the same database. The old element below fails earlier, since the
  // handover left it with no database at all.
  EXPECT_ZA_ERROR(fresh->swapIdWith(ZaDgElementId(&foreign)), eWrongDatabase);
  EXPECT_ZA_ERROR(old->swapIdWith(other), eNoDatabase);
  foreign.setObject(nullptr);
}

TEST_F(DgElementIds, WritingAGraphicsElementStoresItsRangeWhenModified) {
  m_stubs.emplace_back(new ZaDgStub(&m_db, ZaDbHandle(0x90)));
  ZaSmartPtr<DgBoxElement> box(new DgBoxElement(), kZaRxObjAttach);
  m_stubs.back()->bindObject(box.get());
  ZaDgRecordWriter out;
  box->dgnOut(out);
  // This points into the live header, so it can be read again after each write below.
  const Dgn8::SIntRange3D* range = static_cast<CDGElementGeneral*>(box->impl())->getElementHeader().GetRange();
  // The low end of -1.5 becomes -2 and the high end of 10.2 becomes 10. The range keeps the low
  // corner and a size, not two corners, hence 10 - (-2) = 12 in x and 4 - 2 = 2 in y.
  EXPECT_EQ(range->lowX, -2);
  EXPECT_EQ(range->lowY, 2);
  EXPECT_EQ(range->extX, 12);
  EXPECT_EQ(range->extY, 2);
  // Extents beyond the integer range leave the stored range alone.
  box->m_high = ZaGePoint3d(2e19, 4.0, 0.0);
  // The flag is raised by hand so that the unchanged 12 comes from the refused extents and not
  // from a skipped computation.
  box->impl()->setRangeModifiedFlag(true);
  box->dgnOut(out);
  EXPECT_EQ(range->extX, 12);
  // Nothing is recomputed while the range is not marked modified.
  box->m_high = ZaGePoint3d(100.0, 4.0, 0.0);
  box->impl()->setRangeModifiedFlag(false);
  box->dgnOut(out);
  // A recomputation would have given 100 - (-2) = 102.
  EXPECT_EQ(range->extX, 12);
}

TEST_F(DgElementIds, TheLastReleaseSaysGoodbyeToTheReactorsStillAttached) {
  ZaSmartPtr<DgGoodbyeReactor> first = ZaRxObjectImpl<DgGoodbyeReactor>::createObject();
  ZaSmartPtr<DgGoodbyeReactor> second = ZaRxObjectImpl<DgGoodbyeReactor>::createObject();
  ZaSmartPtr<DgGoodbyeReactor> removed = ZaRxObjectImpl<DgGoodbyeReactor>::createObject();
  {
    // The inner block makes the element go away at its closing brace, before the goodbyes are
    // counted.
    ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
    element->addReactor(first.get());
    element->addReactor(second.get());
    // A reactor added twice is listed twice. Four additions less one removal leave the three
    // entries expected below, with this reactor in the list once.
    element->addReactor(second.get());
    element->addReactor(removed.get());
    // The first reactor will detach this one during its own goodbye. It was added last and is not
    // reached before that, so it must not be told any more.
    first->m_detach = removed.get();
    element->removeReactor(second.get());
    ZaArray<ZaDgElementReactorPtr> reactors;
    element->getTransientReactors(reactors);
    EXPECT_EQ(reactors.length(), 3u);
    // The test reactors report the base class as theirs; the derived model
    // reactor class matches none of them.
    EXPECT_EQ(ZaDgElementReactor::findReactor(element.get(), ZaDgElementReactor::desc()).get(), first.get());
    EXPECT_EQ(ZaDgElementReactor::findReactor(element.get(), ZaDgModelReactor::desc()).get(), nullptr);
  }
  EXPECT_EQ(first->m_goodbyes, 1);
  EXPECT_EQ(second->m_goodbyes, 1);
  EXPECT_EQ(removed->m_goodbyes, 0);
  // Only the test's own pointer is left, so the element has given back whatever it held.
  EXPECT_EQ(first->numRefs(), 1);
}

TEST_F(DgElementIds, PersistentReactorsKeepTheGraphicsBit) {
  ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
  ZaDgElementId reactor(residentStub(0xA0));
  EXPECT_FALSE(element->isModifiedGraphics());
  element->addPersistentReactor(reactor);
  // Additions are counted: after two of them the first removal leaves the reactor attached and the
  // second takes it off. Callers must therefore pair each add with a remove.
  element->addPersistentReactor(reactor);
  EXPECT_TRUE(element->hasPersistentReactor(reactor));
  element->removePersistentReactor(reactor);
  EXPECT_TRUE(element->hasPersistentReactor(reactor));
  element->removePersistentReactor(reactor);
  EXPECT_FALSE(element->hasPersistentReactor(reactor));
  EXPECT_FALSE(element->isModifiedGraphics());
  // Changing the list of reactors needs write access, even though it leaves the graphics flag
  // untouched.
  element->impl()->setOpenMode(ZaDg::kNotOpen);
  EXPECT_ZA_ERROR(element->addPersistentReactor(reactor), eNotOpenForWrite);
}

TEST_F(DgElementIds, DatabaseDefaultsNeedADatabaseAndOnlyOne) {
  ZaDgElementPtr loose = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  EXPECT_ZA_ERROR(loose->setDatabaseDefaults(nullptr), eNoDatabase);
  // This records the database without making the element resident, which is why the call below
  // fails over the different database and not because the element is already in one.
  loose->setDatabaseDefaults(&m_db);
  EXPECT_EQ(loose->database(), &m_db);
  DgStubDatabase other;
  EXPECT_ZA_ERROR(loose->setDatabaseDefaults(&other), eWrongDatabase);
  ZaDgElementPtr resident = ZaDgElementId(residentStub(0x80)).openObject(ZaDg::kForWrite);
  // A resident element is refused even when the database given is its own.
  EXPECT_ZA_ERROR(resident->setDatabaseDefaults(&m_db), eAlreadyInDb);
}

TEST_F(DgElementIds, ARecordReadsAndWritesThroughItsElement) {
  // A record of a type without a class: headers, 10 field bytes (with the
  // pad to a word), then one linkage.
  Bytes record(108, 0);
  record[4] = 29;               // type
  record[7] = 0x10;             // display header follows
  // Sizes are counted in 16-bit words after the first 4 bytes: 108 header bytes, 12 field bytes
  // and 8 linkage bytes make 128, so (128 - 4) / 2 = 62.
  record[8] = (128 - 4) / 2;    // words to follow
  // The fixed part leaves out the linkage: 108 + 12 = 120 bytes give 58 words, which also tells
  // the reader where the linkages begin.
  record[12] = (120 - 4) / 2;   // fixed part of 120 bytes
  record[16] = 64;              // level
  record[44] = 0x00, record[45] = 0x08;  // 3D
  for (int i = 0; i < 12; ++i) record.push_back(std::uint8_t(i + 1));
  // Values are stored low byte first. The leading 3 counts the words after the first one, 2 + 3 *
  // 2 = 8 bytes, and 0xD4, 0x56 read as the id 0x56D4 looked up below.
  const std::uint8_t linkage[8] = {0x03, 0x10, 0xD4, 0x56, 9, 9, 9, 9};
  record.insert(record.end(), linkage, linkage + 8);
  ZaDgElementPtr element = zadgElementFromRecord(record.data(), std::uint32_t(record.size()));
  ASSERT_FALSE(element.isNull());
  EXPECT_EQ(element->isA(), ZaDgProxyGraphicsElement::desc());
  EXPECT_EQ(element->getElementType(), 29u);
  EXPECT_TRUE(element->impl()->hasLinkages(0x56D4));
  ZaDgRecordWriter out;
  element->dgnOut(out);
  // The record must come back byte for byte, including the fields of a type that has no class, or
  // saving a file would lose data.
  EXPECT_EQ(Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length()), record);
  // A new linkage changes the sizes the header is written with.
  const std::uint8_t more[4] = {1, 2, 3, 4};
  // The linkage takes 4 bytes of header and 4 of data, so the record grows from 128 to 136 bytes.
  // The total becomes 66 words, while the fixed part stays at 58.
  element->addLinkage(0x1234, more, 4, false);
  ZaDgRecordWriter grown;
  element->dgnOut(grown);
  ASSERT_EQ(grown.data().length(), 136u);
  EXPECT_EQ(grown.data()[8], (136 - 4) / 2);
  EXPECT_EQ(grown.data()[12], (120 - 4) / 2);
}
}  // namespace zatest_DgElementTest

// Block begin and end markers: the block header they carry in DXF and the
// anonymous block name they carry in DWG files.
#include <gtest/gtest.h>

#include <cwchar>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_blockbegin {
struct BeginRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
};

/// A database with a block table (no standard records) that keeps erased
/// objects.
struct BeginFixture {
  BeginRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabase, kZaRxObjAttach};
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::createObject();
  TestController ctrl;
  BeginFixture() {
    zaTestKeepErasedObjects(db.get());
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(table.get());
    ctrl.db = db.get();
  }
  ZaSmartPtr<ZaDbBlockTableRecord> addBlock(const wchar_t* name) {
    auto block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    table->add(block.get());
    return block;
  }
  ZaSmartPtr<ZaDbBlockBegin> beginOf(ZaDbBlockTableRecord* block) {
    auto begin = ZaDbBlockBegin::createObject();
    db->addZaDbObject(begin.get());
    begin->setOwnerId(block->objectId());
    return begin;
  }
};

/// The value of the first group `code` after the subclass marker.
const ZaResBuf* groupAfterMarker(const TestDxfFiler& filer, int code) {
  bool inBegin = false;
  for (const auto& rb : filer.items) {
    if (rb->restype() == 100)
      inBegin = rb->getString() == ZaString(ZaDbFileLiterals::kBlockBeginClassName);
    else if (inBegin && rb->restype() == code)
      return rb.get();
  }
  return nullptr;
}

// Catches flags of external references written for plain blocks, group 71
// written for a loaded block, and a missing name or base point.
TEST(ZaDbBlockBegin, DxfHeaderGroupsOfTheOwningBlock) {
  BeginFixture fx;
  struct Row {
    const char* what;
    std::uint8_t flags;
    bool unloaded;
    int group70;
    bool has71;
  };
  const Row rows[] = {
      {"anonymous with attributes", 0x03, false, 0x03, false},
      {"plain block drops the xref-only bits", 0x03 | 0x08 | 0x20 | 0x40, false, 0x03, false},
      {"overlaid resolved xref", 0x04 | 0x08 | 0x20, false, 0x2C, false},
      {"unloaded xref", 0x04, true, 0x04, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock((L"B" + std::to_wstring(n++)).c_str());
    block->blockImpl()->m_flags = row.flags;
    block->blockImpl()->m_state = row.unloaded ? ZaDbBlockTableRecordImpl::kUnloaded : 0;
    block->setOrigin(ZaGePoint3d(1, 2, 3));
    ZaSmartPtr<ZaDbBlockBegin> begin = fx.beginOf(block.get());
    TestDxfFiler out;
    out.ctrl = &fx.ctrl;
    ASSERT_EQ(begin->dxfOutFields(&out), eOk);
    ASSERT_NE(groupAfterMarker(out, 70), nullptr);
    EXPECT_EQ(groupAfterMarker(out, 70)->getInt16(), row.group70);
    EXPECT_EQ(groupAfterMarker(out, 71) != nullptr, row.has71);
    EXPECT_EQ(groupAfterMarker(out, 2)->getString(), block->getName());
    EXPECT_EQ(groupAfterMarker(out, 3)->getString(), block->getName());
    EXPECT_EQ(groupAfterMarker(out, 10)->getPoint3d(), ZaGePoint3d(1, 2, 3));
  }
}

// Catches a "BLOCK" naming a missing block that is dropped instead of
// created (and reported), and header values that do not reach the block.
TEST(ZaDbBlockBegin, DxfReadFillsOrCreatesTheNamedBlock) {
  BeginFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> source = fx.addBlock(L"Gate");
  source->blockImpl()->m_flags = 0x04;
  source->blockImpl()->m_state = ZaDbBlockTableRecordImpl::kUnloaded;
  source->setPathName(L"site.dwg");
  source->setComments(L"the gate");
  source->setOrigin(ZaGePoint3d(5, 6, 0));
  TestDxfFiler out;
  out.ctrl = &fx.ctrl;
  ASSERT_EQ(fx.beginOf(source.get())->dxfOutFields(&out), eOk);
  source->setName(L"OldGate");

  ZaAuditInfo audit;
  audit.setFixErrors(true);
  fx.ctrl.audit = &audit;
  TestDxfFiler in;
  in.ctrl = &fx.ctrl;
  in.items = out.items;
  auto begin = ZaDbBlockBegin::createObject();
  fx.db->addZaDbObject(begin.get());
  ASSERT_EQ(begin->dxfInFields(&in), eOk);
  const ZaDbObjectId created = fx.db->blockIdOf(L"Gate");
  ASSERT_FALSE(created.isNull());
  EXPECT_EQ(begin->ownerId(), created);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.numFixes(), 1);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(created.openObject().get());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->pathName(), ZaString(L"site.dwg"));
  EXPECT_EQ(block->comments(), ZaString(L"the gate"));
  EXPECT_EQ(block->origin(), ZaGePoint3d(5, 6, 0));
  EXPECT_TRUE(block->blockImpl()->testFlag(ZaDbBlockTableRecordImpl::kXref));
  EXPECT_TRUE(block->blockImpl()->m_state & ZaDbBlockTableRecordImpl::kUnloaded);
}

// Catches the anonymous name of a DWG file lost or applied wrongly: an
// anonymous owner keeps its name and gets the indexed key name, an owner
// without a name takes it, and a name without "*" changes nothing.
TEST(ZaDbBlockBegin, DwgFileNameSettlesAnonymousOwner) {
  BeginFixture fx;
  struct Row {
    const char* what;
    const wchar_t* ownerName;
    const wchar_t* fileName;
    const wchar_t* nameAfter;
    const wchar_t* keyAfter;
  };
  const Row rows[] = {
      {"anonymous owner", L"*U", L"*U12", L"*U", L"*U12"},
      {"unnamed owner", L"", L"*U7", L"*U7", L""},
      {"plain name ignored", L"Door", L"Window", L"Door", L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaDbObjectId ownerId;
    ZaSmartPtr<ZaDbBlockBegin> begin;
    {
      auto owner = ZaDbBlockTableRecord::createObject();
      owner->recordImpl()->setKeyName(row.ownerName);
      ownerId = fx.db->addZaDbObject(owner.get());
      begin = fx.beginOf(owner.get());
    }  // closed: the marker opens it
    TestDwgFiler in;
    in.ctrl = &fx.ctrl;
    // The marker's own file form, its trailing name replaced by the
    // file's.
    ASSERT_EQ(begin->dwgOutFields(&in), eOk);
    in.bytes.resize(in.bytes.size() - 2 - 2 * std::wcslen(row.ownerName));
    in.wrString(row.fileName);
    ASSERT_EQ(begin->dwgInFields(&in), eOk);
    EXPECT_EQ(in.pos, in.bytes.size());
    ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(ownerId.openObject().get());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->blockImpl()->name(), ZaString(row.nameAfter));
    EXPECT_EQ(owner->blockImpl()->m_keyName, ZaString(row.keyAfter));
  }
}

// Catches markers that report geometry or lose the end marker's subclass.
TEST(ZaDbBlockBegin, MarkersHaveNoExtentsAndEndKeepsItsMarker) {
  BeginFixture fx;
  ZaGeExtents3d ext;
  EXPECT_EQ(ZaDbBlockBegin::createObject()->getGeomExtents(ext), eInvalidExtents);
  auto end = ZaDbBlockEnd::createObject();
  EXPECT_EQ(end->getGeomExtents(ext), eInvalidExtents);
  fx.db->addZaDbObject(end.get());
  TestDxfFiler out;
  out.ctrl = &fx.ctrl;
  ASSERT_EQ(end->dxfOutFields(&out), eOk);
  ASSERT_FALSE(out.items.empty());
  EXPECT_EQ(out.items.back()->getString(), ZaString(ZaDbFileLiterals::kBlockEndClassName));
  TestDxfFiler in;
  in.ctrl = &fx.ctrl;
  in.items = out.items;
  EXPECT_EQ(end->dxfInFields(&in), eOk);
  EXPECT_EQ(in.pos, in.items.size());
}
}  // namespace zatest_blockbegin
namespace zatest_blockbegin {

}  // namespace zatest_blockbegin

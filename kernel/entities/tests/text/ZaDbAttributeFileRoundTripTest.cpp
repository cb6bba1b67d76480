// A multiline attribute through R2000 and R2004 DWG files and an R2000 DXF
// file: split into its lines for the save, read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace zatest_ZaDbAttributeFileRoundTripTest {
// Builds a drawing in memory, turns it into file bytes with the program's own writers and loads
// those bytes into a second database. Each row passes through Drawing, decompose, savedAs and
// DwgDrawing in that order, and the handles kept in Drawing find the same objects again on the far
// side. SaveRuntime has to be built before any of this, because it registers the MText class and
// loads the I/O module. The module is loaded with its start-up and shut-down hooks emptied.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

// The members are built before the constructor body and destroyed after the destructor body, so
// the MText class stays registered for as long as the module is loaded. Loading and unloading must
// use the same module name.
struct SaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  SaveRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~SaveRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
};

/// A block reference in model space with one multiline attribute.
struct Drawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::uint64_t refHandle = 0, attributeHandle = 0;
  ZaString contents;
  Drawing(ZaDbHostAppServices* host, const wchar_t* text) {
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(host);
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(L"B");
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    table->add(block.get());
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setBlockTableRecord(block->objectId());
    // Letting go of both pointers closes the block and its table before model space is opened. The
    // reference was given only the block's id and does not need it open.
    block = nullptr;
    table = nullptr;
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(ref.get());
    ZaSmartPtr<ZaDbAttribute> a(new ZaDbAttribute, kZaRxObjAttach);
    a->setDatabaseDefaults(db.get());
    a->setTag(L"NAME");
    a->setHeight(2.5);
    a->setTextString(L"x");
    // The conversion creates the MText that the next line fills, so it must come first. The text
    // "x" only stands in until then.
    a->convertIntoMTextAttribute(true);
    a->getMTextAttribute()->setContents(text);
    ref->appendAttribute(a.get());
    contents = a->getMTextAttribute()->contents();
    // Handles are read after both objects have joined the database. Object ids belong to one
    // database, so the handles are what the loaded drawing can be searched by.
    refHandle = std::uint64_t(ref->objectId().getHandle());
    attributeHandle = std::uint64_t(a->objectId().getHandle());
  }
  /// What the version conversion of a save does to the attribute.
  void decompose(ZaDb::SaveType type, ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaDbAttribute> a =
        ZaDbAttribute::cast(db->getZaDbObjectId(ZaDbHandle(attributeHandle)).safeOpenObject(ZaDb::kForWrite).get());
    ZaDbAttributeImpl::getImpl(a.get())->decomposeForSave(a.get(), type, version);
  }
};

// Gives the whole file as one byte string for either type, so the caller can load and search both
// alike. DWG is written straight to a vector, DXF through a memory stream.
std::string savedAs(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), type, version, 16);
  std::string bytes(out->length(), '\0');
  // Writing leaves the stream at its end, so it is rewound before the bytes are copied into the
  // string already sized to its length.
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

// Catches a multiline attribute that an older file does not bring back
// whole: its lines left as attributes of their own, its tag numbered, its
// MText lost or changed, or the records that carried it left behind.
TEST(ZaDbAttributeFileRoundTrip, MultilineAttributeThroughOlderFiles) {
  // Declared outside the loop, so it outlives the databases of every row.
  SaveRuntime rt;
  const struct {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
  } rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1015}, {ZaDb::kDwg, ZaDb::kDHL_1800}, {ZaDb::kDxf, ZaDb::kDHL_1015}};
  for (const auto& row : rows) {
    // Two rows share a version, so the type is added to ten times the version to tell them apart
    // in a failure message.
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    Drawing d(&rt.host, L"first\\Psecond\\Pthird");
    // Splitting by hand before the save lets the next block look at the split state. That block's
    // scope closes the attribute again before the file is written.
    d.decompose(row.type, row.version);
    {
      ZaSmartPtr<ZaDbAttribute> a =
          ZaDbAttribute::cast(d.db->getZaDbObjectId(ZaDbHandle(d.attributeHandle)).openObject().get());
      ASSERT_TRUE(a);
      EXPECT_FALSE(a->extensionDictionary().isNull());
      // The original attribute becomes the first line and keeps its handle, which is why its tag
      // now carries the number 001.
      EXPECT_EQ(narrow(a->tag()), "NAME_001");
    }
    const std::string bytes = savedAs(d.db.get(), row.type, row.version);
    if (row.type == ZaDb::kDxf) {
      // Only the DXF row is searched, since there the record's key stands in the file as plain
      // text.
      ASSERT_NE(bytes.find("ACAD_MLATT"), std::string::npos);
    }
    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbBlockReference> ref =
        ZaDbBlockReference::cast(again.db->getZaDbObjectId(ZaDbHandle(d.refHandle)).openObject().get());
    ASSERT_TRUE(ref);
    std::vector<ZaSmartPtr<ZaDbAttribute>> attributes;
    for (auto it = ref->attributeIterator(); !it->done(); it->step())
      if (ZaSmartPtr<ZaDbAttribute> a = ZaDbAttribute::cast(it->objectId().openObject().get())) attributes.push_back(a);
    // Three lines were saved, so a single attribute shows that the second and third were merged
    // back and removed on loading.
    ASSERT_EQ(attributes.size(), 1u);
    const ZaSmartPtr<ZaDbAttribute>& a = attributes[0];
    EXPECT_EQ(narrow(a->tag()), "NAME");
    ASSERT_TRUE(a->isMTextAttribute());
    EXPECT_EQ(narrow(a->getMTextAttribute()->contents()), narrow(d.contents));
    EXPECT_EQ(narrow(a->textString()), "first\\Psecond\\Pthird");
    EXPECT_NEAR(a->getMTextAttribute()->textHeight(), 2.5, 1e-9);
    EXPECT_TRUE(a->extensionDictionary().isNull());
  }
}
}  // namespace zatest_ZaDbAttributeFileRoundTripTest

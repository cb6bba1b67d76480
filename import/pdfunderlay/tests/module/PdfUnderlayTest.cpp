/*
 * Drives the PDF underlay module from its host extension down to single items. The fixture's load
 * helper hands a path to the host extension, which fills the shared file pointer, and the tests
 * then ask that file for its items, their names and their layers. The inputs are small PDFs built
 * by the support header, so expected counts and names follow from the sample's three pages. Each
 * test that reads the file must load one first.
 */
#include <gtest/gtest.h>

#include "PdfUnderlayTestSupport.h"
#include "pdfunderlay/module/PdfUnderlay.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"

namespace zatest_PdfUnderlayTest {

using namespace zatest_pdfunderlay;

class PdfUnderlayModuleTest : public KernelFixture {
 protected:
  PdfUnderlayModuleTest() { db = host.createDatabase(true, ZaDb::kEnglish); }
  // The file is released before the database it was loaded for, and both go while the host member
  // is still alive.
  ~PdfUnderlayModuleTest() override {
    file = ZaSmartPtr<ZaDbUnderlayFile>();
    db = ZaSmartPtr<ZaDbDatabase>();
  }
  ZaResult load(const std::string& pdf) {
    // The path is widened byte by byte, which is right only for ASCII paths.
    return ZaRxObjectImpl<PdfUnderlayHostPEImpl>::createObject()->load(
        db.get(), ZaString(std::wstring(pdf.begin(), pdf.end()).c_str()), ZaString(), file);
  }
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaSmartPtr<ZaDbUnderlayFile> file;
};

// Catches classes missing after the start, or a second implementation let in.
TEST_F(PdfUnderlayModuleTest, StartRegistersTheClassesOnce) {
  for (const wchar_t* name : {L"PdfDirectWrapper", L"PdfiumWrapperImpl", L"ZaDbPdfUnderlayItemPE",
                              L"PdfUnderlayFileImpl", L"PdfUnderlayItemImpl", L"PdfUnderlayHostPEImpl"})
    EXPECT_FALSE(zarxClassDictionary()->getAt(ZaString(name)).isNull()) << ZaString(name).c_str();
  EXPECT_FALSE(ZaDbUnderlayItem::desc()->getX(ZaDbPdfUnderlayItemPE::desc()).isNull());
  // A second registration has to throw, so the failure line is reached only when it was accepted.
  try {
    PdfDirectWrapper::rxInitWrapper();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eAlreadyActive);
  }
}

// Catches items misnamed, looked up loosely or indexed past the end.
TEST_F(PdfUnderlayModuleTest, OneItemPerPage) {
  ASSERT_EQ(load(makePdf("items", sampleObjects())), eOk);
  ASSERT_EQ(file->getItemCount(), 3);
  // Names count pages from 1 and indexes from 0, so name "2" and index 1 must give the same
  // object.
  ZaSmartPtr<ZaDbUnderlayItem> second = file->getItem(ZaString(L"2"));
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(second.get(), file->getItem(1).get());
  // An unknown name gives null, whereas an index out of range throws.
  EXPECT_TRUE(file->getItem(ZaString(L"4")).isNull());
  EXPECT_THROW(file->getItem(3), ZaError);
  EXPECT_THROW(file->getItem(-1), ZaError);
  // One wrapper serves every item of the file.
  auto first = PdfUnderlayItemImpl::cast(file->getItem(0).get());
  auto third = PdfUnderlayItemImpl::cast(file->getItem(2).get());
  EXPECT_EQ(first->wrapper().get(), third->wrapper().get());
  EXPECT_EQ(first->getUnits(), 0);
  EXPECT_TRUE(first->modelTransform().isEqualTo(ZaGeMatrix3d()));
  EXPECT_EQ(first->getExplodeGeometry(nullptr, {}, false), eNotImplementedYet);
}

// Catches a failed load that replaces the caller's file.
TEST_F(PdfUnderlayModuleTest, FailedLoadsLeaveTheFile) {
  ASSERT_EQ(load(makePdf("keep", sampleObjects())), eOk);
  // Kept only to compare identity after the failed loads below.
  ZaDbUnderlayFile* before = file.get();
  ZaSmartPtr<PdfUnderlayHostPEImpl> pe = ZaRxObjectImpl<PdfUnderlayHostPEImpl>::createObject();
  EXPECT_EQ(pe->load(db.get(), ZaString(), ZaString(), file), eInvalidInput);
  std::string locked = makePdf("klocked", sampleObjects(), "--encrypt user owner 256 --");
  EXPECT_EQ(pe->load(db.get(), ZaString(std::wstring(locked.begin(), locked.end()).c_str()), ZaString(L"x"), file),
            eInvalidPassword);
  EXPECT_EQ(file.get(), before);
}

// Catches the item's layer list without the annotation layer or with states lost.
TEST_F(PdfUnderlayModuleTest, ItemLayers) {
  ASSERT_EQ(load(makePdf("ilayers", sampleObjects("/D << /OFF [7 0 R] >>"))), eOk);
  ZaSmartPtr<ZaDbUnderlayItem> item = file->getItem(0);
  ASSERT_EQ(item->underlayLayerCount(), 3);
  // The page's two groups come first and the annotation layer last; object 7, listed under /OFF,
  // is Doors.
  const wchar_t* names[] = {L"Walls", L"Doors", L"Comments and Markups"};
  ZaUnderlayLayer::State states[] = {ZaUnderlayLayer::kOn, ZaUnderlayLayer::kOff, ZaUnderlayLayer::kOn};
  for (int i = 0; i < 3; ++i) {
    ZaUnderlayLayer layer;
    ASSERT_EQ(item->getUnderlayLayer(i, layer), eOk);
    EXPECT_EQ(layer.name(), ZaString(names[i]));
    EXPECT_EQ(layer.state(), states[i]);
  }
  ZaUnderlayLayer layer;
  // With three layers, index 3 is the first invalid one; it returns an error code instead of
  // throwing as getItem does.
  EXPECT_EQ(item->getUnderlayLayer(3, layer), eInvalidInput);
  EXPECT_EQ(item->getUnderlayLayer(-1, layer), eInvalidInput);
  // The third page has no layers, so the annotation layer is not added to every page.
  EXPECT_EQ(file->getItem(2)->underlayLayerCount(), 0);
}

}  // namespace zatest_PdfUnderlayTest

// The XAttributes with fixed payloads: what the factory makes of their
// blocks, the short payloads each tolerates or refuses, and the ACS record
// with its geographic and military grid forms.
#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "linkage/DgLinkageTestBytes.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgFixedXAttributeTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

class DgFixedXAttribute : public DgModuleTest {
 protected:
  static ZaBinaryData data(const Bytes& b) {
    ZaBinaryData d;
    d.resize(std::uint32_t(b.size()));
    if (!b.empty()) std::memcpy(d.asArrayPtr(), b.data(), b.size());
    return d;
  }
  template <class T>
  ZaSmartPtr<T> make(const Bytes& payload) {
    return T::cast(zadgGetXAttributeFactory()->createObject(T::kHandlerId, 3, data(payload), nullptr).get());
  }
  static Bytes written(const ZaDgXAttribute& x) {
    ZaBinaryData d;
    x.writeData(d);
    return Bytes(d.getPtr(), d.getPtr() + d.length());
  }
};

// Each kind comes out of the factory for its handler id and writes back what
// it read; a payload shorter than its fixed part fails.
TEST_F(DgFixedXAttribute, SmallKindsReadAndWriteBack) {
  Bytes type;
  put32(type, 0x006E0000), put32(type, 0xFFFFFFFF);
  auto extended = make<ZaDgExtendedElementTypeXAttribute>(type);
  ASSERT_FALSE(extended.isNull());
  EXPECT_EQ(extended->getXAttrId(), 3u);
  EXPECT_EQ(extended->getElementType(), ZaDgExtendedElementTypeXAttribute::kKmlPlacemarkType);
  EXPECT_EQ(written(*extended), type);

  Bytes placemark;
  put32(placemark, 9), put32(placemark, 7);
  auto kml = make<ZaDgKMLPlacemarkXAttribute>(placemark);
  EXPECT_TRUE(kml->getActivePlacemarkFlag());
  placemark[4] = 1;
  EXPECT_EQ(written(*kml), placemark);

  const Bytes id{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 5, 0, 0, 0};
  auto templateId = make<ZaDgTemplateIdXAttribute>(id);
  EXPECT_EQ(templateId->getTemplateId(), 5u);
  EXPECT_EQ(written(*templateId), id);

  Bytes nan;
  putDouble(nan, std::numeric_limits<double>::quiet_NaN());
  auto annotation = make<ZaDgAnnotationCellXAttribute>(nan);
  EXPECT_EQ(annotation->getAnnotationScale(), 0.0);
  annotation->setAnnotationScale(-1.0);
  EXPECT_EQ(annotation->getAnnotationScale(), 0.0);
  annotation->setAnnotationScale(2.0);
  EXPECT_EQ(annotation->getAnnotationScale(), 2.0);

  EXPECT_ZA_ERROR(make<ZaDgExtendedElementTypeXAttribute>(Bytes(7, 0)), eEndOfFile);
  EXPECT_ZA_ERROR(make<ZaDgTemplateIdXAttribute>(Bytes(8, 0)), eEndOfFile);
  EXPECT_ZA_ERROR(make<ZaDgKMLPlacemarkXAttribute>(Bytes(4, 0)), eEndOfFile);
}

// An element's extended type comes from its first XAttribute of the kind.
TEST_F(DgFixedXAttribute, ElementExtendedTypeFromItsXAttribute) {
  ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
  EXPECT_EQ(ZaDgElement::getElementExtendedType(nullptr), 0u);
  EXPECT_EQ(ZaDgElement::getElementExtendedType(element.get()), 0u);
  Bytes payload;
  put32(payload, 0x006E0000), put32(payload, 0xFFFFFFFF);
  element->impl()->xAttributeSetForWrite()->addXAttributeData(
      ZaDgXAttributeData(ZaDgExtendedElementTypeXAttribute::kHandlerId, 0, data(payload)));
  EXPECT_EQ(ZaDgElement::getElementExtendedType(element.get()), 0x006E0000u);
}

// Region flags are negative for snapping and locating; bits above bit 2
// go; the reference kind needs all 64 bytes (as real files store it) and
// keeps 64-bit ids.
TEST_F(DgFixedXAttribute, ClipVolumeRegions) {
  Bytes fresh;
  for (std::uint32_t w : {0u, 1u, 0xFFFFFFFFu, 1u, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 6u, 0xFFFFFFFFu}) put32(fresh, w);
  EXPECT_EQ(written(*ZaDgClipVolumeSettingsXAttribute::createObject()), fresh);

  Bytes stored;
  for (std::uint32_t w : {7u, 0u, 3u, 0x19u, 4u, 6u, 5u, 1u, 6u}) put32(stored, w);
  auto clip = make<ZaDgClipVolumeSettingsXAttribute>(stored);
  ASSERT_FALSE(clip.isNull());
  EXPECT_FALSE(clip->getForwardDisplayFlag());
  EXPECT_TRUE(clip->getForwardSnapFlag());
  EXPECT_TRUE(clip->getBackDisplayFlag());
  EXPECT_EQ(clip->getBackDisplayStyleEntryId(), 4u);
  EXPECT_FALSE(clip->getCutSnapFlag());
  EXPECT_FALSE(clip->getCutLocateFlag());
  EXPECT_TRUE(clip->getOutsideLocateFlag());
  Bytes back = written(*clip);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[12], 1);

  ZaSmartPtr<ZaDgXRefClipVolumeSettingsXAttribute> xref = ZaDgXRefClipVolumeSettingsXAttribute::createObject();
  xref->setBoundaryId(0x123456789ull);
  xref->setPresentationFlags(0xA5);
  Bytes whole = written(*xref);
  ASSERT_EQ(whole.size(), 64u);
  auto reread = make<ZaDgXRefClipVolumeSettingsXAttribute>(whole);
  EXPECT_EQ(reread->getBoundaryId(), 0x123456789ull);
  EXPECT_EQ(reread->getPresentationFlags(), 0xA5u);
  EXPECT_EQ(reread->getPresentationDisplayStyleEntryId(), 0xFFFFFFFFu);
  whole.resize(36);
  EXPECT_ZA_ERROR(make<ZaDgXRefClipVolumeSettingsXAttribute>(whole), eEndOfFile);
}

// The parent id is optional; a name longer than the payload fails before
// anything is built from it.
TEST_F(DgFixedXAttribute, TemplateHeaderNameAndParent) {
  ZaSmartPtr<ZaDgTemplateHeaderXAttribute> fresh = ZaDgTemplateHeaderXAttribute::createObject();
  Bytes empty;
  put32(empty, 1), put32(empty, 0x01010100), put32(empty, 1), put32(empty, 1), put32(empty, 0);
  empty.push_back(0x15), put32(empty, 0);
  EXPECT_EQ(written(*fresh), empty);

  fresh->setTemplateName(L"AB");
  fresh->setTemplateOrder(4);
  fresh->setParentId(0x100000005ull);
  Bytes named = written(*fresh);
  ASSERT_EQ(named.size(), 29u);
  auto back = make<ZaDgTemplateHeaderXAttribute>(named);
  EXPECT_STREQ(back->getTemplateName().c_str(), L"AB");
  EXPECT_EQ(back->getTemplateOrder(), 4u);
  EXPECT_EQ(back->getParentId(), 5u);
  named.resize(25);
  EXPECT_EQ(make<ZaDgTemplateHeaderXAttribute>(named)->getParentId(), 0u);
  named[16] = 200;
  EXPECT_ZA_ERROR(make<ZaDgTemplateHeaderXAttribute>(named), eEndOfFile);
}

// A new ACS writes the 124-byte record; extra data makes a type 0 or 1
// record geographic on reading, and leaves another type as it was stored;
// the military grid prefix reads back to its type.
TEST_F(DgFixedXAttribute, AcsRecordForms) {
  ZaSmartPtr<ZaDgAcsXAttribute> fresh = ZaDgAcsXAttribute::createObject();
  Bytes plain;
  put32(plain, 0), put32(plain, 1), put32(plain, 0);
  for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) putDouble(plain, v);
  put32(plain, 0), put32(plain, 0);
  EXPECT_EQ(written(*fresh), plain);

  fresh->setAcsType(ZaDgModel::kCylindrical);
  fresh->setExtraDataFlag(true);
  Bytes cylindrical = written(*fresh);
  ASSERT_EQ(cylindrical.size(), 164u);
  auto withExtra = make<ZaDgAcsXAttribute>(cylindrical);
  EXPECT_EQ(withExtra->getAcsType(), ZaDgModel::kCylindrical);
  EXPECT_TRUE(withExtra->getExtraDataFlag());
  EXPECT_EQ(withExtra->getExtraData().getPtr()[16], 0x0A);
  EXPECT_EQ(written(*withExtra), cylindrical);
  cylindrical[4] = 1;
  auto geographic = make<ZaDgAcsXAttribute>(cylindrical);
  EXPECT_EQ(geographic->getAcsType(), ZaDgModel::kGeographic);
  EXPECT_EQ(written(*geographic), cylindrical);

  Bytes viewWord = plain;
  viewWord[8] = viewWord[9] = viewWord[10] = viewWord[11] = 0xFF;
  viewWord.resize(viewWord.size() + 30, 0);
  auto negative = make<ZaDgAcsXAttribute>(viewWord);
  EXPECT_FALSE(negative->getViewIndependentFlag());
  EXPECT_FALSE(negative->getExtraDataFlag());

  fresh->setAcsType(ZaDgModel::kMilitaryGridWGS84);
  fresh->setExtraDataFlag(false);
  Bytes grid = written(*fresh);
  ASSERT_EQ(grid.size(), 132u);
  EXPECT_EQ(make<ZaDgAcsXAttribute>(grid)->getAcsType(), ZaDgModel::kMilitaryGridWGS84);
  grid.resize(8);
  EXPECT_EQ(make<ZaDgAcsXAttribute>(grid)->getAcsType(), ZaDgModel::kMilitaryGridWGS84);
  EXPECT_EQ(make<ZaDgAcsXAttribute>(Bytes{1, 2, 3, 4})->getAcsType(), ZaDgModel::kRectangular);
  EXPECT_ZA_ERROR(make<ZaDgAcsXAttribute>(Bytes(60, 0)), eEndOfFile);
}
}  // namespace zatest_DgFixedXAttributeTest

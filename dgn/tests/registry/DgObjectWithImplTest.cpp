// Elements made through their classes: one block holding element and record
// with the record's initial values, one count however the element is
// reached, protocol queries along the class chain.
#include "DgTestModule.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

namespace zatest_DgObjectWithImplTest {
using zatest_DgTestModule::DgModuleTest;

using DgObjectWithImpl = DgModuleTest;

TEST_F(DgObjectWithImpl, EveryElementClassMakesAnElementOverItsEmbeddedRecord) {
  struct Case {
    ZaRxClass* cls;
    bool complex, graphics;
  } cases[] = {{ZaDgProxyElement::desc(), false, false},
               {ZaDgProxyGraphicsElement::desc(), false, true},
               {ZaDgComplexProxyElement::desc(), true, false},
               {ZaDgComplexProxyGraphicsElement::desc(), true, true}};
  for (const Case& c : cases) {
    ZaRxObjectPtr object = c.cls->create();
    ASSERT_FALSE(object.isNull());
    EXPECT_EQ(object->isA(), c.cls);
    EXPECT_EQ(object->numRefs(), 1);
    ZaDgElementPtr element = ZaDgElement::cast(object);
    EXPECT_EQ(element->numRefs(), 2);
    ZaDgElementImpl* record = element->impl();
    // The record sits inside the element's own block.
    auto* begin = reinterpret_cast<const char*>(element.get());
    auto* at = reinterpret_cast<const char*>(record);
    EXPECT_GT(at, begin);
    EXPECT_LT(at, begin + 4096);
    EXPECT_EQ(record->flags(), 0x021C);
    EXPECT_TRUE(element->isReadEnabled() && element->isWriteEnabled() && element->isNewObject());
    EXPECT_FALSE(element->isPersistent());
    EXPECT_EQ(element->database(), nullptr);
    EXPECT_EQ(record->getExtraLineStyleScaleTransform(), 1.0);
    EXPECT_TRUE(record->isRangeModified());
    EXPECT_TRUE(record->getEnableElementUpdateFlag());
    EXPECT_FALSE(record->getUsePlotStyleDataFlag());
    EXPECT_EQ(record->numRefsToClose(), 2);
    auto* general = dynamic_cast<CDGElementGeneral*>(record);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getElementHeader().IsComplexHeader() == 1, c.complex);
    EXPECT_EQ(element->isKindOf(ZaDgGraphicsElement::desc()), c.graphics);
    EXPECT_EQ(general->getStoredScale(), 1.0);
  }
}

TEST_F(DgObjectWithImpl, QueriesFollowTheClassChain) {
  ZaDgElementPtr line = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  int before = line->numRefs();
  EXPECT_EQ(line->queryX(nullptr), nullptr);
  EXPECT_EQ(line->numRefs(), before);
  ZaRxObject* asElement = line->queryX(ZaDgElement::desc());
  EXPECT_EQ(asElement, line.get());
  EXPECT_EQ(line->numRefs(), before + 1);
  asElement->release();
  EXPECT_EQ(line->queryX(ZaDgComplexProxyElement::desc()), nullptr);
  EXPECT_NE(line->queryX(ZaGiDrawable::desc()), nullptr);
  line->release();
  // An extension on a base class serves the derived classes; the class's own
  // hides it.
  static ZaStaticRxObject<ZaDgProxyLinkageImpl> onBase, onOwn;
  ZaDgElement::desc()->addX(ZaDgProxyLinkage::desc(), &onBase);
  EXPECT_EQ(line->queryX(ZaDgProxyLinkage::desc()), &onBase);
  ZaDgProxyGraphicsElement::desc()->addX(ZaDgProxyLinkage::desc(), &onOwn);
  EXPECT_EQ(line->queryX(ZaDgProxyLinkage::desc()), &onOwn);
  ZaDgProxyGraphicsElement::desc()->delX(ZaDgProxyLinkage::desc());
  ZaDgElement::desc()->delX(ZaDgProxyLinkage::desc());
}

TEST_F(DgObjectWithImpl, AbstractClassesMakeNothingAndAnswerAllOnes) {
  EXPECT_ZA_ERROR(ZaDgGraphicsElement::desc()->create(), eNotApplicable);
  ZaDgElementPtr own(new ZaDgGraphicsElement(), kZaRxObjAttach);
  EXPECT_EQ(own->getElementType(), 0xFFFFFFFFu);
  EXPECT_EQ(own->getElementSubType(), 0xFFFFFFFFu);
  ZaDgElementPtr base(new ZaDgElement(), kZaRxObjAttach);
  EXPECT_EQ(base->getElementType(), 0u);
  EXPECT_EQ(base->getElementSubType(), 0xFFFFFFFFu);
}

TEST_F(DgObjectWithImpl, ACastThatFailsFreesTheBlockAndThrows) {
  // With the class unregistered the cast finds nothing: the block is freed
  // (ASan watches it) and the error names the classes.
  struct Mismatched {
    static ZaRxObjectPtr make() { return zadgNewObjectWithImpl<ZaDgProxyElement, CDGElementUnknown>(); }
  };
  ZaDgProxyElement::rxUninit();
  EXPECT_ZA_ERROR(Mismatched::make(), eNotThatKindOfClass);
  ZaDgProxyElement::rxInit();
  EXPECT_NE(ZaDgProxyElement::desc(), nullptr);
}
}  // namespace zatest_DgObjectWithImplTest

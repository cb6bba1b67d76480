// The stored form of XAttribute blocks and sets, the rules that hand out
// XAttribute ids, the proxy XAttribute and the element's XAttributes.
#include <zlib.h>

#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"

namespace zatest_DgXAttributeSetTest {
using Bytes = std::vector<std::uint8_t>;
using zatest_DgTestModule::DgModuleTest;

// Stores the low byte first, so put(b, 0xA11B, 4) appends 1B A1 00 00. The width may be at most 8,
// since a larger one would shift the 64-bit value by its full size.
void put(Bytes& b, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

Bytes stored(const ZaDgXAttributeSet& set) {
  ZaDgRecordWriter out;
  set.write(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

// The payload is filled with 0x5A so that its bytes stand out from the zero words around them in
// the stored form.
ZaDgXAttributeData block(std::uint32_t handler, std::uint32_t id, std::size_t payload = 0) {
  ZaBinaryData data;
  data.resize(ZaBinaryData::size_type(payload), 0x5A);
  return ZaDgXAttributeData(handler, id, data);
}

using DgXAttributeSet = DgModuleTest;

// Pins the layout: four 4-byte words, the 8-byte element handle, the block count at offset 24,
// then the blocks. The second word counts the bytes from offset 24 on, so an empty set, with
// nothing but its count there, stores 4.
TEST_F(DgXAttributeSet, StoredFormByteForByte) {
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  Bytes empty;
  put(empty, 0xA11B, 4);
  put(empty, 4, 4);
  put(empty, 0xAA, 4);
  put(empty, 0, 4);
  put(empty, 0, 8);
  put(empty, 0, 4);
  EXPECT_EQ(stored(*set), empty);

  set->setElementHandle(0x1F);
  set->addXAttributeData(block(0x57050000, 3, 5));
  Bytes one;
  put(one, 0xA11B, 4);
  // 4 bytes of block count, 16 of block header and 5 of payload make 25.
  put(one, 25, 4);
  put(one, 0xAA, 4);
  put(one, 0, 4);
  put(one, 0x1F, 8);
  put(one, 1, 4);
  put(one, 0x57050000, 4);
  put(one, 3, 4);
  put(one, 5, 4);
  put(one, 0, 4);
  one.insert(one.end(), 5, 0x5A);
  EXPECT_EQ(stored(*set), one);

  // Read back: the flag bit, the extra word and unusual header words survive.
  one[8] = 0x77;
  // The block starts at offset 28 and its size word at 36, so byte 39 holds that word's top bit.
  // The bit is the flag and no part of the size, which must still read as 5. Byte 40 begins the
  // extra word.
  one[39] |= 0x80;
  one[40] = 0x42;
  ZaSmartPtr<ZaDgXAttributeSet> again = ZaDgXAttributeSet::createObject();
  ZaDgRecordReader in(one.data(), std::uint32_t(one.size()));
  again->read(in);
  ASSERT_EQ(again->blocks().length(), 1u);
  EXPECT_TRUE(again->blocks()[0].m_flag);
  EXPECT_EQ(again->blocks()[0].m_data.length(), 5u);
  EXPECT_EQ(stored(*again), one);
}

TEST_F(DgXAttributeSet, TheLengthWordDecidesWhereTheNextSetBegins) {
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  Bytes bytes = stored(*set);
  bytes[4] = 12;  // 8 bytes more than the body
  bytes.insert(bytes.end(), 8, 0xEE);
  bytes.push_back(1);
  ZaDgRecordReader in(bytes.data(), std::uint32_t(bytes.size()));
  set->read(in);
  // The length is counted from offset 24, and 24 + 12 = 36: the reader passes over the eight 0xEE
  // bytes and stops at the final 1.
  EXPECT_EQ(in.tell(), 36u);
  // Counts, sizes and lengths beyond the bytes throw before anything is made.
  Bytes huge = stored(*set);
  // Bytes 24 to 27 are the block count, here 0x0FFFFFFF with no block behind it.
  huge[24] = 0xFF, huge[25] = 0xFF, huge[26] = 0xFF, huge[27] = 0x0F;
  ZaDgRecordReader hugeIn(huge.data(), std::uint32_t(huge.size()));
  EXPECT_ZA_ERROR(set->read(hugeIn), eEndOfFile);
  Bytes longer = stored(*set);
  longer[4] = 200;
  ZaDgRecordReader longerIn(longer.data(), std::uint32_t(longer.size()));
  EXPECT_ZA_ERROR(set->read(longerIn), eEndOfFile);
  ZaDgXAttributeData oversized;
  Bytes blockBytes;
  put(blockBytes, 1, 4);
  put(blockBytes, 1, 4);
  // The largest size the word can hold with the flag bit clear.
  put(blockBytes, 0x7FFFFFFF, 4);
  put(blockBytes, 0, 4);
  ZaDgRecordReader blockIn(blockBytes.data(), std::uint32_t(blockBytes.size()));
  EXPECT_ZA_ERROR(oversized.read(blockIn), eEndOfFile);
}

TEST_F(DgXAttributeSet, IdsAreHandedOutPerHandler) {
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  // An id of 0 asks for the next free one, so the three blocks get 0, 1 and 2.
  for (int i = 0; i < 3; ++i) set->addXAttributeData(block(7, 0));
  EXPECT_EQ(set->blocks()[2].m_xAttrId, 2u);
  // Read blocks 0, 4, 2: automatic numbering continues past the highest.
  ZaSmartPtr<ZaDgXAttributeSet> read = ZaDgXAttributeSet::createObject();
  // Appending straight to the array bypasses the numbering, as reading does, so the next automatic
  // id has to come from the blocks themselves: highest 4, next 5.
  for (std::uint32_t id : {0u, 4u, 2u}) read->blocks().append(block(9, id));
  read->addXAttributeData(block(9, 0));
  EXPECT_EQ(read->blocks().last().m_xAttrId, 5u);
  // An explicit id is kept as given and does not move the numbering on: after the automatic 5
  // comes 6, not 8.
  read->addXAttributeData(block(9, 7));
  EXPECT_EQ(read->blocks().last().m_xAttrId, 7u);
  read->addXAttributeData(block(9, 0));
  EXPECT_EQ(read->blocks().last().m_xAttrId, 6u);  // the cache alone decides
  read->addXAttributeData(block(3, 0));
  read->removeXAttributeData(9);
  ASSERT_EQ(read->blocks().length(), 1u);
  EXPECT_EQ(read->blocks()[0].m_handlerId, 3u);
  // Removing one handler's blocks restarts its numbering at 0, whereas removing all blocks, below,
  // keeps it: handler 7 still continues at 3.
  EXPECT_EQ(read->getAvailableAttributeId(9), 0u);
  set->removeAllXAttributeData();
  EXPECT_EQ(set->getAvailableAttributeId(7), 3u);
}

// A hundred zero bytes pack into far fewer, so an output buffer the size of the input is too small
// and has to grow.
TEST_F(DgXAttributeSet, UnzipGrowsByTheInputSize) {
  Bytes plain(100, 0);
  Bytes packed(compressBound(100));
  // compress reads this as the room available and overwrites it with the bytes used; only that
  // many go to _unzip.
  uLongf packedSize = uLongf(packed.size());
  ASSERT_EQ(compress(packed.data(), &packedSize, plain.data(), 100), Z_OK);
  ZaDgXAttributeData data;
  ZaBinaryData out;
  ASSERT_EQ(data._unzip(packed.data(), std::uint32_t(packedSize), out), eOk);
  EXPECT_EQ(out.length(), 100u);
  EXPECT_EQ(data._unzip(nullptr, 3, out), eInvalidInput);
  const std::uint8_t junk[] = {1, 2, 3, 4};
  // These bytes fail zlib's header check, and the error reported is eOutOfMemory. The output must
  // also lose the 100 bytes left from the first call.
  EXPECT_EQ(data._unzip(junk, 4, out), eOutOfMemory);
  EXPECT_EQ(out.length(), 0u);
}

TEST_F(DgXAttributeSet, ElementsKeepBlocksAndHandOutProxies) {
  ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
  EXPECT_FALSE(element->hasXAttributes(0x57180001));
  // A null object is ignored, and not even an empty set is created for the element.
  element->addXAttribute(0x57180001, ZaRxObjectPtr());
  EXPECT_EQ(element->impl()->xAttributeSet(), nullptr);
  ZaSmartPtr<ZaDgProxyXAttribute> proxy = ZaDgProxyXAttribute::desc()->create();
  ZaBinaryData payload;
  payload.append(1);
  payload.append(2);
  proxy->setData(payload);
  // This id must lose to the one passed to addXAttribute, under which the block is filed and read
  // back.
  proxy->setHandlerId(0x11110000);
  element->addXAttribute(0x57180001, ZaRxObjectPtr(proxy.get()));
  // Adding the same object again makes a second block, numbered 1, and does not replace the first.
  element->addXAttribute(0x57180001, ZaRxObjectPtr(proxy.get()));
  ASSERT_TRUE(element->hasXAttributes(0x57180001));
  EXPECT_FALSE(element->hasXAttributes(0x11110000));
  ZaArray<ZaRxObjectPtr> found;
  element->getXAttributes(0x57180001, found);
  ASSERT_EQ(found.length(), 2u);
  ZaSmartPtr<ZaDgProxyXAttribute> back = ZaDgProxyXAttribute::cast(found[1]);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getHandlerId(), 0x57180001u);
  EXPECT_EQ(back->getXAttrId(), 1u);
  ZaBinaryData data;
  back->getData(data);
  EXPECT_EQ(data.length(), 2u);
  element->removeXAttributes(0x57180001);
  // The array still holds the two earlier results, so this also checks that the call clears it.
  element->getXAttributes(found);
  EXPECT_TRUE(found.isEmpty());
  EXPECT_ZA_ERROR(element->addXAttribute(1, ZaRxObjectPtr(element.get())), eNotThatKindOfClass);
}

TEST_F(DgXAttributeSet, TheFactoryTakesOnlyXAttributeClasses) {
  ZaDgXAttributeFactory* factory = zadgGetXAttributeFactory();
  EXPECT_ZA_ERROR(factory->setHandler(5, ZaDgXAttributeSet::desc()), eNotThatKindOfClass);
  // setHandler returns the class registered before, null at first. Passing null then unregisters
  // handler 5, which keeps it out of the count below.
  EXPECT_EQ(factory->setHandler(5, ZaDgProxyXAttribute::desc()), nullptr);
  EXPECT_EQ(factory->setHandler(5, nullptr), ZaDgProxyXAttribute::desc());
  // The module's own handlers: the two text style kinds, the five
  // display style kinds, the true colours, and the annotation cell, ACS,
  // template header and id, extended element type, KML placemark and the
  // two clip volume kinds.
  EXPECT_EQ(factory->handlerCount(), 16u);
}
}  // namespace zatest_DgXAttributeSetTest

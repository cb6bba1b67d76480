// Property values and property-set sections byte for byte, and the summary
// and document summary information: defaults, accessors, the streams they
// write and what they read from hand-made and damaged streams.
#include <cstring>
#include <vector>

#include "DgTestModule.h"
#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgSummaryInfoTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const ZaDgRecordWriter& out) {
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

// One value written alone: the value area of a one-entry section.
Bytes itemBytes(std::uint16_t type, const ZaVariant& value) {
  ZaDgSumSectionIO section;
  section.writeItem(7, type, value);
  ZaDgRecordWriter out;
  section.writeSection(out);
  Bytes all = bytesOf(out);
  // The section starts with its size and count, 8 bytes, then one pair of id and offset, 8 more,
  // so the value begins at 16. A value that records nothing leaves only the 8-byte head and gives
  // an empty result.
  return all.size() > 16 ? Bytes(all.begin() + 16, all.end()) : Bytes();
}

// Reads a little-endian 32-bit number: FE FF 00 00 gives 0x0000FFFE. The top byte is made unsigned
// before the shift, as a byte of 0x80 or more would not fit a signed int. The caller must make
// sure that four bytes exist at the offset.
std::uint32_t word(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Appends the low bytes of v, lowest first: 0x0A05 with width 2 gives 05 0A. Higher bytes are
// dropped, and width may be at most 8.
void put(Bytes& b, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

class DgSumSection : public DgModuleTest {};

TEST_F(DgSumSection, ValuesAreTypedAndPaddedByTheirKind) {
  // The type is what writeItem is asked for, and the first four expected bytes are what it stores.
  // They differ for strings, where the variant decides: a wide string becomes 31 and an ANSI
  // string 30. String counts include the terminator, so "ab" has count 3, and its six bytes are
  // padded to eight.
  struct Case {
    std::uint16_t type;
    ZaVariant value;
    Bytes expected;
  };
  ZaUInt8Array blob;
  for (std::uint8_t b : {1, 2, 3, 4, 5}) blob.append(b);
  ZaVariant blobValue;
  blobValue.setUInt8Array(blob);
  const Case cases[] = {
      {2, ZaVariant(ZaString()), {31, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {31, ZaVariant(ZaString(L"ab")), {31, 0, 0, 0, 3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0}},
      {31, ZaVariant(ZaAnsiString("abc")), {30, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}},
      {2, ZaVariant(std::int16_t(0x1234)), {2, 0, 0, 0, 0x34, 0x12, 0, 0}},
      {11, ZaVariant(true), {11, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
      {16, ZaVariant(std::int8_t(5)), {16, 0, 0, 0, 5, 0, 0, 0}},
      {3, ZaVariant(std::int32_t(-2)), {3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
      {64, ZaVariant(std::int64_t(0x0102030405060708)), {64, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
      {4, ZaVariant(1.5), {4, 0, 0, 0, 0, 0, 0xC0, 0x3F}},
      {5, ZaVariant(1.5), {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {71, blobValue, {71, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(itemBytes(c.type, c.value), c.expected) << c.type;
  // Kinds without a stored form record nothing: size 8, count 0.
  ZaDgSumSectionIO section;
  section.writeItem(3, 3, ZaVariant());
  ZaVariant ints;
  ints.setInt32Array(ZaInt32Array());
  section.writeItem(4, 3, ints);
  ZaDgRecordWriter out;
  section.writeSection(out);
  EXPECT_EQ(bytesOf(out), (Bytes{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DgSumSection, DictionariesInBothForms) {
  ZaRxDictionaryPtr empty = zarxCreateRxDictionary();
  ZaDgSumSectionIO none;
  // Code page 1200 is UTF-16 and 65001 is UTF-8; the code page decides how the names are stored. A
  // dictionary without names still makes an entry of its own.
  none.writeDictionary(0, empty.get(), 1200);
  ZaDgRecordWriter out;
  none.writeSection(out);
  // Size 20: head 16 and the entry count.
  EXPECT_EQ(bytesOf(out), (Bytes{20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0}));

  ZaRxDictionaryPtr names = zarxCreateRxDictionary();
  ZaDgPropertyValuePtr value = ZaDgPropertyValue::createObject(3, ZaVariant(std::int32_t(9)));
  // The key in the dictionary is the name, while the id that ties the name to its stored value
  // comes from the property value.
  value->setId(2);
  names->putAt(L"Code", value.get());
  ZaDgSumSectionIO wide;
  wide.writeDictionary(0, names.get(), 1200);
  ZaDgRecordWriter wideOut;
  wide.writeSection(wideOut);
  Bytes w = bytesOf(wideOut);
  // Two entries (the dictionary, the value); the dictionary entry is 20
  // bytes: id, L = 5, ten bytes of name, two of padding.
  EXPECT_EQ(word(w, 4), 2u);
  // The head of 8 bytes and two pairs of 8 put the dictionary at offset 24: first its entry count,
  // then the id at 28 and the length at 32.
  EXPECT_EQ(word(w, 24), 1u);
  EXPECT_EQ(word(w, 28), 2u);
  EXPECT_EQ(word(w, 32), 5u);
  // The offset in the second pair: head, two pairs, the dictionary's count and its one 20-byte
  // entry put the value at 48.
  EXPECT_EQ(word(w, 20), 8u + 16 + 4 + 20);
  ZaDgSumSectionIO narrow;
  narrow.writeDictionary(0, names.get(), 65001);
  ZaDgRecordWriter narrowOut;
  narrow.writeSection(narrowOut);
  Bytes n = bytesOf(narrowOut);
  // In UTF-8 the length 5 again includes the terminator, but each character of this name takes one
  // byte. The compared range ends right after the terminator, so padding is not checked.
  EXPECT_EQ(Bytes(n.begin() + 28, n.begin() + 41), (Bytes{2, 0, 0, 0, 5, 0, 0, 0, 'C', 'o', 'd', 'e', 0}));

  ZaRxDictionaryPtr wrong = zarxCreateRxDictionary();
  // The dictionary's values must be property values; another kind of object is refused with an
  // exception.
  wrong->putAt(L"x", zarxCreateRxDictionary().get());
  ZaDgSumSectionIO bad;
  EXPECT_ZA_ERROR(bad.writeDictionary(0, wrong.get(), 1200), eNotThatKindOfClass);
}

TEST_F(DgSumSection, ReadingTypedValues) {
  Bytes b;
  put(b, 31, 4);  // count 3: "a", 0, "b" reads as "a"
  put(b, 3, 4);
  for (std::uint16_t u : {0x61, 0, 0x62}) put(b, u, 2);
  // Two bytes of padding bring the first value to 16 bytes, so the next one starts on a multiple
  // of four.
  put(b, 0, 2);
  const std::uint32_t second = std::uint32_t(b.size());
  put(b, 16, 4);  // an 8-bit integer: not read
  put(b, 5, 4);
  const std::uint32_t third = std::uint32_t(b.size());
  put(b, 71, 4);  // a clipboard value claiming more than there is
  put(b, 100, 4);
  put(b, 0xABCD, 2);
  ZaDgRecordReader in(b.data(), std::uint32_t(b.size()));
  // The value area holds no id, so the caller passes the one from the section's pair, and readItem
  // starts at the reader's current position.
  ZaDgPropertyValuePtr text = ZaDgSumSectionIO::readItem(in, 9);
  ASSERT_FALSE(text.isNull());
  EXPECT_STREQ(text->getValue().getString().c_str(), L"a");
  EXPECT_EQ(text->getId(), 9u);
  in.seek(second);
  // An unsupported type gives null and raises nothing, so one such property need not end the
  // reading of a section.
  EXPECT_TRUE(ZaDgSumSectionIO::readItem(in, 9).isNull());
  in.seek(third);
  ZaDgPropertyValuePtr blob = ZaDgSumSectionIO::readItem(in, 17);
  ASSERT_FALSE(blob.isNull());
  // The claim of 100 bytes is cut down to the 2 that are left. String counts are treated
  // differently: there a count beyond the data raises eEndOfFile.
  EXPECT_EQ(blob->getValue().getUInt8Array().length(), 2u);
  // Counts beyond the bytes left end with eEndOfFile before anything is
  // allocated for them.
  Bytes huge;
  put(huge, 30, 4);
  put(huge, 0xFFFFFFF0u, 4);
  ZaDgRecordReader hugeIn(huge.data(), std::uint32_t(huge.size()));
  EXPECT_ZA_ERROR(ZaDgSumSectionIO::readItem(hugeIn, 1), eEndOfFile);
  Bytes zero;
  // A string with count 0 has not even a terminator; it reads as empty and needs no bytes after
  // the count.
  put(zero, 0, 4);
  ZaDgRecordReader zeroIn(zero.data(), 4);
  EXPECT_TRUE(ZaDgSumSectionIO::readWString(zeroIn).isEmpty());
}

class DgSummaryInfo : public DgModuleTest {
 protected:
  ZaSmartPtr<ZaDgSummaryInformationImpl> newSummary() {
    return ZaRxObjectImpl<ZaDgSummaryInformationImpl>::createObject();
  }
  ZaSmartPtr<ZaDgDocumentSummaryInformationImpl> newDocSummary() {
    return ZaRxObjectImpl<ZaDgDocumentSummaryInformationImpl>::createObject();
  }
  // The (id, type code) of each property of the first section.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sectionIds(const Bytes& b, std::size_t section) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
    for (std::uint32_t i = 0; i < word(b, section + 4); ++i) {
      // Pairs of id and offset start 8 bytes into the section, and the offsets count from the
      // start of the section, not of the stream.
      std::uint32_t id = word(b, section + 8 + 8 * i);
      // Id 0 is the dictionary, which begins with an entry count where other values have a type
      // code, so 0 is reported for it.
      ids.emplace_back(id, id == 0 ? 0 : word(b, section + word(b, section + 12 + 8 * i)));
    }
    return ids;
  }
};

TEST_F(DgSummaryInfo, ANewSummaryWritesItsDefaultsInIdOrder) {
  auto info = newSummary();
  EXPECT_STREQ(info->getApplicationName().c_str(), L"ZAV DGN SDK 26.4.0.0");
  EXPECT_STREQ(info->getRevisionNumber().c_str(), L"1");
  EXPECT_TRUE(info->getTitle().isEmpty());
  EXPECT_TRUE(info->getRetainOriginalThumbnailBitmapFlag());
  ZaDgRecordWriter out;
  info->writeData(out);
  Bytes b = bytesOf(out);
  // Mark, version 0, OS version 5 and kind 2.
  EXPECT_EQ(word(b, 0), 0x0000FFFEu);
  EXPECT_EQ(word(b, 4), 0x00020005u);
  EXPECT_EQ(word(b, 24), 1u);
  // The section's offset follows 28 bytes of stream header and its 16-byte format id. With its own
  // 4 bytes that makes 48, where the only section begins.
  EXPECT_EQ(word(b, 44), 48u);
  EXPECT_EQ(b[28], 0xE0);
  using P = std::pair<std::uint32_t, std::uint32_t>;
  // Ids compare as unsigned, which puts 0x80000000 last. The title is empty and its id 2 is absent
  // from the list.
  EXPECT_EQ(sectionIds(b, 48), (std::vector<P>{{0, 0}, {1, 2}, {9, 31}, {10, 64}, {11, 64}, {12, 64}, {13, 64},
                                              {18, 31}, {0x80000000u, 19}}));
  // The read-back keeps the values.
  auto back = newSummary();
  // The written stream has no author, so a value set beforehand must survive: reading merges into
  // the object and does not reset it.
  back->setAuthor(L"someone");
  ZaDgRecordReader in(b.data(), std::uint32_t(b.size()));
  back->readData(in);
  EXPECT_STREQ(back->getAuthor().c_str(), L"someone");
  EXPECT_STREQ(back->getApplicationName().c_str(), L"ZAV DGN SDK 26.4.0.0");
  EXPECT_EQ(back->getCreatedTime(), info->getCreatedTime());
}

TEST_F(DgSummaryInfo, TimesThumbnailsAndRefusedIds) {
  auto info = newSummary();
  ZaTimeStamp created;
  created.setDate(1, 1, 2000);
  created.setTime(12, 0, 0, 500);
  info->setCreatedTime(created);
  // Times are stored as 100-nanosecond ticks since 1601. Half a second would add 5,000,000 ticks,
  // but the stored value is exactly noon, so milliseconds are dropped on the way in.
  EXPECT_EQ(info->getProperty(12)->getValue().getInt64(), 125912016000000000LL);
  ZaTimeStamp whole = created;
  whole.setMillisecond(0);
  EXPECT_EQ(info->getCreatedTime(), whole);
  info->setLastPrintedTime(ZaTimeStamp());
  // An unset time stamp is stored as 0 ticks.
  EXPECT_EQ(info->getProperty(11)->getValue().getInt64(), 0);
  ZaTimeStamp sixtyDays;
  sixtyDays.setJulianDate(60, 0);
  info->setTotalEditingTime(sixtyDays);
  // Editing time is a duration and is held in milliseconds here, not in ticks: 60 days of
  // 86,400,000 each make 5,184,000,000.
  EXPECT_EQ(info->getProperty(10)->getValue().getInt64(), 5184000000LL);
  EXPECT_EQ(info->getTotalEditingTime().julianDay(), 60u);

  ZaBinaryData dib;
  for (std::uint8_t b : {9, 8, 7, 6}) dib.append(b);
  info->setThumbnailBitmap(dib);
  // The stored value is the 4 bitmap bytes behind an 8-byte head, made of a marker and a clipboard
  // format number. The getter strips that head again.
  EXPECT_EQ(info->getProperty(17)->getValue().getUInt8Array().length(), 12u);
  ZaBinaryData got;
  info->getThumbnailBitmap(got);
  EXPECT_EQ(got, dib);
  ZaUInt8Array format3;
  for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 1}) format3.append(b);
  ZaVariant v;
  v.setUInt8Array(format3);
  // A clipboard value in format 3 is accepted as a property but is no bitmap for the getter, which
  // must also clear what the array held from the call before.
  info->setProperty(17, ZaDgPropertyValue::createObject(71, v).get());
  info->getThumbnailBitmap(got);
  EXPECT_TRUE(got.isEmpty());
  // Setting an empty bitmap removes the property altogether.
  info->setThumbnailBitmap(ZaBinaryData());
  EXPECT_TRUE(info->getProperty(17).isNull());

  for (std::uint32_t id : {10u, 11u, 12u, 13u, 19u})
    EXPECT_ZA_ERROR(info->setProperty(id, ZaDgPropertyValue::createObject(3, ZaVariant(1)).get()), eNotApplicable);
  // The setter made for the purpose reaches id 19, which the generic setProperty has just refused.
  // The 19 in the type check below is the code for an unsigned 32-bit value and equals the id by
  // chance.
  info->setSecurity(2);
  EXPECT_EQ(info->getSecurity(), 2u);
  EXPECT_EQ(info->getProperty(19)->getType(), 19);
}

// A summary stream of another writer: version, one section, a dictionary
// naming properties 2 and 5 (odd lengths, padded entries), an unknown type
// and a created time before 1970.
Bytes foreignSummary(std::uint16_t version) {
  Bytes b;
  put(b, 0xFFFE, 2);
  put(b, version, 2);
  put(b, 0x0A05, 2);
  put(b, 2, 2);
  for (int i = 0; i < 16; ++i) b.push_back(0);
  put(b, 1, 4);
  for (std::uint8_t x : {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9})
    b.push_back(x);
  put(b, 48, 4);
  Bytes values;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  // Notes where the next value starts, so it must be called before the value's bytes are put. The
  // offsets count from the start of the values, because the size of the head is known only once
  // the pairs are complete.
  auto add = [&](std::uint32_t id) { pairs.emplace_back(id, std::uint32_t(values.size())); };
  add(0);
  put(values, 3, 4);
  // Each entry takes 20 bytes: id, length 5 with the terminator, ten bytes of name and two of
  // padding. The last entry names id 0, which is the dictionary itself and not a property.
  for (auto [id, name] : {std::pair{2u, u"Name"}, std::pair{5u, u"Tags"}, std::pair{0u, u"Skip"}}) {
    put(values, id, 4);
    put(values, 5, 4);
    for (int i = 0; i < 4; ++i) put(values, name[i], 2);
    put(values, 0, 2);
    put(values, 0, 2);
  }
  add(2);
  put(values, 31, 4);
  put(values, 2, 4);
  put(values, u'T', 2);
  put(values, 0, 2);
  add(5);
  put(values, 30, 4);
  put(values, 3, 4);
  for (char c : {'k', 'w', '\0', '\0'}) values.push_back(std::uint8_t(c));
  // Type 16 is an 8-bit integer, a kind readItem gives null for.
  add(14);
  put(values, 16, 4);
  put(values, 1, 4);
  // Comes after 14 on purpose of the layout here: the ids in this section are not in rising order.
  // 100 ticks lie just after the start of 1601.
  add(12);
  put(values, 64, 4);
  put(values, 100, 8);
  // Five pairs make a head of 48 bytes. The dictionary takes 4 + 3 * 20 = 64, so property 2, at 64
  // among the values, gets the section offset 112.
  const std::uint32_t head = 8 + 8 * std::uint32_t(pairs.size());
  put(b, head + values.size(), 4);
  put(b, pairs.size(), 4);
  for (auto [id, offset] : pairs) {
    put(b, id, 4);
    put(b, head + offset, 4);
  }
  b.insert(b.end(), values.begin(), values.end());
  return b;
}

TEST_F(DgSummaryInfo, ForeignStreamsMergeIntoTheDefaults) {
  Bytes b = foreignSummary(0);
  auto info = newSummary();
  ZaDgRecordReader in(b.data(), std::uint32_t(b.size()));
  info->readData(in);
  EXPECT_STREQ(info->getTitle().c_str(), L"T");
  EXPECT_STREQ(info->getKeywords().c_str(), L"kw");
  EXPECT_STREQ(info->getProperty(2)->getDictionaryString().c_str(), L"Name");
  EXPECT_STREQ(info->getProperty(5)->getDictionaryString().c_str(), L"Tags");
  // The property of unknown type is left out, while those stored after it are still read.
  EXPECT_TRUE(info->getProperty(14).isNull());
  EXPECT_EQ(info->getCreatedTime(), ZaTimeStamp());
  // The stream has no revision number, so the default stays.
  EXPECT_STREQ(info->getRevisionNumber().c_str(), L"1");
  // The names are written back as the section's dictionary.
  ZaDgRecordWriter out;
  info->writeData(out);
  Bytes again = bytesOf(out);
  auto back = newSummary();
  ZaDgRecordReader backIn(again.data(), std::uint32_t(again.size()));
  back->readData(backIn);
  EXPECT_STREQ(back->getProperty(5)->getDictionaryString().c_str(), L"Tags");

  Bytes v1 = foreignSummary(1);
  auto untouched = newSummary();
  ZaDgRecordReader v1In(v1.data(), std::uint32_t(v1.size()));
  // A stream of version 1 is passed over without an exception, and the object keeps its defaults.
  untouched->readData(v1In);
  EXPECT_TRUE(untouched->getTitle().isEmpty());
  // Every truncation ends with eEndOfFile, never past the bytes.
  for (std::size_t cut = 1; cut < b.size(); ++cut) {
    auto partial = newSummary();
    ZaDgRecordReader cutIn(b.data(), std::uint32_t(cut));
    // A cut may also end without an exception; what is ruled out is any other error code.
    try {
      partial->readData(cutIn);
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eEndOfFile) << cut;
    }
  }
}

TEST_F(DgSummaryInfo, DocumentSummaryWithCustomProperties) {
  auto doc = newDocSummary();
  EXPECT_STREQ(doc->getCompany().c_str(), L"Sarvon Consortium");
  ZaDgRecordWriter plain;
  doc->writeData(plain);
  Bytes p = bytesOf(plain);
  using P = std::pair<std::uint32_t, std::uint32_t>;
  // Two sections are announced, each by a 16-byte format id and a 4-byte offset from byte 28 on.
  // The offsets therefore stand at 44 and 64, and the first section starts at 28 + 2 * 20 = 68.
  const std::uint32_t first = word(p, 44), second = word(p, 64);
  EXPECT_EQ(first, 68u);
  EXPECT_EQ(sectionIds(p, first), (std::vector<P>{{1, 2}, {15, 31}, {0x80000000u, 19}}));
  // Without custom properties the second section is still written. Its 20 bytes are the size of a
  // section that holds just an empty dictionary.
  EXPECT_EQ(word(p, second), 20u);

  doc->setCustomProperty(L"Project", ZaDgPropertyValue::createObject(31, ZaVariant(ZaString(L"Bridge"))).get());
  doc->setManager(L"M");
  ZaDgRecordWriter out;
  doc->writeData(out);
  Bytes b = bytesOf(out);
  auto back = newDocSummary();
  ZaDgRecordReader in(b.data(), std::uint32_t(b.size()));
  back->readData(in);
  ZaDgPropertyValuePtr project = back->getCustomProperty(L"Project");
  ASSERT_FALSE(project.isNull());
  EXPECT_STREQ(project->getValue().getString().c_str(), L"Bridge");
  EXPECT_STREQ(back->getManager().c_str(), L"M");
  EXPECT_TRUE(back->getCustomProperty(L"Other").isNull());
  // A null value removes the custom property of that name.
  back->setCustomProperty(L"Project", nullptr);
  EXPECT_TRUE(back->getCustomProperty(L"Project").isNull());

  // A first section claiming more than the stream reads nothing at all.
  Bytes oversized = b;
  const std::uint32_t at = word(b, 44);
  // Sets the top byte of the section's size, which then claims about 2 GB. The second section is
  // untouched, yet its custom property must not be read either.
  oversized[at + 3] = 0x7F;
  auto none = newDocSummary();
  ZaDgRecordReader oversizedIn(oversized.data(), std::uint32_t(oversized.size()));
  none->readData(oversizedIn);
  EXPECT_TRUE(none->getManager().isEmpty());
  EXPECT_TRUE(none->getCustomProperty(L"Project").isNull());
  for (std::size_t cut = 1; cut < b.size(); ++cut) {
    auto partial = newDocSummary();
    ZaDgRecordReader cutIn(b.data(), std::uint32_t(cut));
    try {
      partial->readData(cutIn);
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eEndOfFile) << cut;
    }
  }
}
}  // namespace zatest_DgSummaryInfoTest

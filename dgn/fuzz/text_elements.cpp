// Fuzz target of the text decoding and the text attribute linkage. The
// first byte picks the kind (bit 0: 3D, bit 1: a text node instead of a
// text), then a 16-bit fields length and a 16-bit fixed length, the fields
// and linkages, and after them whole member records (the texts of a
// node). The target builds the record's headers, makes the element, adds
// the members to a node, then reads its characters, writes it, takes its
// justification point, box, copy and extents, resolves a node's
// indentations and tab positions, and draws it. The same bytes also go to
// the character decoder (under every font range and marker) and to the
// text attribute reader, whose packed form is written and read again.
// Reading may refuse only with eEndOfFile or eInvalidInput; no step may
// crash, hang or grow without bound.
#include <cstdint>
#include <cstring>
#include <vector>

#include "DgFuzzRecords.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/text/ZaDgTextCodec.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/module/ZaDgnModule.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

using zafuzz_dgn::tolerate;

std::vector<std::uint8_t> buildRecord(bool node, bool is3d, const std::uint8_t* fields, std::uint32_t fieldsSize,
                                      std::uint32_t fixedSize) {
  std::vector<std::uint8_t> r(108, 0);
  r[4] = node ? 7 : 17;
  std::uint16_t flags = 0x1000 | (node ? 0x2000 : 0);
  std::memcpy(&r[6], &flags, 2);
  std::uint16_t props = is3d ? 0x0800 : 0;
  std::memcpy(&r[44], &props, 2);
  if (node) r.insert(r.end(), 4, 0);
  std::uint32_t head = std::uint32_t(r.size());
  r.insert(r.end(), fields, fields + fieldsSize);
  if (r.size() & 1) r.push_back(0);
  std::uint32_t fixed = std::min<std::uint32_t>(head + fixedSize, std::uint32_t(r.size())) & ~1u;
  std::uint32_t words = std::uint32_t((r.size() - 4) / 2), attr = (fixed - 4) / 2;
  std::memcpy(&r[8], &words, 4);
  std::memcpy(&r[12], &attr, 4);
  return r;
}

void fuzzCodec(const std::uint8_t* data, std::uint32_t size) {
  for (std::uint32_t font : {3u, 500u, 2000u}) {
    ZaString text = ZaDgTextCodec::decode(data, size, font, CP_UNDEFINED);
    zafuzz::check(std::uint32_t(text.getLength()) <= size, "more characters than bytes");
    ZaBinaryData out;
    ZaDgTextCodec::encode(text, font, CP_ANSI_1252, out);
  }
}

void fuzzAttributes(const std::uint8_t* data, std::uint32_t size) {
  CDGAttribText a;
  ZaResult r = a.read(data, size);
  zafuzz::check(r == eOk || r == eEndOfFile, "attributes refused with another error");
  ZaBinaryData out;
  a.write(out);
  zafuzz::check(out.length() <= 4 + 8 + 148 + size + 8, "attributes grew on writing");
  CDGAttribText again;
  again.read(out.getPtr(), out.length());
  TextExtendedFeatures f;
  zadgFeaturesFromAttributes(a, f);
  zadgAttributesFromFeatures(f, again);
}

template <class T>
void askText(T* text) {
  ZaString s = text->getText();
  (void)s;
  ZaGePoint3d p;
  tolerate([&] { p = text->getPosition(); });
  std::vector<ZaGePoint3d> box;
  text->getBoundingPoints(box);
  zafuzz::check(box.size() == 4, "a text box without four corners");
  tolerate([&] {
    ZaRxObjectPtr copy = text->clone();
    (void)copy;
  });
}

template <class T>
void askNode(T* node) {
  double step = 0, first = 0, paragraph = 0;
  std::vector<double> tabs;
  bool found = false;
  node->getIndentations(step, first, paragraph, tabs, found);
  double position = 0;
  for (int i = 0; i < 8; ++i) position = T::getTabStopOffset(position, step, tabs);
}

void exercise(ZaDgElement* element) {
  if (auto* t2 = dynamic_cast<ZaDgText2d*>(element)) askText(t2);
  if (auto* t3 = dynamic_cast<ZaDgText3d*>(element)) askText(t3);
  if (auto* n2 = dynamic_cast<ZaDgTextNode2d*>(element)) askNode(n2);
  if (auto* n3 = dynamic_cast<ZaDgTextNode3d*>(element)) askNode(n3);
  tolerate([&] {
    ZaDgRecordWriter out(ZaDg::kCopyFiler);
    element->dgnOut(out);
  });
  GiDrawRecorder rec;
  tolerate([&] { rec.drawTop(element); });
  zafuzz::check(rec.log.size() < 200000, "drawing grew without bound");
  ZaGeExtents3d extents;
  tolerate([&] { element->getGeomExtents(extents); });
}

void fuzzElement(const std::uint8_t* data, std::uint32_t size) {
  if (size < 5) return;
  bool is3d = data[0] & 1, node = data[0] & 2;
  std::uint16_t length, fixed;
  std::memcpy(&length, data + 1, 2);
  std::memcpy(&fixed, data + 3, 2);
  data += 5;
  size -= 5;
  std::uint32_t fieldsSize = std::min<std::uint32_t>(length, size);
  fuzzCodec(data, fieldsSize);
  fuzzAttributes(data, fieldsSize);
  std::vector<std::uint8_t> record = buildRecord(node, is3d, data, fieldsSize, fixed);
  ZaDgElementPtr element = zafuzz_dgn::elementOfRecord(record);
  if (element.isNull()) return;
  const std::vector<ZaDgElementPtr> members = zafuzz_dgn::memberRecords(data + fieldsSize, size - fieldsSize);
  for (const ZaDgElementPtr& member : members) {
    exercise(member.get());
    tolerate([&] {
      if (auto* n2 = dynamic_cast<ZaDgTextNode2d*>(element.get())) n2->add(member.get());
      if (auto* n3 = dynamic_cast<ZaDgTextNode3d*>(element.get())) n3->add(member.get());
    });
  }
  exercise(element.get());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size > (1u << 20)) return 0;
  try {
    fuzzElement(data, std::uint32_t(size));
  } catch (const ZaError& e) {
    zafuzz::check(false, "an error escaped the steps that tolerate errors");
    (void)e;
  }
  return 0;
}

// The texts and text nodes of the real-world V8 files: each record becomes
// its own class, the characters equal the test's own decoding of the
// stored bytes (by the stored layout), and in a loaded database every text
// and text node is of its class, with the texts of a node placed as
// stored.
#include <cstdio>
#include <cstring>
#include <map>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgCompoundScan.h"

namespace zatest_DgTextRealWorldTest {
using namespace zatest_DgCompoundScan;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
// Checks text and text node records twice for each drawing found under the root. The first pass
// walks the inflated element chunks, builds a standalone element from each type 7 or 17 record and
// compares it with values read straight from the bytes. It also notes each text's origin by
// element id. The second pass loads the same drawing as a database and walks its element trees,
// looking those origins up for the members of text nodes, so it has to run after the first.
// Counters gathered over all files are printed and held to minimums at the end.
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

// Copies the bytes instead of casting the pointer, because a record offset need not be aligned for
// a double. The caller must make sure that eight bytes exist at the offset.
double storedDouble(const std::uint8_t* r, std::size_t at) {
  double v;
  std::memcpy(&v, r + at, 8);
  return v;
}

// Low byte first: the bytes 2D 4E give 0x4E2D.
std::uint16_t le16(const std::uint8_t* r, std::size_t at) { return std::uint16_t(r[at] | r[at + 1] << 8); }

/// The characters of stored text bytes where the layout alone fixes them:
/// 8-bit text of a resource font (one character per byte), 8-bit text of
/// ASCII bytes (with or behind the FF FE 01 00 marker) and 16-bit text
/// behind FF FE. False for the others (code-page bytes above 127 of other
/// fonts, big-font codes behind FF FD), which the caller counts.
bool ownDecoding(const std::uint8_t* b, std::size_t n, std::uint32_t font, std::wstring& out, std::string& form) {
  out.clear();
  bool marker = n >= 2 && b[0] == 0xFF && (b[1] == 0xFE || b[1] == 0xFD);
  // The comma operator sets the form and then returns false, so the caller can count the form
  // although nothing was decoded.
  if (marker && b[1] == 0xFD) return form = "big-font", false;
  // Only 01 00 right behind FF FE means 8-bit text; anything else there is already the first
  // 16-bit unit. FF FE 41 00 42 00 therefore gives "AB", and an odd last byte is dropped by the
  // loop bound.
  if (marker && !(n >= 4 && b[2] == 1 && b[3] == 0)) {
    for (std::size_t i = 2; i + 1 < n; i += 2) out.push_back(wchar_t(le16(b, i)));
    return form = "16-bit", true;
  }
  std::size_t start = marker ? 4 : 0;
  // 8-bit text ends at the first zero byte even when the stored count is larger, while the 16-bit
  // branch above runs to the full count.
  for (std::size_t i = start; i < n && b[i] != 0; ++i) {
    // A high byte stands for itself only in unmarked text with a font number up to 255. Otherwise
    // its character depends on a code page, so this decoder gives up; the output may then hold a
    // partial text, which the caller ignores.
    if (b[i] > 127 && (marker || font > 255)) return form = "code-page", false;
    out.push_back(wchar_t(b[i]));
  }
  form = marker ? "marked 8-bit" : "8-bit";
  return true;
}

struct StoredText {
  ZaGePoint3d origin;
};

class DgTextRealWorld : public DgModuleTest {
 protected:
  void checkText(const std::uint8_t* r, const ZaDgRecordHead& head, bool is3d, ZaDgElement* e) {
    ZaRxClass* want = is3d ? ZaDgText3d::desc() : ZaDgText2d::desc();
    // The assertion leaves the method on a mismatch, which keeps the static casts below from
    // running on an element of another class.
    ASSERT_EQ(e->isA(), want);
    // Offsets count from the record start. The characters begin at 108 + 66 = 174 in 2D and at 108
    // + 98 = 206 in 3D, since a 3D record has longer fields before them.
    std::size_t base = 108, text = base + (is3d ? 98 : 66);
    std::uint32_t font;
    std::memcpy(&font, r + base, 4);
    std::uint16_t n = le16(r, base + 6);
    ZaGePoint3d origin(storedDouble(r, base + (is3d ? 72 : 48)), storedDouble(r, base + (is3d ? 80 : 56)),
                       is3d ? storedDouble(r, base + 88) : 0.0);
    // Stored before the early returns below, so that a text whose characters cannot be compared
    // still has its origin checked as a node member later.
    m_stored[head.header.elementId] = {origin};
    ZaString got = is3d ? static_cast<ZaDgText3d*>(e)->getText() : static_cast<ZaDgText2d*>(e)->getText();
    EXPECT_EQ(is3d ? static_cast<ZaDgText3d*>(e)->getOrigin() : static_cast<ZaDgText2d*>(e)->getOrigin(), origin);
    // Keeps the decoder inside the fixed part of the record when the stored character count
    // reaches beyond it; such a text is counted but not compared.
    if (text + n > head.fixedSize) return void(++m_forms["past the fixed part"]);
    std::wstring own;
    std::string form;
    if (!ownDecoding(r + text, n, font, own, form)) return void(++m_forms[form]);
    ++m_forms[form];
    ++m_compared;
    EXPECT_EQ(std::wstring(got.c_str(), std::size_t(got.getLength())), own) << "form " << form << " font " << font;
  }

  void checkNode(const std::uint8_t* r, const ZaDgRecordHead& head, bool is3d, ZaDgElement* e) {
    ASSERT_EQ(e->isA(), is3d ? ZaDgTextNode3d::desc() : ZaDgTextNode2d::desc());
    // A complex record has its own fields start four bytes later, which shifts everything read
    // below: a 2D origin is at 112 + 44 = 156 instead of 152.
    std::size_t base = head.isComplex ? 112 : 108;
    std::uint32_t number, font;
    std::memcpy(&number, r + base, 4);
    std::memcpy(&font, r + base + 4, 4);
    std::size_t at = base + (is3d ? 68 : 44);
    ZaGePoint3d origin(storedDouble(r, at), storedDouble(r, at + 8), is3d ? storedDouble(r, at + 16) : 0.0);
    if (is3d) {
      auto* node = static_cast<ZaDgTextNode3d*>(e);
      EXPECT_EQ(node->getTextNodeNumber(), number);
      EXPECT_EQ(node->getFontEntryId(), font);
      EXPECT_EQ(node->getOrigin(), origin);
    } else {
      auto* node = static_cast<ZaDgTextNode2d*>(e);
      EXPECT_EQ(node->getTextNodeNumber(), number);
      EXPECT_EQ(node->getFontEntryId(), font);
      EXPECT_EQ(node->getOrigin(), origin);
    }
    ++m_nodes;
  }

  void scanRecord(const Bytes& chunk, std::size_t at, std::size_t size) {
    const std::uint8_t* r = chunk.data() + at;
    ZaDgRecordHead head;
    // Records without a display part are left out because the dimension is read from the display
    // properties below.
    if (!zadgParseRecordHead(r, std::uint32_t(size), head) || !head.hasDisplay) return;
    std::uint32_t type = std::uint32_t(head.header.type);
    if (type != 7 && type != 17) return;
    // This bit alone decides between the 2D and 3D layouts, and with it the offsets and the class
    // expected by both checks.
    bool is3d = (head.display.properties & 0x0800) != 0;
    ZaDgElementPtr e = zadgElementFromRecord(r, head.recordSize);
    ASSERT_FALSE(e.isNull());
    SCOPED_TRACE(testing::Message() << "type " << type << " at " << at);
    checkLayoutLinkages(e.get());
    if (type == 17) checkText(r, head, is3d, e.get());
    if (type == 7) checkNode(r, head, is3d, e.get());
  }

  // The indentation and white space linkages write back as stored.
  void checkLayoutLinkages(ZaDgElement* e) {
    for (const auto& [id, item] : e->impl()->linkages().items()) {
      const ZaBinaryData& d = item.data;
      ZaBinaryData out;
      // Each linkage is read into its object and written to a fresh buffer, so a field lost on
      // either way shows up as a byte difference.
      if (id == 0x5810) {
        ZaDgTextIndentation ind;
        ASSERT_TRUE(ind.read(d.getPtr(), d.length()));
        ind.write(out);
      } else if (id == 0x56D3 && d.length() >= 8 && d.getPtr()[4] == 6) {
        ZaDgTextWhiteSpace ws;
        ASSERT_TRUE(ws.read(d.getPtr(), d.length()));
        ws.write(out);
      } else {
        continue;
      }
      ++m_layoutLinkages[id];
      EXPECT_EQ(Bytes(out.getPtr(), out.getPtr() + out.length()), Bytes(d.getPtr(), d.getPtr() + d.length()))
          << "linkage " << id;
    }
  }

  void checkLoaded(const ZaDgElementId& id, int depth) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    ASSERT_FALSE(e.isNull());
    std::uint32_t type = e->getElementType();
    if (type == 17 || type == 7) {
      EXPECT_TRUE(e->isA() == ZaDgText2d::desc() || e->isA() == ZaDgText3d::desc() ||
                  e->isA() == ZaDgTextNode2d::desc() || e->isA() == ZaDgTextNode3d::desc())
          << e->isA()->name().c_str();
      ++m_loaded[type];
    }
    bool node = type == 7;
    ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true);
    // Elements without children end the recursion here. The depth limit stops the descent on very
    // deep or circular nesting, after the element itself has been checked.
    if (it.isNull() || depth > 64) return;
    for (; !it->done(); it->step()) {
      if (node) checkNodeMember(it->item());
      checkLoaded(it->item(), depth + 1);
    }
  }

  // A member of a node is a text, where its record put it.
  void checkNodeMember(const ZaDgElementId& id) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    ASSERT_FALSE(e.isNull());
    auto* t2 = dynamic_cast<ZaDgText2d*>(e.get());
    auto* t3 = dynamic_cast<ZaDgText3d*>(e.get());
    ASSERT_TRUE(t2 || t3) << e->getElementType();
    auto found = m_stored.find(e->impl()->getUniqueId());
    // A member with no origin noted by the record scan has nothing to compare with. It is not
    // counted either, so the member total covers real comparisons only.
    if (found == m_stored.end()) return;
    EXPECT_EQ(t2 ? t2->getOrigin() : t3->getOrigin(), found->second.origin);
    ++m_members;
  }

  std::map<std::string, std::size_t> m_forms;
  std::map<std::uint32_t, std::size_t> m_loaded, m_layoutLinkages;
  // Keyed by element id and valid for the current file only, unlike the counters, which add up
  // over all files.
  std::map<std::uint64_t, StoredText> m_stored;
  std::size_t m_compared = 0, m_nodes = 0, m_members = 0;
};

TEST_F(DgTextRealWorld, TextsDecodeTheirStoredBytesAndNodesKeepTheirLayout) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    // Element ids are unique within a file only.
    m_stored.clear();
    DgCompoundFile file(path);
    for (const DgStream& stream : file.streams()) {
      if (!isElementChunk(stream.path)) continue;
      Bytes chunk = inflateChunk(stream.bytes);
      for (auto [at, size] : chunkRecords(chunk)) scanRecord(chunk, at, size);
    }
    // Files with this ending get the record scan but are not loaded as a database. The size test
    // keeps the start position of the comparison from wrapping around.
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    // Both model tables are walked; elements outside models and the shared cell definitions follow
    // in loops of their own, since texts can sit there too.
    for (const ZaArray<ZaDgElementId>* table : {&database->dbImpl()->models(), &database->dbImpl()->modelsExt()})
      for (const ZaDgElementId& modelId : *table) {
        ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
        for (const ZaDgElementId& e : model->graphicElementIds()) checkLoaded(e, 0);
      }
    for (const ZaDgElementId& e : database->dbImpl()->nonModelElements()) checkLoaded(e, 0);
    for (const ZaDgElementId& e : database->getSharedCellDefinitionTable()->list()->ids()) checkLoaded(e, 0);
  }
  std::printf("text forms:");
  for (const auto& [form, n] : m_forms) std::printf(" %s %zu,", form.c_str(), n);
  std::printf("\ntexts compared %zu, text nodes %zu; loaded: texts %zu, nodes %zu, node members placed as stored %zu\n",
              m_compared, m_nodes, m_loaded[17], m_loaded[7], m_members);
  std::printf("indentation linkages %zu, white space linkages %zu\n", m_layoutLinkages[0x5810],
              m_layoutLinkages[0x56D3]);
  // These minimums make the test fail if the scan or the tree walk silently stops finding texts,
  // when the comparisons above would pass by never running.
  EXPECT_GT(m_compared, 1000u);
  EXPECT_GT(m_nodes, 100u);
  EXPECT_GT(m_members, 100u);
}
}  // namespace zatest_DgTextRealWorldTest

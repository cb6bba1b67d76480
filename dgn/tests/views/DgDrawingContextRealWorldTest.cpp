// The drawing context over the real-world V8 files: every graphic element
// of the loaded models resolves its colour, weight and line style in the
// first view of the file's active view group, checked against the level
// records and view flags the test reads from the stored records itself;
// and a bound context takes the line-style scale of its view's model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "elements/DgCompoundScan.h"

namespace zatest_DgDrawingContextRealWorldTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

/// What a level overrides, from its stored field block.
struct StoredOverrides {
  std::uint16_t flags;
  std::uint32_t style, weight, color;
};

struct StoredFile {
  std::map<std::uint32_t, StoredOverrides> levels;  // by entry id, the file's own table
  std::map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> viewFlags;  // by handle
};

StoredFile scan(const DgCfbFile& cfb) {
  StoredFile found;
  std::map<long, const Bytes*> chunks;
  for (const auto& [path, bytes] : cfb.streams())
    if (path.compare(0, 8, L"Dgn^Nm/$") == 0) chunks[std::wcstol(path.c_str() + 8, nullptr, 10)] = &bytes;
  bool ownTable = false;
  for (const auto& [number, bytes] : chunks) {
    Bytes raw = inflateChunk(*bytes);
    for (const auto& [at, size] : chunkRecords(raw)) {
      const std::uint8_t* r = raw.data() + at;
      const std::uint32_t type = r[4], sub = le32(raw, at + 16);
      // A table of a reference attachment names the attachment after its
      // first word; the file's own names none.
      if (type == 96 && sub == 1 && size >= 52) ownTable = le32(raw, at + 44) == 0 && le32(raw, at + 48) == 0;
      if (type == 95 && sub == 1 && ownTable && size >= 36 + 64) {
        const std::size_t f = at + 36;
        found.levels[le32(raw, f)] = {std::uint16_t(raw[f + 10] | raw[f + 11] << 8), le32(raw, f + 16), le32(raw, f + 20),
                                      le32(raw, f + 24)};
      }
      if (type == 98 && size >= 40 + 268)
        found.viewFlags[le32(raw, at + 20) | std::uint64_t(le32(raw, at + 24)) << 32] = {le32(raw, at + 252),
                                                                                        le32(raw, at + 256)};
    }
  }
  return found;
}

/// The first view of the active view group; null when there is none.
ZaDgViewPtr activeView(ZaDgDatabase* database) {
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(zadgActiveViewGroupId(database).openObject().get());
  if (group.isNull()) return ZaDgViewPtr();
  return ZaDgView::cast(group->getAt(0).openObject().get());
}

struct Totals {
  std::size_t files = 0, elements = 0, byLevel = 0, overridden = 0, logged = 0;
};

void checkElement(ZaGiContextForDgDatabase& context, ZaDgDatabase* database, const CDGElementGeneral& record,
                  const StoredFile& stored, std::uint32_t flags1, std::uint32_t flags2, Totals& totals) {
  const CDGDispHeader& h = record.getElementHeader();
  const std::uint32_t levelId = record.GetLevelID();
  ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(database, levelId);
  const auto s = stored.levels.find(levelId);
  ASSERT_EQ(level.isNull(), s == stored.levels.end()) << "level " << levelId;
  const bool showSymbology = (flags1 >> 10 & 1) && !level.isNull();
  const bool showWeights = (flags1 >> 3 & 1) != 0, ignoreStyles = (flags2 >> 8 & 1) != 0;
  ZaDgCmEntityColor color;
  ASSERT_TRUE(context.getTrueColor(h.GetColor(), color, level.get(), nullptr, true, database));
  std::uint32_t index = h.GetColor();
  if (showSymbology && (s->second.flags & 1)) {
    index = s->second.color;
    ++totals.overridden;
  }
  if (index == 0xFFFFFFFFu) {
    ++totals.byLevel;
    EXPECT_EQ(color.color(), level.isNull() ? 0xC7000000u : 0xC0000000u);
  } else if (index == 0xFFFFFFFEu) {
    EXPECT_EQ(color.color(), 0xC1000000u);
  } else if (index < 256) {
    EXPECT_EQ(color.color(), 0xC7000000u | index);
  }
  std::uint32_t weight = 0, style = 0;
  ASSERT_TRUE(context.getWeight(h.GetLineWeight(), weight, level.get(), nullptr, true, true));
  std::uint32_t expectedWeight = h.GetLineWeight();
  if (showSymbology && (s->second.flags & 4)) expectedWeight = s->second.weight;
  EXPECT_EQ(weight, showWeights ? expectedWeight : 0u);
  const bool styled = context.getStyleEntryId(std::uint32_t(h.GetLineStyle()), style, level.get(), nullptr, true);
  EXPECT_EQ(styled, !((flags1 >> 10 & 1) && level.isNull()));
  std::uint32_t expectedStyle = std::uint32_t(h.GetLineStyle());
  if (showSymbology && (s->second.flags & 2)) expectedStyle = s->second.style;
  if (ignoreStyles && expectedStyle > 7 && expectedStyle != 0x7FFFFFFFu && expectedStyle != 0x7FFFFFFEu) expectedStyle = 0;
  if (styled) {
    EXPECT_EQ(style, expectedStyle);
  }
  if (totals.logged < 12 && totals.elements % 97 == 0) {
    std::printf("context draw log: level %u colour %#x -> %#x, weight %u -> %u, style %d -> %u\n", levelId, h.GetColor(),
                color.color(), h.GetLineWeight(), weight, h.GetLineStyle(), style);
    ++totals.logged;
  }
  ++totals.elements;
}

using DgDrawingContextRealWorld = DgModuleTest;

// Catches a resolution that fails or differs from the stored level and
// view values on real files.
TEST_F(DgDrawingContextRealWorld, EveryGraphicElementResolvesInTheActiveView) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  Totals totals;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    const StoredFile stored = scan(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ZaDgViewPtr view = activeView(database.get());
    if (view.isNull()) continue;
    const auto flags = stored.viewFlags.find(std::uint64_t(view->elementId().getHandle()));
    ASSERT_NE(flags, stored.viewFlags.end());
    ZaGiContextForDgDatabasePtr context = ZaGiContextForDgDatabase::createObject(database.get(), view.get());
    ++totals.files;
    for (const ZaDgElementId& modelId : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject().get());
      if (model.isNull()) continue;
      for (const ZaDgElementId& id : model->graphicElementIds()) {
        ZaDgElementPtr element = id.openObject();
        if (element.isNull() || element->isKindOf(ZaDgProxyGraphicsElement::desc()) ||
            element->isKindOf(ZaDgComplexProxyGraphicsElement::desc()))
          continue;
        const auto* record = dynamic_cast<const CDGElementGeneral*>(element->impl());
        if (!record || !record->getElementHeader().displayData()) continue;
        checkElement(*context, database.get(), *record, stored, flags->second.first, flags->second.second, totals);
      }
    }
  }
  std::printf("context: %zu files, %zu elements (%zu by level, %zu level overrides)\n", totals.files, totals.elements,
              totals.byLevel, totals.overridden);
  EXPECT_GT(totals.elements, 0u);
}
/// A stored double as the reader keeps it: not normal gives 0.
double storedDouble(const Bytes& b, std::size_t at) {
  std::uint64_t v = std::uint64_t(le32(b, at)) | std::uint64_t(le32(b, at + 4)) << 32;
  double d;
  std::memcpy(&d, &v, 8);
  return std::isnormal(d) ? d : 0.0;
}

/// The line-style scale of the design-file header (type-9 record); 0
/// without one.
double storedDatabaseLineStyleScale(const DgCfbFile& cfb) {
  for (const auto& [path, bytes] : cfb.streams()) {
    if (path.compare(0, 8, L"Dgn^Nm/$") != 0) continue;
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw))
      if (raw[at + 4] == 9 && raw[at + 5] == 0 && size >= 36 + 280) return storedDouble(raw, at + 36 + 272);
  }
  return 0.0;
}

/// The model's scale by the stored header: its own scale at 436 of the
/// header element, the compound (bit 13) and annotation (bit 5) flags of
/// the flag word at 72, then the database's scale, then 1.
double expectedLineStyleScale(const Bytes& header, double annotation, double database) {
  const std::size_t e = 4096;
  const std::uint32_t flags = le32(header, e + 72);
  double scale = storedDouble(header, e + 436);
  auto orOne = [](double v) { return std::fabs(v) <= 1e-10 ? 1.0 : v; };
  if (flags >> 13 & 1) scale = orOne(scale) * orOne(annotation);
  else if (flags >> 5 & 1) scale = annotation;
  if (std::fabs(scale) > 1e-10) return scale;
  return orOne(database);
}

/// The first view of the model's first view group; null when none.
ZaDgViewPtr firstViewOf(const ZaDgModel* model) {
  ZaDgElementIteratorPtr groups = model->createViewGroupsIterator();
  if (groups->done()) return ZaDgViewPtr();
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(groups->item().openObject().get());
  return group.isNull() ? ZaDgViewPtr() : ZaDgView::cast(group->getAt(0).openObject().get());
}

// Catches a bound context that does not take its model's line-style scale
// on real files, by the model's notification or the database's.
TEST_F(DgDrawingContextRealWorld, BoundContextsTakeTheModelLineStyleScale) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t checked = 0, notOne = 0;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    const double databaseScale = storedDatabaseLineStyleScale(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    for (const ZaDgElementId& modelId : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject().get());
      if (model.isNull()) continue;
      const std::wstring stream =
          std::wstring(L"Dgn-Md/") + zadgModelImpl(model.get())->getModelBlockName().c_str() + L"/Dgn~Mh";
      const auto found = cfb.streams().find(stream);
      ZaDgViewPtr view = firstViewOf(model.get());
      if (found == cfb.streams().end() || view.isNull()) continue;
      Bytes framed(16, 0);
      framed.insert(framed.end(), found->second.begin(), found->second.end());
      Bytes header = inflateChunk(framed);
      if (header.size() < 16 + 4596) continue;
      header.erase(header.begin(), header.begin() + 16);
      const double expected = expectedLineStyleScale(header, model->getAnnotationScale(), databaseScale);
      ZaGiContextForDgDatabasePtr context = ZaGiContextForDgDatabase::createObject(database.get(), view.get());
      context->bindWithView();
      model->fireGiContextLinkedDataModified();
      EXPECT_EQ(context->commonLinetypeScale(), expected);
      context->setCommonLinetypeScale(-1.0);
      database->fireModified();
      EXPECT_EQ(context->commonLinetypeScale(), expected);
      ++checked;
      notOne += expected != 1.0;
    }
  }
  std::printf("line-style scale: %zu models checked, %zu with a scale other than 1\n", checked, notOne);
  EXPECT_GT(checked, 0u);
}
}  // namespace zatest_DgDrawingContextRealWorldTest

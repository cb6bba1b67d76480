// The default MText of a multileader style, made and taken through the
// MText extension the entities module attaches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbLine.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextPropertiesAttachment.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMLeaderStyleMTextTest {

/// A host that makes drawings with their standard tables, and the MText
/// and multileader style classes; the extension only while `attach` lives.
struct MTextStyleRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

struct ScopedMTextProperties {
  ScopedMTextProperties() { ZaDbMTextPropertiesAttachment::rxInit(); }
  ~ScopedMTextProperties() { ZaDbMTextPropertiesAttachment::rxUninit(); }
};

ZaDbObjectId addTextStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  rec->setName(name);
  return styles->add(rec.get());
}

std::string asciiOf(const ZaString& text) {
  std::string out;
  for (const wchar_t* c = text.c_str(); *c; ++c) out += char(*c);
  return out;
}

std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return asciiOf(e.description());
  }
  return "no error";
}

}  // namespace zatest_ZaDbMLeaderStyleMTextTest
namespace zatest_ZaDbMLeaderStyleMTextTest {

// Catches the style's text values lost or swapped on the way to and from
// the MText, a zero height forced on the text, a recompute mark left unset,
// and a missing MText class or database not reported.
TEST(ZaDbMLeaderStyleMText, MadeAndTakenThroughTheExtension) {
  MTextStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  EXPECT_EQ(messageOf([&] { style->defaultMText(); }), "ZaDbZaDbMTextis not loaded");
  ScopedMTextProperties attach;
  EXPECT_EQ(thrownCode([&] { style->defaultMText(); }), eNoDatabase);

  const ZaDbObjectId mono = addTextStyle(db.get(), L"Mono");
  style->postMLeaderStyleToDb(db.get(), L"Notes");
  style->setTextStyleId(mono);
  ZaCmColor green;
  green.setColorIndex(3);
  style->setTextColor(green);
  style->setTextHeight(0.5);
  ZaSmartPtr<ZaDbMText> made = ZaDbMText::cast(style->defaultMText().get());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->textStyle(), mono);
  EXPECT_EQ(made->colorIndex(), 3);
  EXPECT_EQ(made->textHeight(), 0.5);
  EXPECT_EQ(made->layerId(), db->layerIdOf(L"0"));

  ZaSmartPtr<ZaDbMText> plain(new ZaDbMText, kZaRxObjAttach);
  plain->setDatabaseDefaults(db.get(), false);
  style->setTextHeight(0.0);
  EXPECT_EQ(ZaDbMText::cast(style->defaultMText().get())->textHeight(), plain->textHeight());

  ZaSmartPtr<ZaDbMText> source(new ZaDbMText, kZaRxObjAttach);
  source->setContents(L"Note \\Pbelow");
  source->setTextHeight(1.25);
  source->setColorIndex(5);
  source->setTextStyle(mono);
  style->styleImpl()->setModified(false);
  style->setDefaultMText(source.get());
  EXPECT_TRUE(ZaDbMLeaderStyleImpl::isModifiedForRecompute(style.get()));
  EXPECT_EQ(style->textHeight(), 1.25);
  EXPECT_EQ(style->textColor().colorIndex(), 5);
  ZaSmartPtr<ZaDbMText> again = ZaDbMText::cast(style->defaultMText().get());
  EXPECT_EQ(asciiOf(again->contents()), "Note \\Pbelow");
  EXPECT_EQ(again->textHeight(), 1.25);

  ZaSmartPtr<ZaDbLine> line(new ZaDbLine, kZaRxObjAttach);
  EXPECT_EQ(thrownCode([&] { style->setDefaultMText(line.get()); }), eNotThatKindOfClass);
}

}  // namespace zatest_ZaDbMLeaderStyleMTextTest

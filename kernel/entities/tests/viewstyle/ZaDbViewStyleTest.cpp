// The detail and section view styles: values of new styles and their
// defaults by measurement system, the switches packed into flag words,
// the exclude-character check, naming through the style dictionary, the
// current-style lookup, and their records through DWG and DXF.
#include <gtest/gtest.h>

#include <cmath>

#include "DxfEntityTestSupport.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/viewstyle/ZaDbDetailViewStyle.h"
#include "entities/viewstyle/ZaDbSectionViewStyle.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbViewStyleTest {

// Each test builds a fresh in-memory drawing in which the view style classes are registered, takes
// a style from a constructor or from the current-style lookup, and compares its values with
// literals. The file tests start from a drawing whose two styles were edited and remembered as
// text; they save it, read the bytes into a second database, find the styles again by handle and
// compare the texts. Damaged input is made by replacing a short piece of written DXF before it is
// read. Class registrations come before any object is created, and the remembered text is taken
// after the last edit.
struct ViewStyleDrawing {
  DwgLoaderRuntime<DxfEntityRuntime> rt;
  ScopedRxClass<ZaDbModelDocViewStyle> base;
  ScopedRxClass<ZaDbDetailViewStyle> detail;
  ScopedRxClass<ZaDbSectionViewStyle> section;
  // Declared after the class registrations, so the database is created once they are in place and
  // is let go before they end, because members are destroyed in reverse order. Keep it last.
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  explicit ViewStyleDrawing(ZaDb::MeasurementValue m = ZaDb::kEnglish) { db->initialize(m); }
};

// Writes the drawing as text DXF into a memory stream and returns the whole content, so that a
// test can search and change it before reading it back.
std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  // Writing leaves the position behind the last byte, so the stream is rewound before its content
  // is copied out.
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Cuts each wide character down to one char without any encoding, so it is right for ASCII text
// only. The names and patterns compared in these tests keep to that.
std::string narrow(const ZaString& s) {
  const std::wstring w(s.c_str());
  return std::string(w.begin(), w.end());
}

}  // namespace zatest_ZaDbViewStyleTest
namespace zatest_ZaDbViewStyleTest {

// Catches a constructor value or a default that differs from the tables of
// the two styles (each row: what a new style, an imperial and a metric
// drawing give).
TEST(ZaDbViewStyle, DetailValuesNewImperialMetric) {
  struct Row {
    const char* name;
    double height, identifierOffset, labelOffset;
    int placement, attachment;
    const char* displayName;
  };
  // The first two rows share their numbers and differ in the display name, since the constructor
  // already holds the imperial values. Metric changes the height, the label offset, the placement
  // and the attachment, while the identifier offset stays 0.36.
  const Row rows[] = {{"new", 0.24, 0.36, 0.75, 3, 1, ""},
                      {"imperial", 0.24, 0.36, 0.75, 3, 1, "Imperial24"},
                      {"metric", 5.0, 0.36, 15.0, 1, 0, "Metric50"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ViewStyleDrawing d(std::string(row.name) == "metric" ? ZaDb::kMetric : ZaDb::kEnglish);
    ZaSmartPtr<ZaDbDetailViewStyle> s = ZaDbDetailViewStyle::createObject();
    // The "new" row skips the defaults, so its checks see what the constructor alone has set.
    if (std::string(row.name) != "new") s->setDatabaseDefaults(d.db.get());
    // One height stands for three sizes, which start out equal. The exact comparison holds because
    // the expected values are plain literals, not results of arithmetic.
    EXPECT_EQ(s->identifierHeight(), row.height);
    EXPECT_EQ(s->arrowSymbolSize(), row.height);
    EXPECT_EQ(s->viewLabelTextHeight(), row.height);
    EXPECT_EQ(s->identifierOffset(), row.identifierOffset);
    EXPECT_EQ(s->viewLabelOffset(), row.labelOffset);
    EXPECT_EQ(int(s->identifierPlacement()), row.placement);
    EXPECT_EQ(int(s->viewLabelAttachment()), row.attachment);
    EXPECT_EQ(narrow(s->getDisplayName()), row.displayName);
    EXPECT_EQ(narrow(s->description()), row.displayName);
    EXPECT_EQ(int(s->boundaryLineWeight()), 25);
    EXPECT_EQ(int(s->modelEdge()), 0);
    EXPECT_TRUE(s->showViewLabel());
    EXPECT_TRUE(s->boundaryLineColor().isByLayer());
    const bool isNew = std::string(row.name) == "new";
    // A new style refers to no database, so its ids are null. Applying defaults fills them from
    // the drawing and also marks the style as modified for recompute, hence the opposite
    // expectation for the mark below.
    EXPECT_EQ(s->identifierStyleId().isNull(), isNew);
    EXPECT_EQ(s->borderLineTypeId(), isNew ? ZaDbObjectId() : d.db->getLinetypeContinuousId());
    EXPECT_EQ(s->isModifiedForRecompute(), !isNew);
  }
  ViewStyleDrawing metric(ZaDb::kMetric);
  ZaSmartPtr<ZaDbDetailViewStyle> s = ZaDbDetailViewStyle::createObject();
  s->setDatabaseDefaults(metric.db.get());
  // The doubled backslashes are C++ escapes for single ones. The text holds two field codes, the
  // detail id and, in parentheses, the scale with its own format.
  EXPECT_EQ(narrow(s->viewLabelPattern()), "%<\\AcVar ViewDetailId>% (%<\\AcVar ViewScale \\f \"%sn\">%)");
}

TEST(ZaDbViewStyle, SectionValuesNewImperialMetric) {
  struct Row {
    const char* name;
    // The flag word is given as one number, but the test decodes just the bits 2, 8 and 0x20 from
    // it. For 0x4C that means arrowheads off, all plane lines on, end and bend lines off; 0x4E
    // adds the arrowheads; 0x66 has arrowheads and end lines but not all plane lines.
    int flags;
    double size, extension, labelOffset, identifierOffset, overshoot;
    int position, arrow, attachment;
  };
  const Row rows[] = {{"new", 0x4C, 0.24, 0.48, 0.75, 0.18, 0.0, 3, 1, 1},
                      {"imperial", 0x4E, 0.24, 0.48, 0.75, 0.18, 0.0, 3, 1, 1},
                      {"metric", 0x66, 5.0, 10.0, 15.0, 2.5, 2.5, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const bool isNew = std::string(row.name) == "new";
    ViewStyleDrawing d(std::string(row.name) == "metric" ? ZaDb::kMetric : ZaDb::kEnglish);
    ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::createObject();
    if (!isNew) {
      // A list with one foreign angle is set first, so the defaults have to replace the list.
      // Appending to it would give 7 angles instead of 6 and fail the size check.
      ZaArray<double> other;
      other.append(1.0);
      s->setHatchAngles(other);
      s->setDatabaseDefaults(d.db.get());
    }
    EXPECT_EQ(s->showArrowheads(), (row.flags & 2) != 0);
    EXPECT_EQ(s->showAllPlaneLines(), (row.flags & 8) != 0);
    EXPECT_EQ(s->showEndAndBendLines(), (row.flags & 0x20) != 0);
    EXPECT_TRUE(s->showViewLabel());
    EXPECT_TRUE(s->showHatching());
    EXPECT_FALSE(s->isContinuousLabeling());
    // Five separate sizes are expected to have the same value: 0.24 for new and imperial styles,
    // 5.0 for metric ones.
    for (double v : {s->identifierHeight(), s->arrowSymbolSize(), s->bendLineLength(), s->endLineLength(),
                     s->viewLabelTextHeight()})
      EXPECT_EQ(v, row.size);
    EXPECT_EQ(s->arrowSymbolExtensionLength(), row.extension);
    EXPECT_EQ(s->viewLabelOffset(), row.labelOffset);
    EXPECT_EQ(s->viewIdentifierOffset(), row.identifierOffset);
    EXPECT_EQ(s->endLineOvershoot(), row.overshoot);
    EXPECT_EQ(int(s->viewIdentifierPosition()), row.position);
    EXPECT_EQ(int(s->arrowPosition()), row.arrow);
    EXPECT_EQ(int(s->viewLabelAttachment()), row.attachment);
    EXPECT_EQ(narrow(s->hatchPattern()), "ANSI31");
    EXPECT_EQ(s->hatchBackgroundColor().colorMethod(), ZaCmEntityColor::kNone);
    EXPECT_EQ(int(s->bendLineWeight()), 50);
    EXPECT_EQ(narrow(s->identifierExcludeCharacters()), isNew ? "" : "I, O, Q, S, X, Z");
    // 0, 90, 15, 75, -15, 105 degrees, in that order.
    const double expected[] = {0, 90, 15, 75, -15, 105};
    // This must be an ASSERT, because the loop runs over the style's own list and would read past
    // the six expected values if that list were longer.
    ASSERT_EQ(s->hatchAngles().size(), isNew ? 0u : 6u);
    for (std::size_t i = 0; i < s->hatchAngles().size(); ++i)
      EXPECT_NEAR(s->hatchAngles()[i], expected[i] * M_PI / 180.0, 1e-15) << i;
  }
}

// Catches a plane linetype that ignores the drawing's PHANTOM2.
TEST(ZaDbViewStyle, ImperialPlaneLineIsPhantom2WhenThere) {
  ViewStyleDrawing d;
  ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::createObject();
  s->setDatabaseDefaults(d.db.get());
  EXPECT_EQ(s->planeLineTypeId(), d.db->getLinetypeContinuousId());
}

// Catches flag and placement bits that disturb their neighbours.
TEST(ZaDbViewStyle, SwitchesMoveOnlyTheirBits) {
  ViewStyleDrawing d(ZaDb::kMetric);
  ZaSmartPtr<ZaDbDetailViewStyle> detail = ZaDbDetailViewStyle::createObject();
  // A new style starts with placement value 3 and arrows shown. The arrow switch lives in the same
  // number with the weight 2, so turning it off leaves 3 - 2 = 1.
  EXPECT_TRUE(detail->showArrows());
  detail->setShowArrows(false);
  EXPECT_EQ(int(detail->identifierPlacement()), 1);
  // The placement is changed while the arrows are off, then the arrows are turned on again. The
  // result 2 is the arrow bit alone, which shows that neither setter overwrote the other's part.
  detail->setIdentifierPlacement(ZaDbDetailViewStyle::kOutsideBoundary);
  detail->setShowArrows(true);
  EXPECT_EQ(int(detail->identifierPlacement()), 2);
  detail->setShowViewLabel(false);
  // Reads the raw word through the implementation object, since the getters would not show a stray
  // bit. With the label switch off, 1 must remain.
  EXPECT_EQ(detail->detailImpl()->m_detailFlags, 1);
  ZaSmartPtr<ZaDbSectionViewStyle> section = ZaDbSectionViewStyle::createObject();
  section->setDatabaseDefaults(d.db.get());
  section->setShowHatching(false);
  // The metric default is 0x66 and hatching is the bit 0x40, so 0x66 - 0x40 = 0x26 is left.
  EXPECT_EQ(section->sectionImpl()->m_sectionFlags, 0x26);
}

// Catches a check that refuses padded or empty items, or accepts a
// two-letter item.
TEST(ZaDbViewStyle, ExcludeCharacters) {
  ViewStyleDrawing d;
  ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::createObject();
  const std::pair<const wchar_t*, ZaResult> cases[] = {
      {L"I, O, Q, S, X, Z", eOk}, {L"A,,B", eOk}, {L"  Q  ", eOk}, {L"", eOk}, {L"IO, Q", eInvalidInput}};
  for (const auto& [text, result] : cases) {
    SCOPED_TRACE(narrow(text));
    // Resets the text before each case, so that a refused input can be told from an accepted one:
    // after eInvalidInput the style must still hold "K".
    s->setIdentifierExcludeCharacters(L"K");
    EXPECT_EQ(s->setIdentifierExcludeCharacters(text), result);
    // Accepted text is kept exactly as given. The spaces around "Q" and the empty item in "A,,B"
    // are stored too, not tidied away.
    EXPECT_EQ(s->identifierExcludeCharacters(), ZaString(result == eOk ? text : L"K"));
  }
}

// Catches a display name that keeps ':' and '/' in the dictionary key, a
// rename of a style without owner, and a lookup that creates a style when
// not asked to or twice.
TEST(ZaDbViewStyle, NamingAndTheCurrentStyle) {
  ViewStyleDrawing d;
  // With false, the lookup may report what exists but must not create anything. The next line
  // checks that it did not leave an empty style dictionary behind either.
  EXPECT_TRUE(ZaDbDetailViewStyle::defaultDetailViewStyle(d.db.get(), false).isNull());
  EXPECT_TRUE(d.db->getDetailViewStyleDictionaryId(false).isNull());
  const ZaDbObjectId id = ZaDbDetailViewStyle::defaultDetailViewStyle(d.db.get(), true);
  ASSERT_FALSE(id.isNull());
  // Creating the default style also makes it the current one of the drawing, which is why the
  // second lookup below finds the same id instead of adding another style.
  EXPECT_EQ(d.db->getCVIEWDETAILSTYLE(), id);
  EXPECT_EQ(ZaDbDetailViewStyle::defaultDetailViewStyle(d.db.get(), true), id);
  ZaSmartPtr<ZaDbDetailViewStyle> s = ZaDbDetailViewStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_EQ(narrow(s->getName()), "Imperial24");
  // Setting the display name of a style that sits in the dictionary also renames its entry. The
  // key gets "_" for ":" and for "/", while the display name keeps the text as typed.
  EXPECT_EQ(s->setDispayName(L"Sheet:1/A"), eOk);
  EXPECT_EQ(narrow(s->getDisplayName()), "Sheet:1/A");
  EXPECT_EQ(narrow(s->getName()), "Sheet_1_A");
  // A description of 256 characters is already too long, and the setter reports this by throwing,
  // not through a result code.
  EXPECT_THROW(s->setDescription(ZaString(std::wstring(256, L'x').c_str())), ZaError);
  ZaSmartPtr<ZaDbSectionViewStyle> loose = ZaDbSectionViewStyle::createObject();
  // A style outside any dictionary accepts a display name, as there is no entry to rename. Asking
  // for its name throws, because the name is the dictionary key and not a value of the style.
  EXPECT_EQ(loose->setDispayName(L"Loose"), eOk);
  EXPECT_THROW(loose->getName(), ZaError);
  EXPECT_THROW(loose->postViewStyleToDb(d.db.get(), ZaString()), ZaError);
  const ZaDbObjectId posted = loose->postViewStyleToDb(d.db.get(), L"Loose");
  // Posting a style that is already in the database returns its existing id and ignores the new
  // name, so the entry stays "Loose".
  EXPECT_EQ(loose->postViewStyleToDb(d.db.get(), L"Other"), posted);
  EXPECT_EQ(narrow(loose->getName()), "Loose");
}

// Catches a pattern set again that marks the style or makes a field, and a
// new pattern that leaves the style without its "TEXT" field.
TEST(ZaDbViewStyle, LabelPatternAndItsField) {
  ViewStyleDrawing d;
  // A new label pattern creates a field object on the style, so the field classes have to be
  // registered here as well; the shared drawing registers just the style classes.
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  const ZaDbObjectId id = ZaDbSectionViewStyle::defaultSectionViewStyle(d.db.get(), true);
  ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  // Clears the mark directly, as no earlier change may hide what the next setter does. Setting the
  // same pattern again must then leave the mark off and create no field.
  s->viewStyleImpl()->m_modifiedForRecompute = false;
  EXPECT_EQ(s->setViewLabelPattern(s->viewLabelPattern()), eOk);
  EXPECT_FALSE(s->isModifiedForRecompute());
  EXPECT_TRUE(s->getField(L"TEXT").isNull());
  s->setViewLabelPattern(L"SECTION %<\\AcVar ViewSectionStartId>%");
  EXPECT_TRUE(s->isModifiedForRecompute());
  EXPECT_FALSE(s->getField(L"TEXT").isNull());
  EXPECT_EQ(narrow(s->viewLabelPattern()), "SECTION %<\\AcVar ViewSectionStartId>%");
  EXPECT_THROW(s->getViewLabelPattern(ZaDbField::createObject().get()), ZaError);
}

// Catches a style cloned alone into another drawing that lands in no
// dictionary, and a second clone that makes the destination's dictionary
// pair again.
TEST(ZaDbViewStyle, WblockCloneGoesIntoTheStyleDictionary) {
  ViewStyleDrawing d;
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ZaSmartPtr<ZaDbDatabase> dest = ZaDbDatabase::createObject();
  dest->initialize();
  const ZaDbObjectId id = ZaDbDetailViewStyle::defaultDetailViewStyle(d.db.get(), true);
  ZaSmartPtr<ZaDbDetailViewStyle> s = ZaDbDetailViewStyle::cast(id.safeOpenObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  // The mapping needs to know both databases before the clone call, which has no owner argument to
  // tell it where the copy belongs.
  mapping->setOrigDb(d.db.get());
  mapping->setDestDb(dest.get());
  ZaSmartPtr<ZaDbObject> clone = s->subWblockClone(*mapping, nullptr, false);
  ASSERT_TRUE(clone);
  // Asked with false, so the lookup cannot create the dictionary itself. A non-null id therefore
  // shows that the clone step made it in the destination.
  const ZaDbObjectId destDict = dest->getDetailViewStyleDictionaryId(false);
  ASSERT_FALSE(destDict.isNull());
  // The pair is keyed by the source dictionary and compute fills in the partner. It must name the
  // destination's own dictionary and not be flagged as cloned, since only the style was copied.
  ZaDbIdPair pair(d.db->getDetailViewStyleDictionaryId(false));
  ASSERT_TRUE(mapping->compute(pair));
  EXPECT_EQ(pair.value(), destDict);
  EXPECT_FALSE(pair.isCloned());
}

/// Every filed value of the two styles as text, for comparing round trips.
std::string detailFields(const ZaDbDetailViewStyle* s) {
  // Builds one line of text from the raw members. References are written as handles, because
  // object ids belong to one database while handles are kept in the file and stay equal after
  // reading.
  std::ostringstream out;
  const ZaDbDetailViewStyleImpl* r = s->detailImpl();
  out << narrow(r->m_description) << "|" << r->m_modifiedForRecompute << "|" << narrow(r->m_displayName) << "|"
      << r->m_flags << "|" << r->m_detailFlags << "|" << narrow(r->m_identifierStyle.getHandle().ascii()) << "|"
      << r->m_identifierColor.colorIndex() << "|" << r->m_identifierHeight << "|" << r->m_arrowSymbolSize << "|"
      << narrow(r->m_reservedText) << "|" << r->m_identifierOffset << "|" << r->m_identifierPlacement << "|"
      << narrow(r->m_boundaryLinetype.getHandle().ascii()) << "|" << r->m_boundaryLineWeight << "|"
      << r->m_boundaryColor.colorIndex() << "|" << r->m_labelTextHeight << "|" << r->m_labelAttachment << "|"
      << r->m_labelOffset << "|" << r->m_labelAlignment << "|" << narrow(r->m_labelPattern) << "|"
      << r->m_connectionLineWeight << "|" << r->m_connectionColor.colorIndex() << "|" << r->m_borderLineWeight
      << "|" << r->m_borderColor.colorIndex() << "|" << r->m_modelEdge;
  return out.str();
}

std::string sectionFields(const ZaDbSectionViewStyle* s) {
  std::ostringstream out;
  const ZaDbSectionViewStyleImpl* r = s->sectionImpl();
  // With 17 significant digits, two different doubles never print as the same text, so angles such
  // as 0.1 must come back bit for bit.
  out.precision(17);
  out << narrow(r->m_description) << "|" << narrow(r->m_displayName) << "|" << r->m_flags << "|"
      << r->m_sectionFlags << "|" << r->m_identifierHeight << "|" << narrow(r->m_excludeCharacters) << "|"
      << r->m_arrowSymbolColor.colorIndex() << "|" << r->m_arrowSymbolSize << "|" << r->m_arrowExtensionLength
      << "|" << r->m_planeLineWeight << "|" << narrow(r->m_planeLinetype.getHandle().ascii()) << "|" << r->m_bendLineWeight
      << "|" << r->m_bendLineLength << "|" << r->m_endLineLength << "|" << r->m_labelTextHeight << "|"
      << r->m_labelOffset << "|" << r->m_labelAttachment << "|" << narrow(r->m_labelPattern) << "|"
      << narrow(r->m_hatchPattern) << "|" << r->m_hatchColor.colorIndex() << "|"
      << int(r->m_hatchBackgroundColor.colorMethod()) << "|" << r->m_hatchScale << "|"
      << r->m_hatchTransparency.serializeOut() << "|" << r->m_reserved1 << r->m_reserved2 << "|"
      << r->m_viewIdentifierPosition << "|" << r->m_viewIdentifierOffset << "|" << r->m_arrowPosition << "|"
      << r->m_endLineOvershoot << "|";
  // The angles stand last as their number varies. Each is followed by a comma, so a missing or
  // extra angle changes the text.
  for (double a : r->m_hatchAngles) out << a << ",";
  return out.str();
}

/// A drawing with one edited style of each kind.
struct EditedStyles : ViewStyleDrawing {
  // These handles hide the class registrations of the same names in the base struct. Through an
  // EditedStyles object, `detail` and `section` are the handles by which the styles are found
  // again after reading.
  ZaDbHandle detail, section;
  std::string detailText, sectionText;
  EditedStyles() {
    ZaSmartPtr<ZaDbDetailViewStyle> d = ZaDbDetailViewStyle::cast(
        ZaDbDetailViewStyle::defaultDetailViewStyle(db.get(), true).safeOpenObject(ZaDb::kForWrite).get());
    d->setDispayName(L"Detail A");
    d->setCanRename(false);
    d->setDescription(L"Shop views");
    d->setIdentifierColor(ZaCmColor(ZaCmEntityColor::kByBlock));
    // The casts pass 999 and 7 as raw numbers. The readers have to give back what the style stored
    // and not replace it with a default.
    d->setBoundaryLineWeight(ZaDb::LineWeight(999));
    d->setModelEdge(ZaDbDetailViewStyle::ModelEdge(7));
    d->setIdentifierOffset(0.5);
    detail = d->objectId().getHandle();
    // Taken after the last edit. A change to the style added below this line would make each later
    // comparison fail.
    detailText = detailFields(d.get());
    ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::cast(
        ZaDbSectionViewStyle::defaultSectionViewStyle(db.get(), true).safeOpenObject(ZaDb::kForWrite).get());
    ZaArray<double> angles;
    // Three angles in place of the default six, so a reader that falls back to defaults is
    // noticed. Two later tests rely on this count, one of them by searching for it in the DXF
    // text.
    for (double a : {0.1, 0.2, 0.3}) angles.append(a);
    s->setHatchAngles(angles);
    s->setEndLineOvershoot(1.25);
    s->setViewIdentifierOffset(0.75);
    s->setHatchTransparency(ZaCmTransparency(std::uint8_t(100)));
    section = s->objectId().getHandle();
    sectionText = sectionFields(s.get());
  }
  // Finds both styles by handle in the other database and compares them with the remembered texts.
  // A failed ASSERT leaves only this function, so the calling test goes on with its next format.
  void expectSame(ZaDbDatabase* other, const std::string& what) const {
    SCOPED_TRACE(what);
    ZaSmartPtr<ZaDbObject> o = other->getZaDbObjectId(detail).openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbDetailViewStyle> d = ZaDbDetailViewStyle::cast(o.get());
    // The message tells the two failures apart: the object is missing, or it was read as another
    // class, whose name is then printed.
    ASSERT_TRUE(d) << (o ? narrow(o->isA()->name()) : "missing");
    EXPECT_EQ(detailFields(d.get()), detailText);
    o = other->getZaDbObjectId(section).openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbSectionViewStyle> s = ZaDbSectionViewStyle::cast(o.get());
    ASSERT_TRUE(s) << (o ? narrow(o->isA()->name()) : "missing");
    EXPECT_EQ(sectionFields(s.get()), sectionText);
  }
};

// Catches a field left out of one of the four filers or filed in the other
// record's order, in DWG and DXF of R2018.
TEST(ZaDbViewStyle, RecordsReadBackEqualR2018) {
  EditedStyles d;
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
  DwgDrawing fromDwg(std::string(out.begin(), out.end()));
  d.expectSame(fromDwg.db.get(), "DWG 2018");
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  // Written from the same drawing after the DWG save, so this comparison also fails if that save
  // had altered the styles.
  const std::string text = dxfBytes(d.db.get(), ZaDb::kDHL_1032);
  readDrawing(fromDxf.get(), text);
  d.expectSame(fromDxf.get(), "DXF 2018");
}

// Catches a display name and flags lost in files before R2018, and a
// round-trip record left behind after loading.
TEST(ZaDbViewStyle, DisplayNameTravelsThroughR2013) {
  EditedStyles d;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1027, ZaDb::kDHL_1015}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(d.db.get(), version, out, nullptr, 7);
    DwgDrawing fromDwg(std::string(out.begin(), out.end()));
    ZaSmartPtr<ZaDbDetailViewStyle> s =
        ZaDbDetailViewStyle::cast(fromDwg.db->getZaDbObjectId(d.detail).openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(s);
    // The file's own fields stop before the display name and flags.
    EXPECT_EQ(narrow(s->getDisplayName()), "");
    // The load pass of an application composes the style; this read alone
    // does not.
    s->composeForLoad(ZaDb::kDwg, version, nullptr);
    EXPECT_EQ(narrow(s->getDisplayName()), "Detail A");
    EXPECT_FALSE(s->canRename());
    ZaSmartPtr<ZaDbDictionary> ext =
        ZaDbDictionary::cast(s->extensionDictionary().isNull() ? nullptr
                                                               : s->extensionDictionary().openObject(ZaDb::kForRead).get());
    EXPECT_FALSE(ext && ext->has(ZaString(L"ACAD_XREC_ROUNDTRIP")));
  }
}

// Catches colours read from an R2000 file, which carries none.
TEST(ZaDbViewStyle, R2000DxfHasNoColours) {
  EditedStyles d;
  const std::string text = dxfBytes(d.db.get(), ZaDb::kDHL_1015);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), text);
  ZaSmartPtr<ZaDbDetailViewStyle> s =
      ZaDbDetailViewStyle::cast(again->getZaDbObjectId(d.detail).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(s);
  // The style was saved with ByBlock, so ByLayer shows that the reader kept the value of a new
  // style.
  EXPECT_TRUE(s->identifierColor().isByLayer());
  ZaSmartPtr<ZaDbSectionViewStyle> t =
      ZaDbSectionViewStyle::cast(again->getZaDbObjectId(d.section).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hatchBackgroundColor().colorMethod(), ZaCmEntityColor::kNone);
  // A new style has no angles, so three of them must come from the file. It shows that the reader
  // stays in step although the colour values are absent.
  EXPECT_EQ(t->hatchAngles().size(), 3u);
}

// Catches readers that accept a wrong section marker, a class version
// other than 0 or fewer angles than the count promises.
TEST(ZaDbViewStyle, DxfLayoutDeviationsStayStandIns) {
  EditedStyles d;
  const std::string text = dxfBytes(d.db.get(), ZaDb::kDHL_1032);
  struct Case {
    const char* name;
    std::string from, to;
    bool detail;
  };
  // Each replacement is as long as the text it replaces and changes one digit, so the groups
  // around it stay intact. The count of 3 comes from the angles set in EditedStyles; change both
  // together.
  const Case cases[] = {{"third section marker 5", "\n 71\r\n     3\r\n", "\n 71\r\n     5\r\n", true},
                        {"class version 1", "AcDbModelDocViewStyle\r\n 70\r\n     0", "AcDbModelDocViewStyle\r\n 70\r\n     1", true},
                        {"count 4 for 3 angles", "290\r\n     0\r\n 90\r\n        3\r\n", "290\r\n     0\r\n 90\r\n        4\r\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = text;
    // The search begins at a mention of the style's class, so that an equal group sequence earlier
    // in the file is not hit. For the section style, group 70 must follow the name directly, which
    // skips bare mentions. If the start is not found, the outer search finds nothing either.
    const std::size_t at = bytes.find(c.from, c.detail ? bytes.find("AcDbDetailViewStyle") : bytes.find("AcDbSectionViewStyle\r\n 70"));
    // Without this check, a changed DXF layout would leave the text unedited or the replace call
    // out of range.
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, c.from.size(), c.to);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    ZaSmartPtr<ZaDbObject> o = again->getZaDbObjectId(c.detail ? d.detail : d.section).openObject(ZaDb::kForRead);
    // The object must still exist under its handle, but not as a view style. Casting to the common
    // base class covers both kinds with one check.
    ASSERT_TRUE(o);
    EXPECT_FALSE(ZaDbModelDocViewStyle::cast(o.get()));
  }
}

}  // namespace zatest_ZaDbViewStyleTest

// The stored form of display styles: the XML tree of one record (keys,
// defaults, which keys are written, unmapped keys carried along), the
// record's XAttribute hooks, the table's records rebuilt from and into its
// XAttributes, and the display styles of the real-world drawings.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgDisplayStyleViewPE.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "elements/DgCompoundScan.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgDisplayStyleXmlTest {
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;
using Record = ZaDgDisplayStyleTableRecord;
using Impl = ZaDgDisplayStyleTableRecordImpl;
using Ext = ZaDgDisplayStyleExtXAttribute;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

class DgDisplayStyleXml : public DgModuleTest {
 protected:
  static ZaSmartPtr<Record> newRecord() { return Record::cast(Record::desc()->create().get()); }
  static Impl& impl(const ZaSmartPtr<Record>& r) { return *static_cast<Impl*>(r->impl()); }
  static ZaSmartPtr<Ext> newExt() { return Ext::cast(Ext::desc()->create().get()); }
  /// The tree the record writes, passed through its stored bytes.
  static ZaDgXMLNode stored(const ZaSmartPtr<Record>& r) {
    ZaSmartPtr<Ext> ext = newExt();
    impl(r).saveToXData(ext);
    ZaBinaryData payload;
    ext->writeData(payload);
    ZaSmartPtr<Ext> back = newExt();
    back->readData(payload, nullptr);
    return back->getRootNode();
  }
  /// A record read from the XML text.
  static ZaSmartPtr<Record> fromXml(const wchar_t* xml, std::uint32_t index = 0) {
    ZaSmartPtr<Ext> ext = newExt();
    ext->setXmlString(ZaString(xml));
    ZaBinaryData payload;
    ext->writeData(payload);
    ext->readData(payload, nullptr);
    ZaSmartPtr<Record> r = newRecord();
    impl(r).loadFromXData(ext, index);
    return r;
  }
  /// Name=value of the text properties of a node, in order.
  static std::string keys(const ZaDgXMLNode& node) {
    std::string out;
    for (std::uint32_t i = 0; i < node.getPropertiesCount(); ++i) {
      const ZaDgXMLProperty& p = node.getProperty(i);
      out += std::string(ZaAnsiString(p.getName(), CP_UTF_8).c_str());
      if (!p.isXMLNode()) out += "=" + std::string(ZaAnsiString(p.asString(), CP_UTF_8).c_str());
      out += ";";
    }
    return out;
  }
  static ZaDgXMLNode child(const ZaDgXMLNode& node, const wchar_t* name) {
    ZaDgXMLProperty p;
    return node.getProperty(ZaString(name), p) ? p.asXMLNode() : ZaDgXMLNode();
  }
};

// Catches keys written in the wrong form or order, flags written at their
// file default, and a hidden edge line style of 0 written.
TEST_F(DgDisplayStyleXml, NewRecordWritesItsDefaults) {
  const ZaDgXMLNode root = stored(newRecord());
  EXPECT_EQ(root.getName(), ZaString(L"DisplayStyle"));
  EXPECT_EQ(keys(root),
            "Name=;EnvironmentTypeDisplayed=0;GroundPlaneColor.R=0.600000;GroundPlaneColor.G=0.740000;"
            "GroundPlaneColor.B=0.560000;GroundPlaneHeight=0.000000;GroundPlaneTransparency=0.000000;Usages=0;"
            "Flags;Overrides;");
  EXPECT_EQ(keys(child(root, L"Flags")), "HLineTransparency=false;HiddenEdgeLineStyle=false;");
  EXPECT_EQ(keys(child(root, L"Overrides")),
            "DisplayMode=0;VisibleEdgeColor=0;VisibleEdgeWeight=0;BackgroundColor=0;FillColor=0;LineStyle=0;"
            "LineWeight=0;Transparency=0.000000;HLineTransparencyThreshold=0.300000;Material=0;DisplayHandler=0;");
}

// Catches usage lists, the material's low half, reals and names that do
// not survive a write and a read.
TEST_F(DgDisplayStyleXml, ValuesSurviveAWriteAndARead) {
  struct Usage {
    bool views, clips;
    const char* text;
  };
  for (const Usage& u : {Usage{false, false, ""}, Usage{true, false, "0"}, Usage{false, true, "1"},
                         Usage{true, true, "0-1"}}) {
    SCOPED_TRACE(u.text);
    ZaSmartPtr<Record> r = newRecord();
    r->setUsableForViewsFlag(u.views);
    r->setUsableForClipVolumesFlag(u.clips);
    const ZaDgXMLNode root = stored(r);
    EXPECT_EQ(std::string(ZaAnsiString(root.getProperty(ZaString(L"Usages"), ZaString(L"?")).asString(), CP_UTF_8).c_str()),
              u.text);
    ZaSmartPtr<Ext> ext = newExt();
    ext->setRootNode(root);
    ZaSmartPtr<Record> back = newRecord();
    impl(back).loadFromXData(ext, 0);
    EXPECT_EQ(back->getUsableForViewsFlag(), u.views);
    EXPECT_EQ(back->getUsableForClipVolumesFlag(), u.clips);
  }
  ZaSmartPtr<Record> r = newRecord();
  r->setName(ZaString(L"Sh\u03a9ded"));
  r->setGroundPlaneTransparency(0.25);
  r->setGroundPlaneHeight(10);
  r->setMaterialHandle(0x1FFFFFFFFull);
  r->setHiddenEdgeLineStyle(Record::kDashed);
  r->setShowGroundFromBelowFlag(true);
  r->setDisplayShadowsFlag(true);
  impl(r).m_entryId = 7;
  ZaSmartPtr<Ext> ext = newExt();
  impl(r).saveToXData(ext);
  EXPECT_EQ(ext->getXAttrId(), 7u);
  ZaBinaryData payload;
  ext->writeData(payload);
  EXPECT_NE(ext->getXmlString().find(L"Name=\"Sh&#x03A9;ded\""), -1);
  EXPECT_NE(ext->getXmlString().find(L"GroundPlaneTransparency=\"0.250000\""), -1);
  EXPECT_NE(ext->getXmlString().find(L"Material=\"-1\""), -1);
  ZaSmartPtr<Ext> read = newExt();
  read->readData(payload, nullptr);
  ZaSmartPtr<Record> back = newRecord();
  impl(back).loadFromXData(read, 9);
  EXPECT_EQ(back->getEntryId(), 9u);
  EXPECT_EQ(back->getName(), ZaString(L"Sh\u03a9ded"));
  EXPECT_DOUBLE_EQ(back->getGroundPlaneHeight(), 10.0);
  EXPECT_EQ(back->getMaterialHandle(), 0xFFFFFFFFull);
  EXPECT_EQ(back->getHiddenEdgeLineStyle(), Record::kDashed);
  EXPECT_TRUE(back->getShowGroundFromBelowFlag());
  EXPECT_TRUE(back->getDisplayShadowsFlag());
  EXPECT_EQ(back->getExtendedPropertyCount(), 0u);
}

// Catches missing keys read as the record's constructor values instead of
// the file defaults, loose booleans, escapes decoded in the wrong key, and
// flag keys not spelled as real drawings carry them.
TEST_F(DgDisplayStyleXml, ReadingDefaultsAndForms) {
  ZaSmartPtr<Record> bare = fromXml(L"<DisplayStyle/>");
  EXPECT_FALSE(bare->getUseTransparencyThresholdFlag());
  EXPECT_TRUE(bare->getUsableForViewsFlag());
  ZaSmartPtr<Record> r = fromXml(
      L"<DisplayStyle Name=\"a\\U+00E9\" EnvironmentName=\"b\\U+00E9\" GroundPlaneHeight=\"\" Usages=\"x1\">"
      L"<Flags DisplayShadows=\"TRUE\" DisplayGroundPlane=\"True\" LegacyDrawOrder=\"1\" HideInPicker=\"yes\""
      L" ApplyEdgeStyleToLines=\"true\" HLineMaterialColors=\"true\"/>"
      L"<Overrides DisplayMode=\"6\" FillColor=\" 12abc\" Transparency=\"0.5\"/></DisplayStyle>");
  EXPECT_EQ(r->getName(), ZaString(L"a\u00e9"));
  EXPECT_EQ(r->getEnvironmentName(), ZaString(L"b\\U+00E9"));
  EXPECT_DOUBLE_EQ(r->getGroundPlaneHeight(), 0.0);
  EXPECT_FALSE(r->getUsableForViewsFlag());
  EXPECT_TRUE(r->getUsableForClipVolumesFlag());
  EXPECT_TRUE(r->getUseTransparencyThresholdFlag());
  EXPECT_TRUE(r->getUseHiddenEdgeLineStyleFlag());
  EXPECT_TRUE(r->getDisplayShadowsFlag());
  EXPECT_TRUE(r->getDisplayGroundPlaneFlag());
  EXPECT_FALSE(r->getUseFileOrderForDisplayFlag());
  EXPECT_FALSE(r->getHideInPickerFlag());
  // The two keys spelled as the real drawings carry them.
  EXPECT_TRUE(r->getApplyEdgeStyleToLineFlag());
  EXPECT_TRUE(r->getUseColorFromMaterialFlag());
  EXPECT_EQ(r->getDisplayMode(), Record::kShaded);
  EXPECT_EQ(r->getElementColor(), 12u);
  EXPECT_DOUBLE_EQ(r->getElementTransparency(), 0.5);
  EXPECT_DOUBLE_EQ(r->getTransparencyThreshold(), 0.3);
  EXPECT_EQ(r->getExtendedPropertyCount(), 0u);
}

// Catches unmapped keys lost on a read and a write, written flags put
// before the unmapped one, and extended properties that grow per write.
TEST_F(DgDisplayStyleXml, UnmappedKeysAreCarried) {
  ZaSmartPtr<Record> r = fromXml(
      L"<DisplayStyle Extra=\"e\" Name=\"n\"><Flags Unknown=\"u\" DisplayShadows=\"true\"/><Other k=\"v\"/>"
      L"<Overrides DisplayMode=\"3\"/></DisplayStyle>");
  ASSERT_EQ(r->getExtendedPropertyCount(), 3u);
  EXPECT_EQ(r->getExtendedProperty(0).getName(), ZaString(L"Extra"));
  EXPECT_ZA_ERROR(r->getExtendedProperty(3), eInvalidIndex);
  const ZaDgXMLNode root = stored(r);
  EXPECT_EQ(keys(root).substr(0, 15), "Extra=e;Name=n;");
  // The two flags whose file default is true read as true here: not
  // written.
  EXPECT_EQ(keys(child(root, L"Flags")), "Unknown=u;DisplayShadows=true;");
  EXPECT_EQ(keys(child(root, L"Other")), "k=v;");
  r->setDisplayShadowsFlag(false);
  EXPECT_EQ(keys(child(stored(r), L"Flags")), "Unknown=u;");
  EXPECT_EQ(r->getExtendedPropertyCount(), 3u);
  EXPECT_FALSE(r->setExtendedProperty(5, ZaDgXMLProperty()));
  EXPECT_TRUE(r->deleteExtendedProperty(0));
}

// Catches a record element that reads a later XAttribute, keeps two after
// a write, or accepts an XAttribute of another class.
TEST_F(DgDisplayStyleXml, RecordHooksUseTheFirstXAttribute) {
  ZaSmartPtr<Record> source = newRecord();
  ZaDgXAttributeSet* set = impl(source).xAttributeSetForWrite();
  for (const wchar_t* name : {L"first", L"second"}) {
    ZaSmartPtr<Record> r = newRecord();
    r->setName(ZaString(name));
    ZaSmartPtr<Ext> ext = newExt();
    impl(r).saveToXData(ext);
    ZaDgXAttributeData block(kZaDgDisplayStyleExtHandlerId, name[0] == L'f' ? 4 : 5, ZaBinaryData());
    ext->writeData(block.m_data);
    set->addXAttributeData(block);
  }
  ASSERT_EQ(impl(source).dgnInXAttributes(nullptr), eOk);
  EXPECT_EQ(source->getName(), ZaString(L"first"));
  EXPECT_EQ(source->getEntryId(), 4u);
  ASSERT_EQ(impl(source).dgnOutXAttributes(nullptr), eOk);
  ASSERT_EQ(set->blocks().length(), 1u);
  EXPECT_EQ(set->blocks()[0].m_xAttrId, 4u);

  zadgSetXAttributeHandler(kZaDgDisplayStyleExtHandlerId, ZaDgProxyXAttribute::desc());
  EXPECT_ZA_ERROR(impl(source).dgnInXAttributes(nullptr), eNotThatKindOfClass);
  zadgSetXAttributeHandler(kZaDgDisplayStyleExtHandlerId, Ext::desc());
}

// Catches the table keeping a refused record, zipped kinds given to the
// wrong record or lost, and a missing marker.
TEST_F(DgDisplayStyleXml, TableRecordsFromAndToXAttributes) {
  ZaDgDisplayStyleTablePtr table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
  ZaDgXAttributeSet* set = table->tableImpl()->xAttributeSetForWrite();
  struct Style {
    const wchar_t* name;
    std::uint32_t id;
  };
  for (const Style& s : {Style{L"A", 4}, Style{L"A", 6}, Style{L"B", 9}}) {
    ZaSmartPtr<Record> r = newRecord();
    r->setName(ZaString(s.name));
    impl(r).m_entryId = s.id;
    ZaSmartPtr<Ext> ext = newExt();
    impl(r).saveToXData(ext);
    ZaDgXAttributeData block(kZaDgDisplayStyleExtHandlerId, s.id, ZaBinaryData());
    ext->writeData(block.m_data);
    set->addXAttributeData(block);
  }
  ZaSmartPtr<ZaDgDisplayStyleAzimuthAltitudeXAttribute> light = ZaDgDisplayStyleAzimuthAltitudeXAttribute::cast(
      ZaDgDisplayStyleAzimuthAltitudeXAttribute::desc()->create().get());
  for (std::uint32_t id : {4u, 12u}) {
    ZaDgXAttributeData block(kZaDgDisplayStyleAzimuthAltitudeHandlerId, id, ZaBinaryData());
    light->writeData(block.m_data);
    set->addXAttributeData(block);
  }
  table->tableImpl()->loadFromXData();
  EXPECT_EQ(table->tableImpl()->count(), 2u);
  ZaSmartPtr<Record> a = Record::cast(table->getAt(ZaString(L"A")).openObject().get());
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a->getEntryId(), 4u);
  ASSERT_NE(impl(a).xAttributeSet(), nullptr);
  EXPECT_TRUE(impl(a).xAttributeSet()->hasHandler(kZaDgDisplayStyleAzimuthAltitudeHandlerId));
  ASSERT_EQ(set->blocks().length(), 1u);
  EXPECT_EQ(set->blocks()[0].m_xAttrId, 12u);

  table->tableImpl()->saveToXData();
  std::map<std::uint32_t, int> byHandler;
  for (const ZaDgXAttributeData& block : set->blocks()) ++byHandler[block.m_handlerId];
  EXPECT_EQ(byHandler[kZaDgDisplayStyleExtHandlerId], 2);
  EXPECT_EQ(byHandler[kZaDgDisplayStyleAzimuthAltitudeHandlerId], 2);
  EXPECT_EQ(byHandler[kZaDgDisplayStyleMarkerHandlerId], 1);
  const ZaDgXAttributeData& marker = set->blocks()[set->blocks().length() - 1];
  EXPECT_EQ(marker.m_xAttrId, 1u);
  ASSERT_EQ(marker.m_data.length(), 8u);
  EXPECT_EQ(marker.m_data[2], 0x6F);

  // Read again from what was written: the same two records.
  table->tableImpl()->loadFromXData();
  EXPECT_EQ(table->tableImpl()->count(), 2u);
  EXPECT_FALSE(table->getAt(9u).isNull());
}

// Catches a view that keeps its entry id for a null style, takes a style
// without applying it, or takes another kind of element.
TEST_F(DgDisplayStyleXml, ViewTakesItsStyleById) {
  ZaDgDisplayStyleTablePtr table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
  ZaSmartPtr<Record> shaded = newRecord();
  shaded->setName(ZaString(L"Shaded"));
  shaded->setDisplayMode(Record::kShaded);
  impl(shaded).m_entryId = 4;
  table->add(shaded);
  ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
  view->setDisplayStyleId(table->getAt(4u));
  EXPECT_EQ(view->getDisplayStyleEntryId(), 4);
  EXPECT_EQ(int(view->getDisplayMode()), 6);
  EXPECT_TRUE(view->getDisplayStyleId().isNull());  // no database to look it up in
  // The same through the view's display style extension.
  auto* pe = static_cast<ZaDgDisplayStyleViewPE*>(view->queryX(ZaDgDisplayStyleViewPE::desc()));
  ASSERT_NE(pe, nullptr);
  pe->setDisplayStyle(view.get(), ZaDgElementId());
  EXPECT_EQ(view->getDisplayStyleEntryId(), -1);
  EXPECT_TRUE(pe->getDisplayStyle(nullptr).isNull());
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgViewPtr other = ZaDgView::cast(ZaDgView::desc()->create().get());
  const ZaDgElementId notAStyle = db->addZaDgElement(other.get());
  EXPECT_ZA_ERROR(view->setDisplayStyleId(notAStyle), eNotThatKindOfClass);
}

// Catches display style tables of real drawings not read, records that do
// not survive their own write, and views whose display style is not found.
TEST_F(DgDisplayStyleXml, RealWorldDisplayStyles) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t withTable = 0, records = 0, extended = 0, styledViews = 0, resolvedViews = 0;
  std::string names;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ZaDgDisplayStyleTablePtr table = database->getDisplayStyleTable();
    // Views name their display style by entry id; the table resolves it.
    ZaDgViewGroupTablePtr groups = zadgViewGroupTable(database.get());
    for (ZaDgElementIteratorPtr g = groups->createIterator(); !g->done(); g->step()) {
      ZaDgViewGroupPtr group = ZaDgViewGroup::cast(g->item().openObject().get());
      for (const ZaDgViewPtr& view : group->rec().views()) {
        if (view->getDisplayStyleEntryId() < 0) continue;
        ++styledViews;
        const ZaDgElementId style = view->getDisplayStyleId();
        if (style.isNull()) continue;
        ++resolvedViews;
        EXPECT_EQ(std::int32_t(Record::cast(style.openObject().get())->getEntryId()), view->getDisplayStyleEntryId());
      }
    }
    if (table.isNull()) continue;
    ++withTable;
    names += path.substr(path.rfind('/') + 1) + " ";
    for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step(), ++records) {
      ZaSmartPtr<Record> r = Record::cast(it->item().openObject().get());
      ASSERT_FALSE(r.isNull());
      EXPECT_FALSE(r->getName().isEmpty());
      extended += r->getExtendedPropertyCount();
      ZaSmartPtr<Ext> ext = newExt();
      ext->setRootNode(stored(r));
      ZaSmartPtr<Record> back = newRecord();
      impl(back).loadFromXData(ext, r->getEntryId());
      EXPECT_EQ(back->getName(), r->getName());
      EXPECT_EQ(back->getDisplayMode(), r->getDisplayMode());
      EXPECT_EQ(back->getElementColor(), r->getElementColor());
      EXPECT_DOUBLE_EQ(back->getTransparencyThreshold(), r->getTransparencyThreshold());
      for (std::uint32_t f = 0; f < Record::kFlagCount; ++f)
        EXPECT_EQ(impl(back).flag(Record::Flag(f)), impl(r).flag(Record::Flag(f))) << f;
      EXPECT_EQ(back->getExtendedPropertyCount(), r->getExtendedPropertyCount());
    }
    // The table's XAttributes rebuilt from its records give the same
    // records again.
    std::map<std::uint32_t, std::wstring> before, after;
    const auto names = [&](std::map<std::uint32_t, std::wstring>& out) {
      for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step()) {
        ZaSmartPtr<Record> r = Record::cast(it->item().openObject().get());
        out[r->getEntryId()] = r->getName().c_str();
      }
    };
    names(before);
    table->tableImpl()->saveToXData();
    table->tableImpl()->loadFromXData();
    names(after);
    EXPECT_EQ(after, before);
  }
  std::printf("display styles: %zu files with a table (%s), %zu records, %zu unmapped keys; %zu of %zu views"
              " with a display style find it\n",
              withTable, names.c_str(), records, extended, resolvedViews, styledViews);
  EXPECT_GT(withTable, 0u);
  EXPECT_GT(resolvedViews, 0u);
}
}  // namespace zatest_DgDisplayStyleXmlTest

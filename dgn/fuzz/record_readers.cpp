// Fuzz target of the DGN record readers. The first byte picks the reader:
// 0 an element record (head, then the element made through the class map
// or as a proxy, read and written back; a colour table is asked its
// palette and name, a level its values, a level table its flags, a line
// style its fields, a line style table its built-in styles, a view
// its box, camera and flags, a view group its display order and model, a
// level mask its levels, then one hidden and written again; a type-107
// record is read as a level-mask group too),
// 1 a linkage area (split and written
// back, each record made an object, a text layout linkage written and read
// again, a kind that keeps its values exactly stored and read to the same
// payload), 2 a run of XAttribute sets (each read and written back, then
// read by a view). The rest
// is the input. A reader may refuse its input only with eEndOfFile or
// eInvalidInput.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/linkage/ZaDgCellLinkages.h"
#include "dgn/linkage/ZaDgDataLinkages.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "dgn/linkage/ZaDgLineStyleModificationLinkage.h"
#include "dgn/linkage/ZaDgSheetLinkages.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "dgn/linkage/ZaDgTextLinkages.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/gi/RxRootInterfaces.h"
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

// The questions a view answers whatever its numbers: the orthographic or
// camera form, the clip distances and a camera switched off and on.
void askView(ZaDgView& view) {
  CDGView& rec = view.rec();
  if (rec.GetCamera()) {
    ZaGeExtents2d rectangle;
    view.getCameraVisibleRectangle(rectangle);
    (void)(view.getCameraFrontClippingDistance() + view.getCameraBackClippingDistance());
  } else {
    ZaGeExtents3d box;
    view.getOrthographyVisibleBox(box);
    (void)(view.getOrthographyFrontClippingDistance() + view.getOrthographyBackClippingDistance());
  }
  (void)view.getDisplayMode();
  (void)view.getViewRectangle();
  rec.SetCamera(!rec.GetCamera());
  rec.SetCamera(!rec.GetCamera());
  ZaDgRecordWriter out;
  view.dgnOut(out);
}

void askViewGroup(ZaDgViewGroup& group) {
  const std::vector<std::uint8_t> order = group.getViewDisplayOrder();
  zafuzz::check(order.size() >= 8 && order.size() <= 16, "display order of an impossible length");
  for (std::uint8_t v : order) zafuzz::check(v < 8, "display order names no view");
  (void)group.getModelEntryId();
  (void)group.isMultiModelGroup();
}

void askLineStyles(ZaDgElement* element, std::uint32_t entryId) {
  if (ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::cast(element); !style.isNull()) {
    zafuzz::check(style->getName().getLength() <= 64, "line style name longer than its field");
    (void)(std::uint32_t(style->getUnitsType()) + std::uint32_t(style->getType()) + style->getEntryId());
    (void)style->getRefersToId();
    (void)style->getRscFileName();
  }
  ZaDgLineStyleTablePtr table = ZaDgLineStyleTable::cast(element);
  if (table.isNull()) return;
  table->rec().initializeDefaults();
  zafuzz::check(!table->getAt(0u).isNull() && !table->getAt(ZaString(L"Dash Dot")).isNull(), "built-in style missing");
  (void)table->getAt(entryId);
}

// A mask outside a database answers from its bits and cells alone; hiding
// a level keeps it within its bounds.
void askLevelMask(ZaDgElement* element, std::uint32_t entryId) {
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(element);
  if (mask.isNull()) return;
  const std::uint32_t count = mask->getMaxLevelEntryId();
  for (std::uint32_t i = 0; i <= std::min(count, 4096u); ++i) {
    ZaString name;
    ZaDgLevelMask::ZaDgLevelStatus status;
    (void)mask->getLevelStatus(i, name, status);
    (void)mask->getLevelIsVisible(i);
  }
  (void)mask->getReferenceAttachId();
  mask->setLevelIsVisible(entryId & 0xFFFF, false);
  zafuzz::check(!mask->getLevelIsVisible(entryId & 0xFFFF) || (entryId & 0xFFFF) == 0, "a hidden level shows");
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  mask->dgnOut(out);
  (void)ZaDgLevelMaskIndexTableRecord::cast(element);
}

// The record read by the group class: its attachment found or not, the
// XAttribute added once, written back.
void readAsMaskGroup(const std::uint8_t* data, std::uint32_t size) {
  ZaDgReferenceAttachmentLevelMaskGroupPtr group = ZaDgReferenceAttachmentLevelMaskGroup::createObject();
  ZaDgRecordReader in(data, size);
  if (group->dgnIn(in) != eOk) return;
  group->rec().dgnOutAttributes();
  group->rec().dgnOutAttributes();
  zafuzz::check(group->impl()->xAttributeSet()->blocks().length() >= 1, "no extended element type");
  group->setReferenceAttachmentId(group->getReferenceAttachmentId() + 1);
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  group->dgnOut(out);
}

void fuzzRecord(const std::uint8_t* data, std::uint32_t size) {
  ZaDgRecordHead head;
  if (!zadgParseRecordHead(data, size, head)) return;
  zafuzz::check(head.recordSize <= size && head.fixedSize <= head.recordSize, "record head past its bytes");
  if (head.header.type == 107) readAsMaskGroup(data, size);
  ZaDgElementPtr element = zadgElementFromRecord(data, size);
  zafuzz::check(!element.isNull(), "a parsed head gave no element");
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  element->dgnOut(out);
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(element.get());
  if (!level.isNull()) {
    zafuzz::check((level->getTransparency() >> 24) == 2, "level transparency not by alpha");
    (void)level->getName();
    (void)level->getPriority();
    (void)level->getElementAccess();
  }
  ZaDgLevelTablePtr levels = ZaDgLevelTable::cast(element.get());
  if (!levels.isNull()) (void)(levels->getReadOnlyFlag() || levels->isXrefOverride());
  askLineStyles(element.get(), std::uint32_t(data[size - 1]) << 24 | data[0]);
  if (ZaDgViewPtr view = ZaDgView::cast(element.get()); !view.isNull()) askView(*view);
  askLevelMask(element.get(), std::uint32_t(data[size - 1]) << 8 | data[size / 2]);
  if (ZaDgViewGroupPtr group = ZaDgViewGroup::cast(element.get()); !group.isNull()) askViewGroup(*group);
  ZaDgColorTablePtr table = ZaDgColorTable::cast(element.get());
  if (table.isNull()) return;
  std::uint32_t index = 0;
  const std::uint32_t word = table->lookupRGB(data[size - 1]);
  zafuzz::check(ZaDgColorTable::hasRGBColor(nullptr, ZaDgColorTable::defaultPalette()[data[0]], index),
                "a default palette word not found");
  zafuzz::check(table->getName().getLength() <= 64 && word <= 0xFFFFFF, "colour table out of its bounds");
}

// A text layout linkage holds no more than its record stated, and its
// written form reads back to as many symbols or tab stops.
void askTextLinkage(const ZaDgAttributeLinkage& object, std::uint32_t recordSize) {
  ZaBinaryData payload;
  object.getData(payload);
  ZaBinaryData record;
  record.resize(payload.length() + 4);
  zadgStore32(record.asArrayPtr(), object.getLinkageHeader(true).getLinkageHeaderValue());
  std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), payload.length());
  ZaDgAttributeLinkagePtr again = zadgGetLinkageFactory()->createObject(object.getPrimaryId(), record.getPtr(), record.length());
  if (auto ws = ZaDgTextWhiteSpaceLinkage::cast(&object); !ws.isNull()) {
    zafuzz::check(ws->getSymbolCount() <= 4 * recordSize, "white space symbols beyond the record");
    auto back = ZaDgTextWhiteSpaceLinkage::cast(again.get());
    zafuzz::check(!back.isNull() && back->getSymbolCount() == ws->getSymbolCount(), "white space lost on writing");
    (void)ws->createString();
  }
  if (auto ind = ZaDgTextIndentationLinkage::cast(&object); !ind.isNull()) {
    zafuzz::check(ind->getTabCount() <= recordSize / 8, "tab stops beyond the record");
    auto back = ZaDgTextIndentationLinkage::cast(again.get());
    zafuzz::check(!back.isNull() && back->getTabCount() == ind->getTabCount(), "tab stops lost on writing");
  }
}

// The kinds that keep their values exactly (no double is recomputed).
bool keepsValuesExactly(std::uint16_t id) {
  ZaDgDBLinkage::DBType type;
  switch (id) {
    case ZaDgLineStyleModificationLinkage::kPrimaryId:
    case ZaDgFilterMemberLinkage::kPrimaryId:
    case ZaDgXmlLinkage::kPrimaryId:
    case ZaDgReferenceAttachPathLinkage::kPrimaryId:
    case ZaDgOleLinkage::kPrimaryId:
    case ZaDgSharedCellFlagsLinkage::kPrimaryId:
    case ZaDgBoundaryClipLinkage::kPrimaryId:
    case ZaDgSheetModelLinkage::kPrimaryId:
    case ZaDgSheetAnnotationScaleLinkage::kPrimaryId:
    case ZaDgSheetModelExtensionLinkage::kPrimaryId:
    case ZaDgAssocRegionLinkage::kPrimaryId: return true;
    default: return ZaDgDBLinkage::typeOf(id, type);
  }
}

// A typed linkage of such a kind stored as a record and read again writes
// the same payload: what its reader makes of its own output is stable.
void checkRereads(const ZaDgAttributeLinkage& linkage) {
  if (!keepsValuesExactly(linkage.getPrimaryId())) return;
  if (!ZaDgProxyLinkage::cast(const_cast<ZaDgAttributeLinkage*>(&linkage)).isNull()) return;
  ZaBinaryData payload;
  linkage.getData(payload);
  ZaDgAttributeLinkageHeader header = linkage.getLinkageHeader(false);
  header.setLinkageDataSize(payload.length() + 4);
  if (header.getLinkageDataSize() < payload.length() + 4) return;
  ZaBinaryData record;
  record.resize(header.getLinkageDataSize(), 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), payload.length());
  ZaDgAttributeLinkagePtr again =
      zadgGetLinkageFactory()->createObject(linkage.getPrimaryId(), record.getPtr(), record.length());
  ZaBinaryData second;
  again->getData(second);
  zafuzz::check(second == payload, "typed linkage payload changed on a second read");
}

void fuzzLinkages(const std::uint8_t* data, std::uint32_t size) {
  ZaDgLinkageData linkages;
  linkages.readData(data, size);
  ZaBinaryData area;
  linkages.writeData(area, true);
  zafuzz::check(area.length() <= size, "linkage area grew");
  // Each record made an object by the factory; a dependency linkage read
  // gives its own bytes back, a property linkage one of its fixed forms.
  for (const auto& [id, item] : linkages.items()) {
    ZaDgAttributeLinkagePtr object = zadgGetLinkageFactory()->createObject(id, item.data.getPtr(), item.data.length());
    if (id == ZaDgThicknessLinkage::kPrimaryId || id == ZaDgMaterialLinkage::kPrimaryId ||
        id == ZaDgInfiniteLineLinkage::kPrimaryId) {
      ZaBinaryData payload;
      object->getData(payload);
      const std::uint32_t length = payload.length();
      zafuzz::check(length == 4 || length == 12 || length == 28 || length == 44, "property linkage of no form");
      zafuzz::check(object->getLinkageHeader(true).getLinkageDataSize() <= 48, "property linkage record too long");
    }
    if (id == ZaDgTextIndentationLinkage::kPrimaryId || id == ZaDgTextWhiteSpaceLinkage::kPrimaryId)
      askTextLinkage(*object, item.data.length());
    checkRereads(*object);
    ZaDgDepLinkageElementIdPtr dependency = ZaDgDepLinkageElementId::cast(object.get());
    if (dependency.isNull()) continue;
    ZaBinaryData payload;
    dependency->getData(payload);
    zafuzz::check(payload.length() + 4 >= 12 + 8 * dependency->getCount(), "dependency roots lost");
  }
}

void fuzzXAttributes(const std::uint8_t* data, std::uint32_t size) {
  ZaDgRecordReader in(data, size);
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  while (in.remaining() >= 28) {
    set->read(in);
    ZaDgRecordWriter out;
    set->write(out);
  }
  // The state a view takes from its XAttributes.
  ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
  view->impl()->setXAttributeSet(set.get());
  view->rec().dgnInXAttributes();
  (void)view->getViewPurpose().getLength();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size < 1 || size > (1u << 24)) return 0;
  std::uint32_t n = std::uint32_t(size - 1);
  try {
    switch (data[0] % 3) {
      case 0: fuzzRecord(data + 1, n); break;
      case 1: fuzzLinkages(data + 1, n); break;
      default: fuzzXAttributes(data + 1, n); break;
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidInput});
  }
  return 0;
}

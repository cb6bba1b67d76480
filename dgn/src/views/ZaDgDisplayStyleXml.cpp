// The stored form of a display style record: the XML tree of its
// processed-XML XAttribute (root attributes, "Flags" and "Overrides"), the
// defaults of missing keys, which keys are written, and the keys the record
// does not map, carried from read to write. The names are the file
// literals of ZaDbFileLiterals::DgnDisplayStyle, reached by position.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "database/root/ZaDbFileLiterals.h"
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace {
using Record = ZaDgDisplayStyleTableRecord;
using Impl = ZaDgDisplayStyleTableRecordImpl;
namespace DsLit = ZaDbFileLiterals::DgnDisplayStyle;

const ZaString kTrue(DsLit::kTrue);
const ZaString kFalse(DsLit::kFalse);

// Positions in DsLit::kRootKeys and DsLit::kOverrideKeys.
enum RootKey { kName, kEnvName, kEnvType, kGroundR, kGroundG, kGroundB, kGroundHeight, kGroundTransp, kShowBelow, kUsages };
// The order has to match DsLit::kOverrideKeys, since overrideKey uses the enumerator as an array
// index. An entry inserted in one place and not in the other shifts the names of the keys after
// it.
enum OverrideKey {
  kMode, kEdgeColor, kEdgeWeight, kBackground, kFill, kStyle, kWeight, kHiddenStyle, kTransp, kThreshold, kMaterial,
  kHandler
};
ZaString rootKey(RootKey k) { return ZaString(DsLit::kRootKeys[k]); }
ZaString overrideKey(OverrideKey k) { return ZaString(DsLit::kOverrideKeys[k]); }

// Pairs a record flag with the value a missing key stands for; readFlags and flagsNode both use
// it, which keeps reading and writing in agreement.
struct FlagKey {
  Record::Flag flag;
  bool fileDefault;
};
// The record flag and file default of each key of "Flags", in the order of
// DsLit::kFlagKeys; a flag equal to its file default is not written and a
// missing key reads as it.
constexpr FlagKey kFlagKeys[] = {
    {Record::kUseFileOrderForDisplay, false}, {Record::kIgnoreGeometryMaps, false},
    {Record::kIgnorePatternMaps, false},      {Record::kDisplayShadows, false},
    {Record::kSmoothIgnoreLights, false},     {Record::kUseTransparencyThreshold, true},
    {Record::kUseColorFromMaterial, false},   {Record::kDisplayGroundPlane, false},
    {Record::kUseElementColorOverride, false}, {Record::kUseElementTransparencyOverride, false},
    {Record::kUseElementLineStyleOverride, false}, {Record::kUseElementLineWeightOverride, false},
    {Record::kUseMaterialOverride, false},    {Record::kUseBackgroundColorOverride, false},
    {Record::kInvisibleToCamera, false},      {Record::kUseDisplayHandler, false},
    {Record::kDisplayVisibleEdges, false},    {Record::kDisplayHiddenEdges, false},
    {Record::kUseVisibleEdgeColor, false},    {Record::kUseVisibleEdgeSolidLine, true},
    {Record::kUseVisibleEdgeWeight, true},    {Record::kUseHiddenEdgeLineStyle, true},
    {Record::kUseHiddenEdgeZeroWeight, false}, {Record::kApplyEdgeStyleToLine, false},
    {Record::kHideInPicker, false},
};
// Catches a key added to one table and not to the other. It compares the lengths, not the order,
// so a swapped pair would still compile.
static_assert(std::size(kFlagKeys) == std::size(DsLit::kFlagKeys));

// Characters from 256 become character references, which the XML layer
// writes as they stand and turns back into the character on reading.
ZaString xmlAnsiString(const ZaString& text) {
  std::wstring out;
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    // The unit 0x41 is copied as it is, while 0x0416 becomes the eight characters &#x0416; in the
    // output.
    if (std::uint32_t(*p) < 256) {
      out.push_back(*p);
      continue;
    }
    // Enough for the longest reference: three characters, up to eight hex digits, the semicolon
    // and the ending zero make 13.
    char ref[16];
    std::snprintf(ref, sizeof ref, "&#x%04X;", unsigned(*p));
    out.append(ref, ref + std::strlen(ref));
  }
  return ZaString(out.c_str());
}

bool readBool(const ZaDgXMLNode& node, const ZaString& key, bool fileDefault) {
  // A missing key is replaced by the text of its default before the conversion, so present and
  // missing keys take the same path.
  return node.getProperty(key, fileDefault ? kTrue : kFalse).asBool(kTrue, kFalse, false);
}
std::uint32_t readInt(const ZaDgXMLNode& node, const ZaString& key, const wchar_t* def) {
  return node.getProperty(key, ZaString(def)).asUInt32();
}
double readReal(const ZaDgXMLNode& node, const ZaString& key, const wchar_t* def) {
  return node.getProperty(key, ZaString(def)).asDouble();
}

void readRoot(Impl& r, const ZaDgXMLNode& e) {
  r.m_name = e.getProperty(rootKey(kName), ZaString()).asUtf16String();
  // 0 stands in for a missing environment type.
  r.m_environmentTypeDisplayed = Record::ZaDgEnvironmentTypeDisplayed(readInt(e, rootKey(kEnvType), L"0"));
  r.m_environmentName = e.getProperty(rootKey(kEnvName), ZaString()).asString();
  // The ground colour is held as three real components; a file without these keys gives 0.6, 0.74,
  // 0.56.
  r.m_groundPlaneColor = {readReal(e, rootKey(kGroundR), L"0.600000"), readReal(e, rootKey(kGroundG), L"0.740000"),
                          readReal(e, rootKey(kGroundB), L"0.560000")};
  r.m_groundPlaneHeight = readReal(e, rootKey(kGroundHeight), L"0.000000");
  r.m_groundPlaneTransparency = readReal(e, rootKey(kGroundTransp), L"0.000000");
  r.setFlag(Record::kShowGroundFromBelow, readBool(e, rootKey(kShowBelow), false));
  // The usages are a list of digits in one text, and a search for the digit is enough to read it:
  // "0-1" sets both flags, "1" clip volumes alone. A missing key counts as "0", so such a style is
  // usable for views.
  const std::wstring usages(e.getProperty(rootKey(kUsages), ZaString(L"0")).asString().c_str());
  r.setFlag(Record::kUsableForViews, usages.find(L'0') != std::wstring::npos);
  r.setFlag(Record::kUsableForClipVolumes, usages.find(L'1') != std::wstring::npos);
}

void readOverrides(Impl& r, const ZaDgXMLNode& o) {
  // Integers come in as unsigned numbers and are cast to the enumeration of their field. A key
  // missing from an existing "Overrides" element resets its field to the default given here.
  r.m_displayMode = Record::ZaDgDisplayMode(readInt(o, overrideKey(kMode), L"0"));
  r.m_visibleEdgeColor = readInt(o, overrideKey(kEdgeColor), L"0");
  r.m_visibleEdgeWeight = readInt(o, overrideKey(kEdgeWeight), L"0");
  r.m_backgroundColor = readInt(o, overrideKey(kBackground), L"0");
  r.m_elementColor = readInt(o, overrideKey(kFill), L"0");
  r.m_elementLineStyle = Record::ZaDgDisplayStyleLineType(readInt(o, overrideKey(kStyle), L"0"));
  r.m_elementLineWeight = readInt(o, overrideKey(kWeight), L"0");
  r.m_hiddenEdgeLineStyle = Record::ZaDgDisplayStyleLineType(readInt(o, overrideKey(kHiddenStyle), L"0"));
  r.m_elementTransparency = readReal(o, overrideKey(kTransp), L"0.0");
  // The one override whose default is not zero.
  r.m_transparencyThreshold = readReal(o, overrideKey(kThreshold), L"0.3");
  r.m_materialHandle = readInt(o, overrideKey(kMaterial), L"0");
  r.m_displayHeader = Record::ZaDgDisplayStyleDisplayHeader(readInt(o, overrideKey(kHandler), L"0"));
}

void readFlags(Impl& r, const ZaDgXMLNode& f) {
  // Position i names the same flag in both tables, so the key text and the record flag are found
  // with one index.
  for (std::size_t i = 0; i < std::size(kFlagKeys); ++i)
    r.setFlag(kFlagKeys[i].flag, readBool(f, ZaString(DsLit::kFlagKeys[i]), kFlagKeys[i].fileDefault));
}

// Reads the child element `name` of `e` with `read`, takes the mapped keys
// out of it and keeps the child only while other keys remain. A missing or
// text-valued child is left alone.
template <class Read, std::size_t N>
void readChild(Impl& r, ZaDgXMLNode& e, const wchar_t* name, Read read, const wchar_t* const (&keys)[N]) {
  ZaDgXMLProperty child;
  // `read` does not run on this path, so the record keeps the values it had; the defaults of
  // single keys apply when the element exists but lacks them.
  if (!e.getProperty(ZaString(name), child) || !child.isXMLNode()) return;
  ZaDgXMLNode copy = child.asXMLNode();
  read(r, copy);
  // Deleted after `read` has used them. What is left is what the record has no field for, and it
  // must not hold mapped keys, or old values would travel beside the current fields.
  for (const wchar_t* key : keys) copy.deleteProperty(ZaString(key));
  // With one unknown key left, the element stays with that key alone; with none, it is taken out
  // of the root, and saveToXData makes it anew.
  if (copy.getPropertiesCount() > 0) e.setProperty(ZaDgXMLProperty(copy));
  else e.deleteProperty(ZaString(name));
}

// Builds the text that readRoot searches: "0" for views, "1" for clip volumes, "0-1" for both, and
// an empty text for neither.
ZaString usageList(const Impl& r) {
  std::wstring text;
  if (r.flag(Record::kUsableForViews)) text = L"0";
  if (r.flag(Record::kUsableForClipVolumes)) text = text.empty() ? L"1" : text + L"-1";
  return ZaString(text.c_str());
}

// Puts the mapped root keys onto a node that may already hold unmapped ones. Keys and defaults
// must stay in step with readRoot.
void writeRoot(const Impl& r, ZaDgXMLNode& w) {
  const auto real = [](RootKey key, double v) { return ZaDgXMLProperty(rootKey(key), v, 6); };
  w.setProperty(ZaDgXMLProperty(rootKey(kName), xmlAnsiString(r.m_name)));
  // The second argument is the value readRoot assumes for a missing key, here the empty text; the
  // ground-from-below flag further down passes false in the same way.
  w.setProperty(ZaDgXMLProperty(rootKey(kEnvName), xmlAnsiString(r.m_environmentName)), ZaString());
  w.setProperty(ZaDgXMLProperty(rootKey(kEnvType), std::uint32_t(r.m_environmentTypeDisplayed)));
  w.setProperty(real(kGroundR, r.m_groundPlaneColor.red));
  w.setProperty(real(kGroundG, r.m_groundPlaneColor.green));
  w.setProperty(real(kGroundB, r.m_groundPlaneColor.blue));
  w.setProperty(real(kGroundHeight, r.m_groundPlaneHeight));
  w.setProperty(real(kGroundTransp, r.m_groundPlaneTransparency));
  w.setProperty(ZaDgXMLProperty(rootKey(kShowBelow), r.flag(Record::kShowGroundFromBelow), kTrue, kFalse), kFalse);
  // Given no default, because an empty list differs from a missing key: missing reads as usable
  // for views, and a style with neither usage must not turn into that.
  w.setProperty(ZaDgXMLProperty(rootKey(kUsages), usageList(r)));
}

// Builds a fresh "Flags" element holding the flags that differ from their file default, in table
// order.
ZaDgXMLNode flagsNode(const Impl& r) {
  ZaDgXMLNode flags{ZaString(DsLit::kFlags)};
  for (std::size_t i = 0; i < std::size(kFlagKeys); ++i) {
    const bool on = r.flag(kFlagKeys[i].flag);
    // kUseTransparencyThreshold has the default true, so it is written when off and left out when
    // on; for kDisplayShadows, with the default false, it is the other way round.
    if (on != kFlagKeys[i].fileDefault) flags.addProperty(ZaDgXMLProperty(ZaString(DsLit::kFlagKeys[i]), on, kTrue, kFalse));
  }
  return flags;
}

// Builds the "Overrides" element. Apart from the hidden edge style, its keys are written even when
// the value equals the default.
ZaDgXMLNode overridesNode(const Impl& r) {
  ZaDgXMLNode o{ZaString(DsLit::kOverrides)};
  const auto integer = [&o](OverrideKey key, std::uint32_t v) { o.addProperty(ZaDgXMLProperty(overrideKey(key), v)); };
  integer(kMode, r.m_displayMode);
  integer(kEdgeColor, r.m_visibleEdgeColor);
  integer(kEdgeWeight, r.m_visibleEdgeWeight);
  integer(kBackground, r.m_backgroundColor);
  integer(kFill, r.m_elementColor);
  integer(kStyle, r.m_elementLineStyle);
  integer(kWeight, r.m_elementLineWeight);
  // Left out at 0, which is what readOverrides assumes when the key is missing.
  if (r.m_hiddenEdgeLineStyle != 0) integer(kHiddenStyle, r.m_hiddenEdgeLineStyle);
  o.addProperty(ZaDgXMLProperty(overrideKey(kTransp), r.m_elementTransparency, 6));
  o.addProperty(ZaDgXMLProperty(overrideKey(kThreshold), r.m_transparencyThreshold, 6));
  // The low 32 bits of the handle are written, the width readInt gives back. A handle of 0x1A goes
  // out as 26.
  integer(kMaterial, std::uint32_t(r.m_materialHandle & 0xFFFFFFFFu));
  integer(kHandler, r.m_displayHeader);
  return o;
}

// A record with an id that knows its database uses that one; a record not yet filed there falls
// back on the database it was told of.
ZaRxObject* databaseOf(const Impl& r) {
  return r.elementId().isNull() || !r.elementId().database() ? r.ownDatabase() : r.elementId().database();
}
}  // namespace

// Splits the stored tree in two: mapped keys go to the fields, and the rest stays in m_extended
// for saveToXData to write back. Called by the table for its own blocks and by dgnInXAttributes
// for a record that carries its block itself.
void Impl::loadFromXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute, std::uint32_t index) {
  m_extended = xAttribute->getRootNode();
  readRoot(*this, m_extended);
  // Must follow readRoot, which takes its values from the same node.
  for (const wchar_t* key : DsLit::kRootKeys) m_extended.deleteProperty(ZaString(key));
  // The key arrays passed here are the ones the readers index, so what is read is also what is
  // removed.
  readChild(*this, m_extended, DsLit::kFlags, readFlags, DsLit::kFlagKeys);
  readChild(*this, m_extended, DsLit::kOverrides, readOverrides, DsLit::kOverrideKeys);
  m_entryId = index;
}

// The reverse of loadFromXData: starts from the unmapped keys and lays the mapped ones over them.
// The result goes to the XAttribute, and the record's own fields and m_extended are not assigned.
void Impl::saveToXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute) const {
  ZaDgXMLNode w = m_extended;
  // A root read empty has no name; the record's own name serves.
  if (w.getName().isEmpty()) w.setName(ZaString(DsLit::kRoot));
  writeRoot(*this, w);
  // Merged instead of set, because readChild may have left a "Flags" or "Overrides" element with
  // unknown keys in the tree, and these have to be written along with the known ones.
  w.mergeXMLNode(ZaDgXMLProperty(flagsNode(*this)));
  w.mergeXMLNode(ZaDgXMLProperty(overridesNode(*this)));
  xAttribute->setRootNode(w);
  xAttribute->setXAttrId(m_entryId);
}

// Loads the record from the extension block in its own set. Without a set or such a block it
// reports eOk and leaves the fields as they were.
ZaResult Impl::dgnInXAttributes(ZaDgFiler*) {
  const ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return eOk;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    if (block.m_handlerId != kZaDgDisplayStyleExtHandlerId) continue;
    ZaRxObjectPtr object =
        zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId, block.m_data, databaseOf(*this));
    // A block the factory makes nothing of is passed over and the search goes on, whereas an
    // object of the wrong class ends it with an error.
    if (object.isNull()) continue;
    ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
    if (ext.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDgDisplayStyleExtXAttribute::desc());
    loadFromXData(ext, ext->getXAttrId());
    // The first usable block decides; later ones of the same handler are not read.
    break;
  }
  return eOk;
}

// Writes the record into a new extension block and puts that in place of the old one in its set.
// Blocks of other handlers are left where they are.
ZaResult Impl::dgnOutXAttributes(ZaDgFiler*) const {
  if (!ZaDgDisplayStyleExtXAttribute::desc()) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr object = ZaDgDisplayStyleExtXAttribute::desc()->create();
  ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
  if (ext.isNull())
    throw ZaError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), ZaDgDisplayStyleExtXAttribute::desc());
  saveToXData(ext);
  // Uses the id that saveToXData has just put on the XAttribute, so that call must come first.
  ZaDgXAttributeData block(kZaDgDisplayStyleExtHandlerId, ext->getXAttrId(), ZaBinaryData());
  ext->writeData(block.m_data);
  // The set of the element is the record's own storage: writing it is part
  // of filing the record out.
  ZaDgXAttributeSet* set = const_cast<Impl*>(this)->xAttributeSetForWrite();
  set->removeXAttributeData(kZaDgDisplayStyleExtHandlerId);
  set->addXAttributeData(block);
  return eOk;
}

// ----- Extended properties of the public record -----
std::uint32_t Record::getExtendedPropertyCount() const {
  // Counts what loadFromXData left in m_extended, so a "Flags" element with unknown keys counts as
  // one property, and the mapped keys are not among them.
  return static_cast<const Impl*>(impl())->m_extended.getPropertiesCount();
}

ZaDgXMLProperty Record::getExtendedProperty(std::uint32_t index) const {
  return static_cast<const Impl*>(impl())->m_extended.getProperty(index);
}

bool Record::setExtendedProperty(std::uint32_t index, const ZaDgXMLProperty& property) {
  assertWriteEnabled(true, true);
  // The index is a position in m_extended, as in getExtendedProperty, and an earlier addition or
  // deletion may have changed which property it means.
  return static_cast<Impl*>(impl())->m_extended.setProperty(index, property);
}

void Record::addExtendedProperty(const ZaDgXMLProperty& property) {
  assertWriteEnabled(true, true);
  // Goes into the tree that saveToXData starts from, so the property is written with the next
  // save.
  static_cast<Impl*>(impl())->m_extended.addProperty(property);
}

bool Record::deleteExtendedProperty(std::uint32_t index) {
  assertWriteEnabled(true, true);
  return static_cast<Impl*>(impl())->m_extended.deleteProperty(index);
}

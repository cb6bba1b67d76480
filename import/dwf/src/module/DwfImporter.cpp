// The import from start to end: the target database, the input and its
// kind, the walk over a package's sections, the layout of every sheet
// with its paper, and the plain 2D stream.
#include "DwfImporter.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "DwfImages.h"
#include "DwfSheetLoader.h"
#include "DwfW3dLoader.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/object/ZaResBuf.h"
#include "dwf/module/DwfInputKind.h"
#include "dwf/package/DwfLiterals.h"
#include "dwf/package/DwfToolkitError.h"
#include "runtime/io/RxSystemServices.h"

namespace KV_DWF_IMPORT {
namespace dwfimporter {

// The generated names count on for the whole process.
int g_modelCounter = 1;
int g_layoutCounter = 1;

// 2 GiB. Sizes up to this limit also fit the 32-bit count that readAll passes to getBytes.
constexpr std::uint64_t kMaxInputBytes = 1ull << 31;

ZaString wide(const std::string& utf8) {
  // The XML is UTF-8; names of sheets are plain text.
  std::wstring out;
  // The lead byte tells how many continuation bytes follow, and each of them adds six bits. The
  // bytes C3 A9 give extra 1, c = 03, then (03 << 6) | 29 = E9. A sequence cut off by the end of
  // the string stops there instead of reading past it.
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned c = static_cast<unsigned char>(utf8[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    ++i;
    for (; extra > 0 && i < utf8.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out.push_back(wchar_t(c));
  }
  return ZaString(out.c_str());
}

// Reads from the stream's current position, not from its start, so whoever looked at the header
// before must have moved back.
std::vector<std::uint8_t> readAll(ZaStreamBuf* stream) {
  const std::uint64_t at = stream->tell(), length = stream->length();
  // The first test comes before the subtraction because both values are unsigned: a position past
  // the end would wrap to a huge length.
  if (length < at || length - at > kMaxInputBytes) throw ZaError(eInvalidInput);
  std::vector<std::uint8_t> bytes(std::size_t(length - at));
  if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Gives a null pointer for a null id, a failed open or an object of another class, so callers need
// a single test.
template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

bool contains(const std::vector<ZaString>& names, const ZaString& name) {
  for (const ZaString& n : names)
    if (n == name) return true;
  return false;
}

ZaString toolkitMessage(const std::exception& e) { return wide(e.what()); }

/// Stops the import's meter when the import ends, by return or throw.
struct MeterScope {
  // A reference to the importer's own pointer, so the scope can be set up before the meter exists
  // and still ends the one created later.
  std::unique_ptr<DWFImportProgressMeter>& meter;
  ~MeterScope() { meter.reset(); }
};

}  // namespace dwfimporter

DwfImporter::DwfImporter() : m_properties(newDwfProperties()) {}

// Hands out the importer's own object, not a copy: values the caller sets here before import are
// the ones import reads.
ZaSmartPtr<ZaRxDictionary> DwfImporter::properties() { return ZaSmartPtr<ZaRxDictionary>(m_properties.get()); }

void DwfImporter::addWarning(ZaString& errors, const ZaString& message) {
  // The search is for a substring, so a message contained in a longer earlier one is dropped as
  // well.
  if (message.isEmpty() || errors.find(message) >= 0) return;
  if (!errors.isEmpty()) errors += L"\n";
  errors += message;
}

// The counter moves past taken names too. With the counter at 3 and a layout of that number
// present, the result carries 4 and the counter is left at 5.
ZaString DwfImporter::generateName(const wchar_t* prefix, int& counter) {
  for (;;) {
    const ZaString name = ZaString(prefix) + ZaString(std::to_wstring(counter++).c_str());
    if (m_database->findLayoutNamed(name).isNull()) return name;
  }
}

// Returns 0 when done, 3 for input that cannot be opened or recognised, 4 without a database, and
// otherwise the code of the loader that stopped. A toolkit error that no loader turned into a
// warning leaves as a ZaError.
std::int32_t DwfImporter::import(ZaString* errorsOut) {
  ZaString local;
  ZaString& errors = errorsOut ? *errorsOut : local;
  m_database = ZaSmartPtr<ZaDbDatabase>();
  if (m_properties->database) m_database = ZaSmartPtr<ZaDbDatabase>(m_properties->database.get());
  if (m_database.isNull()) return 4;
  // A drawing still being read is read to its end before it is added to.
  ZaDbDatabaseImpl::getImpl(m_database.get())->closeInput();
  // Pictures of the sheets show without their frames.
  try {
    // A failure to set the variable is swallowed below, as the import can go on without it.
    ZaSmartPtr<ZaResBuf> frame = ZaResBuf::newRb(5003);
    frame->setInt16(0);
    m_database->setSysVar(ZaString(L"IMAGEFRAME"), frame.get());
  } catch (const ZaError&) {
  }
  // The palette's address is the caller's promise of 256 colours; index 0
  // is no colour, and a colour met twice keeps its highest index.
  m_colourMap.clear();
  // Without a palette the map stays empty, and colourIndices() then gives null whatever the
  // properties say. The keys drop the top byte, leaving 24 bits of colour.
  if (const auto* palette = reinterpret_cast<const std::uint32_t*>(m_properties->dwgPalette))
    for (int i = 1; i < 256; ++i) m_colourMap[palette[i] & 0xFFFFFF] = std::int16_t(i);
  try {
    // A stream set by the caller wins; the path is opened only when there is none.
    ZaSmartPtr<ZaStreamBuf> stream(m_properties->streamObject());
    if (stream.isNull()) {
      try {
        stream = zarxSystemServices()->createFile(m_properties->dwfPath, Zav::kFileRead, Zav::kShareDenyNo,
                                                  Zav::kOpenExisting);
      } catch (const ZaError&) {
        return 3;
      }
    }
    if (stream.isNull()) return 3;
    // The check leaves the stream where it found it, so readAll below gets the header as well.
    const DwfInputKind kind = dwfImp::DWFVersion(stream.get());
    if (kind == kUnknownInput) return 3;
    // Plain streams leave here, before the package's meter is made; loadPlainStream starts its own
    // for its second pass.
    if (kind == kW2dStream || kind == kOldDwfStream) return loadPlainStream(dwfimporter::readAll(stream.get()), errors);
    // The meter follows the package as it is read, then its sheets.
    const dwfimporter::MeterScope scope{m_meter};
    m_meter = std::make_unique<DWFImportProgressMeter>(m_database.get(), ZaString(kDwfProgressLabel));
    std::vector<std::uint8_t> bytes = dwfimporter::readAll(stream.get());
    // The input is already in memory, so this takes the meter to step 100 at once. The shares of
    // the sheets count on from there.
    m_meter->inputRead(bytes.size(), bytes.size());
    // Must be set before loadPackage, because loadSheet and load2dResources choose their path by
    // it.
    m_isXps = kind == kDwfxPackage;
    return loadPackage(std::move(bytes), m_properties->password, errors);
  } catch (const DwfToolkitError& e) {
    throw ZaError(dwfimporter::wide(DwfLiterals::kToolkitErrorPrefix) + dwfimporter::toolkitMessage(e));
  }
}

std::int32_t DwfImporter::loadPlainStream(const std::vector<std::uint8_t>& bytes, ZaString& errors) {
  const ZaDbObjectId block = m_database->getActiveLayoutBTRId();
  // First pass: the drawing's box; second: the box scaled to fit the paper
  // given in millimetres, centred on it.
  std::array<double, 4> box{0, 0, 1, 1};
  try {
    // A stream without extents has nothing to place: the database gets no entities and the import
    // counts as done.
    if (!w2dExtents(bytes.data(), bytes.size(), box)) return 0;
  } catch (const W2dError&) {
    errors = L"Invalid format of DWF file";
    return 3;
  }
  // At least one unit each way, so that a flat drawing, such as a single horizontal line, does not
  // divide by zero below.
  const double w = std::max(box[2] - box[0], 1.0), h = std::max(box[3] - box[1], 1.0);
  const double pw = m_properties->paperWidth, ph = m_properties->paperHeight;
  // The smaller ratio fits both directions and keeps the proportions. A drawing of 2000 x 1000 on
  // paper of 297 x 210 gets min(0.1485, 0.21) = 0.1485 and becomes 297 x 148.5.
  const double scale = std::min(pw / w, ph / h);
  std::array<double, 16> m{scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Half the free paper, less the scaled lower corner of the box, so that corner lands on the
  // margin. In the example above, with the box starting at 0, the offsets are 0 and (210 - 148.5)
  // / 2 = 30.75.
  m[12] = (pw - w * scale) / 2 - box[0] * scale;
  m[13] = (ph - h * scale) / 2 - box[1] * scale;
  // The second pass reads the stream under the meter.
  const dwfimporter::MeterScope scope{m_meter};
  m_meter = std::make_unique<DWFImportProgressMeter>(m_database.get(), ZaString(kDwfProgressLabel));
  m_meter->inputRead(bytes.size(), bytes.size());
  try {
    // The argument false stands where sheets pass target.inches: the paper here is in millimetres.
    loadW2dIntoBlock(m_database.get(), block, bytes.data(), bytes.size(), m, false, colourIndices(),
                     ZaString(L"DwfImage"), m_properties->processGradients);
  } catch (const W2dError&) {
    errors = L"Invalid format of DWF file";
    return 3;
  }
  return 0;
}

std::int32_t DwfImporter::loadPackage(std::vector<std::uint8_t> bytes, const ZaString& password, ZaString& errors) {
  std::unique_ptr<DwfPackageReader> reader;
  try {
    const std::string narrow = password.isEmpty() ? std::string() : std::string((const char*)password);
    // A package that cannot be opened is reported as a warning with result 1, not thrown on to
    // import.
    reader = std::make_unique<DwfPackageReader>(std::move(bytes), narrow);
  } catch (const DwfToolkitError& e) {
    addWarning(errors, dwfimporter::toolkitMessage(e));
    return 1;
  }
  std::int32_t count = 0;
  for (const DwfSection& s : reader->sections())
    count += s.type == DwfLiterals::kSectionEPlot || s.type == DwfLiterals::kSectionEModel;
  const std::int32_t layoutNumber = m_properties->layoutNumber;
  if (count < layoutNumber) return 1;
  // Divisor of the meter's second 100 steps, see resourceRead: four sections get 25 steps each, a
  // single chosen sheet gets 100. It is kept at 1 or more because it is divided by.
  m_sheets = layoutNumber == -1 ? std::max(count, 1) : 1;
  // Counts plot sections alone, from 0 in manifest order. Skipped ones count too, so the index
  // does not shift with what is loaded.
  std::int32_t ePlotIndex = 0;
  for (DwfSection& section : reader->sections()) {
    if (section.type == DwfLiterals::kSectionEPlot) {
      const bool wanted = layoutNumber == -1 || ePlotIndex == layoutNumber;
      ++ePlotIndex;
      if (!wanted) continue;
      // The first result other than 0 ends the walk; what earlier sections drew stays in the
      // database.
      const std::int32_t result = loadSheet(*reader, section, errors);
      if (result) return result;
    } else if (section.type == DwfLiterals::kSectionEModel && m_properties->importW3d) {
      const std::int32_t result = loadW3d(*reader, section, errors);
      if (result) return result;
    }
  }
  return 0;
}

// The property is looked up without a category first, then under its own. Without the property the
// name is empty, which makes setupLayout generate one; a property with an empty value falls back
// to the section's title.
ZaString DwfImporter::layoutNameOf(const DwfSection& section) const {
  const std::string* value = section.property(DwfLiterals::kLayoutNameProperty, "");
  if (!value) value = section.property(DwfLiterals::kLayoutNameProperty, DwfLiterals::kLayoutNameCategory);
  if (!value) return ZaString();
  return value->empty() ? dwfimporter::wide(section.title) : dwfimporter::wide(*value);
}

// Finds or creates the layout to draw on and returns its block. An existing layout is reused for
// the first sheet of its name; a later sheet with that name gets a generated one, so two sheets do
// not share a block.
ZaDbObjectId DwfImporter::setupLayout(ZaString name, bool generateModel) {
  // The generated name is free in the database, so the lookup below finds nothing and a new layout
  // is created under it.
  if (generateModel) name = generateName(DwfLiterals::kGeneratedModelPrefix, dwfimporter::g_modelCounter);
  if (!name.isEmpty() && !dwfimporter::contains(m_layoutNames, name)) {
    const ZaDbObjectId existing = m_database->findLayoutNamed(name);
    if (auto layout = dwfimporter::openAs<ZaDbLayout>(existing, ZaDb::kForRead)) {
      m_layoutNames.push_back(name);
      return layout->getBlockTableRecordId();
    }
  }
  if (name.isEmpty() || dwfimporter::contains(m_layoutNames, name))
    name = generateName(DwfLiterals::kGeneratedLayoutPrefix, dwfimporter::g_layoutCounter);
  ZaDbObjectId blockId;
  m_database->createLayout(name, &blockId);
  // Recorded for created layouts as well as reused ones, since the tests above rely on this list
  // to tell names already taken by a sheet.
  m_layoutNames.push_back(name);
  return blockId;
}

void DwfImporter::setPaper(const ZaDbObjectId& blockId, const DwfPaper& paper) {
  // The block is needed just to reach its layout, so it is opened for reading; the settings are
  // written to the layout.
  auto block = dwfimporter::openAs<ZaDbBlockTableRecord>(blockId, ZaDb::kForRead);
  if (!block) return;
  auto layout = dwfimporter::openAs<ZaDbLayout>(block->getLayoutId(), ZaDb::kForWrite);
  if (!layout) return;
  ZaDbPlotSettingsImpl* ps = ZaDbPlotSettingsImpl::getImpl(layout.get());
  // The settings below hold millimetres whatever the sheet's unit: 11 x 8.5 inches are stored as
  // 279.4 x 215.9.
  const double mm = paper.inches ? 25.4 : 1.0;
  // The sheet's paper, plotted as a layout at 1:1 from its corner: a paper
  // unit of the stream is one on the page.
  ps->m_paperWidth = paper.width * mm;
  ps->m_paperHeight = paper.height * mm;
  ps->m_leftMargin = ps->m_rightMargin = ps->m_topMargin = ps->m_bottomMargin = 0.0;
  ps->m_paperUnits = paper.inches ? 0 : 1;
  ps->m_plotType = 5;
  ps->m_plotRotation = 0;
  ps->m_stdScaleType = 16;
  ps->m_stdScaleFactor = 1.0;
  ps->m_customDrawingUnits = ps->m_customPaperUnits = 1.0;
  ps->m_plotOrigin = ZaGePoint2d(0.0, 0.0);
  ps->m_paperImageOrigin = ZaGePoint2d(0.0, 0.0);
  ps->m_plotCfgName = L"None";
  ps->m_canonicalMediaName = L"DWF_Sheet";
}

std::int32_t DwfImporter::loadSheet(DwfPackageReader& reader, DwfSection& section, ZaString& errors) {
  try {
    // A descriptor that fails to read is a warning; the sheet goes on with what the section holds,
    // if need be with the default paper below.
    reader.readDescriptor(section);
  } catch (const DwfToolkitError& e) {
    addWarning(errors, dwfimporter::toolkitMessage(e));
  }
  DwfPaper paper = section.paper;
  // Default paper of 8.5 x 11 inches given in millimetres, with the values rounded to float first.
  if (!paper.present) paper.width = double(215.9f), paper.height = double(279.4f), paper.inches = false;
  const std::uint32_t c = paper.colour & 0xFFFFFF;
  // Swaps the lowest and the third byte and keeps the middle one: 0x112233 becomes 0x332211. Every
  // loaded sheet overwrites the property, so it ends with the colour of the last one.
  m_properties->background = (c & 0xFF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
  ZaString name = layoutNameOf(section);
  // Decided before the name may be replaced below, because the choice of generateModel needs to
  // know that the sheet was a model sheet.
  const bool isModel = name == ZaString(DwfLiterals::kModelLayout);
  // A layout name already used gives way to the section's name, and if that is used too, to an
  // empty one that setupLayout replaces.
  if (dwfimporter::contains(m_layoutNames, name)) {
    name = dwfimporter::wide(section.name);
    if (dwfimporter::contains(m_layoutNames, name)) name = ZaString();
  }
  const bool modelToLayout = m_properties->modelToLayout;
  // A model sheet keeps model space only if its name is still kModelLayout and modelToLayout is
  // off. A second model sheet was renamed above, so it gets a generated model name. Other sheets
  // get one only when modelToLayout is on.
  const bool generateModel = isModel ? (modelToLayout || name != ZaString(DwfLiterals::kModelLayout)) : modelToLayout;
  DwfSheetTarget target;
  target.blockId = setupLayout(name, generateModel);
  target.paperWidth = paper.width, target.paperHeight = paper.height, target.inches = paper.inches;
  // Model space keeps its own plot settings; the paper belongs to paper layouts.
  if (target.blockId != m_database->modelSpaceId()) setPaper(target.blockId, paper);
  loadRasterResources(reader, section, target);
  // A DWFx sheet has no embedded fonts nor markup of its own.
  if (!m_isXps) loadFontResources(reader, section, errors);
  for (const char* role : {DwfLiterals::kRole2dStreaming, DwfLiterals::kRole2dOverlay, DwfLiterals::kRole2dMarkup}) {
    // Compares pointers, not text. This holds because the list above is made of the same
    // constants.
    if (m_isXps && role == DwfLiterals::kRole2dMarkup) continue;
    const std::int32_t result = load2dResources(reader, section, role, target, errors);
    if (result) return result;
  }
  return 0;
}

// For "C:\in\plan.v2.dwf" the result is "plan.v2". Input from a stream with no path set gets the
// fixed name at the end.
ZaString DwfImporter::imageBaseName() const {
  std::wstring path = m_properties->dwfPath.c_str();
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
  const std::size_t dot = path.rfind(L'.');
  // A dot counts as the start of an extension only when no slash follows it, so "a.b/plan" gives
  // "plan". A dot at the very start is kept.
  if (dot != std::wstring::npos && dot > 0 && path.find(L'/', dot) == std::wstring::npos) path.erase(dot);
  const std::size_t slash = path.rfind(L'/');
  if (slash != std::wstring::npos) path.erase(0, slash + 1);
  return path.empty() ? ZaString(L"DwfImage") : ZaString(path.c_str());
}

void DwfImporter::loadRasterResources(DwfPackageReader& reader, const DwfSection& section,
                                      const DwfSheetTarget& target) {
  auto block = dwfimporter::openAs<ZaDbBlockTableRecord>(target.blockId, ZaDb::kForWrite);
  if (!block) return;
  bool first = true;
  for (const DwfResource* r : section.resourcesByRole(DwfLiterals::kRoleRasterOverlay)) {
    if (r->element != DwfLiterals::kElementImageResource) continue;
    const std::vector<std::uint8_t> data = reader.extract(r->href);
    const std::array<double, 16>& m = r->transform;
    // Absolute values, as the corners may come in either order.
    double w = std::fabs(r->extents[2] - r->extents[0]), h = std::fabs(r->extents[3] - r->extents[1]);
    DwfImagePlace place;
    // Without extents of its own the picture is as large as its pixels.
    place.perPixel = w <= 1e-10 || h <= 1e-10;
    if (place.perPixel) w = h = 1.0;
    // The first two rows of the transform are the picture's axes in paper units for one unit of
    // extents: with m[0] = 0.01 and extents 800 wide, the width is 8.
    place.width = ZaGeVector3d(m[0], m[1], 0.0) * w;
    place.height = ZaGeVector3d(m[4], m[5], 0.0) * h;
    place.origin = ZaGePoint3d(m[12], m[13], 0.0);
    // A transform that flattens the picture leaves nothing to place. Skipping it here leaves the
    // centring to the next picture.
    if (place.width.length() <= 1e-10 || place.height.length() <= 1e-10) continue;
    // The sheet's first picture is centred on the paper.
    place.centre = first;
    place.paperWidth = target.paperWidth, place.paperHeight = target.paperHeight;
    // The flag is cleared only after a picture was really added, so a failed one passes the
    // centring on.
    if (addEmbeddedImage(m_database.get(), *block, data.data(), data.size(), place, imageBaseName())) first = false;
  }
}

// Returns 5 as soon as a resource is of the streaming-only type, else 0. Failures of single
// resources become warnings, and the loop goes on with the next.
std::int32_t DwfImporter::load2dResources(DwfPackageReader& reader, const DwfSection& section, const char* role,
                                          const DwfSheetTarget& target, ZaString& errors) {
  // A stream that extends a DWFx page is drawn with its page, not alone.
  std::map<const DwfResource*, std::string> extensionOf;
  std::set<std::string> extensions;
  // A pass of its own before drawing: an extension may be listed ahead of its page, and the loop
  // below must already know to skip it.
  if (m_isXps) {
    const auto index = section.objectIndex();
    for (const DwfResource* r : section.resourcesByRole(role)) {
      if (r->mime != DwfLiterals::kMimeXpsFixedPage) continue;
      try {
        const std::string extension = reader.graphicsExtensionOf(section, *r, &index);
        if (!extension.empty()) extensionOf[r] = extension, extensions.insert(extension);
      } catch (const DwfToolkitError& e) {
        addWarning(errors, dwfimporter::toolkitMessage(e));
      }
    }
  }
  for (const DwfResource* r : section.resourcesByRole(role)) {
    if (r->mime == DwfLiterals::kMimeW2dStreaming) return 5;
    if (extensions.count(r->href)) continue;
    try {
      // Taken before the read, so that this resource's share is counted from where the meter
      // stood.
      const std::int32_t base = meterPosition();
      const std::vector<std::uint8_t> data = reader.extract(r->href);
      if (!data.empty()) resourceRead(base);
      // A DWFx sheet draws on an XPS page instead of a 2D stream.
      if (m_isXps && r->mime == DwfLiterals::kMimeXpsFixedPage) {
        const auto extension = extensionOf.find(r);
        loadXpsPage(reader, *r, data, extension == extensionOf.end() ? std::string() : extension->second, target,
                    errors);
        continue;
      }
      loadW2dIntoBlock(m_database.get(), target.blockId, data.data(), data.size(), r->transform,
                       target.inches, colourIndices(), imageBaseName(), m_properties->processGradients);
    } catch (const DwfToolkitError& e) {
      addWarning(errors, dwfimporter::toolkitMessage(e));
    } catch (const W2dError& e) {
      addWarning(errors, dwfimporter::toolkitMessage(e));
    }
  }
  return 0;
}

void DwfImporter::loadXpsPage(DwfPackageReader& reader, const DwfResource& page, const std::vector<std::uint8_t>& data,
                              const std::string& extension, const DwfSheetTarget& target, ZaString& errors) {
  const std::string href = page.href;
  // Part names in the page are resolved against the page's own part. The reader is held by
  // reference, so the function must not outlive this call.
  const XpsPartReader parts = [&reader, href](const std::string& name) {
    const std::string part = dwfResolvePart(href, name);
    if (part.empty()) throw DwfToolkitError("DWFx picture leaves the package: " + name);
    return reader.extract(part);
  };
  loadXpsPageIntoBlock(m_database.get(), target.blockId, std::string(data.begin(), data.end()), target.inches,
                       colourIndices(), nullptr, parts);
  // What the page markup cannot hold comes in a 2D stream beside it, in
  // the logical units the page's transform takes to paper units, as the
  // stream of a DWF sheet.
  if (extension.empty()) return;
  const std::vector<std::uint8_t> stream = reader.extract(extension);
  // The kind is judged by the bytes, not by the part's name; a package in this place is refused
  // with a warning.
  const DwfInputKind kind = dwfInputKind(stream.data(), stream.size());
  if (kind != kW2dStream && kind != kOldDwfStream) {
    addWarning(errors, dwfimporter::wide("DWFx page extension is not a 2D stream: " + extension));
    return;
  }
  loadW2dIntoBlock(m_database.get(), target.blockId, stream.data(), stream.size(), page.transform, target.inches,
                   colourIndices(), imageBaseName(), m_properties->processGradients);
}

void DwfImporter::loadTextures(DwfPackageReader& reader, const DwfSection& section, ZaString& errors) {
  const std::wstring base = imageBaseName().c_str();
  for (const DwfResource* r : section.resourcesByRole(DwfLiterals::kRoleTexture)) {
    try {
      const std::vector<std::uint8_t> data = reader.extract(r->href);
      // Stored in the session shared by the import's models, under the resource's title.
      m_w3d.materials.addTexture(r->title, data.data(), data.size(), base);
    } catch (const DwfToolkitError& e) {
      addWarning(errors, dwfimporter::toolkitMessage(e));
    }
  }
}

std::int32_t DwfImporter::loadW3d(DwfPackageReader& reader, DwfSection& section, ZaString& errors) {
  try {
    reader.readDescriptor(section);
  } catch (const DwfToolkitError& e) {
    addWarning(errors, dwfimporter::toolkitMessage(e));
  }
  const std::vector<const DwfResource*> models = section.resourcesByRole(DwfLiterals::kRole3dStreaming);
  if (models.empty()) return 3;
  // The first 3D stream stands for the section; further ones are not read.
  const DwfResource& model = *models.front();
  if (model.mime == DwfLiterals::kMimeW3dStreaming) return 5;
  // Must come before the model is loaded, which gets the textures through m_w3d.
  loadTextures(reader, section, errors);
  try {
    const std::int32_t base = meterPosition();
    const std::vector<std::uint8_t> data = reader.extract(model.href);
    if (!data.empty()) resourceRead(base);
    loadW3dIntoModel(m_database.get(), data.data(), data.size(), section.units, model.transform, &m_w3d);
  } catch (const W3dError& e) {
    addWarning(errors, dwfimporter::toolkitMessage(e));
  } catch (const DwfToolkitError& e) {
    addWarning(errors, dwfimporter::toolkitMessage(e));
  }
  // A model that failed has left a warning, and 0 lets loadPackage go on with the next section.
  return 0;
}

}  // namespace KV_DWF_IMPORT

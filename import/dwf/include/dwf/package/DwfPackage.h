// A DWF package: the ZIP container (behind a 12-byte "(DWF Vnn.nn)"
// header, or bare for DWFx), its manifest of sections and each section's
// descriptor with its paper, properties and resources.
//
//   (DWF V06.00)PK\3\4 ...           header, then the ZIP archive whose
//                                    offsets count from the header's first byte
//   manifest.xml: <Section type="com.autodesk.dwf.ePlot" name="..." title="...">
//                   <Toc><Resource role="descriptor" href="...\descriptor.xml"/>
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct zip;  // libzip's archive

namespace KV_DWF_IMPORT {

/// A link from a resource to another of its section: its type and the
/// object id of its target.
struct DwfRelationship {
  std::string type, target;
};

/// One resource of a section, as its descriptor gives it (the manifest's
/// table of contents gives only role, MIME type and href).
struct DwfResource {
  std::string element;  // GraphicResource, FontResource, ImageResource, ...
  std::string role, mime, href, title, objectId;
  std::array<double, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::array<double, 4> extents{0, 0, 0, 0};  // minimum x, y, maximum x, y
  bool hasExtents = false;
  std::string canonicalName, logfontName;  // fonts
  std::vector<DwfRelationship> relationships;
};

/// The sheet's paper.
struct DwfPaper {
  bool present = false;
  bool inches = true;
  double width = 0.0, height = 0.0;  // paper units
  std::uint32_t colour = 0xFFFFFF;   // 0xRRGGBB
  bool show = false;
};

struct DwfProperty {
  std::string name, value, category;
};

/// One section of the manifest, with its descriptor once read.
struct DwfSection {
  std::string type, name, title;
  std::vector<DwfResource> toc;  // as the manifest lists them
  // From the descriptor:
  bool descriptorRead = false;
  DwfPaper paper;
  std::vector<DwfProperty> properties;
  std::vector<DwfResource> resources;
  std::string units;  // eModel: the "Units" type

  /// The resources of a role in descriptor order (the table of contents
  /// when the descriptor gives none).
  std::vector<const DwfResource*> resourcesByRole(const std::string& role) const;
  /// The resource of that object id or href; null when absent.
  const DwfResource* resourceByObjectId(const std::string& id) const;
  const DwfResource* resourceByHref(const std::string& href) const;
  /// The resources by object id (the first of an id wins), for many look-ups.
  std::map<std::string, const DwfResource*> objectIndex() const;
  /// The value of a property of that name and category; null when absent.
  const std::string* property(const std::string& name, const std::string& category) const;
};

/// The package's archive and manifest. Entry data are read on demand,
/// bounded: an entry that inflates past `kMaxEntryBytes`, or a package
/// that inflates past `kMaxPackageBytes` in all, is refused.
class DwfPackageReader {
 public:
  static constexpr std::uint64_t kMaxEntryBytes = 512ull << 20;
  static constexpr std::uint64_t kMaxPackageBytes = 2048ull << 20;

  /// Opens the archive held in `bytes` (the whole input, header included)
  /// and reads the manifest. Throws DwfToolkitError for an archive libzip
  /// refuses (truncated, cut, not a ZIP), an entry name that climbs out of
  /// its folder or is absolute, a missing or malformed manifest.
  /// `entryLimit` tightens the bound of one entry.
  DwfPackageReader(std::vector<std::uint8_t> bytes, const std::string& password,
                   std::uint64_t entryLimit = kMaxEntryBytes);
  ~DwfPackageReader();
  DwfPackageReader(const DwfPackageReader&) = delete;
  DwfPackageReader& operator=(const DwfPackageReader&) = delete;

  const std::vector<DwfSection>& sections() const { return m_sections; }
  std::vector<DwfSection>& sections() { return m_sections; }
  /// The entry's bytes, found by its exact name. Throws DwfToolkitError
  /// for an unknown name, a wrong or missing password, damaged data or an
  /// entry past the bounds.
  std::vector<std::uint8_t> extract(const std::string& href);
  /// Reads the section's descriptor into it (once). Throws
  /// DwfToolkitError when it cannot be read.
  void readDescriptor(DwfSection& section);
  /// A part a page of the section names, as the page's part reader finds
  /// it: 0 with its bytes; 15 for a name holding '/' that does not start
  /// with "./"; 17 when no resource of the section has that href (nor the
  /// folder of the section's first href followed by it); 10 when it
  /// cannot be read.
  int partInput(const DwfSection& section, const std::string& name, std::vector<std::uint8_t>& out);
  /// The part of a DWFx page's 2D graphics extension stream: the target of
  /// the page's first extension relationship, from its descriptor (by
  /// object id) or else from the page part's own relationships; empty when
  /// the page has none. `index` (the section's objectIndex) spares a walk
  /// over the section's resources.
  std::string graphicsExtensionOf(const DwfSection& section, const DwfResource& page,
                                  const std::map<std::string, const DwfResource*>* index = nullptr);
  /// True for a DWFx package (hrefs are part names).
  bool isDwfx() const { return m_dwfx; }

 private:
  struct Archive;
  void readManifest();
  /// Sections of the manifest part `part`; hrefs of a DWFx manifest are
  /// part names resolved from it.
  void readManifestPart(const std::string& part);
  /// A DWFx package: the sections of the DWF manifests its document
  /// sequence names, then one sheet for every fixed page that no section
  /// lists. Without manifests its pages alone.
  void readDwfx();
  /// The fixed pages of the XPS documents in document order.
  std::vector<std::string> fixedPages();
  /// One sheet per fixed page, named by its number, with its size as paper.
  void addPageSection(const std::string& page, std::size_t number);
  /// The relationships of a part (type, target part) from its ".rels"
  /// part; none when it has no such part.
  std::vector<DwfRelationship> partRelationships(const std::string& part);
  bool hasEntry(const std::string& name) const;
  std::unique_ptr<struct DwfXmlElement> partXml(const std::string& name);
  ::zip* openAt(std::size_t offset, std::string& why);
  std::unique_ptr<Archive> m_archive;
  std::vector<DwfSection> m_sections;
  std::uint64_t m_inflated = 0;
  std::uint64_t m_entryLimit;
  bool m_dwfx = false;
};

/// The part a name given in part `base` points to: a name starting with
/// '/' from the package root, any other from base's folder; "%XX" decoded,
/// "." and ".." resolved. Empty for a name that climbs above the root.
std::string dwfResolvePart(const std::string& base, const std::string& target);

/// Parses "r g b" (decimal) into 0xRRGGBB; `fallback` when malformed.
std::uint32_t dwfParseColour(const std::string& text, std::uint32_t fallback);
/// Parses up to `n` numbers separated by spaces (classic locale); returns
/// how many were read.
int dwfParseNumbers(const std::string& text, double* out, int n);

}  // namespace KV_DWF_IMPORT

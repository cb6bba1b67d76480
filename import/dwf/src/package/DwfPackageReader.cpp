// The package's archive over libzip, read from memory: entries found by
// their exact stored names, inflated under a size bound, never written to
// the file system. The manifest and the descriptors are read here too.
#include "dwf/package/DwfPackage.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <set>
#include <sstream>

#include "dwf/package/DwfLiterals.h"
#include "dwf/package/DwfToolkitError.h"
#include "dwf/package/DwfXml.h"
#include "package/DwfZipLibrary.h"

namespace KV_DWF_IMPORT {
namespace dwfpackagereader {

// Opens a DWF or DWFx package held in memory and turns its XML into sections with resources, paper
// and properties. The constructor opens the archive, checks the entry names and reads the
// manifest; a package with only OPC relationships is followed from its root to its manifests and
// pages instead. Entries are read through extract, which bounds each one and their running total.
// Descriptors are read by readDescriptor, for DWFx already while opening. Section lookups return
// pointers into the section's own lists, so these must not change while a pointer is in use.
constexpr std::uint64_t kMaxXmlBytes = 64ull << 20;

/// A name climbs out when a segment is "..", or it starts at a root or a
/// drive; the packages separate folders with either slash.
bool climbsOut(const std::string& name) {
  // An empty name is refused as well.
  if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    // Only a whole segment counts: "a..b" passes, while "a/../b" is refused even though it would
    // end inside.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

std::string zipMessage(zip_error_t* error) { return dwfZipLibrary().zip_error_strerror(error); }

void readTransform(const DwfXmlElement& e, DwfResource& r) {
  if (e.has("transform")) dwfParseNumbers(e.attr("transform"), r.transform.data(), 16);
  // Extents count only when all four numbers are there.
  if (e.has("extents")) r.hasExtents = dwfParseNumbers(e.attr("extents"), r.extents.data(), 4) == 4;
}

DwfResource resourceOf(const DwfXmlElement& e) {
  DwfResource r;
  r.element = e.name;
  r.role = e.attr("role");
  r.mime = e.attr("mime");
  r.href = e.attr("href");
  r.title = e.attr("title");
  r.objectId = e.attr("objectId");
  r.canonicalName = e.attr("canonicalName");
  r.logfontName = e.attr("logfontName");
  readTransform(e, r);
  std::vector<const DwfXmlElement*> links;
  e.collect("Relationship", links);
  for (const DwfXmlElement* l : links) r.relationships.push_back({l->attr("type"), l->attr("objectId")});
  return r;
}

bool isResourceElement(const std::string& name) {
  // The test is on the ending, so "GraphicResource" passes and the container "Resources" does not.
  return name.size() >= 8 && name.compare(name.size() - 8, 8, "Resource") == 0;
}

void readPaper(const DwfXmlElement& e, DwfPaper& paper) {
  paper.present = true;
  // Whatever is not given as millimetres is taken as inches, a missing attribute included.
  paper.inches = e.attr("units", DwfLiterals::kUnitsInches) != DwfLiterals::kUnitsMillimetres;
  dwfParseNumbers(e.attr("width"), &paper.width, 1);
  dwfParseNumbers(e.attr("height"), &paper.height, 1);
  paper.colour = dwfParseColour(e.attr("color"), 0xFFFFFF);
  paper.show = e.attr("show") == "true";
}

}  // namespace dwfpackagereader

/// The open archive and the bytes it reads from.
struct DwfPackageReader::Archive {
  // libzip reads straight from these bytes, so they must stay in place and unchanged while the
  // archive is open.
  std::vector<std::uint8_t> bytes;
  zip_t* zip = nullptr;
  std::string password;
  ~Archive() {
    // The destructor body runs before the members are destroyed, so the archive is closed while
    // its bytes still exist. Discarding writes nothing back.
    if (zip) dwfZipLibrary().zip_discard(zip);
  }
};

/// Opens the archive at `offset` of the bytes; null with the reason when
/// libzip refuses it.
zip_t* DwfPackageReader::openAt(std::size_t offset, std::string& why) {
  zip_error_t error;
  dwfZipLibrary().zip_error_init(&error);
  zip_t* zip = nullptr;
  // The 0 leaves the buffer with the Archive; libzip will not free it.
  zip_source_t* source = dwfZipLibrary().zip_source_buffer_create(m_archive->bytes.data() + offset,
                                                  m_archive->bytes.size() - offset, 0, &error);
  // An opened archive takes over the source. ZIP_CHECKCONS adds stricter consistency checks, so an
  // archive with contradicting headers is refused here.
  if (source) zip = dwfZipLibrary().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!zip) {
    // The text is copied before zip_error_fini releases it. After a failed open the source still
    // belongs to this method and must be freed.
    why = dwfpackagereader::zipMessage(&error);
    if (source) dwfZipLibrary().zip_source_free(source);
  }
  dwfZipLibrary().zip_error_fini(&error);
  return zip;
}

// The caller may lower the entry limit but not raise it above kMaxEntryBytes. The constructor
// throws for an archive, a name or a manifest it cannot accept, so a finished reader has its
// sections filled.
DwfPackageReader::DwfPackageReader(std::vector<std::uint8_t> bytes, const std::string& password,
                                   std::uint64_t entryLimit)
    : m_archive(std::make_unique<Archive>()), m_entryLimit(std::min(entryLimit, kMaxEntryBytes)) {
  // The bytes have to be in the archive before openAt, which reads them from there.
  m_archive->bytes = std::move(bytes);
  m_archive->password = password;
  // The packages' offsets count from the header's first byte; an archive
  // written apart and put behind the header counts from its own.
  std::string why;
  m_archive->zip = openAt(0, why);
  std::string ignored;
  // Only bytes that start like a header get a second try behind its 12 bytes. Its reason is
  // dropped: the message below reports the first attempt.
  if (!m_archive->zip && m_archive->bytes.size() > 12 && m_archive->bytes[0] == '(')
    m_archive->zip = openAt(12, ignored);
  if (!m_archive->zip) throw DwfToolkitError("the package is not a readable ZIP archive (" + why + ")");
  const zip_int64_t n = dwfZipLibrary().zip_get_num_entries(m_archive->zip, 0);
  // The names are checked before anything is extracted, and a single bad one refuses the whole
  // package.
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = dwfZipLibrary().zip_get_name(m_archive->zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (name && dwfpackagereader::climbsOut(name))
      throw DwfToolkitError(std::string("package entry name leaves its folder: ") + name);
  }
  readManifest();
}

DwfPackageReader::~DwfPackageReader() = default;

std::vector<std::uint8_t> DwfPackageReader::extract(const std::string& href) {
  zip_t* zip = m_archive->zip;
  const zip_int64_t index = dwfZipLibrary().zip_name_locate(zip, href.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) throw DwfToolkitError("package has no entry " + href);
  // An empty password is passed as null, which libzip takes as none given; an encrypted entry then
  // ends in the message that one is needed.
  const char* password = m_archive->password.empty() ? nullptr : m_archive->password.c_str();
  zip_file_t* file = dwfZipLibrary().zip_fopen_index_encrypted(zip, zip_uint64_t(index), 0, password);
  if (!file) {
    const int code = dwfZipLibrary().zip_error_code_zip(dwfZipLibrary().zip_get_error(zip));
    if (code == ZIP_ER_WRONGPASSWD) throw DwfToolkitError("wrong password for " + href);
    if (code == ZIP_ER_NOPASSWD) throw DwfToolkitError("a password is needed for " + href);
    throw DwfToolkitError("cannot open " + href + " (" + dwfZipLibrary().zip_strerror(zip) + ")");
  }
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  for (;;) {
    // Reading goes on until 0 is returned, as libzip compares the checksum at the end of the data;
    // a mismatch arrives as a negative count.
    const zip_int64_t got = dwfZipLibrary().zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      // The message is copied first, because closing the file releases it.
      const std::string why = dwfZipLibrary().zip_file_strerror(file);
      dwfZipLibrary().zip_fclose(file);
      throw DwfToolkitError("damaged data in " + href + " (" + why + ")");
    }
    if (got == 0) break;
    // This total runs over the reader's whole life, so an entry extracted twice counts twice.
    m_inflated += std::uint64_t(got);
    // The test uses the bytes really inflated, not the size the archive declares, and comes before
    // the insertion, so the output never grows past the limit.
    if (out.size() + std::uint64_t(got) > m_entryLimit || m_inflated > kMaxPackageBytes) {
      dwfZipLibrary().zip_fclose(file);
      throw DwfToolkitError(href + " inflates past the size bound of a package entry");
    }
    out.insert(out.end(), buffer, buffer + got);
  }
  dwfZipLibrary().zip_fclose(file);
  return out;
}

bool DwfPackageReader::hasEntry(const std::string& name) const {
  return dwfZipLibrary().zip_name_locate(m_archive->zip, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

void DwfPackageReader::readManifest() {
  // A manifest takes precedence: with one present, the package is read as a plain DWF even if it
  // has OPC relationships too.
  const bool hasManifest = hasEntry(DwfLiterals::kManifestName);
  if (!hasManifest && hasEntry(DwfLiterals::kOpcRootRelationships)) return readDwfx();
  if (!hasManifest) throw DwfToolkitError("package has no manifest");
  readManifestPart(DwfLiterals::kManifestName);
}

void DwfPackageReader::readManifestPart(const std::string& part) {
  const auto root = partXml(part);
  std::vector<const DwfXmlElement*> sections;
  root->collect("Section", sections);
  for (const DwfXmlElement* e : sections) {
    DwfSection s;
    s.type = e->attr("type");
    s.name = e->attr("name");
    s.title = e->attr("title");
    if (const DwfXmlElement* toc = e->child("Toc"))
      for (const auto& r : toc->children) {
        s.toc.push_back(dwfpackagereader::resourceOf(*r));
        // In a DWFx package the references count from the manifest's own part; otherwise they are
        // entry names already.
        if (m_dwfx) s.toc.back().href = dwfResolvePart(part, s.toc.back().href);
      }
    m_sections.push_back(std::move(s));
  }
}

std::unique_ptr<DwfXmlElement> DwfPackageReader::partXml(const std::string& name) {
  const std::vector<std::uint8_t> bytes = extract(name);
  if (bytes.size() > dwfpackagereader::kMaxXmlBytes) throw DwfToolkitError(name + " too large");
  return parseDwfXml(std::string(bytes.begin(), bytes.end()));
}

std::vector<DwfRelationship> DwfPackageReader::partRelationships(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  // By the OPC rule, the relationships of a/b.xml are in a/_rels/b.xml.rels, and those of the
  // package itself, asked for with an empty part, in _rels/.rels.
  const std::string rels = folder + DwfLiterals::kOpcRelationshipsFolder +
                           part.substr(folder.size()) + DwfLiterals::kOpcRelationshipsSuffix;
  std::vector<DwfRelationship> out;
  // A part without relationships is normal and gives an empty list.
  if (!hasEntry(rels)) return out;
  std::vector<const DwfXmlElement*> found;
  const auto root = partXml(rels);
  root->collect("Relationship", found);
  for (const DwfXmlElement* r : found) {
    if (r->attr("TargetMode") == "External") continue;
    // Targets count from the part the relationships belong to.
    const std::string target = dwfResolvePart(part, r->attr("Target"));
    // A target that climbs out of the package resolves to an empty name and is left out without an
    // error.
    if (!target.empty()) out.push_back({r->attr("Type"), target});
  }
  return out;
}

std::vector<std::string> DwfPackageReader::fixedPages() {
  constexpr std::size_t kMaxPages = 10000;
  std::vector<std::string> pages;
  for (const DwfRelationship& r : partRelationships("")) {
    // Only the ending of the type is compared, so the same relationship under another prefix is
    // accepted.
    if (!r.type.ends_with(DwfLiterals::kXpsFixedRepresentation)) continue;
    std::vector<const DwfXmlElement*> documents;
    const auto sequenceXml = partXml(r.target);
    sequenceXml->collect(DwfLiterals::kXpsDocumentReference, documents);
    for (const DwfXmlElement* d : documents) {
      const std::string document = dwfResolvePart(r.target, d->attr("Source"));
      if (document.empty()) throw DwfToolkitError("DWFx document leaves the package");
      std::vector<const DwfXmlElement*> contents;
      const auto documentXml = partXml(document);
      documentXml->collect(DwfLiterals::kXpsPageContent, contents);
      for (const DwfXmlElement* c : contents) {
        const std::string page = dwfResolvePart(document, c->attr("Source"));
        if (page.empty()) throw DwfToolkitError("DWFx page leaves the package");
        // The bound covers the pages of all documents together.
        if (pages.size() >= kMaxPages) throw DwfToolkitError("DWFx package of more than 10000 pages");
        pages.push_back(page);
      }
    }
  }
  return pages;
}

void DwfPackageReader::readDwfx() {
  // This must be set before any manifest is read, since it decides how the references are
  // resolved.
  m_dwfx = true;
  constexpr std::size_t kMaxManifests = 1000;
  std::vector<std::string> manifests;
  for (const DwfRelationship& r : partRelationships("")) {
    if (!r.type.ends_with(DwfLiterals::kDwfxDocumentSequence)) continue;
    std::vector<const DwfXmlElement*> found;
    const auto sequence = partXml(r.target);
    sequence->collect(DwfLiterals::kDwfxManifestReference, found);
    for (const DwfXmlElement* m : found) {
      const std::string manifest = dwfResolvePart(r.target, m->attr("Source"));
      if (manifest.empty()) throw DwfToolkitError("DWFx manifest leaves the package");
      if (manifests.size() >= kMaxManifests) throw DwfToolkitError("DWFx package of more than 1000 manifests");
      manifests.push_back(manifest);
    }
  }
  std::set<std::string> read;
  // A manifest referenced twice is read once, in the place of its first mention; otherwise its
  // sections would appear twice.
  for (const std::string& manifest : manifests)
    if (read.insert(manifest).second) readManifestPart(manifest);
  // Pages that no section of a manifest lists (in its table of contents
  // or its descriptor) become sheets of their own. A descriptor that
  // cannot be read here is read again, and reported, when its sheet loads.
  std::set<std::string> listed;
  for (DwfSection& s : m_sections) {
    try {
      readDescriptor(s);
    } catch (const DwfToolkitError&) {
      // readDescriptor sets the flag before it does the work, so a failure has to reset it for a
      // second attempt.
      s.descriptorRead = false;
      // Whatever was read before the failure is cleared, because the next attempt appends and
      // would double it.
      s.paper = DwfPaper(), s.properties.clear(), s.resources.clear(), s.units.clear();
    }
    for (const auto* list : {&s.toc, &s.resources})
      for (const DwfResource& r : *list) listed.insert(r.href);
  }
  const std::vector<std::string> pages = fixedPages();
  // The number counts all pages, listed ones too: if only the third page is unlisted, its title
  // ends in 3.
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (!listed.count(pages[i])) addPageSection(pages[i], i + 1);
  if (m_sections.empty()) throw DwfToolkitError("DWFx package has no pages");
}

void DwfPackageReader::addPageSection(const std::string& page, std::size_t number) {
  const auto xml = partXml(page);
  DwfSection s;
  s.type = DwfLiterals::kSectionEPlot;
  s.name = page;
  s.title = DwfLiterals::kXpsPageLayoutPrefix + std::to_string(number);
  // There is no descriptor to look for; without this flag readDescriptor would throw for the
  // section.
  s.descriptorRead = true;
  s.properties.push_back({DwfLiterals::kLayoutNameProperty, s.title, ""});
  // A page measures in 1/96 inch.
  double size[2] = {0, 0};
  s.paper.present = dwfParseNumbers(xml->attr("Width"), &size[0], 1) == 1 &&
                    dwfParseNumbers(xml->attr("Height"), &size[1], 1) == 1 && size[0] > 0 && size[1] > 0;
  // A page of 816 by 1056 units becomes 8.5 by 11 inches.
  s.paper.width = size[0] / 96.0, s.paper.height = size[1] / 96.0;
  DwfResource r;
  r.element = DwfLiterals::kElementGraphicResource;
  r.role = DwfLiterals::kRole2dStreaming;
  r.mime = DwfLiterals::kMimeXpsFixedPage;
  r.href = page;
  // The page goes into both lists, so a lookup finds it whichever list it consults.
  s.resources.push_back(r);
  s.toc.push_back(r);
  m_sections.push_back(std::move(s));
}

std::string DwfPackageReader::graphicsExtensionOf(const DwfSection& section, const DwfResource& page,
                                                  const std::map<std::string, const DwfResource*>* index) {
  // The target of these relationships is an object id, not a part name. The first one of the type
  // decides; if its id is unknown, the search goes on with the page part's own relationships.
  for (const DwfRelationship& r : page.relationships) {
    if (!r.type.ends_with(DwfLiterals::kDwfxGraphicsExtension)) continue;
    const DwfResource* target = nullptr;
    // The optional index, as objectIndex builds it, spares a walk through the lists for each page.
    if (!index) target = section.resourceByObjectId(r.target);
    else if (const auto it = index->find(r.target); it != index->end()) target = it->second;
    if (target) return target->href;
    break;
  }
  if (!m_dwfx) return std::string();
  // A target named here counts only if the archive really has that entry.
  for (const DwfRelationship& r : partRelationships(page.href))
    if (r.type.ends_with(DwfLiterals::kDwfxGraphicsExtension) && hasEntry(r.target)) return r.target;
  return std::string();
}

// Gives the contents of a part named by the stream and returns 0, or a code: 15 for a name with a
// folder, 17 for one the section does not list, 10 when the entry cannot be extracted. The output
// is assigned only on success.
int DwfPackageReader::partInput(const DwfSection& section, const std::string& name, std::vector<std::uint8_t>& out) {
  std::string part = name;
  if (part.rfind("./", 0) == 0) part.erase(0, 2);
  else if (part.find('/') != std::string::npos) return 15;
  const DwfResource* r = section.resourceByHref(part);
  const std::vector<DwfResource>& table = section.resources.empty() ? section.toc : section.resources;
  if (!r && !table.empty()) {
    // A bare name is also tried in the folder of the first resource: with "s1/page.w2d" in front,
    // "img.png" is searched as "s1/img.png".
    const std::string& first = table.front().href;
    const std::size_t slash = first.rfind('/');
    if (slash != std::string::npos) r = section.resourceByHref(first.substr(0, slash + 1) + part);
  }
  if (!r) return 17;
  try {
    out = extract(r->href);
  } catch (const DwfToolkitError&) {
    return 10;
  }
  return 0;
}

void DwfPackageReader::readDescriptor(DwfSection& section) {
  if (section.descriptorRead) return;
  // The flag is set before the work, so a second call does nothing, even after a failure, unless
  // the caller resets it.
  section.descriptorRead = true;
  const DwfResource* descriptor = nullptr;
  // If several entries have the role, the last one is taken.
  for (const DwfResource& r : section.toc)
    if (r.role == DwfLiterals::kRoleDescriptor) descriptor = &r;
  if (!descriptor) throw DwfToolkitError("section " + section.name + " has no descriptor");
  const std::vector<std::uint8_t> bytes = extract(descriptor->href);
  if (bytes.size() > dwfpackagereader::kMaxXmlBytes) throw DwfToolkitError("descriptor too large");
  const auto root = parseDwfXml(std::string(bytes.begin(), bytes.end()));
  if (const DwfXmlElement* paper = root->child("Paper")) dwfpackagereader::readPaper(*paper, section.paper);
  if (const DwfXmlElement* units = root->child("Units")) section.units = units->attr("type");
  if (const DwfXmlElement* p = root->child("Properties"))
    for (const auto& c : p->children)
      if (c->name == "Property") section.properties.push_back({c->attr("name"), c->attr("value"), c->attr("category")});
  // Resources sit under "Resources" in sheets and directly in models.
  std::vector<const DwfXmlElement*> todo{root.get()};
  // The explicit stack walks the tree at any depth, and the children of a resource are visited as
  // well, so nested resources are listed too.
  while (!todo.empty()) {
    const DwfXmlElement* e = todo.back();
    todo.pop_back();
    if (e != root.get() && dwfpackagereader::isResourceElement(e->name) && e->has("href")) {
      section.resources.push_back(dwfpackagereader::resourceOf(*e));
      // Here the references count from the descriptor's part, while those of the table of contents
      // count from the manifest.
      if (m_dwfx) section.resources.back().href = dwfResolvePart(descriptor->href, section.resources.back().href);
    }
    // Pushing the children in reverse makes them come off the stack in document order.
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) todo.push_back(it->get());
  }
}

std::vector<const DwfResource*> DwfSection::resourcesByRole(const std::string& role) const {
  std::vector<const DwfResource*> out;
  // The table of contents stands in until the descriptor is read, and also when that lists no
  // resources.
  for (const DwfResource& r : descriptorRead && !resources.empty() ? resources : toc)
    if (r.role == role) out.push_back(&r);
  return out;
}

const DwfResource* DwfSection::resourceByObjectId(const std::string& id) const {
  // The descriptor's resources are searched before the table of contents. An empty id finds
  // nothing, as resources without an id would all match it.
  for (const auto* list : {&resources, &toc})
    for (const DwfResource& r : *list)
      if (!id.empty() && r.objectId == id) return &r;
  return nullptr;
}

std::map<std::string, const DwfResource*> DwfSection::objectIndex() const {
  std::map<std::string, const DwfResource*> out;
  for (const auto* list : {&resources, &toc})
    for (const DwfResource& r : *list)
      if (!r.objectId.empty()) out.emplace(r.objectId, &r);
  return out;
}

const DwfResource* DwfSection::resourceByHref(const std::string& href) const {
  for (const auto* list : {&resources, &toc})
    for (const DwfResource& r : *list)
      if (r.href == href) return &r;
  return nullptr;
}

// Resolves a reference against the part that holds it, into an entry name without a leading slash.
// From "d/a/m.xml", "../p.xml" gives "d/p.xml", and "../../../p.xml" gives an empty text because
// it climbs above the root. Callers take the empty result as a target outside the package.
std::string dwfResolvePart(const std::string& base, const std::string& target) {
  std::string decoded;
  for (std::size_t i = 0; i < target.size(); ++i) {
    const auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1; };
    // A percent sign without two hex digits behind it stays as it is; "%20" becomes a blank.
    if (target[i] == '%' && i + 2 < target.size() && hex(target[i + 1]) >= 0 && hex(target[i + 2]) >= 0) {
      decoded.push_back(char(hex(target[i + 1]) * 16 + hex(target[i + 2])));
      i += 2;
    } else {
      decoded.push_back(target[i]);
    }
  }
  // The split works on the decoded text, so an escaped dot or slash counts like a plain one.
  std::string path = decoded;
  // A target with a leading slash counts from the package root and ignores the base.
  if (path.empty() || path[0] != '/') {
    const std::size_t slash = base.rfind('/');
    path = (slash == std::string::npos ? std::string() : base.substr(0, slash + 1)) + path;
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::string();
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
  return out;
}

const std::string* DwfSection::property(const std::string& name, const std::string& category) const {
  // Name and category must both match; the first such property wins, and null means there is none.
  for (const DwfProperty& p : properties)
    if (p.name == name && p.category == category) return &p.value;
  return nullptr;
}

int dwfParseNumbers(const std::string& text, double* out, int n) {
  std::istringstream in(text);
  // The classic locale keeps the decimal point a point whatever the global locale is.
  in.imbue(std::locale::classic());
  int i = 0;
  while (i < n && (in >> out[i])) ++i;
  // The count tells the caller how far it got: "1 2 x 4" read for four numbers returns 2.
  return i;
}

std::uint32_t dwfParseColour(const std::string& text, std::uint32_t fallback) {
  double rgb[3];
  if (dwfParseNumbers(text, rgb, 3) != 3) return fallback;
  std::uint32_t v = 0;
  // Each component is held to 0 to 255 and truncated, the first ending in the highest byte: "255
  // 128 0" gives 0xFF8000.
  for (double c : rgb) v = (v << 8) | std::uint32_t(c < 0 ? 0 : c > 255 ? 255 : c);
  return v;
}

}  // namespace KV_DWF_IMPORT

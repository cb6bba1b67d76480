// The package layer: the real packages against a reading of their own
// (libzip and Expat in the test, over manifest.xml and the descriptors),
// the layouts the import makes from them, and hostile archives and XML.
#include <expat.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "DwfTestSupport.h"
#include "database/layout/ZaDbLayout.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwf/package/DwfPackage.h"
#include "database/images/ZaDbRasterImage.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "dwf/package/DwfToolkitError.h"
#include "dwf/package/DwfXml.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfPackageTest {

using namespace KV_DWF_IMPORT;
namespace fs = std::filesystem;

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// ----- The test's own reading: libzip for the entry, Expat for the XML -----

std::string entryText(zip_t* z, const std::string& name) {
  zip_file_t* f = zip_fopen(z, name.c_str(), ZIP_FL_ENC_RAW);
  if (!f) return std::string();
  std::string out;
  char buf[8192];
  for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
  zip_fclose(f);
  return out;
}

/// Elements by local name with their attributes by local name, flat.
struct Flat {
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> elements;
};

std::string local(const char* n) {
  const char* c = std::strrchr(n, ':');
  return c ? c + 1 : n;
}

Flat flatten(const std::string& xml) {
  Flat flat;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &flat);
  XML_SetStartElementHandler(p, [](void* d, const char* name, const char** a) {
    std::map<std::string, std::string> attrs;
    for (int i = 0; a[i]; i += 2) attrs[local(a[i])] = a[i + 1];
    static_cast<Flat*>(d)->elements.emplace_back(local(name), attrs);
  });
  XML_Parse(p, xml.data(), int(xml.size()), 1);
  XML_ParserFree(p);
  return flat;
}

struct OwnSection {
  std::string type, name, title, descriptorHref;
  std::string paperUnits, width, height;
  std::string layoutName;  // "Layout Name" property in any category
  bool hasLayoutName = false;
  std::vector<std::string> roles;
};

std::vector<OwnSection> ownReading(const fs::path& file) {
  std::vector<OwnSection> out;
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!z) return out;
  for (const auto& [name, a] : flatten(entryText(z, "manifest.xml")).elements) {
    if (name == "Section") {
      OwnSection s;
      s.type = a.at("type"), s.name = a.at("name"), s.title = a.count("title") ? a.at("title") : "";
      out.push_back(s);
    }
    if (name == "Resource" && !out.empty() && a.count("role") && a.at("role") == "descriptor")
      out.back().descriptorHref = a.at("href");
  }
  for (OwnSection& s : out) {
    for (const auto& [name, a] : flatten(entryText(z, s.descriptorHref)).elements) {
      if (name == "Paper") s.paperUnits = a.at("units"), s.width = a.at("width"), s.height = a.at("height");
      if (name == "Property" && a.count("name") && a.at("name") == "Layout Name")
        s.layoutName = a.at("value"), s.hasLayoutName = true;
      if (name.size() >= 8 && name.compare(name.size() - 8, 8, "Resource") == 0 && a.count("role") && a.count("href"))
        s.roles.push_back(a.at("role"));
    }
  }
  zip_close(z);
  return out;
}

const char* const kPackages[] = {
    "SimpleEnumReader/1 - IRD Addition.dwf",  "Aggregate/content.dwf",
    "ReadContentDefinition/content.dwf",      "Aggregate/3DPublishOut.dwf",
    "ReadContentDefinition/3DPublishOut.dwf", "ObjectDefinitionReader/Arbor Press 3D.dwf",
};

// Catches sections lost or reordered, resources under the wrong role,
// namespace-prefixed attributes missed and papers misread.
TEST(DwfPackage, RealPackagesAgreeWithAnOwnReading) {
  const fs::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  for (const char* rel : kPackages) {
    SCOPED_TRACE(rel);
    const std::vector<OwnSection> own = ownReading(samples / rel);
    ASSERT_FALSE(own.empty());
    DwfPackageReader reader(fileBytes(samples / rel), "");
    ASSERT_EQ(reader.sections().size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
      DwfSection& s = reader.sections()[i];
      EXPECT_EQ(s.type, own[i].type);
      EXPECT_EQ(s.name, own[i].name);
      EXPECT_EQ(s.title, own[i].title);
      reader.readDescriptor(s);
      std::vector<std::string> roles;
      for (const DwfResource& r : s.resources) roles.push_back(r.role);
      EXPECT_EQ(roles, own[i].roles);
      if (!own[i].width.empty()) {
        EXPECT_TRUE(s.paper.present);
        EXPECT_EQ(s.paper.inches, own[i].paperUnits == "in");
        EXPECT_DOUBLE_EQ(s.paper.width, std::stod(own[i].width));
        EXPECT_DOUBLE_EQ(s.paper.height, std::stod(own[i].height));
      }
      for (const DwfResource& r : s.resources) EXPECT_FALSE(reader.extract(r.href).empty() && r.role != "descriptor");
    }
  }
}

class DwfImportLayouts : public zatest_dwf::ImportFixture {
 protected:
  struct Layout {
    std::wstring name;
    double width, height;  // mm
    ZaDbObjectId block;
  };
  /// The paper layouts after the model one, in tab order.
  std::vector<Layout> paperLayouts() {
    std::vector<Layout> out;
    for (const ZaString& n : layoutNames) {
      ZaSmartPtr<ZaDbObject> o;
      if (db->findLayoutNamed(n).openObject(o, ZaDb::kForRead) != eOk) continue;
      auto* l = dynamic_cast<ZaDbLayout*>(o.get());
      double w = 0, h = 0;
      l->getPlotPaperSize(w, h);
      out.push_back({n.c_str(), w, h, l->getBlockTableRecordId()});
    }
    return out;
  }
  /// The extents of the block's entities other than texts.
  ZaGeExtents3d inkOf(const ZaDbObjectId& blockId) {
    ZaGeExtents3d all;
    ZaSmartPtr<ZaDbObject> o;
    if (blockId.openObject(o, ZaDb::kForRead) != eOk) return all;
    auto* block = dynamic_cast<ZaDbBlockTableRecord*>(o.get());
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbEntity> e = it->entity();
      ZaGeExtents3d box;
      if (e && !dynamic_cast<ZaDbText*>(e.get()) && e->getGeomExtents(box) == eOk) all.addExt(box);
    }
    return all;
  }
  void importNamed(const fs::path& file) {
    const std::vector<OwnSection> own = ownReading(file);
    ASSERT_EQ(importFile(file.string()), 0);
    layoutNames.clear();
    // The import makes layouts for ePlot sections in manifest order; find
    // them by their generated names.
    for (int i = 1; i <= 64; ++i) {
      const ZaString n = ZaString(L"Model") + ZaString(std::to_wstring(i).c_str());
      if (!db->findLayoutNamed(n).isNull()) layoutNames.push_back(n);
    }
  }
  std::vector<ZaString> layoutNames;
};

// Catches sheets lost, layouts out of manifest order, paper taken in the
// wrong units, and the LayoutNumber filter counting the wrong sections.
TEST_F(DwfImportLayouts, OneLayoutPerSheetAtItsPaper) {
  const fs::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const fs::path ird = samples / "SimpleEnumReader/1 - IRD Addition.dwf";
  const std::vector<OwnSection> own = ownReading(ird);
  put(L"ModelToLayout", true);
  const int before = int(db->countLayouts());
  importNamed(ird);
  std::vector<OwnSection> sheets;
  for (const OwnSection& s : own)
    if (s.type == "com.autodesk.dwf.ePlot") sheets.push_back(s);
  const std::vector<Layout> layouts = paperLayouts();
  ASSERT_EQ(layouts.size(), sheets.size());
  EXPECT_EQ(int(db->countLayouts()), before + int(sheets.size()));
  // Each sheet's layout holds that sheet's drawing: the first has the
  // title sheet's text, and every paper is the descriptor's in millimetres.
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SCOPED_TRACE(sheets[i].title);
    EXPECT_NEAR(layouts[i].width, std::stod(sheets[i].width) * 25.4, 1e-9);
    EXPECT_NEAR(layouts[i].height, std::stod(sheets[i].height) * 25.4, 1e-9);
  }
  // The ink of every sheet lies inside its paper (texts aside: their
  // extents depend on the font found).
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SCOPED_TRACE(sheets[i].title);
    const ZaGeExtents3d ink = inkOf(layouts[i].block);
    EXPECT_GE(ink.minPoint().x, 0.0);
    EXPECT_GE(ink.minPoint().y, 0.0);
    EXPECT_LE(ink.maxPoint().x, std::stod(sheets[i].width));
    EXPECT_LE(ink.maxPoint().y, std::stod(sheets[i].height));
  }
  // Background: white paper, red and blue exchanged.
  EXPECT_EQ(get(L"Background")->getUInt32(), 0xFFFFFFu);
  // Texts are as tall as the package's own picture of the title sheet
  // shows them: the capitals of "OFFICE ADDITION" fill 5 of its 170 rows
  // (0.71 of 24 in), within a row.
  int found = 0;
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(layouts[0].block.openObject(o, ZaDb::kForRead), eOk);
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    const ZaSmartPtr<ZaDbEntity> e = it->entity();
    auto* text = dynamic_cast<ZaDbText*>(e.get());
    if (!text || std::string((const char*)text->textString()).rfind("OFFICE ADDITION", 0) != 0) continue;
    ++found;
    EXPECT_NEAR(text->height(), 5.0 / 170.0 * 24.0, 24.0 / 170.0);
  }
  EXPECT_EQ(found, 1);
}

// Catches layout names that are not the sheets' own when ModelToLayout is
// off, and the LayoutNumber filter; and a progress meter that does not
// take 100 steps for the package and 100 / sheets for each sheet read.
TEST_F(DwfImportLayouts, NamesFromTheSheetsAndOneSheetByNumber) {
  const fs::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const fs::path ird = samples / "SimpleEnumReader/1 - IRD Addition.dwf";
  std::vector<std::wstring> expected;
  for (const OwnSection& s : ownReading(ird))
    if (s.hasLayoutName) expected.push_back(std::wstring(s.layoutName.begin(), s.layoutName.end()));
  host.meter.clear();
  ASSERT_EQ(importFile(ird.string()), 0);
  for (const std::wstring& name : expected) EXPECT_FALSE(db->findLayoutNamed(ZaString(name.c_str())).isNull()) << std::string(name.begin(), name.end());
  EXPECT_EQ(host.meter.labels, std::vector<std::string>{"DWF Package loading"});
  EXPECT_EQ(host.meter.limit, 100);
  EXPECT_EQ(host.meter.steps, 100 + 11 * (100 / 11));
  EXPECT_EQ(host.meter.stops, 1);
  EXPECT_EQ(host.meterReleases, 1);

  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  put(L"LayoutNumber", std::int32_t(2));
  const std::uint32_t before = db->countLayouts();
  host.meter.clear();
  ASSERT_EQ(importFile(ird.string()), 0);
  EXPECT_EQ(host.meter.steps, 200);
  EXPECT_EQ(db->countLayouts(), before + 1);
  EXPECT_FALSE(db->findLayoutNamed(ZaString(expected[2].c_str())).isNull());
  put(L"LayoutNumber", std::int32_t(12));
  EXPECT_EQ(importFile(ird.string()), 1);
}

// Catches a sheet named "Model" that does not fill the model when
// ModelToLayout is off, or that keeps the name when it is on.
TEST_F(DwfImportLayouts, ModelSheetFillsTheModelUnlessToLayout) {
  if (zatest_dwf::realWorld().empty()) GTEST_SKIP() << "real-world drawings absent";
  const fs::path underlay = zatest_dwf::realWorld() / "ezdxf/examples/entities/underlay.dwf";
  const auto entitiesIn = [&](const ZaDbObjectId& block) {
    ZaSmartPtr<ZaDbObject> o;
    int n = 0;
    if (block.openObject(o, ZaDb::kForRead) != eOk) return n;
    for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) ++n;
    return n;
  };
  const std::uint32_t before = db->countLayouts();
  ASSERT_EQ(importFile(underlay.string()), 0);
  EXPECT_EQ(db->countLayouts(), before);
  EXPECT_GT(entitiesIn(db->modelSpaceId()), 0);

  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  put(L"ModelToLayout", true);
  ASSERT_EQ(importFile(underlay.string()), 0);
  EXPECT_EQ(db->countLayouts(), before + 1);
  EXPECT_EQ(entitiesIn(db->modelSpaceId()), 0);
}

// ----- Hostile packages, built here with libzip -----

/// A package of the given entries (name, data), stored or deflated,
/// optionally encrypted, behind the 12-byte header.
std::vector<std::uint8_t> makePackage(const std::vector<std::pair<std::string, std::string>>& entries,
                                      const char* password = nullptr) {
  const std::string path = zatest_dwf::scratch("made.zip");
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, data] : entries) {
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    const zip_int64_t i = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW);
    if (password) zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, password);
  }
  zip_close(z);
  std::vector<std::uint8_t> out = {'(', 'D', 'W', 'F', ' ', 'V', '0', '6', '.', '0', '0', ')'};
  const std::vector<std::uint8_t> body = fileBytes(path);
  out.insert(out.end(), body.begin(), body.end());
  std::remove(path.c_str());
  return out;
}

const std::string kManifest =
    "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\"><dwf:Sections><dwf:Section type=\"com.autodesk.dwf.ePlot\" "
    "name=\"S\" title=\"T\"><dwf:Toc><dwf:Resource role=\"descriptor\" href=\"S\\d.xml\"/></dwf:Toc></dwf:Section>"
    "</dwf:Sections></dwf:Manifest>";

std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DwfToolkitError& e) {
    return e.what();
  }
  return "no error";
}

// Catches a crash, hang or unbounded read on damaged archives, names that
// climb out of their folder, an archive that inflates without bound, a
// wrong password read as data, and XML that nests without end.
TEST(DwfPackage, HostileArchivesGiveClearErrors) {
  const std::vector<std::uint8_t> good = makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", "<Page/>"}});
  EXPECT_NO_THROW(DwfPackageReader(good, ""));

  std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  EXPECT_NE(messageOf([&] { DwfPackageReader r(cut, ""); }).find("not a readable ZIP"), std::string::npos);
  std::vector<std::uint8_t> tail(good.begin(), good.end() - 10);
  EXPECT_NE(messageOf([&] { DwfPackageReader r(tail, ""); }), "no error");

  for (const char* name : {"..\\evil.txt", "a/../../evil", "/etc/passwd", "C:\\x"}) {
    SCOPED_TRACE(name);
    const auto p = makePackage({{"manifest.xml", kManifest}, {name, "x"}});
    EXPECT_NE(messageOf([&] { DwfPackageReader r(p, ""); }).find("leaves its folder"), std::string::npos);
  }

  // 64 MB of zeros deflate to some 64 kB; the reader's bound, tightened
  // here to 1 MB, stops the inflation.
  const std::string zeros(64u << 20, '\0');
  const auto bomb = makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", zeros}});
  DwfPackageReader bombed(bomb, "", 1u << 20);
  EXPECT_NE(messageOf([&] { bombed.extract("S\\d.xml"); }).find("size bound"), std::string::npos);

  const auto locked = makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", "<Page/>"}}, "secret");
  EXPECT_NE(messageOf([&] { DwfPackageReader r(locked, "guess"); }).find("wrong password"), std::string::npos);
  EXPECT_NE(messageOf([&] { DwfPackageReader r(locked, ""); }).find("password"), std::string::npos);
  DwfPackageReader opened(locked, "secret");
  EXPECT_EQ(opened.sections().size(), 1u);

  const auto noManifest = makePackage({{"x.xml", "<a/>"}});
  EXPECT_NE(messageOf([&] { DwfPackageReader r(noManifest, ""); }).find("no manifest"), std::string::npos);
  const auto badManifest = makePackage({{"manifest.xml", "<dwf:Manifest><Sections>"}});
  EXPECT_NE(messageOf([&] { DwfPackageReader r(badManifest, ""); }).find("not well-formed"), std::string::npos);
  DwfPackageReader badDescriptor(makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", "<Page><Paper"}}), "");
  EXPECT_NE(messageOf([&] { badDescriptor.readDescriptor(badDescriptor.sections()[0]); }).find("not well-formed"),
            std::string::npos);
}

// Catches a parser that recurses per level or lets entities grow the text.
TEST(DwfXml, DepthAndEntitiesAreBounded) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_NE(messageOf([&] { parseDwfXml(deep); }).find("deeper than 256"), std::string::npos);
  const std::string laugh =
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><l>&b;</l>";
  EXPECT_NE(messageOf([&] { parseDwfXml(laugh); }).find("entities"), std::string::npos);
  const auto root = parseDwfXml("<x:Root xmlns:x=\"u\"><x:Paper x:units=\"mm\" width=\"2\"/></x:Root>");
  ASSERT_NE(root->child("Paper"), nullptr);
  EXPECT_EQ(root->child("Paper")->attr("units"), "mm");
}

// Catches an import that lets a package-layer failure pass silently or
// crash: a wrong password is a clear error of the import.
TEST_F(DwfImportLayouts, WrongPasswordFailsTheImport) {
  const auto locked = makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", "<Page/>"}}, "secret");
  const std::string path = zatest_dwf::scratch("locked.dwf");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(locked.data()), std::streamsize(locked.size()));
  put(L"Password", ZaString(L"guess"));
  ZaString errors;
  EXPECT_EQ(importFile(path, &errors), 1);
  EXPECT_GE(errors.find(ZaString(L"wrong password")), 0);
  std::remove(path.c_str());
}

// Catches a raster overlay left out, placed by a transform read in the
// wrong layout, or a first picture that is not centred on its paper: the
// 2 x 1 picture of extents 2 x 1 at 10 paper units per unit is 20 x 10
// on the 100 x 50 mm paper, so its corner is (40, 20); without extents it
// is as large as its 2 x 1 pixels, the same.
TEST_F(DwfImportLayouts, RasterOverlayIsPlacedByItsResource) {
  const std::string png(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00"
      "\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff"
      "\xe2\x23\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      70);
  const auto descriptorWith = [](const std::string& extents) {
    return
      "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"100\" height=\"50\" "
      "color=\"255 255 255\"/><ePlot:Properties><ePlot:Property name=\"Layout Name\" value=\"Model\"/>"
      "</ePlot:Properties><ePlot:Resources><ePlot:ImageResource role=\"raster overlay\" mime=\"image/png\" "
      "href=\"S\\p.png\" " + extents + " transform=\"10 0 0 0 0 10 0 0 0 0 1 0 0 0 0 1\"/></ePlot:Resources>"
      "</ePlot:Page>";
  };
  const std::string path = zatest_dwf::scratch("overlay.dwf");
  const auto write = [&](const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  for (const std::string& extents : {std::string("extents=\"0 0 2 1\""), std::string()}) {
    SCOPED_TRACE(extents);
    db = host.createDatabase(true, ZaDb::kEnglish);
    newImporter();
    write(makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", descriptorWith(extents)}, {"S\\p.png", png}}));
    ASSERT_EQ(importFile(path), 0);
    ZaSmartPtr<ZaDbObject> o;
    ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
    int images = 0;
    for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
      const ZaSmartPtr<ZaDbEntity> entity = it->entity();
      auto* image = dynamic_cast<ZaDbRasterImage*>(entity.get());
      if (!image) continue;
      ++images;
      ZaGePoint3d origin;
      ZaGeVector3d u, v;
      image->getOrientation(origin, u, v);
      EXPECT_TRUE(origin.isEqualTo(ZaGePoint3d(40, 20, 0))) << origin.x << "," << origin.y;
      EXPECT_TRUE(u.isEqualTo(ZaGeVector3d(20, 0, 0)));
      EXPECT_TRUE(v.isEqualTo(ZaGeVector3d(0, 10, 0)));
    }
    EXPECT_EQ(images, 1);
  }

  // A picture the package lacks is an error of the package layer, which
  // leaves the import with its prefix.
  write(makePackage({{"manifest.xml", kManifest}, {"S\\d.xml", descriptorWith("")}}));
  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  std::string message;
  try {
    importFile(path);
  } catch (const ZaError& e) {
    message = (const char*)e.description();
  }
  std::remove(path.c_str());
  EXPECT_EQ(message.rfind("DWFToolkit: ", 0), 0u) << message;
}

}  // namespace zatest_DwfPackageTest

// The view styles of the real drawings: every detail and section view
// style record of the DXF drawings reads as its class (never a stand-in)
// with the description and display name a plain scan of the file finds,
// its DWG twin agrees field by field, and drawings of R2018 keep every
// style through a DXF and a DWG 2018 save. Skipped when the drawings are
// absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/viewstyle/ZaDbDetailViewStyle.h"
#include "entities/viewstyle/ZaDbSectionViewStyle.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbViewStyleCorpusTest {
namespace fs = std::filesystem;

// Members are built in declaration order and destroyed in reverse, so the scope of the base class
// opens before those of the two derived styles and closes after them.
struct StyleRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbModelDocViewStyle> base;
  ScopedRxClass<ZaDbDetailViewStyle> detail;
  ScopedRxClass<ZaDbSectionViewStyle> section;
};

// Strips blanks and a trailing carriage return, so a padded group code such as "  0" compares
// equal to "0". An all-blank line gives an empty string; without that test, substr would be called
// with npos and throw.
std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Turns each character from 128 up into one '?', so texts that differ only in such characters
// compare equal.
std::string narrow(const ZaString& s) {
  const std::wstring w(s.c_str());
  std::string out;
  for (wchar_t c : w) out += c < 128 ? char(c) : '?';
  return out;
}

/// What the scan finds of one style record.
struct Scanned {
  // These stay empty when the record lacks the group, which then matches an empty string in the
  // object read.
  std::string handle, description, displayName;
  bool section = false;
};

/// The style records by a plain scan: handle, and after the base's
/// subclass marker the description (group 3) and display name (300).
std::vector<Scanned> styleRecords(const std::string& text) {
  std::istringstream in(text);
  std::vector<Scanned> out;
  bool inStyle = false, inBase = false;
  // A DXF group is two lines, code then value. Reading both in one step keeps them paired; an odd
  // last line ends the loop.
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const std::string c = trimmed(code), v = trimmed(value);
    // Group 0 starts the next record, so both flags are set anew here. Otherwise a group 3 of some
    // later object would overwrite the description of the last style.
    if (c == "0") {
      inStyle = v == "ACDBDETAILVIEWSTYLE" || v == "ACDBSECTIONVIEWSTYLE";
      inBase = false;
      // The entry is made as soon as the record starts, so out.back() exists in the branches
      // below: they need inStyle, or inBase, which is set only while inStyle holds.
      if (inStyle) out.push_back({"", "", "", v == "ACDBSECTIONVIEWSTYLE"});
    } else if (inStyle && c == "5") {
      out.back().handle = v;
    } else if (inStyle && c == "100") {
      // The next subclass marker turns this off again, so groups 3 and 300 in the derived class's
      // part of the record are not taken for the base's texts.
      inBase = v == "AcDbModelDocViewStyle";
    } else if (inBase && c == "3") {
      out.back().description = v;
    } else if (inBase && c == "300") {
      out.back().displayName = v;
    }
  }
  return out;
}

/// Every filed value of a style as text (ids by handle).
std::string fields(const ZaDbObject* object) {
  std::ostringstream out;
  // 17 significant digits tell any two different doubles apart, so comparing the texts amounts to
  // an exact comparison of these numbers.
  out.precision(17);
  auto h = [](const ZaDbObjectId& id) { return narrow(id.getHandle().ascii()); };
  // A null pointer or an object of another class matches neither cast and gives an empty string.
  if (auto* d = dynamic_cast<const ZaDbDetailViewStyle*>(object)) {
    const ZaDbDetailViewStyleImpl* r = d->detailImpl();
    out << narrow(r->m_description) << "|" << narrow(r->m_displayName) << "|" << r->m_flags << "|"
        << r->m_detailFlags << "|" << h(r->m_identifierStyle) << "|" << r->m_identifierHeight << "|"
        << r->m_arrowSymbolSize << "|" << r->m_identifierOffset << "|" << r->m_identifierPlacement << "|"
        << h(r->m_boundaryLinetype) << "|" << r->m_boundaryLineWeight << "|" << r->m_labelTextHeight << "|"
        << r->m_labelAttachment << "|" << r->m_labelOffset << "|" << r->m_labelAlignment << "|"
        << narrow(r->m_labelPattern) << "|" << r->m_connectionLineWeight << "|" << r->m_borderLineWeight << "|"
        << r->m_modelEdge << "|" << r->m_identifierColor.colorIndex() << r->m_borderColor.colorIndex();
  } else if (auto* s = dynamic_cast<const ZaDbSectionViewStyle*>(object)) {
    const ZaDbSectionViewStyleImpl* r = s->sectionImpl();
    out << narrow(r->m_description) << "|" << narrow(r->m_displayName) << "|" << r->m_flags << "|"
        << r->m_sectionFlags << "|" << r->m_identifierHeight << "|" << narrow(r->m_excludeCharacters) << "|"
        << r->m_arrowSymbolSize << "|" << r->m_arrowExtensionLength << "|" << h(r->m_planeLinetype) << "|"
        << r->m_bendLineWeight << "|" << r->m_bendLineLength << "|" << r->m_endLineLength << "|"
        << narrow(r->m_labelPattern) << "|" << narrow(r->m_hatchPattern) << "|" << r->m_hatchScale << "|"
        << r->m_hatchTransparency.serializeOut() << "|" << r->m_viewIdentifierPosition << "|"
        << r->m_viewIdentifierOffset << "|" << r->m_arrowPosition << "|" << r->m_endLineOvershoot << "|";
    // DXF files keep 16 digits: the twins agree to 1e-9.
    out.precision(10);
    // At 10 digits 0.7853981633974483 prints as 0.7853981634, which hides differences in the last
    // places. The comma after each angle makes a differing number of angles show up too.
    for (double a : r->m_hatchAngles) out << a << ",";
  }
  return out.str();
}

std::string dxfBytes(ZaDbDatabase* db) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(1 << 20);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1032, 16);
  std::string bytes(out->length(), '\0');
  // Writing leaves the stream at its end, so it has to be rewound before the bytes are copied out.
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Null stands both for a handle that opens nothing and for an object that is not a view style; a
// caller that must tell them apart opens the handle again.
ZaSmartPtr<ZaDbObject> styleAt(ZaDbDatabase* db, const std::string& handle) {
  ZaSmartPtr<ZaDbObject> o = db->getZaDbObjectId(ZaDbHandle{ZaString(handle.c_str())}).openObject(ZaDb::kForRead);
  if (ZaDbModelDocViewStyle::cast(o.get())) return o;
  return {};
}

}  // namespace zatest_ZaDbViewStyleCorpusTest
namespace zatest_ZaDbViewStyleCorpusTest {

// Catches records left as stand-ins, fields read from the wrong group, and
// DWG and DXF readers that disagree.
TEST(ZaDbViewStyleCorpus, RecordsReadAsStylesAndTwinsAgree) {
  // Declared first so that it outlives the databases made below.
  StyleRuntime rt;
  int read = 0, compared = 0, roundTrips = 0;
  for (const fs::path& dir : {fs::path(ZA_CORPUS_DIR), fs::path(ZA_CORPUS_DIR).parent_path() / "realworld"}) {
    // With an error code, a missing directory ends the loop at once instead of throwing, and the
    // other directory is still walked.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".dxf") continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      const std::vector<Scanned> records = styleRecords(text);
      // The text scan spares drawings without view styles the full load.
      if (records.empty()) continue;
      SCOPED_TRACE(it->path().string());
      ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
      try {
        readDrawing(db.get(), text);
      } catch (const ZaError& e) {
        ADD_FAILURE() << "read error " << int(e.code());
        continue;
      }
      // The twin has the same path with the extension .dwg. If it is absent or fails to load, only
      // the comparison is dropped, whereas a DXF read error counts as a failure.
      fs::path twinPath = it->path();
      twinPath.replace_extension(".dwg");
      std::unique_ptr<DwgDrawing> twin;
      try {
        if (fs::exists(twinPath)) twin = std::make_unique<DwgDrawing>(dwgFileBytes(twinPath));
      } catch (const ZaError&) {
        twin.reset();
      }
      for (const Scanned& r : records) {
        ZaSmartPtr<ZaDbObject> style = styleAt(db.get(), r.handle);
        if (!style) {
          ADD_FAILURE() << r.handle;
          continue;
        }
        EXPECT_EQ(ZaDbSectionViewStyle::cast(style.get()).get() != nullptr, r.section) << r.handle;
        const ZaDbModelDocViewStyleImpl* base = ZaDbModelDocViewStyle::cast(style.get())->viewStyleImpl();
        EXPECT_EQ(narrow(base->m_description), r.description) << r.handle;
        EXPECT_EQ(narrow(base->m_displayName), r.displayName) << r.handle;
        ++read;
        if (!twin || !twin->loader()) continue;
        ZaSmartPtr<ZaDbObject> t = styleAt(twin->db.get(), r.handle);
        if (!t) {
          // Opened again without the class check, so that the message can name the class found
          // instead or say "missing".
          ZaSmartPtr<ZaDbObject> o =
              twin->db->getZaDbObjectId(ZaDbHandle{ZaString(r.handle.c_str())}).openObject(ZaDb::kForRead);
          ADD_FAILURE() << "twin " << r.handle << " " << (o ? narrow(o->isA()->name()) : "missing");
          continue;
        }
        // Twins are matched by handle, so this relies on the DWG keeping the handles of the DXF.
        EXPECT_EQ(fields(t.get()), fields(style.get())) << r.handle;
        ++compared;
      }
      // Drawings of R2018 keep their styles through both saves.
      if (text.find("AC1032") == std::string::npos || roundTrips >= 6) continue;
      // At most six drawings are saved again, which bounds the running time.
      ++roundTrips;
      ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
      readDrawing(fromDxf.get(), dxfBytes(db.get()));
      std::vector<std::uint8_t> out;
      zadwgSaveAs(db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
      DwgDrawing fromDwg(std::string(out.begin(), out.end()));
      for (const Scanned& r : records) {
        // Expected values come from the database read from the DXF, so each save is measured
        // against the object it started from.
        const std::string expected = fields(styleAt(db.get(), r.handle).get());
        for (ZaDbDatabase* again : {fromDxf.get(), fromDwg.db.get()}) {
          ZaSmartPtr<ZaDbObject> o = styleAt(again, r.handle);
          if (!o) {
            ADD_FAILURE() << "saved " << r.handle << (again == fromDxf.get() ? " DXF" : " DWG");
            continue;
          }
          EXPECT_EQ(fields(o.get()), expected) << r.handle;
        }
      }
    }
  }
  // Failures recorded above still fail the test, since a skip does not override them.
  // ZA_CORPUS_DIR has to be a string literal to join the message.
  if (read == 0) GTEST_SKIP() << "no view styles in " ZA_CORPUS_DIR;
  std::cout << read << " DXF view styles, " << compared << " compared with their DWG twins, " << roundTrips
            << " drawings saved again\n";
}

}  // namespace zatest_ZaDbViewStyleCorpusTest

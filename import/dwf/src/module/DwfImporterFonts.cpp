// The embedded fonts of a sheet: each font resource decoded to TrueType,
// written under a fresh temporary name into the folder the caller gave,
// and offered to the host, which keeps or refuses it.
#include <cstdio>

#include "DwfImporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/gi/GiTextStyle.h"
#include "dwf/fonts/DwfEmbeddedFont.h"
#include "dwf/package/DwfLiterals.h"
#include "dwf/package/DwfToolkitError.h"
#include "runtime/io/ZaTempFile.h"

namespace KV_DWF_IMPORT {
namespace dwfimporterfonts {

ZaString wideOf(const std::string& s) { return ZaString(std::wstring(s.begin(), s.end()).c_str()); }

}  // namespace dwfimporterfonts

void DwfImporter::loadFontResources(DwfPackageReader& reader, const DwfSection& section, ZaString& errors) {
  for (const DwfResource* font : section.resourcesByRole(DwfLiterals::kRoleFont)) {
    const ZaString fontName = dwfimporterfonts::wideOf(font->canonicalName.empty() ? font->logfontName : font->canonicalName);
    ZaString family;
    try {
      ExtractEmbeddedFont(reader, *font, family);
      if (!family.isEmpty()) m_fontNames[fontName] = family;
    } catch (const DwfToolkitError& e) {
      // One line per message, listing the fonts that failed with it.
      const ZaString message = dwfimporterfonts::wideOf(e.what());
      if (errors.find(message) < 0) {
        if (!errors.isEmpty()) errors += L"\n";
        errors += message;
        if (!fontName.isEmpty()) errors += ZaString(L" ") + fontName;
      } else if (!fontName.isEmpty()) {
        errors += ZaString(L",") + fontName;
      }
    }
  }
}

void DwfImporter::ExtractEmbeddedFont(DwfPackageReader& reader, const DwfResource& font, ZaString& familyName) {
  const ZaString folder = m_properties->embeddedFontsTempPath;
  if (folder.isEmpty()) return;
  cvx::Filters::EmbeddedOpenTypeDecode decoder(reader.extract(font.href));
  decoder.Process();
  const std::vector<std::uint8_t>* data = decoder.GetFontData();
  if (!data) throw DwfToolkitError(decoder.error());
  familyName = ZaString(decoder.GetFamilyName().c_str());
  // The file's name is the system's own, never one from the package.
  ZaTempFile file;
  try {
    file = zaCreateTempFile(folder, ZaString(DwfLiterals::kEmbeddedFontSuffix), Zav::kFileWrite);
    file.stream->putBytes(data->data(), std::uint32_t(data->size()));
    file.stream = ZaSmartPtr<ZaStreamBuf>();
  } catch (const ZaError&) {
    if (!file.path.isEmpty()) std::remove((const char*)file.path);
    return;
  }
  ZaDbBaseHostAppServices* host = m_database->appServices();
  ZaString path = file.path;
  if (host && host->ttfFileNameByDescriptor(ZaTtfDescriptor(), path)) {
    m_properties->embeddedFontsFileList.push_back(file.path);
  } else {
    std::remove((const char*)file.path);
    m_properties->hasInvalidEmbeddedFonts = true;
  }
}

}  // namespace KV_DWF_IMPORT

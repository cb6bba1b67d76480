// The file dialogue's filter of the bitmap export, built from the types the
// raster services save.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "raster/export/RasterExportCmd.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RasterExportFilterTest {

/// Raster services that save the given types under the given extensions
/// and descriptions, and do nothing else.
class TypesOnly : public ZaRxRasterServices {
 public:
  std::vector<std::pair<std::wstring, std::wstring>> types;  // extension, description
  void addRef() override {}
  void release() override {}
  void* sysData() override { return nullptr; }
  void deleteModule() override {}
  void initApp() override {}
  void uninitApp() override {}
  ZaString moduleName() const override { return ZaString(L"TypesOnly"); }
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString&, const Flags*) override { return {}; }
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf*, const Flags*) override { return {}; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, std::uint32_t, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, ZaStreamBuf*, std::uint32_t, const Flags*) override { return false; }
  bool convertRasterImage(const ZaGiRasterImage*, std::uint32_t, ZaStreamBuf*, const Flags*) override { return false; }
  bool convertRasterImage(ZaStreamBuf*, ZaStreamBuf*, std::uint32_t, const Flags*, const Flags*) override {
    return false;
  }
  ZaUInt32Array getRasterImageTypes() const override {
    ZaUInt32Array out;
    for (std::uint32_t i = 0; i < types.size(); ++i) out.append(i);
    return out;
  }
  ZaString mapTypeToExtension(std::uint32_t type, ZaString* filter) const override {
    if (filter) *filter = ZaString(types[type].second.c_str());
    return ZaString(types[type].first.c_str());
  }
  std::uint32_t mapExtensionToType(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(ZaStreamBuf*) const override { return 0; }
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

// Catches a filter left empty when the services save no type, extensions
// kept with their case or dot, descriptions not made for types without
// one, a type without an extension listed, and PNG not chosen as default.
TEST(RasterExportFilter, BuiltFromTheSavedTypes) {
  ScopedRxRuntime runtime;
  const struct {
    std::vector<std::pair<std::wstring, std::wstring>> types;
    const char* filter;
    const char* defaultExt;
  } rows[] = {
      {{}, "Windows Bitmap Files (*.bmp)|*.bmp||", ""},
      {{{L".PNG", L""}, {L"", L"Nothing"}, {L"bmp", L"Bitmap (*.bmp)"}},
       "PNG (*.png)|*.png|Bitmap (*.bmp)|*.bmp||", "png"},
      {{{L"tif", L"TIFF (*.tif)"}}, "TIFF (*.tif)|*.tif||", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filter);
    TypesOnly raster;
    raster.types = row.types;
    ZaString defaultExt;
    EXPECT_EQ(narrow(KV_RASTER_EXPORT::zaRasterExportFilter(raster, defaultExt)), row.filter);
    EXPECT_EQ(narrow(defaultExt), row.defaultExt);
  }
}

}  // namespace zatest_RasterExportFilterTest

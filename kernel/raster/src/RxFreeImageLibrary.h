// FreeImage, opened on its first use: most drawings hold no raster image,
// and the image library brings some twenty shared libraries (TIFF,
// OpenEXR, RAW, JPEG 2000, WebP and their own) into every process that
// links it.
#pragma once

#include <FreeImage.h>

#define ZA_FREEIMAGE_FUNCTIONS(X)                                                                                  \
  X(Initialise) X(DeInitialise) X(SetOutputMessage) X(Allocate) X(Unload) X(HasPixels) X(GetWidth) X(GetHeight) \
  X(GetBPP) X(GetPitch) X(GetScanLine) X(GetPalette) X(GetColorsUsed) X(GetDotsPerMeterX) X(GetDotsPerMeterY)      \
  X(SetDotsPerMeterX) X(SetDotsPerMeterY) X(GetTransparentIndex) X(SetTransparentIndex) X(SetTransparencyTable)   \
  X(GetFileTypeFromHandle) X(LoadFromHandle) X(SaveToHandle) X(GetFIFFromFilename) X(GetFIFExtensionList)         \
  X(GetFIFDescription)                                                                                             \
  X(IsPluginEnabled) X(FIFSupportsNoPixels) X(Rotate) X(FlipHorizontal) X(FlipVertical) X(Rescale) X(Dither)      \
  X(ConvertTo8Bits) X(ConvertTo24Bits) X(ColorQuantize)

/// The entry points the raster services call, by the library's own names
/// without their "FreeImage_" prefix.
struct RxFreeImageLibrary {
#define ZA_FREEIMAGE_POINTER(name) decltype(&::FreeImage_##name) name = nullptr;
  ZA_FREEIMAGE_FUNCTIONS(ZA_FREEIMAGE_POINTER)
#undef ZA_FREEIMAGE_POINTER
};

/// The process's one copy, opened, resolved and initialised (messages to
/// the console) on the first call after start or after a shut-down; throws
/// ZaError(eNotApplicable) when the library or one of its entry points
/// cannot be found.
const RxFreeImageLibrary& rxFreeImage();
/// Ends the library's use when it was initialised; the next call of
/// rxFreeImage() initialises it again.
void rxFreeImageShutDown();

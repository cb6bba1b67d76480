// The raster services' own Windows bitmap reader and writer.
#pragma once

#include <cstdint>

#include "raster/RxRasterServicesModule.h"

class ZaStreamBuf;

/// Reads a bitmap whose "BM" the caller has read; `start` is the stream
/// position of that signature. False for a compression other than 0 to 3
/// or a header of more than kZaRasterMaxPixels pixels, before any row is
/// made. Passes on the stream's errors: an uncompressed picture may lack up
/// to 8 bytes at its end, any other shortfall raises the end-of-file error.
bool zaRasterReadBmp(ZaStreamBuf& stream, std::uint64_t start, ZaExGiRasterImage& image);
/// Writes the image as an uncompressed bitmap with a 40-byte header.
void zaRasterWriteBmp(ZaStreamBuf& stream, const ZaGiRasterImage& image);

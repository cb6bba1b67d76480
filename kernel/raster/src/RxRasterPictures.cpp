// PNG, JPEG and BMP pictures decoded into 24-bit images, bounded in size.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "raster/RxRasterServicesModule.h"

namespace zaraster_pictures {

// Recognises a picture by its leading bytes and turns PNG, JPEG or BMP data into tightly packed
// 8-bit red, green and blue rows. zaRasterDecodePicture picks the decoder from zaRasterPictureType
// and puts the rows into a new image; zaRasterEncodePng goes the other way, from rows to PNG
// bytes. The PNG and JPEG decoders read the header first and check its size with tooLarge before
// any pixel buffer is sized. libjpeg reports failure by a long jump, so its work is split between
// decodeJpeg, which sets the jump target and cleans up, and decodeJpegRows.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
/// Scans a progressive picture may have before it counts as damaged.
constexpr int kMaxJpegScans = 256;

// An empty picture is refused along with an oversized one. The product is taken in 64 bits: 65536
// x 65536 would wrap to 0 in 32 bits and pass.
bool tooLarge(std::uint64_t width, std::uint64_t height) {
  return width == 0 || height == 0 || width * height > kZaRasterMaxPixels;
}

/// Red, green and blue rows top first; false when the bytes are no
/// readable PNG picture.
bool decodePng(const std::uint8_t* bytes, std::size_t size, std::uint32_t& w, std::uint32_t& h,
               std::vector<std::uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
  // Only the header has been read here. Leaving before png_image_finish_read means the reader's
  // state has to be freed by hand.
  if (tooLarge(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  // Makes libpng convert palette, gray and 16-bit pictures to 8-bit RGB. It must be set before
  // PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(std::size_t(PNG_IMAGE_SIZE(image)));
  // The output has no alpha channel, so transparent pixels are blended onto white.
  png_color background{255, 255, 255};
  if (!png_image_finish_read(&image, &background, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  w = image.width, h = image.height;
  return true;
}

struct JpegError {
  // Must stay the first member: jpegFail casts the library's pointer to this manager back to the
  // whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default handler ends the process. The jump is
// valid only while decodeJpeg, which called setjmp, is still running.
[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

/// Ends the reading of a picture that keeps adding scans.
void jpegProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxJpegScans) jpegFail(info);
}

/// The body of the JPEG read; holds no object with a destructor, since a
/// failure leaves it by a long jump. `rgb` lives in the caller.
bool decodeJpegRows(jpeg_decompress_struct* d, const std::uint8_t* bytes, std::size_t size, std::uint32_t& w,
                    std::uint32_t& h, std::vector<std::uint8_t>* rgb) {
  jpeg_mem_src(d, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(d, TRUE) != JPEG_HEADER_OK || tooLarge(d->image_width, d->image_height)) return false;
  // Set between reading the header, which fills in a default, and starting the decompression,
  // which fixes the conversion. A colour space libjpeg cannot turn into RGB, such as CMYK, ends in
  // jpegFail.
  d->out_color_space = JCS_RGB;
  jpeg_start_decompress(d);
  if (d->output_components != 3 || tooLarge(d->output_width, d->output_height)) return false;
  w = d->output_width, h = d->output_height;
  rgb->resize(std::size_t(w) * h * 3);
  while (d->output_scanline < d->output_height) {
    JSAMPROW row = rgb->data() + std::size_t(d->output_scanline) * w * 3;
    if (jpeg_read_scanlines(d, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(d);
  return true;
}

bool decodeJpeg(const std::uint8_t* bytes, std::size_t size, std::uint32_t& w, std::uint32_t& h,
                std::vector<std::uint8_t>& rgb) {
  jpeg_decompress_struct d;
  JpegError error;
  jpeg_progress_mgr progress;
  d.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFail;
  error.manager.output_message = jpegQuiet;
  progress.progress_monitor = jpegProgress;
  // Volatile, so that its value is still defined after a long jump back into this function.
  volatile bool ok = false;
  if (setjmp(error.jump) == 0) {
    jpeg_create_decompress(&d);
    // jpeg_create_decompress clears the structure except for the error manager, so the progress
    // hook has to be attached after it.
    d.progress = &progress;
    ok = decodeJpegRows(&d, bytes, size, w, h, &rgb);
  }
  // Reached after success, a plain false and a long jump alike, so the decoder's memory is
  // released in each case.
  jpeg_destroy_decompress(&d);
  return ok;
}

}  // namespace zaraster_pictures

std::uint32_t zaRasterPictureType(const std::uint8_t* bytes, std::size_t size) {
  using namespace zaraster_pictures;
  // Each length test comes before the bytes it covers are read, so short or null input falls
  // through to 0xFFFFFFFF.
  if (bytes && size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return kZaRasterTypePng;
  if (bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return kZaRasterTypeJpeg;
  if (bytes && size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return kZaRasterTypeBmp;
  return 0xFFFFFFFFu;
}

ZaSmartPtr<ZaExGiRasterImage> zaRasterDecodePicture(const std::uint8_t* bytes, std::size_t size) {
  using namespace zaraster_pictures;
  const std::uint32_t type = zaRasterPictureType(bytes, size);
  std::uint32_t w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ZaRasterRgb bmp;
  const bool ok = type == kZaRasterTypePng    ? decodePng(bytes, size, w, h, rgb)
                  : type == kZaRasterTypeJpeg ? decodeJpeg(bytes, size, w, h, rgb)
                  : type == kZaRasterTypeBmp  ? zaRasterDecodeBmp(bytes, size, bmp)
                                              : false;
  if (!ok) return ZaSmartPtr<ZaExGiRasterImage>();
  // The BMP decoder fills its own structure; swapping takes over its rows without copying them.
  if (type == kZaRasterTypeBmp) w = bmp.width, h = bmp.height, rgb.swap(bmp.rgb);
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  image->setRgb(w, h, rgb.data());
  return image;
}

std::vector<std::uint8_t> zaRasterEncodePng(const ZaRasterRgb& pixels) {
  using namespace zaraster_pictures;
  // libpng is given no length for the pixels, so a buffer shorter than the stated size is refused
  // here with an empty result.
  if (tooLarge(pixels.width, pixels.height) || pixels.rgb.size() < std::size_t(pixels.width) * pixels.height * 3)
    return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = pixels.width, image.height = pixels.height;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call has no buffer and only works out the size; the second one writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgb.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

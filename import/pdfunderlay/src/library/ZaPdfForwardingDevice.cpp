// Forwarding devices over MuPDF's device interface.
#include "ZaPdfForwardingDevice.h"

#include <cmath>

namespace za_pdf_forwarding {

// Passes drawing calls from one MuPDF device on to another, and builds a draw device whose tiling
// patterns are checked for cost first. `zaPdfForwardAll` fills a device's callback table with the
// `fw` functions, which find the receiving device through `target`. `zaPdfNewDrawDevice` lays
// guard callbacks over that table, so a dense tile is dropped at its begin call and its end call
// is swallowed to match. The casts need the `fz_device` header at the very start of each wrapper,
// and `target` must be set before the first drawing call.
fz_device* target(fz_device* dev) { return reinterpret_cast<ZaPdfForwardingDevice*>(dev)->target; }

void fwFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params params) {
  // The call goes through MuPDF's public function, not the target's callback, so that the target's
  // null-callback checks and container bookkeeping still run.
  fz_fill_path(ctx, target(dev), path, evenOdd, ctm, cs, color, alpha, params);
}
void fwStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                   fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  fz_stroke_path(ctx, target(dev), path, stroke, ctm, cs, color, alpha, params);
}
void fwClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor) {
  fz_clip_path(ctx, target(dev), path, evenOdd, ctm, scissor);
}
void fwClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_path(ctx, target(dev), path, stroke, ctm, scissor);
}
void fwFillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params params) {
  fz_fill_text(ctx, target(dev), text, ctm, cs, color, alpha, params);
}
void fwStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                   fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  fz_stroke_text(ctx, target(dev), text, stroke, ctm, cs, color, alpha, params);
}
void fwClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
  fz_clip_text(ctx, target(dev), text, ctm, scissor);
}
void fwClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_text(ctx, target(dev), text, stroke, ctm, scissor);
}
// Invisible text paints nothing, but a target that collects text still needs it.
void fwIgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  fz_ignore_text(ctx, target(dev), text, ctm);
}
void fwFillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params p) {
  fz_fill_shade(ctx, target(dev), shade, ctm, alpha, p);
}
void fwFillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params p) {
  fz_fill_image(ctx, target(dev), image, ctm, alpha, p);
}
void fwFillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                      const float* color, float alpha, fz_color_params params) {
  fz_fill_image_mask(ctx, target(dev), image, ctm, cs, color, alpha, params);
}
void fwClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
  fz_clip_image_mask(ctx, target(dev), image, ctm, scissor);
}
// Closes the latest clip, whichever clip call opened it; the target keeps its own stack, so each
// one opened must be popped once.
void fwPopClip(fz_context* ctx, fz_device* dev) { fz_pop_clip(ctx, target(dev)); }
void fwBeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs, const float* bc,
                  fz_color_params params) {
  fz_begin_mask(ctx, target(dev), area, luminosity, cs, bc, params);
}
// In MuPDF a finished mask goes on acting as a clip, so a pop follows this call later.
void fwEndMask(fz_context* ctx, fz_device* dev) { fz_end_mask(ctx, target(dev)); }
void fwBeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                   int blendmode, float alpha) {
  fz_begin_group(ctx, target(dev), area, cs, isolated, knockout, blendmode, alpha);
}
void fwEndGroup(fz_context* ctx, fz_device* dev) { fz_end_group(ctx, target(dev)); }
void fwBeginLayer(fz_context* ctx, fz_device* dev, const char* name) { fz_begin_layer(ctx, target(dev), name); }
void fwEndLayer(fz_context* ctx, fz_device* dev) { fz_end_layer(ctx, target(dev)); }
int fwBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
                int id) {
  // The result must reach the interpreter: nonzero means the target already has the cell and its
  // content need not be run.
  return fz_begin_tile_id(ctx, target(dev), area, view, xstep, ystep, ctm, id);
}
void fwEndTile(fz_context* ctx, fz_device* dev) { fz_end_tile(ctx, target(dev)); }

/// Cell paints of one tiling pattern at most, and device pixels painted by
/// them at most: MuPDF's draw device paints every cell over the area.
constexpr double kMaxTileCells = double(1 << 24);
// A separate limit from the cell count, because cells larger than their steps overlap and paint
// the same pixels repeatedly.
constexpr double kMaxTilePixels = double(1 << 30);

/// The draw device with a guard in front of its tiles; `skipped` marks a
/// tile left out, whose end the draw device must not see.
struct GuardedDraw {
  // Must stay the first member: the same pointer is used as `fz_device`, `ZaPdfForwardingDevice`
  // and `GuardedDraw`.
  ZaPdfForwardingDevice fwd;
  bool skipped;
};

/// Cells of a tile over its area, and the device pixels they paint, as
/// MuPDF's draw device counts them (area, cell box and steps in pattern
/// space).
bool tooDense(fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm) {
  // Steps may be negative; only their size affects the count.
  const double sx = std::fabs(double(xstep)), sy = std::fabs(double(ystep));
  // A zero or NaN step gives no usable count, so such a tile is passed on to the draw device.
  if (!(sx > 0) || !(sy > 0)) return false;
  // The extra 2 allows for cells cut by either edge: a width of 95 with step 10 gives 9 + 2 = 11
  // columns.
  const double cols = std::floor((double(area.x1) - area.x0) / sx) + 2;
  const double rows = std::floor((double(area.y1) - area.y0) / sy) + 2;
  const double cells = cols * rows;
  const fz_rect cell = fz_transform_rect(view, ctm);
  // Uses the bounding box of the transformed cell, so a turned cell counts for more than its own
  // area. Cells below one pixel count as one, since each still costs a paint.
  const double cellPixels = std::max(1.0, (double(cell.x1) - cell.x0) * (double(cell.y1) - cell.y0));
  // An area of 1000 x 1000 with steps of 0.125 gives 8002 x 8002, about 64 million cells, over the
  // limit of 16,777,216. With steps of 10 on 10000 x 10000 there are only 1002 x 1002 cells, but
  // at 100 x 100 pixels each they exceed the pixel limit.
  return !std::isfinite(cells) || cells > kMaxTileCells || cells * cellPixels > kMaxTilePixels;
}

// One flag is enough for nested patterns: a skipped cell's content is not run, so no other tile
// can begin before its end call.
int guardBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
                   int id) {
  if (tooDense(area, view, xstep, ystep, ctm)) {
    // Reported as drawn from the cache: the interpreter skips the cell.
    reinterpret_cast<GuardedDraw*>(dev)->skipped = true;
    return 1;
  }
  return fz_begin_tile_id(ctx, target(dev), area, view, xstep, ystep, ctm, id);
}

void guardEndTile(fz_context* ctx, fz_device* dev) {
  GuardedDraw* g = reinterpret_cast<GuardedDraw*>(dev);
  if (g->skipped) {
    // Cleared so that the next end call, perhaps of an enclosing tile, reaches the draw device
    // again.
    g->skipped = false;
    return;
  }
  fz_end_tile(ctx, target(dev));
}

void guardClose(fz_context* ctx, fz_device* dev) { fz_close_device(ctx, target(dev)); }
// Releases the wrapper's reference to the draw device; MuPDF frees the wrapper itself afterwards.
void guardDrop(fz_context* ctx, fz_device* dev) { fz_drop_device(ctx, target(dev)); }

}  // namespace za_pdf_forwarding

// Leaves the close and drop callbacks alone, so ownership of the target is for the caller to
// settle. It overwrites the tile callbacks, so overrides must be installed after it.
void zaPdfForwardAll(fz_device* dev) {
  using namespace za_pdf_forwarding;
  fz_device& v = *dev;
  v.fill_path = fwFillPath;
  v.stroke_path = fwStrokePath;
  v.clip_path = fwClipPath;
  v.clip_stroke_path = fwClipStrokePath;
  v.fill_text = fwFillText;
  v.stroke_text = fwStrokeText;
  v.clip_text = fwClipText;
  v.clip_stroke_text = fwClipStrokeText;
  v.ignore_text = fwIgnoreText;
  v.fill_shade = fwFillShade;
  v.fill_image = fwFillImage;
  v.fill_image_mask = fwFillImageMask;
  v.clip_image_mask = fwClipImageMask;
  v.pop_clip = fwPopClip;
  v.begin_mask = fwBeginMask;
  v.end_mask = fwEndMask;
  v.begin_group = fwBeginGroup;
  v.end_group = fwEndGroup;
  v.begin_tile = fwBeginTile;
  v.end_tile = fwEndTile;
  v.begin_layer = fwBeginLayer;
  v.end_layer = fwEndLayer;
}

fz_device* zaPdfNewDrawDevice(fz_context* ctx, fz_pixmap* dest) {
  using namespace za_pdf_forwarding;
  // The identity matrix means callers' matrices must already lead to the pixels of `dest`.
  fz_device* draw = fz_new_draw_device(ctx, fz_identity, dest);
  GuardedDraw* g = nullptr;
  fz_try(ctx) { g = reinterpret_cast<GuardedDraw*>(fz_new_device_of_size(ctx, sizeof(GuardedDraw))); }
  fz_catch(ctx) {
    // Until the wrapper exists nothing else owns `draw`, so a failed allocation must release it
    // before the error goes on.
    fz_drop_device(ctx, draw);
    fz_rethrow(ctx);
  }
  g->fwd.target = draw;
  // Callers read hints and flags from the outer device, so it must show the draw device's values.
  // They are copied once; later changes to the wrapper's do not reach `draw`.
  g->fwd.super.hints = draw->hints;
  g->fwd.super.flags = draw->flags;
  g->skipped = false;
  zaPdfForwardAll(&g->fwd.super);
  g->fwd.super.begin_tile = guardBeginTile;
  g->fwd.super.end_tile = guardEndTile;
  g->fwd.super.close_device = guardClose;
  g->fwd.super.drop_device = guardDrop;
  // The caller owns the result and closes and drops it like any device, which closes and drops the
  // inner one too.
  return &g->fwd.super;
}

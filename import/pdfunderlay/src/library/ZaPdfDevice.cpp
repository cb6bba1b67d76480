// A MuPDF device whose callbacks turn paths, text, images and shadings into
// the sink's records in page coordinates.
#include "pdfunderlay/library/ZaPdfDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include "ZaPdfContentRun.h"
#include "ZaPdfDeviceTiling.h"
#include "ZaPdfForwardingDevice.h"
#include "ZaPdfLibraryInternal.h"

namespace {

struct SinkDevice {
  // While a tiling pattern's cell is recorded, `fwd.target` is the list
  // device that takes every call until the matching tile end.
  ZaPdfForwardingDevice fwd;
  ZaPdfDeviceSink* sink;
  fz_rect bounds;
  // The box of the clip in force at each clip level, in MuPDF's page space;
  // the stack lives in the device's own allocation, so it is a plain array
  // with a depth that stops growing at its end.
  static constexpr int kMaxClipDepth = 256;
  fz_rect clips[kMaxClipDepth];
  int clipDepth;
  int clipOverflow;
  // Inside a soft mask's content, which shapes the mask and is not drawn.
  int maskDepth;
  ZaPdfTileFill tile;
  int tileDepth;
  // The text object delivered last, kept alive so that the next object
  // cannot take its address (its fill, stroke and clip share one object).
  fz_text* lastText;
  // The Type 3 fonts whose glyph procedures are being run, innermost last.
  static constexpr int kMaxType3Depth = 8;
  fz_font* type3Fonts[kMaxType3Depth];
  int type3Depth;
  // While an uncoloured Type 3 glyph runs, its paint takes the text's colour.
  bool overrideColor;
  ZaPdfDeviceColor glyphColor;
  // The text object whose Type 3 glyph procedures its fill drew (compared
  // only while it is held as the last text).
  const fz_text* type3Filled;
  // The images delivered so far, kept so that their addresses identify them.
  std::vector<fz_image*>* images;
  // Per face: the character its selected map gives each glyph, built once.
  std::map<const void*, std::map<int, int>>* faceMaps;
};

constexpr std::size_t kMaxKeptImages = 4096;

// The image's identity for this run of the device.
std::uintptr_t imageTag(fz_context* ctx, fz_device* dev, fz_image* image) {
  std::vector<fz_image*>& kept = *reinterpret_cast<SinkDevice*>(dev)->images;
  if (std::find(kept.begin(), kept.end(), image) == kept.end()) {
    if (kept.size() >= kMaxKeptImages) return 0;
    kept.push_back(fz_keep_image(ctx, image));
  }
  return reinterpret_cast<std::uintptr_t>(image);
}

SinkDevice* self(fz_device* dev) { return reinterpret_cast<SinkDevice*>(dev); }

fz_rect currentClip(fz_device* dev) {
  SinkDevice* d = self(dev);
  return d->clipDepth > 0 ? d->clips[d->clipDepth - 1] : d->bounds;
}

ZaPdfDeviceBox clipBox(fz_device* dev) {
  fz_rect r = currentClip(dev);
  const fz_rect& b = self(dev)->bounds;
  ZaPdfDeviceBox box;
  if (fz_is_empty_rect(r)) return box;
  box.min = {double(r.x0) - b.x0, double(b.y1) - r.y1};
  box.max = {double(r.x1) - b.x0, double(b.y1) - r.y0};
  return box;
}

void pushClip(fz_device* dev, fz_rect box) {
  SinkDevice* d = self(dev);
  fz_rect clip = fz_intersect_rect(currentClip(dev), box);
  if (d->clipDepth < SinkDevice::kMaxClipDepth)
    d->clips[d->clipDepth++] = clip;
  else
    ++d->clipOverflow;
}

void popClipBox(fz_device* dev) {
  SinkDevice* d = self(dev);
  if (d->clipOverflow > 0)
    --d->clipOverflow;
  else if (d->clipDepth > 0)
    --d->clipDepth;
}

// MuPDF's page space has y down from the top of the displayed page.
ZaPdfDevicePoint toPage(fz_device* dev, fz_matrix ctm, float x, float y) {
  fz_point p = fz_transform_point_xy(x, y, ctm);
  const fz_rect& b = self(dev)->bounds;
  return {double(p.x) - b.x0, double(b.y1) - p.y};
}

struct PathWalk {
  fz_device* dev;
  fz_matrix ctm;
  ZaPdfDevicePath* path;
  void add(ZaPdfDevicePath::Kind kind, std::initializer_list<fz_point> points) {
    ZaPdfDevicePath::Segment s{kind, {}};
    int i = 0;
    for (fz_point p : points) s.p[i++] = toPage(dev, ctm, p.x, p.y);
    path->segments.push_back(s);
  }
};

void walkMove(fz_context*, void* arg, float x, float y) {
  static_cast<PathWalk*>(arg)->add(ZaPdfDevicePath::kMoveTo, {{x, y}});
}
void walkLine(fz_context*, void* arg, float x, float y) {
  static_cast<PathWalk*>(arg)->add(ZaPdfDevicePath::kLineTo, {{x, y}});
}
void walkCurve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
  static_cast<PathWalk*>(arg)->add(ZaPdfDevicePath::kCurveTo, {{x1, y1}, {x2, y2}, {x3, y3}});
}
void walkClose(fz_context*, void* arg) { static_cast<PathWalk*>(arg)->add(ZaPdfDevicePath::kClose, {}); }

const fz_path_walker kWalker = {walkMove, walkLine, walkCurve, walkClose, nullptr, nullptr, nullptr, nullptr};

ZaPdfDevicePath toPath(fz_context* ctx, fz_device* dev, const fz_path* path, fz_matrix ctm) {
  ZaPdfDevicePath out;
  PathWalk walk{dev, ctm, &out};
  fz_walk_path(ctx, path, &kWalker, &walk);
  return out;
}

std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255)); }

ZaPdfDeviceColor toColor(fz_context* ctx, fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  ZaPdfDeviceColor c;
  c.a = toByte(alpha);
  if (!cs || !color) return c;
  float rgb[FZ_MAX_COLORS] = {0};
  fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
  c.r = toByte(rgb[0]), c.g = toByte(rgb[1]), c.b = toByte(rgb[2]);
  return c;
}

// The colour of a path: that of the text whose uncoloured glyph draws it.
ZaPdfDeviceColor paintColor(fz_context* ctx, fz_device* dev, fz_colorspace* cs, const float* color, float alpha,
                            fz_color_params params) {
  if (self(dev)->overrideColor) return self(dev)->glyphColor;
  return toColor(ctx, cs, color, alpha, params);
}

ZaPdfDeviceStroke toStroke(const fz_stroke_state* s, fz_matrix ctm) {
  ZaPdfDeviceStroke out;
  if (!s) return out;
  float expansion = fz_matrix_expansion(ctm);
  out.width = double(s->linewidth) * expansion;
  out.cap = s->start_cap;
  out.join = s->linejoin;
  for (int i = 0; i < s->dash_len && i < 32; ++i) out.dashes.push_back(double(s->dash_list[i]) * expansion);
  out.dashPhase = s->dash_phase;
  return out;
}

// Each glyph's outline placed by its text matrix; glyphs without one (or
// whose font cannot be read) are left out.
std::vector<ZaPdfDevicePath> glyphOutlines(fz_context* ctx, fz_device* dev, const fz_text_span* span, fz_matrix ctm) {
  std::vector<ZaPdfDevicePath> out;
  for (int i = 0; i < span->len; ++i) {
    const fz_text_item& item = span->items[i];
    if (item.gid < 0) continue;
    fz_matrix trm = span->trm;
    trm.e = item.x;
    trm.f = item.y;
    fz_path* path = nullptr;
    if (!zaPdfTry(ctx, [&] { path = fz_outline_glyph(ctx, span->font, item.gid, trm); }) || !path) continue;
    out.push_back(toPath(ctx, dev, path, ctm));
    fz_drop_path(ctx, path);
  }
  return out;
}

float glyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  float advance = 0;
  if (gid >= 0 && !zaPdfTry(ctx, [&] { advance = fz_advance_glyph(ctx, font, gid, wmode); })) advance = 0;
  return advance;
}

// The box of a glyph's ink placed by trm, in page points.
ZaPdfDeviceBox glyphInk(fz_context* ctx, fz_device* dev, fz_font* font, int gid, fz_matrix trm) {
  ZaPdfDeviceBox box;
  fz_rect r = fz_empty_rect;
  if (gid < 0 || !zaPdfTry(ctx, [&] { r = fz_bound_glyph(ctx, font, gid, trm); }) || fz_is_empty_rect(r) ||
      fz_is_infinite_rect(r))
    return box;
  const fz_rect& b = self(dev)->bounds;
  box.min = {double(r.x0) - b.x0, double(b.y1) - r.y1};
  box.max = {double(r.x1) - b.x0, double(b.y1) - r.y0};
  return box;
}

// Offsets along the baseline, advances and, for Type 3 fonts, ink boxes.
void fillGlyphMetrics(fz_context* ctx, fz_device* dev, const fz_text_span* span, fz_matrix ctm, fz_matrix trm,
                      ZaPdfDeviceText& run) {
  const double scale = std::hypot(double(trm.a), double(trm.b));
  const double ux = scale > 0 ? trm.a / scale : 1, uy = scale > 0 ? trm.b / scale : 0;
  const fz_point first = fz_transform_point_xy(span->items[0].x, span->items[0].y, ctm);
  for (int i = 0; i < span->len; ++i) {
    const fz_text_item& item = span->items[i];
    ZaPdfDeviceText::Glyph& g = run.glyphs[std::size_t(i)];
    const fz_point p = fz_transform_point_xy(item.x, item.y, ctm);
    g.offset = (double(p.x) - first.x) * ux + (double(p.y) - first.y) * uy;
    g.advance = double(glyphAdvance(ctx, span->font, item.gid, span->wmode)) * scale;
    if (!run.type3) continue;
    fz_matrix gm = span->trm;
    gm.e = item.x, gm.f = item.y;
    g.ink = glyphInk(ctx, dev, span->font, item.gid, fz_concat(gm, ctm));
  }
}

// The font's space width, or its narrowest glyph of the run.
double spaceWidth(fz_context* ctx, const fz_text_span* span, const ZaPdfDeviceText& run, double scale) {
  int space = 0;
  zaPdfTry(ctx, [&] { space = fz_encode_character(ctx, span->font, 32); });
  // Type 3 glyphs are numbered by their character codes.
  if (run.type3) space = 32;
  double width = space > 0 ? glyphAdvance(ctx, span->font, space, span->wmode) * scale : 0;
  if (std::fabs(width) >= 1e-7) return width;
  for (const ZaPdfDeviceText::Glyph& g : run.glyphs)
    if (g.glyph >= 0 && (std::fabs(width) < 1e-7 || g.advance < width)) width = g.advance;
  return width;
}

// The ink height of a Type 3 font's letter A at the run's size.
double letterHeight(fz_context* ctx, fz_device* dev, const fz_text_span* span, fz_matrix ctm) {
  int gid = 0;
  zaPdfTry(ctx, [&] { gid = fz_encode_character(ctx, span->font, 'A'); });
  if (gid <= 0) gid = 'A';
  if (!span->font->t3procs || !span->font->t3procs[gid]) return 0;
  ZaPdfDeviceBox box = glyphInk(ctx, dev, span->font, gid, fz_concat(span->trm, ctm));
  return box.isEmpty() ? 0 : box.max.y - box.min.y;
}

// Built-in fonts serve the standard fonts a file names without embedding.
bool isBuiltIn(fz_context* ctx, const fz_buffer* buffer) {
  static const char* const kStandard[] = {"Courier",       "Courier-Bold",   "Courier-Oblique",     "Courier-BoldOblique",
                                          "Helvetica",     "Helvetica-Bold", "Helvetica-Oblique",   "Helvetica-BoldOblique",
                                          "Times-Roman",   "Times-Bold",     "Times-Italic",        "Times-BoldItalic",
                                          "Symbol",        "ZapfDingbats"};
  for (const char* name : kStandard) {
    int size = 0;
    if (fz_lookup_base14_font(ctx, name, &size) == buffer->data) return true;
  }
  return false;
}

constexpr std::size_t kMaxFaceMapEntries = std::size_t(1) << 20;

// The character that the face's selected map gives a glyph (the lowest,
// when several do), from a table built once per face and run of the device.
int faceCharacter(fz_context* ctx, fz_device* dev, FT_Face face, int glyph) {
  auto& maps = *self(dev)->faceMaps;
  auto found = maps.find(face);
  if (found == maps.end()) {
    std::map<int, int>& table = maps[face];
    fz_lock(ctx, FZ_LOCK_FREETYPE);
    try {
      FT_UInt index = 0;
      // A map has at most 0x110000 characters; the bound keeps a broken one
      // from walking for ever, and all faces of a run share a budget.
      std::size_t budget = kMaxFaceMapEntries;
      for (const auto& m : maps) budget -= std::min(budget, m.second.size());
      FT_ULong code = FT_Get_First_Char(face, &index);
      for (int n = 0; index != 0 && n < 0x110000 && table.size() < budget;
           ++n, code = FT_Get_Next_Char(face, code, &index))
        table.emplace(int(index), int(code));
    } catch (...) {
      fz_unlock(ctx, FZ_LOCK_FREETYPE);
      throw;
    }
    fz_unlock(ctx, FZ_LOCK_FREETYPE);
    found = maps.find(face);
  }
  auto hit = found->second.find(glyph);
  return hit == found->second.end() ? 0 : hit->second;
}

// Where the run's font comes from, and its program when the file embeds it.
void fillFontSource(fz_context* ctx, fz_device* dev, fz_font* font, ZaPdfDeviceText& run) {
  run.fontTag = reinterpret_cast<std::uintptr_t>(font);
  run.substitute = font->flags.ft_substitute != 0;
  auto* face = static_cast<FT_Face>(font->ft_face);
  if (face) {
    const char* format = FT_Get_Font_Format(face);
    run.fontFormat = format ? format : "";
    run.familyName = face->family_name ? face->family_name : "";
  }
  run.embedded = face && font->buffer && !run.substitute && !isBuiltIn(ctx, font->buffer);
  if (run.embedded) run.fontData = font->buffer->data, run.fontDataSize = font->buffer->len;
  // The Windows symbol map numbers glyphs, not characters.
  if (face && face->charmap && face->charmap->encoding != FT_ENCODING_MS_SYMBOL) {
    run.faceMapUnicode = face->charmap->encoding == FT_ENCODING_UNICODE;
    run.faceCharacter = [dev, ctx, face](int glyph) { return faceCharacter(ctx, dev, face, glyph); };
  }
  run.hasCharacter = [ctx, font](int unicode) {
    int gid = 0;
    return font->ft_face && zaPdfTry(ctx, [&] { gid = fz_encode_character(ctx, font, unicode); }) && gid > 0;
  };
}

// Style of the run's font, the metrics of its glyphs and the run's length
// along its baseline.
void fillRunMetrics(fz_context* ctx, fz_device* dev, const fz_text_span* span, fz_matrix ctm, fz_matrix trm,
                    ZaPdfDeviceText& run) {
  run.bold = fz_font_is_bold(ctx, span->font) != 0;
  run.italic = fz_font_is_italic(ctx, span->font) != 0;
  run.type3 = span->font->t3procs != nullptr;
  run.vertical = span->wmode != 0;
  fillFontSource(ctx, dev, span->font, run);
  if (run.glyphs.empty()) return;
  fillGlyphMetrics(ctx, dev, span, ctm, trm, run);
  const double scale = std::hypot(double(trm.a), double(trm.b));
  run.spaceWidth = spaceWidth(ctx, span, run, scale);
  if (run.type3) run.letterHeight = letterHeight(ctx, dev, span, ctm);
  const ZaPdfDevicePoint& a = run.glyphs.front().origin;
  const ZaPdfDevicePoint& b = run.glyphs.back().origin;
  run.advance = std::hypot(b.x - a.x, b.y - a.y) + run.glyphs.back().advance;
}

// Sinks receive one run per span.
template <class F>
void forEachRun(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, F&& deliver) {
  for (const fz_text_span* span = text->head; span; span = span->next) {
    if (span->len <= 0) continue;
    ZaPdfDeviceText run;
    run.fontName = fz_font_name(ctx, span->font);
    run.object = reinterpret_cast<std::uintptr_t>(text);
    fz_matrix trm = fz_concat(span->trm, ctm);
    run.size = std::hypot(double(trm.c), double(trm.d));
    run.angle = std::atan2(-double(trm.b), double(trm.a));
    for (int i = 0; i < span->len; ++i) {
      const fz_text_item& item = span->items[i];
      run.glyphs.push_back({item.gid, item.ucs, toPage(dev, ctm, item.x, item.y), 0, 0, {}});
    }
    run.outlines = [ctx, dev, span, ctm] { return glyphOutlines(ctx, dev, span, ctm); };
    fillRunMetrics(ctx, dev, span, ctm, trm, run);
    deliver(span, run);
  }
}

// Keeps the text object alive until the next one arrives.
void holdText(fz_context* ctx, fz_device* dev, const fz_text* text) {
  SinkDevice* d = self(dev);
  if (d->lastText == text) return;
  fz_drop_text(ctx, d->lastText);
  d->lastText = fz_keep_text(ctx, text);
}

// Sinks promise not to throw; a throwing one is stopped from unwinding
// through MuPDF's C frames.
template <class F>
void guardedCall(F&& call) {
  try {
    call();
  } catch (...) {
  }
}

ZaPdfDeviceBox clipBox(fz_device* dev);

// Every delivery first tells the sink the clip in force.
template <class F>
void deliver(fz_device* dev, F&& call) {
  if (self(dev)->maskDepth > 0) return;
  self(dev)->sink->clip = clipBox(dev);
  guardedCall(call);
}

void onFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_colorspace* cs,
                const float* color, float alpha, fz_color_params params) {
  deliver(dev, [&] {
    ZaPdfDevicePath p = toPath(ctx, dev, path, ctm);
    ZaPdfDeviceColor c = paintColor(ctx, dev, cs, color, alpha, params);
    self(dev)->sink->fillPath(p, evenOdd != 0, c);
  });
}

void onStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                  fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  deliver(dev, [&] {
    ZaPdfDevicePath p = toPath(ctx, dev, path, ctm);
    ZaPdfDeviceColor c = paintColor(ctx, dev, cs, color, alpha, params);
    ZaPdfDeviceStroke s = toStroke(stroke, ctm);
    self(dev)->sink->strokePath(p, s, c);
  });
}

void onClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect) {
  fz_rect box = fz_infinite_rect;
  zaPdfTry(ctx, [&] { box = fz_bound_path(ctx, path, nullptr, ctm); });
  pushClip(dev, box);
  deliver(dev, [&] {
    ZaPdfDevicePath p = toPath(ctx, dev, path, ctm);
    self(dev)->sink->clipPath(p, evenOdd != 0);
  });
}

void onClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_rect) {
  fz_rect box = fz_infinite_rect;
  zaPdfTry(ctx, [&] { box = fz_bound_path(ctx, path, stroke, ctm); });
  pushClip(dev, box);
  deliver(dev, [&] {
    ZaPdfDevicePath p = toPath(ctx, dev, path, ctm);
    self(dev)->sink->clipStrokePath(p, toStroke(stroke, ctm));
  });
}

bool runningType3(fz_device* dev, const fz_font* font) {
  SinkDevice* d = self(dev);
  for (int i = 0; i < d->type3Depth; ++i)
    if (d->type3Fonts[i] == font) return true;
  return d->type3Depth >= SinkDevice::kMaxType3Depth;
}

// Each glyph procedure of the run drawn onto this device, in the text's
// colour when the glyph is uncoloured; a procedure that uses its own font,
// directly or through another Type 3 font, draws nothing.
void runType3Glyphs(fz_context* ctx, fz_device* dev, const fz_text_span* span, fz_matrix ctm,
                    const ZaPdfDeviceColor& color) {
  SinkDevice* d = self(dev);
  if (runningType3(dev, span->font)) return;
  d->type3Fonts[d->type3Depth++] = span->font;
  const bool overrode = d->overrideColor;
  const ZaPdfDeviceColor before = d->glyphColor;
  for (int i = 0; i < span->len; ++i) {
    const fz_text_item& item = span->items[i];
    if (item.gid < 0 || item.gid > 255) continue;
    fz_matrix trm = span->trm;
    trm.e = item.x, trm.f = item.y;
    const bool uncoloured = span->font->t3flags && (span->font->t3flags[item.gid] & FZ_DEVFLAG_MASK);
    d->overrideColor = overrode || uncoloured;
    if (uncoloured && !overrode) d->glyphColor = color;
    zaPdfTry(ctx, [&] { fz_run_t3_glyph(ctx, span->font, item.gid, fz_concat(trm, ctm), dev); });
  }
  d->overrideColor = overrode;
  d->glyphColor = before;
  --d->type3Depth;
}

void onFillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                const float* color, float alpha, fz_color_params params) {
  holdText(ctx, dev, text);
  const ZaPdfDeviceColor c = paintColor(ctx, dev, cs, color, alpha, params);
  for (const fz_text_span* span = text->head; span; span = span->next) {
    if (!span->font->t3procs || self(dev)->sink->type3AsText()) continue;
    self(dev)->type3Filled = text;
    runType3Glyphs(ctx, dev, span, ctm, c);
  }
  deliver(dev, [&] {
    forEachRun(ctx, dev, text, ctm, [&](const fz_text_span* span, const ZaPdfDeviceText& run) {
      if (!span->font->t3procs || self(dev)->sink->type3AsText()) self(dev)->sink->fillText(run, c);
    });
  });
}

// Type 3 glyphs have no outline to stroke: their procedures are drawn, in
// the stroke colour, unless the object's fill drew them already.
void onStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                  fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  holdText(ctx, dev, text);
  const ZaPdfDeviceColor c = paintColor(ctx, dev, cs, color, alpha, params);
  const bool asText = self(dev)->sink->type3AsText();
  for (const fz_text_span* span = text->head; span; span = span->next)
    if (span->font->t3procs && !asText && self(dev)->type3Filled != text) runType3Glyphs(ctx, dev, span, ctm, c);
  deliver(dev, [&] {
    ZaPdfDeviceStroke s = toStroke(stroke, ctm);
    forEachRun(ctx, dev, text, ctm, [&](const fz_text_span* span, const ZaPdfDeviceText& run) {
      if (!span->font->t3procs || asText) self(dev)->sink->strokeText(run, s, c);
    });
  });
}

void onClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
  fz_rect box = fz_infinite_rect;
  zaPdfTry(ctx, [&] { box = fz_bound_text(ctx, text, nullptr, ctm); });
  pushClip(dev, box);
  holdText(ctx, dev, text);
  deliver(dev, [&] {
    forEachRun(ctx, dev, text, ctm, [&](const fz_text_span*, const ZaPdfDeviceText& run) {
      self(dev)->sink->clipText(run);
    });
  });
}

void onClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                      fz_rect scissor) {
  onClipText(ctx, dev, text, ctm, scissor);
}

// Decodes the image as 8-bit BGRA; nothing when it is too large or broken.
void decodePixels(fz_context* ctx, fz_image* image, std::vector<std::uint8_t>& out) {
  if (image->w <= 0 || image->h <= 0 || std::int64_t(image->w) * image->h > kZaPdfMaxImportImagePixels) return;
  fz_pixmap* decoded = nullptr;
  fz_pixmap* bgra = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    bgra = fz_convert_pixmap(ctx, decoded, fz_device_bgr(ctx), nullptr, nullptr, fz_default_color_params, 1);
  });
  int n = ok && bgra ? fz_pixmap_components(ctx, bgra) : 0;
  if (n == 3 || n == 4)
    zaPdfStraightBgra(fz_pixmap_samples(ctx, bgra), std::size_t(fz_pixmap_stride(ctx, bgra)), n, fz_pixmap_width(ctx, bgra),
                 fz_pixmap_height(ctx, bgra), out);
  fz_drop_pixmap(ctx, bgra);
  fz_drop_pixmap(ctx, decoded);
}

ZaPdfDeviceImage toImage(fz_device* dev, const fz_image* image, fz_matrix ctm) {
  ZaPdfDeviceImage out;
  out.width = image->w;
  out.height = image->h;
  // MuPDF maps the unit square with its origin at the image's top-left.
  out.origin = toPage(dev, ctm, 0, 1);
  out.uCorner = toPage(dev, ctm, 1, 1);
  out.vCorner = toPage(dev, ctm, 0, 0);
  return out;
}

// A page path (points, y up) in MuPDF's page space.
fz_path* toFzPath(fz_context* ctx, fz_device* dev, const ZaPdfDevicePath& path) {
  const fz_rect& b = self(dev)->bounds;
  auto x = [&](const ZaPdfDevicePoint& p) { return float(p.x + b.x0); };
  auto y = [&](const ZaPdfDevicePoint& p) { return float(b.y1 - p.y); };
  fz_path* out = fz_new_path(ctx);
  for (const ZaPdfDevicePath::Segment& s : path.segments) {
    if (s.kind == ZaPdfDevicePath::kMoveTo) fz_moveto(ctx, out, x(s.p[0]), y(s.p[0]));
    if (s.kind == ZaPdfDevicePath::kLineTo) fz_lineto(ctx, out, x(s.p[0]), y(s.p[0]));
    if (s.kind == ZaPdfDevicePath::kCurveTo)
      fz_curveto(ctx, out, x(s.p[0]), y(s.p[0]), x(s.p[1]), y(s.p[1]), x(s.p[2]), y(s.p[2]));
    if (s.kind == ZaPdfDevicePath::kClose) fz_closepath(ctx, out);
  }
  return out;
}

// Pushes the clips onto a draw device whose pixels `toPixels` reaches.
void pushClips(fz_context* ctx, fz_device* dev, fz_device* draw, const std::vector<ZaPdfDeviceImage::Clip>& clips,
               fz_matrix toPixels) {
  for (const ZaPdfDeviceImage::Clip& clip : clips) {
    fz_path* path = toFzPath(ctx, dev, *clip.path);
    fz_try(ctx) {
      if (clip.strokeWidth > 0) {
        fz_stroke_state stroke = fz_default_stroke_state;
        stroke.linewidth = float(clip.strokeWidth);
        fz_clip_stroke_path(ctx, draw, path, &stroke, toPixels, fz_infinite_rect);
      } else {
        fz_clip_path(ctx, draw, path, 0, toPixels, fz_infinite_rect);
      }
    }
    fz_always(ctx) fz_drop_path(ctx, path);
    fz_catch(ctx) fz_rethrow(ctx);
  }
}

// The pixels per point at which an image of w x h drawn by ctm keeps its own
// resolution (and the clip's edge is sharp to a point), lowered until the
// box fits the import's pixel limit.
float clippedScale(const fz_image* image, fz_matrix ctm, fz_rect box) {
  const float edgeU = std::hypot(ctm.a, ctm.b), edgeV = std::hypot(ctm.c, ctm.d);
  float scale = std::fmax(edgeU > 0 ? image->w / edgeU : 1.f, edgeV > 0 ? image->h / edgeV : 1.f);
  scale = std::fmax(scale, 1.f);
  const double area = double(box.x1 - box.x0) * double(box.y1 - box.y0);
  const double limit = double(kZaPdfMaxImportImagePixels);
  if (area * scale * scale > limit) scale = float(std::sqrt(limit / area));
  return std::fmin(std::fmax(scale, 1e-3f), 64.f);
}

bool anyPainted(const std::vector<std::uint8_t>& bgra) {
  for (std::size_t i = 3; i < bgra.size(); i += 4)
    if (bgra[i]) return true;
  return false;
}

// The image drawn under the clips over the part of its box they leave.
bool drawClipped(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                 const std::vector<ZaPdfDeviceImage::Clip>& clips, ZaPdfDeviceBox& box, int& width, int& height,
                 std::vector<std::uint8_t>& out) {
  fz_rect r = fz_transform_rect(fz_unit_rect, ctm);
  for (const ZaPdfDeviceImage::Clip& clip : clips) {
    ZaPdfDeviceBox c = zaPdfPathBox(*clip.path);
    const fz_rect& b = self(dev)->bounds;
    const float grow = float(clip.strokeWidth / 2);
    fz_rect cr = {float(c.min.x + b.x0) - grow, float(b.y1 - c.max.y) - grow, float(c.max.x + b.x0) + grow,
                  float(b.y1 - c.min.y) + grow};
    r = fz_intersect_rect(r, cr);
  }
  if (fz_is_empty_rect(r) || fz_is_infinite_rect(r)) return false;
  const float scale = clippedScale(image, ctm, r);
  const fz_matrix toPixels = fz_concat(fz_translate(-r.x0, -r.y0), fz_scale(scale, scale));
  fz_irect area = fz_round_rect(fz_transform_rect(r, toPixels));
  if (area.x1 <= area.x0 || area.y1 <= area.y0) return false;
  if (std::int64_t(area.x1 - area.x0) * (area.y1 - area.y0) > kZaPdfMaxImportImagePixels) return false;
  fz_pixmap* pix = nullptr;
  fz_device* draw = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    pix = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), area, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    draw = zaPdfNewDrawDevice(ctx, pix);
    pushClips(ctx, dev, draw, clips, toPixels);
    fz_fill_image(ctx, draw, image, fz_concat(ctm, toPixels), 1, fz_default_color_params);
    for (std::size_t i = 0; i < clips.size(); ++i) fz_pop_clip(ctx, draw);
    fz_close_device(ctx, draw);
  });
  if (ok) {
    width = area.x1 - area.x0, height = area.y1 - area.y0;
    zaPdfStraightBgra(fz_pixmap_samples(ctx, pix), std::size_t(fz_pixmap_stride(ctx, pix)), 4, width, height, out);
    const fz_rect& b = self(dev)->bounds;
    const fz_rect drawn = fz_transform_rect(fz_make_rect(float(area.x0), float(area.y0), float(area.x1), float(area.y1)),
                                            fz_invert_matrix(toPixels));
    box.min = {double(drawn.x0) - b.x0, double(b.y1) - drawn.y1};
    box.max = {double(drawn.x1) - b.x0, double(b.y1) - drawn.y0};
  }
  fz_drop_device(ctx, draw);
  fz_drop_pixmap(ctx, pix);
  return ok && anyPainted(out);
}

// An image mask's coverage as pixels of the mask colour.
void decodeMask(fz_context* ctx, fz_image* image, const ZaPdfDeviceColor& color, std::vector<std::uint8_t>& out) {
  if (image->w <= 0 || image->h <= 0 || std::int64_t(image->w) * image->h > kZaPdfMaxImportImagePixels) return;
  fz_pixmap* mask = nullptr;
  if (!zaPdfTry(ctx, [&] { mask = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr); }) ||
      !mask || fz_pixmap_components(ctx, mask) != 1) {
    fz_drop_pixmap(ctx, mask);
    return;
  }
  const int w = fz_pixmap_width(ctx, mask), h = fz_pixmap_height(ctx, mask);
  const unsigned char* samples = fz_pixmap_samples(ctx, mask);
  const std::size_t stride = std::size_t(fz_pixmap_stride(ctx, mask));
  out.resize(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* d = &out[(std::size_t(y) * w + x) * 4];
      d[0] = color.b, d[1] = color.g, d[2] = color.r;
      d[3] = std::uint8_t(samples[y * stride + std::size_t(x)] * unsigned(color.a) / 255);
    }
  fz_drop_pixmap(ctx, mask);
}

void onFillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float, fz_color_params) {
  deliver(dev, [&] {
    ZaPdfDeviceImage img = toImage(dev, image, ctm);
    img.imageTag = imageTag(ctx, dev, image);
    if (self(dev)->sink->wantImagePixels()) decodePixels(ctx, image, img.bgra);
    img.drawClipped = [&](const std::vector<ZaPdfDeviceImage::Clip>& clips, ZaPdfDeviceBox& box, int& w, int& h,
                          std::vector<std::uint8_t>& out) {
      return drawClipped(ctx, dev, image, ctm, clips, box, w, h, out);
    };
    self(dev)->sink->fillImage(img);
  });
}

void onFillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params) {
  deliver(dev, [&] {
    ZaPdfDeviceImage img = toImage(dev, image, ctm);
    img.imageTag = imageTag(ctx, dev, image);
    img.isMask = true;
    img.maskColor = paintColor(ctx, dev, cs, color, alpha, params);
    if (self(dev)->sink->wantImagePixels()) decodeMask(ctx, image, img.maskColor, img.bgra);
    self(dev)->sink->fillImage(img);
  });
}

// The shading over its box at one pixel per point.
void drawShade(fz_context* ctx, fz_shade* shade, fz_matrix ctm, fz_rect box, ZaPdfDeviceShade& out) {
  fz_irect area = fz_round_rect(box);
  std::int64_t w = std::int64_t(area.x1) - area.x0, h = std::int64_t(area.y1) - area.y0;
  if (w <= 0 || h <= 0 || w * h > kZaPdfMaxImportImagePixels) return;
  fz_pixmap* pix = nullptr;
  fz_device* draw = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    pix = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), area, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    draw = zaPdfNewDrawDevice(ctx, pix);
    fz_fill_shade(ctx, draw, shade, ctm, 1, fz_default_color_params);
    fz_close_device(ctx, draw);
  });
  if (ok) {
    out.width = int(w);
    out.height = int(h);
    zaPdfStraightBgra(fz_pixmap_samples(ctx, pix), std::size_t(fz_pixmap_stride(ctx, pix)), 4, out.width, out.height,
                 out.bgra);
  }
  fz_drop_device(ctx, draw);
  fz_drop_pixmap(ctx, pix);
}

// The colour of the shading's function at sample `i` of its 256.
ZaPdfDeviceColor rampColor(fz_context* ctx, const fz_shade* shade, int i, float alpha) {
  return toColor(ctx, shade->colorspace, shade->function[i], alpha, fz_default_color_params);
}

// An axial or radial shading offered whole; true when the sink took it.
bool offerGradient(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_rect box) {
  if ((shade->type != FZ_LINEAR && shade->type != FZ_RADIAL) || !shade->use_function || !shade->colorspace)
    return false;
  ZaPdfDeviceGradient g;
  g.type = shade->type == FZ_LINEAR ? 2 : 3;
  const fz_matrix m = fz_concat(shade->matrix, ctm);
  const auto& c = shade->u.l_or_r.coords;
  g.start = toPage(dev, m, c[0][0], c[0][1]);
  g.end = toPage(dev, m, c[1][0], c[1][1]);
  g.radiusDelta = g.type == 3 ? double(c[1][2]) - c[0][2] : 0;
  g.ends[0] = rampColor(ctx, shade, 0, alpha), g.ends[1] = rampColor(ctx, shade, 255, alpha);
  g.quarters[0] = rampColor(ctx, shade, 64, alpha), g.quarters[1] = rampColor(ctx, shade, 191, alpha);
  g.hasBackground = shade->use_background != 0 && !zaPdfDrawingShadingObject();
  if (g.hasBackground) g.background = toColor(ctx, shade->colorspace, shade->background, alpha, fz_default_color_params);
  const fz_rect& b = self(dev)->bounds;
  g.min = {double(box.x0) - b.x0, double(b.y1) - box.y1};
  g.max = {double(box.x1) - b.x0, double(b.y1) - box.y0};
  g.alpha = toByte(alpha);
  return self(dev)->sink->takeGradient(g);
}

void onFillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params) {
  alpha = zaPdfShadingAlpha(alpha);
  deliver(dev, [&] {
    ZaPdfDeviceShade out;
    out.type = shade->type;
    fz_rect r = fz_bound_shade(ctx, shade, ctm);
    const fz_rect& b = self(dev)->bounds;
    // An unbounded shading (no BBox, extended) paints the page's box.
    if (fz_is_infinite_rect(r)) r = b;
    r = fz_intersect_rect(r, currentClip(dev));
    if (offerGradient(ctx, dev, shade, ctm, alpha, r)) return;
    out.min = {double(r.x0) - b.x0, double(b.y1) - r.y1};
    out.max = {double(r.x1) - b.x0, double(b.y1) - r.y0};
    if (self(dev)->sink->wantShadePixels()) drawShade(ctx, shade, ctm, r, out);
    self(dev)->sink->fillShade(out);
  });
}

void onPopClip(fz_context*, fz_device* dev) {
  popClipBox(dev);
  deliver(dev, [&] { self(dev)->sink->popClip(); });
}

void onBeginMask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
  ++self(dev)->maskDepth;
}

// A soft mask acts as a clip until its pop; the box stays the one in force.
void onEndMask(fz_context*, fz_device* dev) {
  if (self(dev)->maskDepth > 0) --self(dev)->maskDepth;
  pushClip(dev, fz_infinite_rect);
  deliver(dev, [&] { self(dev)->sink->clipMask(self(dev)->sink->clip); });
}

void onClipImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, fz_rect) {
  pushClip(dev, fz_transform_rect(fz_unit_rect, ctm));
  deliver(dev, [&] { self(dev)->sink->clipMask(self(dev)->sink->clip); });
}

void onBeginLayer(fz_context*, fz_device* dev, const char* name) {
  deliver(dev, [&] { self(dev)->sink->beginLayer(name ? name : ""); });
}

void onEndLayer(fz_context*, fz_device* dev) {
  deliver(dev, [&] { self(dev)->sink->endLayer(); });
}

int recBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
                 int id) {
  ++self(dev)->tileDepth;
  return fz_begin_tile_id(ctx, self(dev)->fwd.target, area, view, xstep, ystep, ctm, id);
}
void recEndTile(fz_context* ctx, fz_device* dev);

void installRecording(SinkDevice* d) {
  zaPdfForwardAll(&d->fwd.super);
  d->fwd.super.begin_tile = recBeginTile;
  d->fwd.super.end_tile = recEndTile;
}

// The cell recording of an unfinished tile, dropped.
void dropCell(fz_context* ctx, SinkDevice* d) {
  fz_drop_device(ctx, d->fwd.target);
  fz_drop_display_list(ctx, d->tile.cell);
  d->fwd.target = nullptr;
  d->tile.cell = nullptr;
  d->tileDepth = 0;
}

void onDropDevice(fz_context* ctx, fz_device* dev) {
  dropCell(ctx, self(dev));
  fz_drop_text(ctx, self(dev)->lastText);
  self(dev)->lastText = nullptr;
}

// The interpreter draws a tiling pattern's first cell once between the tile's
// begin and end; it is recorded and then repeated over the area.
int onBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
                int) {
  SinkDevice* d = self(dev);
  // The area comes in pattern space, like the cell box and the steps.
  d->tile.area = fz_transform_rect(area, ctm);
  d->tile.view = view;
  d->tile.xstep = xstep;
  d->tile.ystep = ystep;
  d->tile.ptm = ctm;
  d->tile.cell = fz_new_display_list(ctx, fz_infinite_rect);
  d->fwd.target = fz_new_list_device(ctx, d->tile.cell);
  d->tileDepth = 1;
  installRecording(d);
  return 0;
}

void install(SinkDevice* d);

// The tiled picture of the clip box, delivered as an image in page space.
void deliverTiles(fz_device* dev, fz_irect box, std::vector<std::uint8_t>& bgra) {
  deliver(dev, [&] {
    ZaPdfDeviceImage img;
    img.width = box.x1 - box.x0;
    img.height = box.y1 - box.y0;
    img.origin = toPage(dev, fz_identity, float(box.x0), float(box.y1));
    img.uCorner = toPage(dev, fz_identity, float(box.x1), float(box.y1));
    img.vCorner = toPage(dev, fz_identity, float(box.x0), float(box.y0));
    img.bgra.swap(bgra);
    self(dev)->sink->fillImage(img);
  });
}

void recEndTile(fz_context* ctx, fz_device* dev) {
  SinkDevice* d = self(dev);
  if (--d->tileDepth > 0) {
    fz_end_tile(ctx, self(dev)->fwd.target);
    return;
  }
  // The recording is taken off the device first: replaying the cell may
  // record tiles of its own.
  install(d);
  const ZaPdfTileFill fill = d->tile;
  fz_device* recorder = d->fwd.target;
  d->tile.cell = nullptr;
  d->fwd.target = nullptr;
  d->tileDepth = 0;
  const bool recorded = zaPdfTry(ctx, [&] { fz_close_device(ctx, recorder); });
  fz_drop_device(ctx, recorder);
  if (recorded) {
    const fz_rect clip = fz_intersect_rect(fill.area, currentClip(dev));
    const bool pixels = d->sink->wantImagePixels();
    zaPdfFillTiles(ctx, dev, fill, clip, pixels,
                   [dev](fz_irect box, std::vector<std::uint8_t>& bgra) { deliverTiles(dev, box, bgra); });
  }
  fz_drop_display_list(ctx, fill.cell);
}

void install(SinkDevice* d) {
  fz_device& v = d->fwd.super;
  v.fill_path = onFillPath;
  v.stroke_path = onStrokePath;
  v.clip_path = onClipPath;
  v.clip_stroke_path = onClipStrokePath;
  v.fill_text = onFillText;
  v.stroke_text = onStrokeText;
  v.clip_text = onClipText;
  v.clip_stroke_text = onClipStrokeText;
  v.fill_shade = onFillShade;
  v.fill_image = onFillImage;
  v.fill_image_mask = onFillImageMask;
  v.pop_clip = onPopClip;
  v.end_mask = onEndMask;
  v.clip_image_mask = onClipImageMask;
  v.begin_layer = onBeginLayer;
  v.end_layer = onEndLayer;
  v.ignore_text = nullptr;
  v.begin_mask = onBeginMask;
  v.begin_group = nullptr;
  v.end_group = nullptr;
  v.begin_tile = onBeginTile;
  v.end_tile = nullptr;
  v.drop_device = onDropDevice;
}

}  // namespace

void zaPdfStraightBgra(const unsigned char* samples, std::size_t stride, int n, int w, int h,
                       std::vector<std::uint8_t>& out) {
  out.resize(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* s = samples + y * stride + std::size_t(x) * n;
      unsigned char* d = &out[(std::size_t(y) * w + x) * 4];
      unsigned a = n == 4 ? s[3] : 255;
      for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(a == 0 ? 0 : std::min(255u, s[c] * 255u / a));
      d[3] = std::uint8_t(a);
    }
}

ZaPdfDevicePoint zaPdfPageToDevice(FPDF_PAGE page, double x, double y) {
  if (!page) return {x, y};
  fz_context* ctx = page->owner->ctx;
  fz_matrix ctm = fz_identity;
  fz_rect bounds = fz_empty_rect;
  zaPdfTry(ctx, [&] {
    pdf_page_transform(ctx, page->page, nullptr, &ctm);
    bounds = fz_bound_page(ctx, &page->page->super);
  });
  fz_point p = fz_transform_point_xy(float(x), float(y), ctm);
  return {double(p.x) - bounds.x0, double(bounds.y1) - p.y};
}

ZaPdfDeviceBox zaPdfPathBox(const ZaPdfDevicePath& path) {
  ZaPdfDeviceBox box;
  for (const ZaPdfDevicePath::Segment& s : path.segments) {
    int n = s.kind == ZaPdfDevicePath::kCurveTo ? 3 : s.kind == ZaPdfDevicePath::kClose ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      box.min.x = std::min(box.min.x, s.p[i].x), box.min.y = std::min(box.min.y, s.p[i].y);
      box.max.x = std::max(box.max.x, s.p[i].x), box.max.y = std::max(box.max.y, s.p[i].y);
    }
  }
  return box;
}

bool zaPdfRunPageDevice(FPDF_PAGE page, ZaPdfDeviceSink& sink, bool withAnnotations, bool withWidgets) {
  if (!page) return false;
  fz_context* ctx = page->owner->ctx;
  fz_device* dev = nullptr;
  std::vector<fz_image*> images;
  images.reserve(64);
  std::map<const void*, std::map<int, int>> faceMaps;
  bool ok = zaPdfTry(ctx, [&] {
    auto* d = reinterpret_cast<SinkDevice*>(fz_new_device_of_size(ctx, sizeof(SinkDevice)));
    dev = &d->fwd.super;
    d->sink = &sink;
    d->bounds = fz_bound_page(ctx, &page->page->super);
    d->clipDepth = 0;
    d->clipOverflow = 0;
    d->maskDepth = 0;
    d->tile = ZaPdfTileFill();
    d->fwd.target = nullptr;
    d->tileDepth = 0;
    d->lastText = nullptr;
    d->type3Depth = 0;
    d->overrideColor = false;
    d->type3Filled = nullptr;
    d->glyphColor = ZaPdfDeviceColor();
    d->images = &images;
    d->faceMaps = &faceMaps;
    install(d);
    zaPdfRunContents(ctx, page->page, dev, sink);
    if (withAnnotations) fz_run_page_annots(ctx, &page->page->super, dev, fz_identity, nullptr);
    if (withWidgets) fz_run_page_widgets(ctx, &page->page->super, dev, fz_identity, nullptr);
    fz_close_device(ctx, dev);
  });
  fz_drop_device(ctx, dev);
  for (fz_image* image : images) fz_drop_image(ctx, image);
  return ok;
}

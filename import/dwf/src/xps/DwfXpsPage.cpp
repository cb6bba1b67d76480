// XPS fixed pages: the element tree walked with the canvas transforms in
// force; path data (the abbreviated syntax and path figures) flattened to
// point chains; glyph runs as texts at their origin.
#include "dwf/xps/DwfXpsPage.h"

#include "dwf/package/DwfToolkitError.h"
#include "dwf/package/DwfXml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace KV_DWF_IMPORT {
namespace dwfxpspage {

constexpr double kScale = kXpsSinkUnitsPerInch / 96.0;  // sink units per page unit
constexpr int kCurveSteps = 16;
constexpr std::size_t kMaxPoints = 4u << 20;  // per path
constexpr double kTurn = 6.283185307179586;

/// An affine map x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct Matrix {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  W2dPoint apply(double x, double y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
  /// This map, then `outer`.
  Matrix then(const Matrix& o) const {
    return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22, m21 * o.m11 + m22 * o.m21,
            m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
  }
};

[[noreturn]] void bad(const std::string& what) { throw W2dError("DWFx page: " + what); }

/// A cursor over number lists: numbers separated by white space or commas.
/// It keeps its own copy of the text (attribute fallbacks are temporaries).
class Numbers {
 public:
  explicit Numbers(std::string text) : m_text(std::move(text)) {}
  void blank() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == ',' || m_text[m_pos] == '\t' ||
                                     m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
      ++m_pos;
  }
  bool atEnd() { return blank(), m_pos >= m_text.size(); }
  char peek() { return atEnd() ? '\0' : m_text[m_pos]; }
  char take() { return atEnd() ? '\0' : m_text[m_pos++]; }
  bool startsNumber() {
    const char c = peek();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  double number() {
    blank();
    std::size_t at = m_pos;
    if (at < m_text.size() && m_text[at] == '+') ++at;
    double v = 0;
    const auto [end, ec] = std::from_chars(m_text.data() + at, m_text.data() + m_text.size(), v);
    if (ec != std::errc() || !std::isfinite(v)) bad("a number is missing in \"" + m_text.substr(0, 40) + "\"");
    m_pos = std::size_t(end - m_text.data());
    return v;
  }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

/// The attribute's number, or `fallback` when it holds none.
double numberOf(const std::string& text, double fallback) {
  if (text.empty()) return fallback;
  Numbers n(text);
  return n.startsNumber() ? n.number() : fallback;
}

std::optional<Matrix> matrixOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  Numbers n(text);
  Matrix m;
  m.m11 = n.number(), m.m12 = n.number(), m.m21 = n.number(), m.m22 = n.number(), m.dx = n.number(), m.dy = n.number();
  return m;
}

/// "#RRGGBB" or "#AARRGGBB"; other colour forms are taken as absent.
std::optional<std::array<std::uint8_t, 4>> colourOf(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), v, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const std::uint8_t a = text.size() == 9 ? std::uint8_t(v >> 24) : 255;
  return std::array<std::uint8_t, 4>{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), a};
}

/// The figures of a path in page units, before any transform.
struct Figure {
  std::vector<std::pair<double, double>> points;
  bool closed = false;
};

class Figures {
 public:
  std::vector<Figure> figures;
  std::uint64_t arcs = 0;

  void move(double x, double y) {
    figures.emplace_back();
    add(x, y);
  }
  void add(double x, double y) {
    if (figures.empty()) figures.emplace_back();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e12 || std::fabs(y) > 1e12)
      bad("a path point out of range");
    if (++m_points > kMaxPoints) bad("a path of more than 4,194,304 points");
    figures.back().points.emplace_back(x, y);
    m_x = x, m_y = y;
  }
  void cubic(double x1, double y1, double x2, double y2, double x, double y) {
    const double x0 = m_x, y0 = m_y;
    for (int i = 1; i <= kCurveSteps; ++i) {
      const double t = double(i) / kCurveSteps, u = 1 - t;
      add(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x,
          u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y);
    }
    m_cx = x2, m_cy = y2;
  }
  void quadratic(double x1, double y1, double x, double y) {
    const double x0 = m_x, y0 = m_y;
    for (int i = 1; i <= kCurveSteps; ++i) {
      const double t = double(i) / kCurveSteps, u = 1 - t;
      add(u * u * x0 + 2 * u * t * x1 + t * t * x, u * u * y0 + 2 * u * t * y1 + t * t * y);
    }
    m_cx = x1, m_cy = y1;
  }
  /// An elliptical arc to (x, y): radii, the x axis turned by `degrees`,
  /// the larger of the two arcs or the smaller, clockwise on the page (y
  /// down) or not. Radii too small to reach are grown as needed; a zero
  /// radius or no movement is a straight line.
  void arc(double rx, double ry, double degrees, bool large, bool clockwise, double x, double y) {
    const double x0 = m_x, y0 = m_y;
    rx = std::fabs(rx), ry = std::fabs(ry);
    if (rx < 1e-12 || ry < 1e-12 || (x == x0 && y == y0)) return add(x, y);
    const double phi = degrees * kTurn / 360.0, c = std::cos(phi), s = std::sin(phi);
    const double hx = (x0 - x) / 2, hy = (y0 - y) / 2;
    const double px = c * hx + s * hy, py = -s * hx + c * hy;
    const double grow = px * px / (rx * rx) + py * py / (ry * ry);
    if (grow > 1) rx *= std::sqrt(grow), ry *= std::sqrt(grow);
    const double num = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px;
    const double den = rx * rx * py * py + ry * ry * px * px;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    if (large == clockwise) k = -k;
    const double cxp = k * rx * py / ry, cyp = -k * ry * px / rx;
    const double cx = c * cxp - s * cyp + (x0 + x) / 2, cy = s * cxp + c * cyp + (y0 + y) / 2;
    const double a0 = std::atan2((py - cyp) / ry, (px - cxp) / rx);
    double sweep = std::atan2((-py - cyp) / ry, (-px - cxp) / rx) - a0;
    if (clockwise && sweep < 0) sweep += kTurn;
    if (!clockwise && sweep > 0) sweep -= kTurn;
    const int steps = std::max(4, int(std::ceil(std::fabs(sweep) / kTurn * 64)));
    for (int i = 1; i < steps; ++i) {
      const double a = a0 + sweep * i / steps, ex = rx * std::cos(a), ey = ry * std::sin(a);
      add(cx + c * ex - s * ey, cy + s * ex + c * ey);
    }
    add(x, y);
  }
  void close() {
    if (figures.empty()) return;
    figures.back().closed = true;
    const auto first = figures.back().points.front();
    m_x = first.first, m_y = first.second;
  }
  double x() const { return m_x; }
  double y() const { return m_y; }
  /// The control point a smooth curve mirrors.
  std::pair<double, double> mirrored(bool hasPrevious) const {
    return hasPrevious ? std::pair{2 * m_x - m_cx, 2 * m_y - m_cy} : std::pair{m_x, m_y};
  }

 private:
  double m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
  std::size_t m_points = 0;
};

/// The abbreviated path syntax: commands M L H V C Q S T A Z (lower case
/// relative), repeated while numbers follow; "F0"/"F1" first gives the
/// fill rule.
void readPathData(const std::string& text, Figures& f) {
  Numbers n(text);
  if (n.peek() == 'F') {
    n.take();
    n.number();
  }
  char command = 0, previous = 0;
  while (!n.atEnd()) {
    if (!n.startsNumber()) command = n.take();
    else if (!command) bad("path data starts with a number");
    const bool rel = command >= 'a' && command <= 'z';
    const double ox = rel ? f.x() : 0, oy = rel ? f.y() : 0;
    switch (command | 0x20) {
      case 'm': {
        const double x = n.number() + ox, y = n.number() + oy;
        f.move(x, y);
        command = rel ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'l': { const double x = n.number() + ox; f.add(x, n.number() + oy); break; }
      case 'h': f.add(n.number() + ox, f.y()); break;
      case 'v': f.add(f.x(), n.number() + oy); break;
      case 'c': {
        double v[6];
        for (int i = 0; i < 6; ++i) v[i] = n.number() + (i % 2 ? oy : ox);
        f.cubic(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      }
      case 's': {
        const auto [x1, y1] = f.mirrored((previous | 0x20) == 'c' || (previous | 0x20) == 's');
        double v[4];
        for (int i = 0; i < 4; ++i) v[i] = n.number() + (i % 2 ? oy : ox);
        f.cubic(x1, y1, v[0], v[1], v[2], v[3]);
        break;
      }
      case 'q': {
        double v[4];
        for (int i = 0; i < 4; ++i) v[i] = n.number() + (i % 2 ? oy : ox);
        f.quadratic(v[0], v[1], v[2], v[3]);
        break;
      }
      case 't': {
        const auto [x1, y1] = f.mirrored((previous | 0x20) == 'q' || (previous | 0x20) == 't');
        const double x = n.number() + ox;
        f.quadratic(x1, y1, x, n.number() + oy);
        break;
      }
      case 'a': {
        const double rx = n.number(), ry = n.number(), degrees = n.number();
        const bool large = n.number() != 0, clockwise = n.number() != 0;
        const double x = n.number() + ox;
        f.arc(rx, ry, degrees, large, clockwise, x, n.number() + oy);
        ++f.arcs;
        break;
      }
      case 'z': f.close(); command = 0; break;
      default: bad(std::string("unknown path command '") + command + "'");
    }
    previous = command ? command : 'z';
  }
}

/// Path figures given as elements: PathFigure with its segments.
void readFigures(const DwfXmlElement& geometry, Figures& f) {
  if (geometry.has("Figures")) readPathData(geometry.attr("Figures"), f);
  std::vector<const DwfXmlElement*> figures;
  geometry.collect("PathFigure", figures);
  for (const DwfXmlElement* figure : figures) {
    Numbers start(figure->attr("StartPoint", "0,0"));
    const double sx = start.number();
    f.move(sx, start.number());
    for (const auto& segment : figure->children) {
      const std::string& kind = segment->name;
      Numbers pts(segment->attr(kind == "LineSegment" || kind == "ArcSegment" ? "Point" : "Points"));
      if (kind == "ArcSegment") {
        Numbers size(segment->attr("Size", "0,0"));
        const double rx = size.number(), ry = size.number(), x = pts.number(), y = pts.number();
        f.arc(rx, ry, numberOf(segment->attr("RotationAngle"), 0.0), segment->attr("IsLargeArc") == "true",
              segment->attr("SweepDirection") == "Clockwise", x, y);
        ++f.arcs;
      } else if (kind == "LineSegment" || kind == "PolyLineSegment") {
        while (!pts.atEnd()) {
          const double x = pts.number();
          f.add(x, pts.number());
        }
      } else if (kind == "PolyBezierSegment" || kind == "PolyQuadraticBezierSegment") {
        const bool cubic = kind == "PolyBezierSegment";
        while (!pts.atEnd()) {
          double v[6];
          for (int i = 0; i < (cubic ? 6 : 4); ++i) v[i] = pts.number();
          if (cubic) f.cubic(v[0], v[1], v[2], v[3], v[4], v[5]);
          else f.quadratic(v[0], v[1], v[2], v[3]);
        }
      }
    }
    if (figure->attr("IsClosed") == "true") f.close();
  }
}

class PageWalker {
 public:
  PageWalker(W2dSink& sink, XpsPageStats& stats, const XpsPartReader& parts)
      : m_sink(sink), m_stats(stats), m_parts(parts) {}

  void element(const DwfXmlElement& e, const Matrix& outer) {
    gatherResources(e);
    Matrix m = outer;
    if (auto own = ownTransform(e)) m = own->then(outer);
    // A clip holds for the element and what it holds; the innermost one
    // is kept (the sink shows one outline at a time).
    const W2dRendition::Outline before = m_clip;
    if (W2dRendition::Outline clip = clipOf(e, m)) m_clip = clip;
    if (e.name == "Path") path(e, m);
    else if (e.name == "Glyphs") glyphs(e, m);
    else
      for (const auto& c : e.children) element(*c, m);
    m_clip = before;
  }

 private:
  /// The keyed entries of the element's resource dictionaries, its own
  /// and those it reads from other parts; later keys replace earlier ones.
 public:
  void gatherResources(const DwfXmlElement& e) {
    for (const auto& c : e.children) {
      if (c->name != e.name + ".Resources") continue;
      for (const auto& d : c->children) {
        if (d->name != "ResourceDictionary") continue;
        if (d->has("Source")) remoteDictionary(d->attr("Source"));
        for (const auto& entry : d->children)
          if (entry->has("Key")) m_resources[entry->attr("Key")] = entry.get();
      }
    }
  }

 private:
  void remoteDictionary(const std::string& source) {
    if (!m_parts || m_remote.size() >= 64) return;
    std::vector<std::uint8_t> bytes;
    try {
      bytes = m_parts(source);
    } catch (const std::exception&) {
      return;
    }
    // A dictionary part that cannot be read names nothing; the page goes on.
    try {
      m_remote.push_back(parseDwfXml(std::string(bytes.begin(), bytes.end())));
    } catch (const DwfToolkitError&) {
      return;
    }
    for (const auto& entry : m_remote.back()->children)
      if (entry->has("Key")) m_resources[entry->attr("Key")] = entry.get();
  }
  /// The entry an attribute value "{StaticResource key}" names; null for
  /// any other value or an unknown key.
  const DwfXmlElement* resource(const std::string& value) const {
    static const std::string prefix = "{StaticResource ";
    if (value.rfind(prefix, 0) != 0 || value.back() != '}') return nullptr;
    std::string key = value.substr(prefix.size(), value.size() - prefix.size() - 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    const auto it = m_resources.find(key);
    return it == m_resources.end() ? nullptr : it->second;
  }
  /// The element's RenderTransform, as attribute, resource or property
  /// element.
  std::optional<Matrix> ownTransform(const DwfXmlElement& e) const {
    if (e.has("RenderTransform")) {
      if (const DwfXmlElement* t = resource(e.attr("RenderTransform"))) return matrixOf(t->attr("Matrix"));
      return matrixOf(e.attr("RenderTransform"));
    }
    for (const auto& c : e.children)
      if (c->name == e.name + ".RenderTransform")
        if (const DwfXmlElement* t = c->child("MatrixTransform")) return matrixOf(t->attr("Matrix"));
    return std::nullopt;
  }
  /// The brush element behind an attribute or property element; null
  /// for a plain colour or none.
  const DwfXmlElement* brushElement(const DwfXmlElement& e, const std::string& what) const {
    if (e.has(what)) return resource(e.attr(what));
    for (const auto& c : e.children)
      if (c->name == e.name + "." + what && !c->children.empty()) return c->children.front().get();
    return nullptr;
  }
  /// A brush's colour: a solid brush's own, a gradient's stops mixed
  /// evenly; pictures and visuals have none.
  std::optional<std::array<std::uint8_t, 4>> brush(const DwfXmlElement& e, const std::string& what) const {
    if (e.has(what) && !resource(e.attr(what))) return colourOf(e.attr(what));
    const DwfXmlElement* b = brushElement(e, what);
    if (!b) return std::nullopt;
    if (b->name == "SolidColorBrush") return colourOf(b->attr("Color"));
    if (b->name != "LinearGradientBrush" && b->name != "RadialGradientBrush") return std::nullopt;
    std::vector<const DwfXmlElement*> stops;
    b->collect("GradientStop", stops);
    double sum[4] = {0, 0, 0, 0};
    int n = 0;
    for (const DwfXmlElement* stop : stops)
      if (const auto c = colourOf(stop->attr("Color"))) {
        for (int i = 0; i < 4; ++i) sum[i] += (*c)[std::size_t(i)];
        ++n;
      }
    if (n == 0) return std::nullopt;
    std::array<std::uint8_t, 4> mean{};
    for (int i = 0; i < 4; ++i) mean[std::size_t(i)] = std::uint8_t(std::lround(sum[i] / n));
    return mean;
  }
  /// The picture part of an image brush that fills the element; empty
  /// when there is none.
  std::string pictureFill(const DwfXmlElement& e) const {
    const DwfXmlElement* b = brushElement(e, "Fill");
    return b && b->name == "ImageBrush" ? b->attr("ImageSource") : std::string();
  }
  /// A geometry attribute: path data, or a geometry resource.
  void geometry(const std::string& value, Figures& f) const {
    if (const DwfXmlElement* g = resource(value)) return readFigures(*g, f);
    readPathData(value, f);
  }
  void picture(const std::string& source, const std::vector<std::vector<W2dPoint>>& chains) {
    std::vector<std::uint8_t> bytes;
    if (!source.empty() && source[0] != '{' && m_parts) {
      try {
        bytes = m_parts(source);
      } catch (const std::exception&) {
        bytes.clear();
      }
    }
    if (bytes.empty()) return void(++m_stats.picturesLeftOut);
    W2dImage image;
    image.min = {1e300, 1e300}, image.max = {-1e300, -1e300};
    for (const auto& chain : chains)
      for (const W2dPoint& p : chain) {
        image.min.x = std::min(image.min.x, p.x), image.min.y = std::min(image.min.y, p.y);
        image.max.x = std::max(image.max.x, p.x), image.max.y = std::max(image.max.y, p.y);
      }
    image.file = bytes.data(), image.fileSize = bytes.size();
    image.viewport = m_clip;
    ++m_stats.pictures;
    m_sink.image(image);
  }
  /// The element's Clip geometry, as attribute or property element, as an
  /// outline on the sink; null without one.
  W2dRendition::Outline clipOf(const DwfXmlElement& e, const Matrix& m) const {
    Figures f;
    if (e.has("Clip")) geometry(e.attr("Clip"), f);
    for (const auto& c : e.children)
      if (c->name == e.name + ".Clip")
        for (const auto& g : c->children) readFigures(*g, f);
    auto outline = std::make_shared<std::vector<std::vector<W2dPoint>>>();
    for (const Figure& figure : f.figures) {
      std::vector<W2dPoint> contour;
      for (const auto& [x, y] : figure.points) contour.push_back(onSink(m, x, y));
      if (contour.size() > 2) outline->push_back(std::move(contour));
    }
    return outline->empty() ? W2dRendition::Outline() : outline;
  }
  W2dPoint onSink(const Matrix& m, double x, double y) const {
    const W2dPoint p = m.apply(x, y);
    return {p.x * kScale, (m_height - p.y) * kScale};
  }
  W2dRendition stateOf(const std::array<std::uint8_t, 4>& c, double opacity) const {
    W2dRendition s;
    s.viewport = m_clip;
    s.r = c[0], s.g = c[1], s.b = c[2], s.a = std::uint8_t(std::clamp(c[3] * opacity, 0.0, 255.0));
    return s;
  }
  /// How much the map stretches lengths (the mean of its axes).
  static double stretch(const Matrix& m) {
    return (std::hypot(m.m11, m.m12) + std::hypot(m.m21, m.m22)) / 2;
  }

  void path(const DwfXmlElement& e, const Matrix& m) {
    Figures f;
    if (e.has("Data")) geometry(e.attr("Data"), f);
    for (const auto& c : e.children)
      if (c->name == "Path.Data")
        for (const auto& g : c->children) readFigures(*g, f);
    m_stats.arcs += f.arcs;
    const double opacity = std::clamp(numberOf(e.attr("Opacity"), 1.0), 0.0, 1.0);
    const auto fill = brush(e, "Fill"), stroke = brush(e, "Stroke");
    const std::string source = pictureFill(e);
    std::vector<std::vector<W2dPoint>> chains;
    for (const Figure& figure : f.figures) {
      std::vector<W2dPoint> chain;
      for (const auto& [x, y] : figure.points) chain.push_back(onSink(m, x, y));
      if (figure.closed && chain.size() > 1) chain.push_back(chain.front());
      if (chain.size() > 1) chains.push_back(std::move(chain));
    }
    if (chains.empty()) return;
    if (!source.empty()) picture(source, chains);
    if (!fill && !stroke) return;
    ++m_stats.paths;
    if (fill) {
      W2dRendition s = stateOf(*fill, opacity);
      s.fill = true;
      m_sink.polygon(chains, s);
    }
    if (stroke) {
      W2dRendition s = stateOf(*stroke, opacity);
      s.lineWeight = std::int32_t(std::lround(numberOf(e.attr("StrokeThickness"), 1.0) * stretch(m) * kScale));
      for (const auto& chain : chains) m_sink.polyline(chain, s);
    }
  }

  void glyphs(const DwfXmlElement& e, const Matrix& m) {
    std::string text = e.attr("UnicodeString");
    if (text.rfind("{}", 0) == 0) text.erase(0, 2);
    if (text.empty()) return;
    const auto fill = brush(e, "Fill");
    W2dRendition s = stateOf(fill ? *fill : std::array<std::uint8_t, 4>{0, 0, 0, 255}, 1.0);
    const double em = numberOf(e.attr("FontRenderingEmSize"), 0.0);
    // Bold and italic as the page simulates them (bit 1 bold, 2 italic).
    const std::string& simulated = e.attr("StyleSimulations");
    if (simulated == "BoldSimulation") s.fontStyle = 1;
    else if (simulated == "ItalicSimulation") s.fontStyle = 2;
    else if (simulated == "BoldItalicSimulation") s.fontStyle = 3;
    s.fontHeight = std::int32_t(std::lround(std::clamp(em * stretch(m) * kScale, 0.0, 1e9)));
    // The page's y runs down: a run along +x turns counter-clockwise by
    // minus the map's angle.
    const double turn = -std::atan2(m.m12, m.m11);
    s.fontRotation = std::uint16_t(std::lround(std::fmod(turn / kTurn * 65536.0 + 65536.0, 65536.0)) & 0xFFFF);
    Numbers x(e.attr("OriginX", "0")), y(e.attr("OriginY", "0"));
    const double ox = x.number();
    ++m_stats.glyphs;
    m_sink.text(onSink(m, ox, y.number()), utf8ToWide(text), s);
  }

  static std::wstring utf8ToWide(const std::string& s) {
    std::wstring out;
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
      std::uint32_t v = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra && i + std::size_t(k) < s.size(); ++k) v = v << 6 | (s[i + std::size_t(k)] & 0x3F);
      out.push_back(wchar_t(v));
      i += std::size_t(extra) + 1;
    }
    return out;
  }

 public:
  double m_height = 0;

 private:
  W2dSink& m_sink;
  XpsPageStats& m_stats;
  const XpsPartReader& m_parts;
  W2dRendition::Outline m_clip;
  std::map<std::string, const DwfXmlElement*> m_resources;
  std::vector<std::unique_ptr<DwfXmlElement>> m_remote;  // dictionaries read from other parts
};

}  // namespace dwfxpspage

XpsPageStats decodeXpsPage(const std::string& xml, W2dSink& sink, const XpsPartReader& parts) {
  const auto root = parseDwfXml(xml);
  if (root->name != "FixedPage") dwfxpspage::bad("the page's root is no FixedPage");
  XpsPageStats stats;
  stats.width = dwfxpspage::numberOf(root->attr("Width"), 0.0);
  stats.height = dwfxpspage::numberOf(root->attr("Height"), 0.0);
  if (!(stats.width > 0 && stats.height > 0 && stats.width < 1e7 && stats.height < 1e7))
    dwfxpspage::bad("the page has no size");
  dwfxpspage::PageWalker walker(sink, stats, parts);
  walker.m_height = stats.height;
  walker.gatherResources(*root);
  for (const auto& c : root->children) walker.element(*c, dwfxpspage::Matrix());
  return stats;
}

}  // namespace KV_DWF_IMPORT

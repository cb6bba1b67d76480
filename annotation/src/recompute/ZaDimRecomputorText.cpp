// The dimension text: the primary value with its prefix and suffix,
// sub-units, limits or tolerances, the alternate value in brackets and the
// user's template around it, written as MText contents.
#include "annotation/recompute/ZaDimRecomputor.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "runtime/text/ZaDToStr.h"

namespace za_dim_text {
ZaString heightCode(double h) { return zaDToStr(h, 'f', 6, 0); }

/// "{\H<h>;<body>}" when the factor is not 1.
ZaString scaledBlock(const ZaString& body, double factor, double textHeight) {
  // The negated comparison also returns the body unchanged for a NaN factor. A factor of 0.5 on a
  // text height of 2 sets height 1, and the braces end that height with the body.
  if (!(std::fabs(factor - 1.0) > 1e-10)) return body;
  ZaString out;
  out.format(L"{\\H%ls;%ls}", heightCode(factor * textHeight).c_str(), body.c_str());
  return out;
}

// The linear unit and the fraction stacking that the formatting takes for the alternate value.
struct Alternate {
  short unit;
  short stacking;
};

// The alternate unit setting folds unit and stacking into one number, which is taken apart here: 4
// and 6 both mean unit 4, but 4 keeps the stacking of the style while 6 forces stacking 2. The
// pair 5 and 7 does the same for unit 5.
Alternate mapAltUnit(short altu, short lunit, short frac) {
  switch (altu) {
    case 1: return {1, 2};
    // Settings 2 and 8 depend on the primary unit as well: 2 turns into 6 when the primary unit is
    // 6, and 8 turns into 2 when the primary unit is 2.
    case 2: return {short(lunit == 6 ? 6 : 2), 2};
    case 3: return {3, 2};
    case 4: return {4, frac};
    case 5: return {5, frac};
    case 6: return {4, 2};
    case 7: return {5, 2};
    case 8: return {short(lunit == 2 ? 2 : 6), 2};
    default: return {altu, 2};
  }
}

/// Prefix and suffix of `post` around its placeholder.
struct PostParts {
  ZaString prefix, suffix;
  bool placeholder = false;
};

PostParts splitPost(const ZaString& post, bool primary) {
  PostParts parts;
  int at = -1;
  if (primary && post.find(L"<>") >= 0) at = post.find(L"[]") >= 0 ? post.find(L"[]") : post.find(L"<>");
  else if (!primary && post.find(L"[]") >= 0) at = post.find(L"[]");
  if (at >= 0) {
    parts.prefix = post.left(at);
    // Both placeholders are two characters long, hence the step of 2: "a<>b" for the primary value
    // gives the prefix "a" and the suffix "b".
    parts.suffix = post.mid(at + 2);
    parts.placeholder = true;
  } else {
    // A string with no placeholder of its own kind is a plain suffix, so "mm" ends up behind the
    // value.
    parts.suffix = post;
    // An alternate string with just the primary placeholder is not split, yet counts as having
    // one, which keeps its suffix behind the tolerance and not in front of it.
    parts.placeholder = !primary && post.find(L"<>") >= 0;
  }
  return parts;
}
}  // namespace za_dim_text

// Builds one value, primary or alternate, in three steps: the value or its stacked limits, the
// tolerance, then prefix and suffix around them. The caller never sets limits and tolerance
// together.
void ZaDimRecomputor::formatDimStrWithLimsAndTols(ZaString& text, bool limits, bool tolerance, double value,
                                                  short unit, double lowerTol, double upperTol, short tolZin,
                                                  double tolHeightFactor, short tolPrecision, double rnd,
                                                  wchar_t decSep, short fracStyle, double textHeight, short zin,
                                                  short precision, ZaString post, bool primary, bool altOn) {
  namespace t = za_dim_text;
  const t::PostParts parts = t::splitPost(post, primary);
  ZaString sep;
  sep += decSep ? decSep : L'.';
  ZaString valueText;
  if (limits) {
    ZaString lower, upper;
    // Both tolerances are distances from the value: 10 with a lower of 0.2 and an upper of 0.3
    // gives 9.8 and 10.3. Limits use the precision and zero suppression of the tolerances, not
    // those of the value.
    formatDimStr(lower, value - lowerTol, unit, tolPrecision, rnd, tolZin, decSep, fracStyle, true, false, 1.0);
    formatDimStr(upper, value + upperTol, unit, tolPrecision, rnd, tolZin, decSep, fracStyle, true, false, 1.0);
    // The stack holds the upper limit first. With m_dimtaln set, a tilde and the decimal separator
    // take the place of the caret, so the two numbers line up at the separator.
    if (m_dimtaln) valueText = ZaString(L"\\S") + upper + L"~" + sep + lower + L";";
    else valueText.format(L"\\S%ls^%ls;", upper.c_str(), lower.c_str());
    // The height factor is applied once around the whole stack, which is why the two calls above
    // pass 1.0.
    valueText = t::scaledBlock(valueText, tolHeightFactor, textHeight);
  } else {
    formatDimStr(valueText, value, unit, precision, rnd, zin, decSep, fracStyle, false, false, tolHeightFactor);
  }
  ZaString tolText;
  if (tolerance) {
    // Equal tolerances are written as one plus-minus value, different ones as a stack.
    if (std::fabs(lowerTol - upperTol) < 1e-14) {
      ZaString tol;
      // The rounding is 0 here because the rounding step of the style is meant for the value and
      // could wipe out a small tolerance.
      formatDimStr(tol, lowerTol, unit, tolPrecision, 0, tolZin, decSep, fracStyle, false, true, 1.0);
      tolText = ZaString(L"%%p") + tol;
      // A suffix given without placeholder belongs to each number: "mm" yields 10mm%%p0.1mm,
      // whereas "<>mm" yields 10%%p0.1mm.
      if (!parts.placeholder) tolText += parts.suffix;
    } else {
      ZaString up, lo;
      // The numbers are formatted without their sign, since the sign lambda puts it in front.
      formatDimStr(up, std::fabs(upperTol), unit, tolPrecision, 0, tolZin, decSep, fracStyle, true, false, 1.0);
      formatDimStr(lo, std::fabs(lowerTol), unit, tolPrecision, 0, tolZin, decSep, fracStyle, true, false, 1.0);
      if (!parts.placeholder && !parts.suffix.isEmpty()) {
        if (!up.isEmpty()) up += parts.suffix;
        if (!lo.isEmpty()) lo += parts.suffix;
      }
      const bool metric = m_database && ZaDbDatabaseImpl::getImpl(m_database)->getMEASUREMENT() != ZaDb::kEnglish;
      const auto sign = [&](double v, bool upper) -> ZaString {
        // A zero deviation gets a blank for its sign in metric drawings; in English ones, or
        // without a database, it keeps the sign.
        if (std::fabs(v) <= 1e-11 && metric) return ZaString(L" ");
        if (upper) return ZaString(v < 0 ? L"-" : L"+");
        // The lower tolerance counts downwards, so a positive one shows a minus and a negative one
        // a plus.
        return ZaString(v < 0 ? L"+" : L"-");
      };
      const ZaString mid = m_dimtaln ? ZaString(L"~") + sep : ZaString(L"^");
      // An upper of 0.2 and a lower of 0.1 give "\S+0.2^-0.1;".
      tolText = ZaString(L"\\S") + sign(upperTol, true) + up + mid + sign(lowerTol, false) + lo + L";";
    }
    tolText = t::scaledBlock(tolText, tolHeightFactor, textHeight);
  }
  ZaString suffix = parts.suffix;
  if (!tolText.isEmpty()) {
    // A plain suffix sits between value and tolerance, while with a placeholder the suffix closes
    // the whole text.
    if (!parts.placeholder && !suffix.isEmpty()) text = valueText + suffix + tolText;
    else text = parts.prefix + valueText + tolText + suffix;
    return;
  }
  // A closing "\X" starts the part below the dimension line; without alternate units nothing would
  // follow it, so it is taken off.
  if (!altOn && suffix.getLength() >= 2 && suffix.right(2) == L"\\X") suffix.replace(L"\\X", L"");
  text = parts.prefix + valueText + suffix;
}

// Formats the primary value, then the alternate one if asked for, and fits both into the user's
// template.
void ZaDimRecomputor::formatDimStrWithAltUnits(ZaString& text, ZaDbDimStyleTableRecord* style) {
  namespace t = za_dim_text;
  const bool tol = getDimtol(style);
  // Tolerances win when the style has both switched on.
  const bool limits = getDimlim(style) && !tol;
  const double tm = getDimtm(style), tp = getDimtp(style), txt = getDimtxt(style), tfac = getDimtfac(style);
  const wchar_t dsep = wchar_t(getDimdsep(style));
  const short frac = getDimfrac(style);
  const short dec = std::max<short>(getDimdec(style), 0);
  const int templ = m_dimensionText.find(L"<>");
  // A user text without the "<>" placeholder replaces the measured text completely; just the
  // alignment code at the end is still added.
  if (!m_dimensionText.isEmpty() && templ < 0) {
    text = m_dimensionText;
  } else {
    double value = m_measurement;
    ZaString post = getDimpost(style);
    const double mzf = getDimmzf(style);
    const short lunit = getDimlunit(style);
    // For a positive factor the last comparison means a measurement below 1. With a factor of 100
    // and the sub-unit suffix "cm", 0.5 is written as 50cm.
    if (!getDimmzs(style).isEmpty() && (lunit == 2 || lunit == 6) && getDimzin(style) != 0 && mzf > m_measurement * mzf) {
      const int at = post.find(L"<>");
      // The prefix is kept and the sub-unit suffix takes the place of the normal one.
      post = (at >= 0 ? post.left(at) : ZaString()) + L"<>" + getDimmzs(style);
      value = m_measurement * mzf;
    }
    formatDimStrWithLimsAndTols(text, limits, tol, value, lunit, tm, tp, getDimtzin(style), tfac, getDimtdec(style),
                                getDimrnd(style), dsep, frac, txt, getDimzin(style), dec, post, true,
                                getDimalt(style));
    // A "[]" in the user's text asks for the alternate value even when the style has it switched
    // off.
    const bool altSlot = m_dimensionText.find(L"[]") >= 0;
    ZaString piece;
    if (getDimalt(style) || altSlot) {
      const t::Alternate alt = t::mapAltUnit(getDimaltu(style), lunit, frac);
      const double altf = getDimaltf(style);
      ZaString altText;
      // The alternate value starts from the plain measurement, not from a value already turned
      // into sub-units, and its tolerances are scaled by the same factor.
      formatDimStrWithLimsAndTols(altText, limits, tol, altf * m_measurement, alt.unit, altf * tm, tp * altf,
                                  getDimalttz(style), tfac, getDimalttd(style), getDimaltrnd(style), dsep,
                                  alt.stacking, txt, getDimaltz(style), short(getDimaltd(style)),
                                  getDimapost(style), false, getDimalt(style));
      ZaString open = L"[", close = L"]";
      if (limits || (tol && std::fabs(tm - tp) > 1e-10)) {
        // Brackets around stacked numbers must span two lines, hence the larger height: text
        // height 2.5 and factor 0.5 give 3. The codes before it switch overline and underline off
        // for the bracket.
        const ZaString h = t::heightCode(txt * 2.4 * tfac);
        open.format(L"{\\o\\l\\H%ls;[}", h.c_str());
        close.format(L"{\\o\\l\\H%ls;]}", h.c_str());
      }
      piece = ZaString(L" ") + open + altText + close;
      if (!altSlot) text += piece;
    }
    // The template position is still valid because it refers to m_dimensionText, which has not
    // changed: "R <> typ" with 10 becomes "R 10 typ".
    if (templ >= 0) text = m_dimensionText.left(templ) + text + m_dimensionText.mid(templ + 2);
    if (altSlot) {
      // The slot is searched again in the finished text, since inserting the primary value has
      // shifted it.
      const int at = text.find(L"[]");
      if (at >= 0) text = text.left(at) + piece + text.mid(at + 2);
    }
  }
  // The code has to stand at the very front to apply to the whole text; 0 needs none.
  if (const int tolj = getDimtolj(style)) {
    ZaString code;
    code.format(L"\\A%i;", tolj);
    text = code + text;
  }
}

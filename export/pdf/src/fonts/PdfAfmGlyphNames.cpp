// Unicode values of the glyph names that the metric files of the standard
// Latin fonts use, after the Adobe Glyph List (names sorted bytewise), and
// of the "uniXXXX" and "uXXXX" names.
#include "pdf/fonts/PdfAfmReader.h"

#include <algorithm>
#include <iterator>

namespace KV_PDF {

namespace pdf_afm_glyph_detail {
// One entry of the lookup table that pdfGlyphUnicode searches by halving. The entries must stay in
// byte order of their names: digits before capitals, capitals before small letters, and a name
// before its longer forms. So "AE" comes before "Aacute", "H18533" before "Hbar", and "omega"
// before "omega1" and "omegatonos". An entry put in the wrong place may never be found, and it can
// also hide its neighbours, with no error at build time or at run time.
struct GlyphName {
  // Points to a string literal, which lives as long as the program. The search wraps it in a
  // string_view, because comparing the bare pointers would compare addresses and not the letters.
  const char* name;
  // The values follow the Adobe list even where another choice looks natural: "Delta" gives the
  // increment sign 0x2206 and not the Greek letter 0x0394, and "mu" gives the micro sign 0x00B5
  // and not 0x03BC. Changing them changes the text that these glyphs stand for. No entry has the
  // value 0, which leaves 0 free to mean that a name is unknown. The table goes no higher than
  // 0xFB04, but names with hexadecimal digits can reach 0x10FFFF, so 16 bits would not be enough
  // for the result.
  std::uint32_t unicode;
};

// clang-format off
constexpr GlyphName kGlyphNames[] = {
    {"A", 0x0041}, {"AE", 0x00C6}, {"AEacute", 0x01FC}, {"Aacute", 0x00C1}, {"Abreve", 0x0102},
    {"Acircumflex", 0x00C2}, {"Adieresis", 0x00C4}, {"Agrave", 0x00C0}, {"Alpha", 0x0391},
    {"Alphatonos", 0x0386}, {"Amacron", 0x0100}, {"Aogonek", 0x0104}, {"Aring", 0x00C5}, {"Aringacute", 0x01FA},
    {"Atilde", 0x00C3}, {"B", 0x0042}, {"Beta", 0x0392}, {"C", 0x0043}, {"Cacute", 0x0106}, {"Ccaron", 0x010C},
    {"Ccedilla", 0x00C7}, {"Ccircumflex", 0x0108}, {"Cdotaccent", 0x010A}, {"Chi", 0x03A7}, {"D", 0x0044},
    {"Dcaron", 0x010E}, {"Dcroat", 0x0110}, {"Delta", 0x2206}, {"E", 0x0045}, {"Eacute", 0x00C9},
    {"Ebreve", 0x0114}, {"Ecaron", 0x011A}, {"Ecircumflex", 0x00CA}, {"Edieresis", 0x00CB},
    {"Edotaccent", 0x0116}, {"Egrave", 0x00C8}, {"Emacron", 0x0112}, {"Eng", 0x014A}, {"Eogonek", 0x0118},
    {"Epsilon", 0x0395}, {"Epsilontonos", 0x0388}, {"Eta", 0x0397}, {"Etatonos", 0x0389}, {"Eth", 0x00D0},
    {"Euro", 0x20AC}, {"F", 0x0046}, {"G", 0x0047}, {"Gamma", 0x0393}, {"Gbreve", 0x011E},
    {"Gcircumflex", 0x011C}, {"Gcommaaccent", 0x0122}, {"Gdotaccent", 0x0120}, {"H", 0x0048}, {"H18533", 0x25CF},
    {"H18543", 0x25AA}, {"H18551", 0x25AB}, {"Hbar", 0x0126}, {"Hcircumflex", 0x0124}, {"I", 0x0049},
    {"IJ", 0x0132}, {"Iacute", 0x00CD}, {"Ibreve", 0x012C}, {"Icircumflex", 0x00CE}, {"Idieresis", 0x00CF},
    {"Idotaccent", 0x0130}, {"Ifraktur", 0x2111}, {"Igrave", 0x00CC}, {"Imacron", 0x012A}, {"Iogonek", 0x012E},
    {"Iota", 0x0399}, {"Iotadieresis", 0x03AA}, {"Iotatonos", 0x038A}, {"Itilde", 0x0128}, {"J", 0x004A},
    {"Jcircumflex", 0x0134}, {"K", 0x004B}, {"Kappa", 0x039A}, {"Kcommaaccent", 0x0136}, {"L", 0x004C},
    {"Lacute", 0x0139}, {"Lambda", 0x039B}, {"Lcaron", 0x013D}, {"Lcommaaccent", 0x013B}, {"Ldot", 0x013F},
    {"Lslash", 0x0141}, {"M", 0x004D}, {"Mu", 0x039C}, {"N", 0x004E}, {"Nacute", 0x0143}, {"Ncaron", 0x0147},
    {"Ncommaaccent", 0x0145}, {"Ntilde", 0x00D1}, {"Nu", 0x039D}, {"O", 0x004F}, {"OE", 0x0152},
    {"Oacute", 0x00D3}, {"Obreve", 0x014E}, {"Ocircumflex", 0x00D4}, {"Odieresis", 0x00D6}, {"Ograve", 0x00D2},
    {"Ohungarumlaut", 0x0150}, {"Omacron", 0x014C}, {"Omegatonos", 0x038F}, {"Omicron", 0x039F},
    {"Omicrontonos", 0x038C}, {"Oslash", 0x00D8}, {"Oslashacute", 0x01FE}, {"Otilde", 0x00D5}, {"P", 0x0050},
    {"Phi", 0x03A6}, {"Pi", 0x03A0}, {"Psi", 0x03A8}, {"Q", 0x0051}, {"R", 0x0052}, {"Racute", 0x0154},
    {"Rcaron", 0x0158}, {"Rcommaaccent", 0x0156}, {"Rfraktur", 0x211C}, {"Rho", 0x03A1}, {"S", 0x0053},
    {"SF010000", 0x250C}, {"SF020000", 0x2514}, {"SF030000", 0x2510}, {"SF040000", 0x2518}, {"SF050000", 0x253C},
    {"SF060000", 0x252C}, {"SF070000", 0x2534}, {"SF080000", 0x251C}, {"SF090000", 0x2524}, {"SF100000", 0x2500},
    {"SF110000", 0x2502}, {"SF190000", 0x2561}, {"SF200000", 0x2562}, {"SF210000", 0x2556}, {"SF220000", 0x2555},
    {"SF230000", 0x2563}, {"SF240000", 0x2551}, {"SF250000", 0x2557}, {"SF260000", 0x255D}, {"SF270000", 0x255C},
    {"SF280000", 0x255B}, {"SF360000", 0x255E}, {"SF370000", 0x255F}, {"SF380000", 0x255A}, {"SF390000", 0x2554},
    {"SF400000", 0x2569}, {"SF410000", 0x2566}, {"SF420000", 0x2560}, {"SF430000", 0x2550}, {"SF440000", 0x256C},
    {"SF450000", 0x2567}, {"SF460000", 0x2568}, {"SF470000", 0x2564}, {"SF480000", 0x2565}, {"SF490000", 0x2559},
    {"SF500000", 0x2558}, {"SF510000", 0x2552}, {"SF520000", 0x2553}, {"SF530000", 0x256B}, {"SF540000", 0x256A},
    {"Sacute", 0x015A}, {"Scaron", 0x0160}, {"Scedilla", 0x015E}, {"Scircumflex", 0x015C},
    {"Scommaaccent", 0x0218}, {"Sigma", 0x03A3}, {"T", 0x0054}, {"Tau", 0x03A4}, {"Tbar", 0x0166},
    {"Tcaron", 0x0164}, {"Tcommaaccent", 0x0162}, {"Theta", 0x0398}, {"Thorn", 0x00DE}, {"U", 0x0055},
    {"Uacute", 0x00DA}, {"Ubreve", 0x016C}, {"Ucircumflex", 0x00DB}, {"Udieresis", 0x00DC}, {"Ugrave", 0x00D9},
    {"Uhungarumlaut", 0x0170}, {"Umacron", 0x016A}, {"Uogonek", 0x0172}, {"Upsilon", 0x03A5},
    {"Upsilondieresis", 0x03AB}, {"Upsilontonos", 0x038E}, {"Uring", 0x016E}, {"Utilde", 0x0168}, {"V", 0x0056},
    {"W", 0x0057}, {"Wacute", 0x1E82}, {"Wcircumflex", 0x0174}, {"Wdieresis", 0x1E84}, {"Wgrave", 0x1E80},
    {"X", 0x0058}, {"Xi", 0x039E}, {"Y", 0x0059}, {"Yacute", 0x00DD}, {"Ycircumflex", 0x0176},
    {"Ydieresis", 0x0178}, {"Ygrave", 0x1EF2}, {"Z", 0x005A}, {"Zacute", 0x0179}, {"Zcaron", 0x017D},
    {"Zdotaccent", 0x017B}, {"Zeta", 0x0396}, {"a", 0x0061}, {"aacute", 0x00E1}, {"abreve", 0x0103},
    {"acircumflex", 0x00E2}, {"acute", 0x00B4}, {"adieresis", 0x00E4}, {"ae", 0x00E6}, {"aeacute", 0x01FD},
    {"afii00208", 0x2015}, {"afii10017", 0x0410}, {"afii10018", 0x0411}, {"afii10019", 0x0412},
    {"afii10020", 0x0413}, {"afii10021", 0x0414}, {"afii10022", 0x0415}, {"afii10023", 0x0401},
    {"afii10024", 0x0416}, {"afii10025", 0x0417}, {"afii10026", 0x0418}, {"afii10027", 0x0419},
    {"afii10028", 0x041A}, {"afii10029", 0x041B}, {"afii10030", 0x041C}, {"afii10031", 0x041D},
    {"afii10032", 0x041E}, {"afii10033", 0x041F}, {"afii10034", 0x0420}, {"afii10035", 0x0421},
    {"afii10036", 0x0422}, {"afii10037", 0x0423}, {"afii10038", 0x0424}, {"afii10039", 0x0425},
    {"afii10040", 0x0426}, {"afii10041", 0x0427}, {"afii10042", 0x0428}, {"afii10043", 0x0429},
    {"afii10044", 0x042A}, {"afii10045", 0x042B}, {"afii10046", 0x042C}, {"afii10047", 0x042D},
    {"afii10048", 0x042E}, {"afii10049", 0x042F}, {"afii10050", 0x0490}, {"afii10051", 0x0402},
    {"afii10052", 0x0403}, {"afii10053", 0x0404}, {"afii10054", 0x0405}, {"afii10055", 0x0406},
    {"afii10056", 0x0407}, {"afii10057", 0x0408}, {"afii10058", 0x0409}, {"afii10059", 0x040A},
    {"afii10060", 0x040B}, {"afii10061", 0x040C}, {"afii10062", 0x040E}, {"afii10065", 0x0430},
    {"afii10066", 0x0431}, {"afii10067", 0x0432}, {"afii10068", 0x0433}, {"afii10069", 0x0434},
    {"afii10070", 0x0435}, {"afii10071", 0x0451}, {"afii10072", 0x0436}, {"afii10073", 0x0437},
    {"afii10074", 0x0438}, {"afii10075", 0x0439}, {"afii10076", 0x043A}, {"afii10077", 0x043B},
    {"afii10078", 0x043C}, {"afii10079", 0x043D}, {"afii10080", 0x043E}, {"afii10081", 0x043F},
    {"afii10082", 0x0440}, {"afii10083", 0x0441}, {"afii10084", 0x0442}, {"afii10085", 0x0443},
    {"afii10086", 0x0444}, {"afii10087", 0x0445}, {"afii10088", 0x0446}, {"afii10089", 0x0447},
    {"afii10090", 0x0448}, {"afii10091", 0x0449}, {"afii10092", 0x044A}, {"afii10093", 0x044B},
    {"afii10094", 0x044C}, {"afii10095", 0x044D}, {"afii10096", 0x044E}, {"afii10097", 0x044F},
    {"afii10098", 0x0491}, {"afii10099", 0x0452}, {"afii10100", 0x0453}, {"afii10101", 0x0454},
    {"afii10102", 0x0455}, {"afii10103", 0x0456}, {"afii10104", 0x0457}, {"afii10105", 0x0458},
    {"afii10106", 0x0459}, {"afii10107", 0x045A}, {"afii10108", 0x045B}, {"afii10109", 0x045C},
    {"afii10110", 0x045E}, {"afii10145", 0x040F}, {"afii10193", 0x045F}, {"afii10846", 0x04D9},
    {"afii61248", 0x2105}, {"afii61289", 0x2113}, {"afii61352", 0x2116}, {"agrave", 0x00E0}, {"aleph", 0x2135},
    {"alpha", 0x03B1}, {"alphatonos", 0x03AC}, {"amacron", 0x0101}, {"ampersand", 0x0026}, {"angle", 0x2220},
    {"angleleft", 0x2329}, {"angleright", 0x232A}, {"aogonek", 0x0105}, {"approxequal", 0x2248},
    {"aring", 0x00E5}, {"aringacute", 0x01FB}, {"arrowboth", 0x2194}, {"arrowdblboth", 0x21D4},
    {"arrowdbldown", 0x21D3}, {"arrowdblleft", 0x21D0}, {"arrowdblright", 0x21D2}, {"arrowdblup", 0x21D1},
    {"arrowdown", 0x2193}, {"arrowleft", 0x2190}, {"arrowright", 0x2192}, {"arrowup", 0x2191},
    {"arrowupdn", 0x2195}, {"arrowupdnbse", 0x21A8}, {"asciicircum", 0x005E}, {"asciitilde", 0x007E},
    {"asterisk", 0x002A}, {"asteriskmath", 0x2217}, {"at", 0x0040}, {"atilde", 0x00E3}, {"b", 0x0062},
    {"backslash", 0x005C}, {"bar", 0x007C}, {"beta", 0x03B2}, {"block", 0x2588}, {"braceleft", 0x007B},
    {"braceright", 0x007D}, {"bracketleft", 0x005B}, {"bracketright", 0x005D}, {"breve", 0x02D8},
    {"brokenbar", 0x00A6}, {"bullet", 0x2022}, {"c", 0x0063}, {"cacute", 0x0107}, {"caron", 0x02C7},
    {"carriagereturn", 0x21B5}, {"ccaron", 0x010D}, {"ccedilla", 0x00E7}, {"ccircumflex", 0x0109},
    {"cdotaccent", 0x010B}, {"cedilla", 0x00B8}, {"cent", 0x00A2}, {"chi", 0x03C7}, {"circle", 0x25CB},
    {"circlemultiply", 0x2297}, {"circumflex", 0x02C6}, {"club", 0x2663}, {"colon", 0x003A}, {"comma", 0x002C},
    {"congruent", 0x2245}, {"copyright", 0x00A9}, {"currency", 0x00A4}, {"d", 0x0064}, {"dagger", 0x2020},
    {"daggerdbl", 0x2021}, {"dcaron", 0x010F}, {"dcroat", 0x0111}, {"degree", 0x00B0}, {"delta", 0x03B4},
    {"diamond", 0x2666}, {"dieresis", 0x00A8}, {"dieresistonos", 0x0385}, {"divide", 0x00F7},
    {"dkshade", 0x2593}, {"dnblock", 0x2584}, {"dollar", 0x0024}, {"dotaccent", 0x02D9}, {"dotlessi", 0x0131},
    {"e", 0x0065}, {"eacute", 0x00E9}, {"ebreve", 0x0115}, {"ecaron", 0x011B}, {"ecircumflex", 0x00EA},
    {"edieresis", 0x00EB}, {"edotaccent", 0x0117}, {"egrave", 0x00E8}, {"eight", 0x0038},
    {"eightsuperior", 0x2078}, {"element", 0x2208}, {"ellipsis", 0x2026}, {"emacron", 0x0113},
    {"emdash", 0x2014}, {"emptyset", 0x2205}, {"endash", 0x2013}, {"eng", 0x014B}, {"eogonek", 0x0119},
    {"epsilon", 0x03B5}, {"epsilontonos", 0x03AD}, {"equal", 0x003D}, {"equivalence", 0x2261},
    {"estimated", 0x212E}, {"eta", 0x03B7}, {"etatonos", 0x03AE}, {"eth", 0x00F0}, {"exclam", 0x0021},
    {"exclamdbl", 0x203C}, {"exclamdown", 0x00A1}, {"existential", 0x2203}, {"f", 0x0066}, {"female", 0x2640},
    {"ff", 0xFB00}, {"ffi", 0xFB03}, {"ffl", 0xFB04}, {"fi", 0xFB01}, {"filledbox", 0x25A0},
    {"filledrect", 0x25AC}, {"five", 0x0035}, {"fiveeighths", 0x215D}, {"fivesuperior", 0x2075}, {"fl", 0xFB02},
    {"florin", 0x0192}, {"four", 0x0034}, {"foursuperior", 0x2074}, {"fraction", 0x2044}, {"franc", 0x20A3},
    {"g", 0x0067}, {"gamma", 0x03B3}, {"gbreve", 0x011F}, {"gcircumflex", 0x011D}, {"gcommaaccent", 0x0123},
    {"gdotaccent", 0x0121}, {"germandbls", 0x00DF}, {"gradient", 0x2207}, {"grave", 0x0060}, {"greater", 0x003E},
    {"greaterequal", 0x2265}, {"guillemotleft", 0x00AB}, {"guillemotright", 0x00BB}, {"guilsinglleft", 0x2039},
    {"guilsinglright", 0x203A}, {"h", 0x0068}, {"hbar", 0x0127}, {"hcircumflex", 0x0125}, {"heart", 0x2665},
    {"house", 0x2302}, {"hungarumlaut", 0x02DD}, {"hyphen", 0x002D}, {"i", 0x0069}, {"iacute", 0x00ED},
    {"ibreve", 0x012D}, {"icircumflex", 0x00EE}, {"idieresis", 0x00EF}, {"igrave", 0x00EC}, {"ij", 0x0133},
    {"imacron", 0x012B}, {"infinity", 0x221E}, {"integral", 0x222B}, {"integralbt", 0x2321},
    {"integraltp", 0x2320}, {"intersection", 0x2229}, {"invbullet", 0x25D8}, {"invcircle", 0x25D9},
    {"invsmileface", 0x263B}, {"iogonek", 0x012F}, {"iota", 0x03B9}, {"iotadieresis", 0x03CA},
    {"iotadieresistonos", 0x0390}, {"iotatonos", 0x03AF}, {"itilde", 0x0129}, {"j", 0x006A},
    {"jcircumflex", 0x0135}, {"k", 0x006B}, {"kappa", 0x03BA}, {"kcommaaccent", 0x0137},
    {"kgreenlandic", 0x0138}, {"l", 0x006C}, {"lacute", 0x013A}, {"lambda", 0x03BB}, {"lcaron", 0x013E},
    {"lcommaaccent", 0x013C}, {"ldot", 0x0140}, {"less", 0x003C}, {"lessequal", 0x2264}, {"lfblock", 0x258C},
    {"lira", 0x20A4}, {"logicalnot", 0x00AC}, {"longs", 0x017F}, {"lozenge", 0x25CA}, {"lslash", 0x0142},
    {"ltshade", 0x2591}, {"m", 0x006D}, {"macron", 0x00AF}, {"male", 0x2642}, {"minus", 0x2212},
    {"minute", 0x2032}, {"mu", 0x00B5}, {"multiply", 0x00D7}, {"musicalnote", 0x266A},
    {"musicalnotedbl", 0x266B}, {"n", 0x006E}, {"nacute", 0x0144}, {"napostrophe", 0x0149}, {"ncaron", 0x0148},
    {"ncommaaccent", 0x0146}, {"nine", 0x0039}, {"ninesuperior", 0x2079}, {"notelement", 0x2209},
    {"notequal", 0x2260}, {"notsubset", 0x2284}, {"nsuperior", 0x207F}, {"ntilde", 0x00F1}, {"nu", 0x03BD},
    {"numbersign", 0x0023}, {"o", 0x006F}, {"oacute", 0x00F3}, {"obreve", 0x014F}, {"ocircumflex", 0x00F4},
    {"odieresis", 0x00F6}, {"oe", 0x0153}, {"ogonek", 0x02DB}, {"ograve", 0x00F2}, {"ohungarumlaut", 0x0151},
    {"omacron", 0x014D}, {"omega", 0x03C9}, {"omega1", 0x03D6}, {"omegatonos", 0x03CE}, {"omicron", 0x03BF},
    {"omicrontonos", 0x03CC}, {"one", 0x0031}, {"oneeighth", 0x215B}, {"onehalf", 0x00BD},
    {"onequarter", 0x00BC}, {"onesuperior", 0x00B9}, {"openbullet", 0x25E6}, {"ordfeminine", 0x00AA},
    {"ordmasculine", 0x00BA}, {"orthogonal", 0x221F}, {"oslash", 0x00F8}, {"oslashacute", 0x01FF},
    {"otilde", 0x00F5}, {"p", 0x0070}, {"paragraph", 0x00B6}, {"parenleft", 0x0028}, {"parenright", 0x0029},
    {"partialdiff", 0x2202}, {"percent", 0x0025}, {"period", 0x002E}, {"periodcentered", 0x00B7},
    {"perpendicular", 0x22A5}, {"perthousand", 0x2030}, {"peseta", 0x20A7}, {"phi", 0x03C6}, {"phi1", 0x03D5},
    {"pi", 0x03C0}, {"plus", 0x002B}, {"plusminus", 0x00B1}, {"product", 0x220F}, {"propersubset", 0x2282},
    {"propersuperset", 0x2283}, {"proportional", 0x221D}, {"psi", 0x03C8}, {"q", 0x0071}, {"question", 0x003F},
    {"questiondown", 0x00BF}, {"quotedbl", 0x0022}, {"quotedblbase", 0x201E}, {"quotedblleft", 0x201C},
    {"quotedblright", 0x201D}, {"quoteleft", 0x2018}, {"quotereversed", 0x201B}, {"quoteright", 0x2019},
    {"quotesinglbase", 0x201A}, {"quotesingle", 0x0027}, {"r", 0x0072}, {"racute", 0x0155}, {"radical", 0x221A},
    {"rcaron", 0x0159}, {"rcommaaccent", 0x0157}, {"reflexsubset", 0x2286}, {"reflexsuperset", 0x2287},
    {"registered", 0x00AE}, {"revlogicalnot", 0x2310}, {"rho", 0x03C1}, {"ring", 0x02DA}, {"rtblock", 0x2590},
    {"s", 0x0073}, {"sacute", 0x015B}, {"scaron", 0x0161}, {"scedilla", 0x015F}, {"scircumflex", 0x015D},
    {"scommaaccent", 0x0219}, {"second", 0x2033}, {"section", 0x00A7}, {"semicolon", 0x003B}, {"seven", 0x0037},
    {"seveneighths", 0x215E}, {"sevensuperior", 0x2077}, {"shade", 0x2592}, {"sigma", 0x03C3}, {"six", 0x0036},
    {"sixsuperior", 0x2076}, {"slash", 0x002F}, {"smileface", 0x263A}, {"space", 0x0020}, {"spade", 0x2660},
    {"sterling", 0x00A3}, {"suchthat", 0x220B}, {"summation", 0x2211}, {"sun", 0x263C}, {"t", 0x0074},
    {"tau", 0x03C4}, {"tbar", 0x0167}, {"tcaron", 0x0165}, {"tcommaaccent", 0x0163}, {"therefore", 0x2234},
    {"theta", 0x03B8}, {"theta1", 0x03D1}, {"thorn", 0x00FE}, {"three", 0x0033}, {"threeeighths", 0x215C},
    {"threequarters", 0x00BE}, {"threesuperior", 0x00B3}, {"tilde", 0x02DC}, {"tonos", 0x0384},
    {"trademark", 0x2122}, {"triagdn", 0x25BC}, {"triaglf", 0x25C4}, {"triagrt", 0x25BA}, {"triagup", 0x25B2},
    {"two", 0x0032}, {"twosuperior", 0x00B2}, {"u", 0x0075}, {"uacute", 0x00FA}, {"ubreve", 0x016D},
    {"ucircumflex", 0x00FB}, {"udieresis", 0x00FC}, {"ugrave", 0x00F9}, {"uhungarumlaut", 0x0171},
    {"umacron", 0x016B}, {"underscore", 0x005F}, {"underscoredbl", 0x2017}, {"union", 0x222A},
    {"universal", 0x2200}, {"uogonek", 0x0173}, {"upblock", 0x2580}, {"upsilon", 0x03C5},
    {"upsilondieresis", 0x03CB}, {"upsilondieresistonos", 0x03B0}, {"upsilontonos", 0x03CD}, {"uring", 0x016F},
    {"utilde", 0x0169}, {"v", 0x0076}, {"w", 0x0077}, {"wacute", 0x1E83}, {"wcircumflex", 0x0175},
    {"wdieresis", 0x1E85}, {"weierstrass", 0x2118}, {"wgrave", 0x1E81}, {"x", 0x0078}, {"xi", 0x03BE},
    {"y", 0x0079}, {"yacute", 0x00FD}, {"ycircumflex", 0x0177}, {"ydieresis", 0x00FF}, {"yen", 0x00A5},
    {"ygrave", 0x1EF3}, {"z", 0x007A}, {"zacute", 0x017A}, {"zcaron", 0x017E}, {"zdotaccent", 0x017C},
    {"zero", 0x0030}, {"zerosuperior", 0x2070}, {"zeta", 0x03B6},
};
// clang-format on

/// The value of upper-case hexadecimal digits; false for another
/// character or a value beyond Unicode.
bool hexValue(std::string_view text, std::uint32_t& value) {
  // Starting from 0 here lets the caller use the same variable for two attempts, since nothing is
  // left over from the first. An empty text would pass as the value 0, but pdfGlyphUnicode checks
  // the length first and hands over four to six characters.
  value = 0;
  for (char c : text) {
    // Turns '7' into 7 and 'C' into 12, and marks anything else with -1. Small letters count as
    // anything else, so "uni00E9" is understood and "uni00e9" is not.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    // Stops at the first character that is not a digit. The value then holds what was read so far,
    // for example 4 for "4G", so it means something only when the function returns true.
    if (digit < 0) return false;
    // Moves the earlier digits up one hexadecimal place and adds the new one: "20AC" runs through
    // 2, 32 and 522 to 8364, which is 0x20AC. Eight digits fit in 32 bits, and the callers pass
    // six at most, so the product cannot wrap. A caller with longer texts would need a length
    // check of its own, because the range test at the end sees only the wrapped number.
    value = value * 16 + std::uint32_t(digit);
  }
  // Only a six-digit text can fail here, because five digits end at 0xFFFFF. "10FFFF" is still
  // accepted, while "110000" is refused.
  return value <= 0x10FFFF;
}
}  // namespace pdf_afm_glyph_detail

// Looks the name up in the table first and then tries to read it as hexadecimal digits. "Euro" is
// found in the table, "uni20AC" gives the same 0x20AC from its digits, and "u1F600" gives 0x1F600.
// The whole name has to match: a suffix is not cut off and joined names are not split, so "a.sc",
// "f_i" and "uni00410042" all give 0. The name need not end with a null character, as only its
// stated length is read.
std::uint32_t pdfGlyphUnicode(std::string_view name) {
  using namespace pdf_afm_glyph_detail;
  // This is the position after the last entry, and the search returns it for a name that sorts
  // after all of them, such as "zzz".
  const auto* end = std::end(kGlyphNames);
  // Finds the first entry that is not less than the name. The comparison takes the entry first and
  // the name second, the order in which lower_bound passes them. string_view compares characters
  // as unsigned bytes and puts a shorter name before its extensions, which is the order the table
  // is sorted in; a comparison that ignored case or followed a locale would not fit it.
  const auto* found = std::lower_bound(std::begin(kGlyphNames), end, name,
                                       [](const GlyphName& g, std::string_view n) { return std::string_view(g.name) < n; });
  // The search also stops at a near miss, so the names must be compared again: "Aa" lands on
  // "Aacute" and would otherwise return 0x00C1. The test against the end has to come first,
  // because there is no entry to read at that position.
  if (found != end && std::string_view(found->name) == name) return found->unicode;
  std::uint32_t value = 0;
  // Takes "uni" with exactly four digits, so "uni0041" gives 0x0041. The length is tested before
  // substr, which throws when its start lies beyond the end of the text. If the digits are bad,
  // control goes on to the next test, which fails too, because the 'n' after the 'u' is not a
  // hexadecimal digit.
  if (name.size() == 7 && name.substr(0, 3) == "uni" && hexValue(name.substr(3), value)) return value;
  // Lengths of 5, 6 and 7 stand for 'u' with four, five or six digits: "u0041" gives 0x0041,
  // "u10FFFF" gives the highest value, and "u041" is too short. Testing the length first also
  // keeps name[0] from being read in an empty name. Table names that begin with 'u', such as
  // "union", go on in small letters, so they can never be taken for this form.
  if ((name.size() == 5 || name.size() == 6 || name.size() == 7) && name[0] == 'u' && hexValue(name.substr(1), value))
    return value;
  // Reached by an empty name, by names such as ".notdef" that are in no known form, and by digits
  // that hexValue refuses. "uni0000" and "u0000" also yield 0, although they were read
  // successfully, so a caller cannot tell these cases apart by the result.
  return 0;
}

}  // namespace KV_PDF

#include "shared/strutils.h"

#include "shared/controltypes.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace Mavorin::Shared {

static bool isHex(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

static bool hexRun(const QString &s, int from, int count) {
  if (from + count > s.size())
    return false;
  for (int i = from; i < from + count; ++i)
    if (!isHex(s.at(i)))
      return false;
  return true;
}

// Is the backslash at i the start of an escape that would make the literal invalid?
static bool breaksLiteral(const QString &s, int i) {
  if (i + 1 >= s.size())
    return true; // a trailing backslash would escape the closing quote
  QChar n = s.at(i + 1);
  if (n == QLatin1Char('x'))
    return !hexRun(s, i + 2, 2);
  if (n == QLatin1Char('u')) {
    if (hexRun(s, i + 2, 4))
      return false;
    if (i + 2 < s.size() && s.at(i + 2) == QLatin1Char('{')) {
      int j = i + 3;
      uint code = 0;
      while (j < s.size() && isHex(s.at(j))) {
        // a code point above U+10FFFF is as much a syntax error as a malformed escape
        code = std::min<uint>(code * 16 + QStringView(s).mid(j, 1).toUInt(nullptr, 16), 0x110000);
        ++j;
      }
      return !(j > i + 3 && j < s.size() && s.at(j) == QLatin1Char('}') && code <= 0x10FFFF);
    }
    return true;
  }
  return false;
}

QString TStrUtils::QuoteJavascript(const QString &value) {
  QString out;
  out.reserve(value.size() + 8);
  for (int i = 0; i < value.size(); ++i) {
    QChar c = value.at(i);
    switch (c.unicode()) {
    case '\'': out += QLatin1String("\\x27"); break;
    case '"': out += QLatin1String("\\x22"); break;
    case '\r': out += QLatin1String("\\r"); break;
    case '\n': out += QLatin1String("\\n"); break;
    case 0x2028: out += QLatin1String("\\u2028"); break;
    case 0x2029: out += QLatin1String("\\u2029"); break;
    case '\\':
      if (breaksLiteral(value, i)) {
        out += QLatin1String("\\\\");
      } else {
        // keep the escape as written, including the character it escapes
        out += c;
        if (i + 1 < value.size()) {
          QChar n = value.at(++i);
          if (n == QLatin1Char('\r'))
            out += QLatin1String("\\r");
          else if (n == QLatin1Char('\n'))
            out += QLatin1String("\\n");
          else if (n == QLatin1Char('\''))
            out += QLatin1String("\\x27"), out.remove(out.size() - 5, 1); // "\'" stays an escaped quote
          else if (n == QLatin1Char('"'))
            out += QLatin1String("\\x22"), out.remove(out.size() - 5, 1);
          else
            out += n;
        }
      }
      break;
    default: out += c;
    }
  }
  return out;
}

QString TStrUtils::GetRandomString(int length, const QString &charSequence) {
  QString out;
  if (charSequence.isEmpty())
    return out;
  out.reserve(length);
  for (int i = 0; i < length; ++i)
    out += charSequence.at(QRandomGenerator::global()->bounded(static_cast<int>(charSequence.size())));
  return out;
}

QString TStrUtils::GetControlRandomSuffix(const QString &name) {
  return name + QLatin1Char('-') +
         GetRandomString(10, QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567890"));
}

QString TStrUtils::GetJavascriptArrayFromMultilineString(const QString &value) {
  QStringList items;
  for (const QString &piece : ExplodeStrings(QStringLiteral("\n"), value)) {
    if (piece.isEmpty())
      continue;
    items << QLatin1Char('"') + QuoteJavascript(piece.trimmed()) + QLatin1Char('"');
  }
  return items.join(QStringLiteral(", "));
}

TArrayStrings TStrUtils::ExplodeStrings(const QString &separator, const QString &value) {
  if (separator.isEmpty())
    return {value};
  return value.split(separator, Qt::KeepEmptyParts);
}

QString TStrUtils::JsonEscape(const QString &value) {
  QString r;
  r.reserve(value.size());
  for (QChar c : value) {
    switch (c.unicode()) {
    case '"': r += QLatin1String("\\\""); break;
    case '\\': r += QLatin1String("\\\\"); break;
    case '\n': r += QLatin1String("\\n"); break;
    case '\r': r += QLatin1String("\\r"); break;
    case '\t': r += QLatin1String("\\t"); break;
    case '\b': r += QLatin1String("\\b"); break;
    case '\f': r += QLatin1String("\\f"); break;
    default:
      if (c.unicode() < 0x20)
        r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      else
        r += c;
    }
  }
  return r;
}

QString TStrUtils::StringToJsonString(const QString &value) {
  QString out = QStringLiteral("\"");
  for (QChar c : value) {
    ushort u = c.unicode();
    switch (u) {
    case '"': out += QLatin1String("\\\""); break;
    case '\\': out += QLatin1String("\\\\"); break;
    case '\b': out += QLatin1String("\\b"); break;
    case '\f': out += QLatin1String("\\f"); break;
    case '\n': out += QLatin1String("\\n"); break;
    case '\r': out += QLatin1String("\\r"); break;
    case '\t': out += QLatin1String("\\t"); break;
    default:
      if (u < 0x20 || u > 0x7E)
        out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
      else
        out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

void TStrUtils::StrToResolution(const QString &value, int &width, int &height) {
  width = -1;
  height = -1;
  static const QRegularExpression re(QStringLiteral("([0-9]+)x([0-9]+)"));
  QRegularExpressionMatch m = re.match(value);
  if (!m.hasMatch())
    return;
  bool okW = false, okH = false;
  int w = m.captured(1).toInt(&okW);
  int h = m.captured(2).toInt(&okH);
  if (okW && okH) {
    width = w;
    height = h;
  }
}

QString TStrUtils::AppEventFriendlyName(const QString &name) {
  QString s = name;
  s.remove(QStringLiteral("EventOn"), Qt::CaseInsensitive);
  return s;
}

QString TStrUtils::Capitalize(const QString &value) {
  if (value.isEmpty())
    return value;
  QString s = value;
  QChar c = s.at(0);
  if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
    s[0] = QChar(c.unicode() - 'a' + 'A');
  return s;
}

bool TStrUtils::IsWordChar(char32_t c) {
  return QChar::isLetterOrNumber(c) || c == U'_' || c == U'$';
}

bool TStrUtils::IsWholeWordAt(QStringView text, qsizetype start, qsizetype length) {
  if (length <= 0 || start < 0 || start + length > text.size())
    return false;
  if (start > 0) {
    char32_t before = text.at(start - 1).unicode();
    if (QChar::isLowSurrogate(before) && start > 1 && text.at(start - 2).isHighSurrogate())
      before = QChar::surrogateToUcs4(text.at(start - 2), text.at(start - 1));
    if (IsWordChar(before))
      return false;
  }
  const qsizetype end = start + length;
  if (end < text.size()) {
    char32_t after = text.at(end).unicode();
    if (QChar::isHighSurrogate(after) && end + 1 < text.size() && text.at(end + 1).isLowSurrogate())
      after = QChar::surrogateToUcs4(text.at(end), text.at(end + 1));
    if (IsWordChar(after))
      return false;
  }
  return true;
}

bool TStrUtils::SubStringExists(const QString &string, const QString &subString,
                                const TSearchOptions &options) {
  if (!options.forward || subString.isEmpty())
    return false;
  const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (qsizetype at = string.indexOf(subString, 0, cs); at >= 0;) {
    if (!options.wholeWord || IsWholeWordAt(string, at, subString.size()))
      return true;
    // A start right after a word character is no word's start: the next try is after the next
    // character that is none, so a long word is passed over once.
    qsizetype next = at;
    while (next < string.size() && IsWordChar(string.at(next)))
      ++next;
    if (next + 1 > string.size())
      return false;
    at = string.indexOf(subString, next + 1, cs);
  }
  return false;
}

bool TStrUtils::FilePathIsHttpUrl(const QString &path) {
  return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool TStrUtils::FilePathIsAppRelative(const QString &path) {
  return path.startsWith(QLatin1String("app/files/"), Qt::CaseInsensitive);
}

bool TStrUtils::FilePathIsPluginRelative(const QString &path) {
  return path.startsWith(QLatin1String("app/plugins/"), Qt::CaseInsensitive);
}

bool TStrUtils::IsIdentifier(const QString &name) {
  if (name.isEmpty())
    return false;
  const QChar first = name.front();
  if (!first.isLetter() && first != QLatin1Char('_'))
    return false;
  for (const QChar c : name)
    if (!c.isLetter() && c != QLatin1Char('_') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
      return false;
  return true;
}

namespace {

constexpr unsigned Bit(TNamePlace place) {
  return unsigned(place);
}

constexpr unsigned kPageControl = Bit(TNamePlace::ViewControl) | Bit(TNamePlace::DialogControl);
constexpr unsigned kEverywhere = kPageControl | Bit(TNamePlace::FrameControl) |
                                 Bit(TNamePlace::View) | Bit(TNamePlace::Dialog) |
                                 Bit(TNamePlace::Frame) | Bit(TNamePlace::Function);
constexpr unsigned kFunction = Bit(TNamePlace::Function);

} // namespace

const std::vector<TReservedName> &TStrUtils::ReservedNames() {
  static const std::vector<TReservedName> table = [] {
    std::vector<TReservedName> rows = {
        // Every name ends up as a key of an object literal or of a plain object (the page's
        // data, the frame object, window.appViews, window.appFrames, the loaded pages, the
        // translations): this key sets the object's prototype instead.
        {"__proto__", kEverywhere},
        // Vue leaves data members that start with "_" off the page component (the page shows
        // nothing for the control, or nothing at all), and an element name cannot start with
        // "_" (the dialog's element in index.html is text).
        {"_*", kPageControl | Bit(TNamePlace::Dialog) | kFunction},
        // Object.prototype members: the lookups of a dialog by name (the page bindings of its
        // timers, HTTP clients and sockets, a showDialog before the dialog is loaded) find the
        // inherited function instead of the page.
        {"constructor", Bit(TNamePlace::Dialog)},
        {"hasOwnProperty", Bit(TNamePlace::Dialog)},
        {"isPrototypeOf", Bit(TNamePlace::Dialog)},
        {"propertyIsEnumerable", Bit(TNamePlace::Dialog)},
        {"toLocaleString", Bit(TNamePlace::Dialog)},
        {"toString", Bit(TNamePlace::Dialog)},
        {"valueOf", Bit(TNamePlace::Dialog)},
        // The app: a prop of every page; a dialog's element id would be that of the app's
        // own element.
        {"app", kPageControl | Bit(TNamePlace::Dialog) | kFunction},
        // Members the compiler writes on the page components (views.cpp) and on the frame
        // objects: a control of that name replaces them.
        {"name", kPageControl | Bit(TNamePlace::FrameControl) | kFunction},
        {"event", kPageControl | Bit(TNamePlace::FrameControl) | kFunction},
        {"classes", kPageControl},
        {"transitionName", Bit(TNamePlace::ViewControl)},
        {"transitionMode", Bit(TNamePlace::ViewControl)},
        {"inAnimation", Bit(TNamePlace::ViewControl)},
        {"outAnimation", Bit(TNamePlace::ViewControl)},
        {"size", Bit(TNamePlace::DialogControl)},
        {"show", Bit(TNamePlace::DialogControl)},
        {"hide", Bit(TNamePlace::DialogControl)},
        {"clickHandler", kPageControl},
        {"dblclickHandler", kPageControl},
        {"mouseupHandler", kPageControl},
        {"mousedownHandler", kPageControl},
        {"mousemoveHandler", kPageControl},
        {"mouseenterHandler", kPageControl},
        {"mouseleaveHandler", kPageControl},
        {"contextmenuHandler", kPageControl},
        {"swipeRightHandler", kPageControl},
        {"swipeLeftHandler", kPageControl},
        // A table's rows are written as v-for="(record, index) in <table>.data" with handlers
        // called on the table by its bare name: a table so named is shadowed by the row.
        {"record", kPageControl, Roles::Table},
        {"index", kPageControl, Roles::Table},
    };
    // The app's own members: its data (the compiler's app data and the template's), the
    // computed `app` and the runtime's methods. A user function of that name is hidden by the
    // data member, or replaces a method the app and the generated code call.
    for (const char *member :
         {"id", "version", "shortName", "description", "authorName", "authorEmail", "authorUrl",
          "language", "languageName", "textDirection", "style", "buildNumber", "theme", "themes",
          "sidebar", "alert", "internal", "query", "error", "viewTransitionName",
          "viewTransitionMode", "viewInAnimation", "viewOutAnimation", "dropdownItem", "showView",
          "goBack", "showDialog", "hideDialog", "setLanguage", "getLanguage", "resource",
          "setTheme", "showSidebar", "hideSidebar", "toggleSidebar", "showAlert", "hideAlert",
          "playSound"})
      rows.push_back({member, kFunction});
    // A page names its controls bare in its expressions (v-bind="Label1"): a reserved word
    // there is a syntax error that blanks the page, a literal binds itself. Members of frame
    // objects and keys of the page lists are written after a dot or quoted, where every word
    // is a valid name.
    for (const char *word :
         {"break",  "case",     "catch",  "class",  "const",  "continue",   "debugger", "default",
          "delete", "do",       "else",   "enum",   "export", "extends",    "false",    "finally",
          "for",    "function", "if",     "import", "in",     "instanceof", "new",      "null",
          "return", "super",    "switch", "this",   "throw",  "true",       "try",      "typeof",
          "var",    "void",     "while",  "with"})
      rows.push_back({word, kPageControl | Bit(TNamePlace::Argument)});
    // A user function's body starts by declaring these: an argument so named is overwritten.
    for (const char *variable : {"view", "views", "frames", "dialogs"})
      rows.push_back({variable, Bit(TNamePlace::Argument)});
    return rows;
  }();
  return table;
}

QString TStrUtils::PageNameKey(const QString &name) {
  return name.toLower();
}

bool TStrUtils::IsReservedName(const QString &name, TNamePlace place) {
  return IsReservedControlName(name, place, 0);
}

bool TStrUtils::IsReservedControlName(const QString &name, TNamePlace place, int role) {
  for (const TReservedName &row : ReservedNames()) {
    if (!(row.Places & Bit(place)) || (row.Role != 0 && row.Role != role))
      continue;
    const QLatin1String text(row.Name);
    if (text.endsWith(QLatin1Char('*')) ? name.startsWith(text.chopped(1)) : name == text)
      return true;
  }
  return false;
}

bool TStrUtils::IsReservedPrefix(const QString &prefix, TNamePlace place) {
  for (const TReservedName &row : ReservedNames()) {
    const QLatin1String text(row.Name);
    if ((row.Places & Bit(place)) && row.Role == 0 && text.endsWith(QLatin1Char('*')) &&
        prefix.startsWith(text.chopped(1)))
      return true;
  }
  return false;
}

bool TStrUtils::IsLanguageCode(const QString &code) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
  return re.match(code).hasMatch();
}

} // namespace Mavorin::Shared

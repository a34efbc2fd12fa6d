#pragma once
// Text operations shared by the compiler, the control model and the designer.
#include <QString>
#include <QStringList>

#include <vector>

namespace Mavorin::Shared {

using TArrayStrings = QStringList;

// Where a name of the project becomes a JavaScript name of the generated app. A name can
// collide in one place and be free in another.
enum class TNamePlace : unsigned {
  ViewControl = 1u << 0,   // a control of a view: a member of the view's page component and a
                           // bare name in the expressions of its page
  DialogControl = 1u << 1, // a control of a dialog: the same on the dialog's page component
  FrameControl = 1u << 2,  // a control of a frame: a member of window.appFrames.<frame>
  View = 1u << 3,          // a key of window.appViews and of the loaded views
  Dialog = 1u << 4,        // a Vue component, its element and its id in index.html, a key of
                           // the loaded dialogs
  Frame = 1u << 5,         // a key of window.appFrames and of the loaded frames
  Function = 1u << 6,      // a user function: a method of the app (beside its data, its
                           // computed `app` and the runtime's methods)
  Argument = 1u << 7,      // an argument of a user function: a parameter of its function, whose
                           // body declares the variables view, views, frames and dialogs
};

// One row of the reserved names: a name and the places (TNamePlace bits) where it collides.
// A name ending in '*' stands for every name that starts with the text before it.
struct TReservedName {
  const char *Name;
  unsigned Places;
  int Role = 0; // when not 0, the row holds only for controls of that role
};

struct TSearchOptions {
  bool forward = true;
  bool matchCase = false;
  bool wholeWord = false;
};

class TStrUtils {
public:
  // The escaping of user text inside generated JavaScript string literals: ' -> \x27, " -> \x22,
  // CR -> \r, LF -> \n, U+2028/U+2029 -> \u2028/\u2029. A backslash stays (texts may hold escapes
  // such as \n) unless it would break the literal: at the very end, or starting \x or \u without
  // a valid escape after it (C:\users); there it is doubled.
  static QString QuoteJavascript(const QString &value);
  // "name-" + 10 random characters of [a-z0-9].
  static QString GetControlRandomSuffix(const QString &name);
  static QString GetRandomString(int length, const QString &charSequence);
  static QString GetJavascriptArrayFromMultilineString(const QString &value);
  static TArrayStrings ExplodeStrings(const QString &separator, const QString &value);
  // A value inside a JSON string (quotes not included): '"', '\\' and control characters
  // escaped; everything else, non-ASCII text included, unchanged.
  static QString JsonEscape(const QString &value);
  // A JSON string literal (quotes included), control and non-ASCII characters escaped.
  static QString StringToJsonString(const QString &value);
  // First "<w>x<h>" in the text; -1/-1 when none (or when a number does not fit).
  static void StrToResolution(const QString &value, int &width, int &height);
  static QString AppEventFriendlyName(const QString &name);
  static QString Capitalize(const QString &value);
  // Whether the text holds the sub-string; with whole words, one that IsWholeWordAt takes.
  static bool SubStringExists(const QString &string, const QString &subString,
                              const TSearchOptions &options);
  // The one rule of what a word is, for every search of the IDE (the app-wide search and the code
  // editor's): a word character is one of a JavaScript identifier, a letter, a digit, "_" or "$",
  // so that a whole-word search for count does not stop inside $count or count_2.
  static bool IsWordChar(char32_t c);
  static bool IsWordChar(QChar c) { return IsWordChar(char32_t(c.unicode())); }
  // [start, start + length) of the text is a whole word: not empty, and no word character right
  // before or right after it (a character outside the Basic Multilingual Plane counts whole).
  static bool IsWholeWordAt(QStringView text, qsizetype start, qsizetype length);
  static bool FilePathIsHttpUrl(const QString &path);
  static bool FilePathIsAppRelative(const QString &path);
  static bool FilePathIsPluginRelative(const QString &path);
  // The identifier rule for names that become paths or JavaScript names (view, dialog, frame,
  // control, resource and function names): not empty, a letter or "_" first, then letters,
  // decimal digits 0-9 or "_"; a letter is any Unicode letter. The one rule of the model, the
  // project reader and the compiler.
  static bool IsIdentifier(const QString &name);
  // Beside the rule, the identifiers that collide in the generated app (strutils.cpp says
  // why for each row). The rule itself still takes them: a project that holds one loads with
  // it; the designer refuses it for a new name and the compiler fails the project.
  static const std::vector<TReservedName> &ReservedNames();
  // True when `name` collides at `place`; letter case counts, as it does in JavaScript. Rows
  // of one control kind are left aside: IsReservedControlName takes them.
  static bool IsReservedName(const QString &name, TNamePlace place);
  // The same for a control of kind `role`: the rows of every kind and those of that kind.
  static bool IsReservedControlName(const QString &name, TNamePlace place, int role);
  // True when every name that starts with `prefix` collides at `place` (no number after it
  // makes a free name).
  static bool IsReservedPrefix(const QString &prefix, TNamePlace place);
  // Language codes that go into file names: [A-Za-z0-9_-]+.
  static bool IsLanguageCode(const QString &code);
  // Views, dialogs and frames share one folder of files and one set of page routes, and a file
  // system that ignores letter case takes "Banner.xml" and "banner.xml" for one file: two such
  // names are one name when their keys are equal. The model's check of a new or changed name
  // and the compiler's check of the lists compare by this key.
  static QString PageNameKey(const QString &name);
};

} // namespace Mavorin::Shared

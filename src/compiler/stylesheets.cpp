// The view and control style sheets: every visual control placed at its designed position and
// size, in pixels (fixed.css) and in percentages of the surface it was designed on (scaled.css).
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "compiler/gen_roles.h"
#include "shared/format.h"

#include <cmath>
#include <cstdio>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

// Gives value/reference as a percentage with two decimals. The quotient is printed to 15
// significant digits and then rounded half away from zero on those digits, so binary noise below
// them cannot tip the result. For example, 1 of 6 gives 16.666666666666668, printed as
// 1.66666666666667e+01, which becomes "16.67".
QString TCompilerModule::CssPercent(int value, int reference) {
  // A surface with no width or height gives 0.00 instead of a division by zero.
  if (reference == 0)
    return QStringLiteral("0.00");
  const double v = static_cast<double>(value) / reference * 100.0;
  // An exact zero (and any non-finite quotient) goes straight to 0.00 without the digit walk.
  if (!std::isfinite(v) || v == 0.0)
    return QStringLiteral("0.00");
  // The value to 15 significant digits, as decimal digits and an exponent ...
  char buf[64];
  // One digit before the point and 14 after, taken from the magnitude; the sign is put back at the
  // end.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  QByteArray digits;
  const char *p = buf;
  // Collects the 15 digits and skips the point; p is left on the 'e'.
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9')
      digits += *p;
  // p + 1 is the signed exponent after the 'e': for "1.25000000000000e+01" this is 1.
  const int exponent = std::atoi(p + 1); // digits[0] stands for 10^exponent
  // ... then rounded half away from zero to hundredths.
  const int keep = exponent + 3; // digits down to 10^-2
  // keep counts the digits that reach the hundredths place. Exponent 1 keeps 4 (12.5 → 1250),
  // exponent -3 keeps none, and exponent -4 or lower leaves keep negative, so the value is 0.
  qint64 hundredths = 0;
  if (keep >= 0) {
    for (int i = 0; i < keep; ++i)
      hundredths = hundredths * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    // Only the digit just below the hundredths decides: 1666 followed by '6' becomes 1667. For
    // 0.005, keep is 0 and digits[0] is '5', which gives 1, that is 0.01.
    if (keep < digits.size() && digits[keep] >= '5')
      ++hundredths;
  }
  // A value that rounds below 0.01 gives 0.00 without a sign, so "-0.00" never appears.
  if (hundredths == 0)
    return QStringLiteral("0.00");
  // The whole part, then the remainder padded to two places: 1205 becomes "12.05".
  QString text = QString::number(hundredths / 100) + QLatin1Char('.') +
                 QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
  return v < 0 ? QLatin1Char('-') + text : text;
}

namespace {

// The two faults only pick different error texts in CheckedDeclarations; either one drops the
// declaration.
enum class TDeclarationFault { None, LeavesRule, LeftOpen };

// Whether a declaration can close its rule and start rules of its own ('{', '}' or "</" outside
// a quoted string), or leaves something open that would swallow the rule's closing brace and
// the rules after it: a quote, a parenthesis or bracket, a comment, a trailing backslash, or a
// line break inside a quoted string (the string ends there and the rest is read as rules).
TDeclarationFault CheckDeclaration(QStringView declaration) {
  // Null outside a string; inside one it holds the quote that opened it, so the other quote mark
  // does not close it.
  QChar quote;
  // Only openers count; a closing mark with no opener before it is ignored (the > 0 checks).
  int parens = 0, brackets = 0;
  const qsizetype n = declaration.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = declaration[i];
    if (!quote.isNull()) {
      // Inside a string a backslash skips the next character, so an escaped quote does not end the
      // string.
      if (c == QLatin1Char('\\'))
        ++i;
      else if (c == quote)
        quote = QChar();
      else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f'))
        return TDeclarationFault::LeftOpen;
      // Nothing inside a string counts as a brace, comment, bracket or backslash escape of the
      // rule.
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\''))
      quote = c;
    else if (c == QLatin1Char('{') || c == QLatin1Char('}'))
      return TDeclarationFault::LeavesRule;
    else if (c == QLatin1Char('<') && i + 1 < n && declaration[i + 1] == QLatin1Char('/'))
      return TDeclarationFault::LeavesRule;
    else if (c == QLatin1Char('\\')) {
      // A backslash as the last character would escape whatever text follows the declaration.
      if (i + 1 >= n)
        return TDeclarationFault::LeftOpen;
      ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && declaration[i + 1] == QLatin1Char('*')) {
      const qsizetype close = declaration.indexOf(QLatin1String("*/"), i + 2);
      if (close < 0)
        return TDeclarationFault::LeftOpen;
      i = close + 1;
    } else if (c == QLatin1Char('('))
      ++parens;
    else if (c == QLatin1Char(')') && parens > 0)
      --parens;
    else if (c == QLatin1Char('['))
      ++brackets;
    else if (c == QLatin1Char(']') && brackets > 0)
      --brackets;
  }
  // Anything still open at the end of the text leaves the rule open.
  return (!quote.isNull() || parens > 0 || brackets > 0) ? TDeclarationFault::LeftOpen
                                                         : TDeclarationFault::None;
}

// The declarations of a style text, split at the ';' that stand outside quotes and parentheses
// (a data address in url() holds one).
QList<QStringView> Declarations(QStringView style) {
  // For "color: red; background: url(data:image/png;base64,AA)" this gives two pieces, because the
  // ';' inside url() is kept.
  QList<QStringView> list;
  QChar quote;
  int parens = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < style.size(); ++i) {
    const QChar c = style[i];
    // Strings are read just as in CheckDeclaration, so both functions agree on where quotes begin
    // and end.
    if (!quote.isNull()) {
      if (c == QLatin1Char('\\'))
        ++i;
      else if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('(')) {
      ++parens;
    } else if (c == QLatin1Char(')') && parens > 0) {
      --parens;
    } else if (c == QLatin1Char(';') && parens == 0) {
      // The piece excludes its ';'.
      list << style.mid(start, i - start);
      start = i + 1;
    }
  }
  // The text after the last ';' is always added, even when empty. A final ';' therefore gives an
  // empty last piece, and an empty style gives one empty piece.
  list << style.mid(start);
  return list;
}

} // namespace

// owner names the view, "view.control" or "App" in the reports. When the whole text passes, it
// comes back unchanged; otherwise each declaration is checked alone and only the faulty ones are
// dropped.
QString TCompilerModule::CheckedDeclarations(const QString &style, const QString &owner) {
  // Most styles pass as a whole and are never split or rebuilt.
  if (CheckDeclaration(style) == TDeclarationFault::None)
    return style;
  QStringList kept;
  for (QStringView d : Declarations(style)) {
    switch (CheckDeclaration(d)) {
    case TDeclarationFault::None:
      kept << d.toString();
      break;
    case TDeclarationFault::LeavesRule:
      DoCompilerError(mvr::format(
          Tr("The style declaration \"%s\" of \"%s\" holds '{', '}' or '</' and is left out"),
          d.trimmed().toString(), owner));
      break;
    case TDeclarationFault::LeftOpen:
      DoCompilerError(mvr::format(Tr("The style declaration \"%s\" of \"%s\" leaves a quote, a "
                                     "bracket or a comment open and is left out"),
                                  d.trimmed().toString(), owner));
      break;
    }
  }
  // Joined with ';' again. "a: 1; b{: 2;" keeps "a: 1" and the empty last piece, giving "a: 1;".
  // When every real piece is dropped, the result is empty and the callers write no rule.
  return kept.join(QLatin1Char(';'));
}

// Starts the view's two style texts afresh and adds the view's own normal, hover and focus rules
// to both. GenerateControlCss then appends each control's rules to the same texts, so this must
// run first.
void TCompilerModule::GenerateViewCss(pugi::xml_node view, bool isDialog, const QString &viewName) {
  FCtx.ViewFixedStyle.clear();
  FCtx.ViewScaledStyle.clear();
  // A view without a name keeps both texts empty.
  if (viewName.isEmpty())
    return;
  // In a dialog the rules style the .modal-content inside the element with the view's id. For a
  // view the scope is empty, and the selector is the view's element itself.
  const QString scope = isDialog ? QStringLiteral(".modal-content") : QString();
  static const char *const elements[] = {"NormalStyle", "HoverStyle", "FocusStyle"};
  // Index-aligned with elements: one rule per state.
  static const char *const formats[] = {"#%s %s { %s }", "#%s %s:hover { %s }",
                                        "#%s %s:focus { %s }"};
  for (int i = 0; i < 3; ++i) {
    const QString style = CheckedDeclarations(Gen::Text(view, elements[i]), viewName);
    if (style.isEmpty())
      continue;
    // Each rule starts on its own line with a CR, like every rule in these texts.
    const QString rule =
        QLatin1Char('\r') + mvr::format(QString::fromLatin1(formats[i]), viewName, scope, style);
    // View rules hold no position, so the fixed and scaled texts get the same rule.
    FCtx.ViewFixedStyle += rule;
    FCtx.ViewScaledStyle += rule;
  }
}

void TCompilerModule::GenerateControlCss(pugi::xml_node view, pugi::xml_node control,
                                         const QString &viewName) {
  // Appends one control's rules to the view's fixed and scaled texts. They come from the cache
  // when all three of the control's cache files are current; otherwise they are computed and the
  // two style caches are written.
  const QString name = Gen::Text(control, "Name");
  const int role = Gen::Role(control);
  // A control without a name or role adds nothing.
  if (name.isEmpty() || role == -1)
    return;
  // Percentages are of the app's surface unless the frame or a holding container replaces it
  // below.
  int width = FCtx.AppWidth, height = FCtx.AppHeight;
  const bool isFrame = Gen::Bool(view, "IsFrame");
  DoCompilerStatusEx(mvr::format("Preparing %s %s style", viewName, name));

  // Checked (and reported) on every compile, also when the rules come from the cache.
  static const char *const elements[] = {"NormalStyle", "HoverStyle", "FocusStyle"};
  QString styles[3];
  for (int i = 0; i < 3; ++i)
    styles[i] = CheckedDeclarations(Gen::Text(control, elements[i]), viewName + QLatin1Char('.') + name);

  const QString base = viewName + QLatin1Char('_') + name;
  // All three caches depend only on the view's file.
  const QStringList sources = {ViewFilePath(viewName)};
  QString cachedJs, cachedFixed, cachedScaled;
  // The control's script cache is part of the condition, so the style caches count only while it
  // is also present and current.
  if (ReadCache(base + QStringLiteral("_control.js"), sources, cachedJs) &&
      ReadCache(base + QStringLiteral("_fixed.css"), sources, cachedFixed) &&
      ReadCache(base + QStringLiteral("_scaled.css"), sources, cachedScaled)) {
    FCtx.ViewFixedStyle += cachedFixed;
    FCtx.ViewScaledStyle += cachedScaled;
    return;
  }

  // A frame's controls are measured against the frame's own size, 200 by 200 when not given.
  if (isFrame) {
    width = Gen::Int(view, "Width", 200);
    height = Gen::Int(view, "Height", 200);
  }
  const int top = Gen::Int(control, "Top", 10);
  const int left = Gen::Int(control, "Left", 10);
  const int cWidth = Gen::Int(control, "Width", 200);
  const int cHeight = Gen::Int(control, "Height", 100);
  // The control's Controls list sits inside its holder. When that holder is a container control,
  // its size is the surface: left 32 in a container 320 wide gives 10.00%.
  const pugi::xml_node holder = control.parent().parent();
  if (QString::fromUtf8(holder.name()) == QLatin1String("Control") &&
      TControlTypes::IsContainerControl(Gen::Role(holder))) {
    width = Gen::Int(holder, "Width", 320);
    height = Gen::Int(holder, "Height", 480);
  }
  // In a view, control Button1 of view Main gets "#Main #Button1"; in a frame Bar it gets
  // ".Bar-Button1".
  const QString selector = (isFrame ? QLatin1Char('.') + viewName + QLatin1Char('-')
                                    : QLatin1Char('#') + viewName + QStringLiteral(" #")) +
                           name;

  QString fixed, scaled;
  // Roles without a style get no position rule, but they still get the rules written in their
  // style elements.
  if (!TControlTypes::IsVisualControlWithoutStyle(role)) {
    fixed =
        QLatin1Char('\r') +
        mvr::format("%s { position: absolute; top: %dpx; left: %dpx; width: %dpx; height: %dpx; }",
                    selector, top, left, cWidth, cHeight);
    // For example, top 48 on a surface 480 high gives "top: 10.00%".
    scaled =
        QLatin1Char('\r') +
        mvr::format("%s { position: absolute; top: %s%%; left: %s%%; width: %s%%; height: %s%%; }",
                    selector, CssPercent(top, height), CssPercent(left, width),
                    CssPercent(cWidth, width), CssPercent(cHeight, height));
  }
  static const char *const formats[] = {"%s {%s}", "%s:hover {%s}", "%s:focus {%s}"};
  for (int i = 0; i < 3; ++i) {
    const QString &style = styles[i];
    if (style.isEmpty())
      continue;
    const QString rule =
        QLatin1Char('\r') + mvr::format(QString::fromLatin1(formats[i]), selector, style);
    // The written state rules are the same in both texts; only the position rules differ.
    scaled += rule;
    fixed += rule;
  }
  FCtx.ViewFixedStyle += fixed;
  FCtx.ViewScaledStyle += scaled;
  // Only the style caches are written here; the script cache is written by the control walk.
  WriteCache(base + QStringLiteral("_fixed.css"), sources, fixed);
  WriteCache(base + QStringLiteral("_scaled.css"), sources, scaled);
}

} // namespace Mavorin::Shared

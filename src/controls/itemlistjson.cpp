/*
 * Writes and reads the JSON texts of the designer's item lists (sidebar, navbar, dropdown, media
 * and carousel sources), on top of a small pull tokenizer. The writers go through WriteArray and
 * TObjectWriter, which give a fixed CR LF layout with blank indents and escaped strings, and turn
 * flag texts into JSON Booleans. The readers pull tokens from TItemListTokenReader and match each
 * value by the end of its member path. They add a record when the member that closes it appears,
 * so member order in the text matters and unrecognised members are skipped. The tokenizer keeps a
 * stack of object and array frames, checks syntax as it goes and throws EItemListJsonError, with
 * path, line and column, at the first error.
 */
#include "controls/itemlistjson.h"

#include "shared/format.h"
#include "shared/i18n.h"

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// Every line break the writers produce is CR LF.
const QLatin1String kBreak("\r\n");

// Sidebar and navbar flag texts are matched without letter case ("TRUE" is true); dropdown flags
// go through ExactTrue and count only when exactly "True". Any other text is false.
bool LowerTrue(const QString &flag) {
  return flag.toLower() == QLatin1String("true");
}
bool ExactTrue(const QString &flag) {
  return flag == QLatin1String("True");
}
// The readers turn JSON Booleans back into "True" or "False".
QString FlagText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

// One object's members, written at member level `level` (the object itself one level less).
class TObjectWriter {
public:
  // Two blanks per level: level 2 gives members four blanks.
  explicit TObjectWriter(int level) : indent_(level * 2, QLatin1Char(' ')) {}
  void String(const char *name, const QString &value) {
    Raw(name, QLatin1Char('"') + TItemListJson::Escape(value) + QLatin1Char('"'));
  }
  void Bool(const char *name, bool value) {
    Raw(name, value ? QStringLiteral("true") : QStringLiteral("false"));
  }
  // The value is written as given, so callers pass finished JSON: a quoted string, a literal or a
  // nested array. A comma goes before every member but the first, and each member starts a new
  // line.
  void Raw(const char *name, const QString &value) {
    if (!members_.isEmpty())
      members_ += QLatin1Char(',');
    members_ +=
        kBreak + indent_ + QLatin1Char('"') + QLatin1String(name) + QLatin1String("\": ") + value;
  }
  const QString &Members() const { return members_; }

private:
  QString indent_;
  QString members_;
};

// A top-level array of objects: "[", one object per element (2 blanks, members 4 blanks), "]".
template <class T, class F> QString WriteArray(const QList<T> &items, F writeMembers) {
  // An empty list gives "[]" on one line; this is also how an item without subitems writes its
  // "items".
  if (items.isEmpty())
    return QStringLiteral("[]");
  QStringList parts;
  parts.reserve(items.size());
  for (const T &item : items) {
    TObjectWriter w(2);
    writeMembers(w, item);
    // One item with only text "A" gives "[", "  {", "    \"text\": \"A\"", "  }", "]" on five CR
    // LF lines. Nested arrays use the same indents as the top level.
    parts << QLatin1String("  {") + w.Members() + kBreak + QLatin1String("  }");
  }
  return QLatin1Char('[') + kBreak + parts.join(QLatin1Char(',') + kBreak) + kBreak +
         QLatin1Char(']');
}

} // namespace

QString TItemListJson::Escape(const QString &value) {
  static const char kHex[] = "0123456789ABCDEF";
  QString r;
  r.reserve(value.size());
  for (QChar c : value) {
    const char16_t u = c.unicode();
    switch (u) {
    case '"':
      r += QLatin1String("\\\"");
      break;
    case '\\':
      r += QLatin1String("\\\\");
      break;
    case '\b':
      r += QLatin1String("\\b");
      break;
    case '\t':
      r += QLatin1String("\\t");
      break;
    case '\n':
      r += QLatin1String("\\n");
      break;
    case '\f':
      r += QLatin1String("\\f");
      break;
    case '\r':
      r += QLatin1String("\\r");
      break;
    default:
      if (u < 0x20 || u == 0x85 || u == 0x2028 || u == 0x2029) {
        r += QLatin1String("\\u");
        r += QLatin1Char(kHex[(u >> 12) & 0xF]);
        r += QLatin1Char(kHex[(u >> 8) & 0xF]);
        r += QLatin1Char(kHex[(u >> 4) & 0xF]);
        r += QLatin1Char(kHex[u & 0xF]);
      } else {
        r += c;
      }
    }
  }
  return r;
}

QString TItemListJson::WriteSidebarItems(const QList<TSidebarItem> &items) {
  return WriteArray(items, [](TObjectWriter &w, const TSidebarItem &item) {
    w.String("text", item.Text);
    w.String("kind", item.Kind);
    w.String("class", item.Classes);
    w.String("icon", item.Icon);
    // The misspelt member name "actived" is the one both the writers and the readers use, so it
    // must stay as it is.
    w.Bool("actived", LowerTrue(item.Actived));
    w.Bool("disabled", LowerTrue(item.Disabled));
    w.Raw("items", WriteArray(item.Items, [](TObjectWriter &s, const TSidebarSubitem &sub) {
            s.String("text", sub.Text);
            s.String("kind", sub.Kind);
            s.String("class", sub.Classes);
            s.String("icon", sub.Icon);
            s.Bool("actived", LowerTrue(sub.Actived));
            s.Bool("disabled", LowerTrue(sub.Disabled));
          }));
  });
}

// Navbar items carry no kind and no flags of their own; only their subitems write "actived" and
// "disabled".
QString TItemListJson::WriteNavbarItems(const QList<TNavbarItem> &items) {
  return WriteArray(items, [](TObjectWriter &w, const TNavbarItem &item) {
    w.String("text", item.Text);
    w.String("class", item.Classes);
    w.String("icon", item.Icon);
    w.Raw("items", WriteArray(item.Items, [](TObjectWriter &s, const TNavbarSubitem &sub) {
            s.String("text", sub.Text);
            s.String("class", sub.Classes);
            s.String("icon", sub.Icon);
            s.Bool("actived", LowerTrue(sub.Actived));
            s.Bool("disabled", LowerTrue(sub.Disabled));
          }));
  });
}

QString TItemListJson::WriteDropdownItems(const QList<TDropdownItem> &items) {
  return WriteArray(items, [](TObjectWriter &w, const TDropdownItem &item) {
    w.String("class", item.Classes);
    w.String("text", item.Text);
    w.Bool("actived", ExactTrue(item.Actived));
    w.Bool("disabled", ExactTrue(item.Disabled));
  });
}

QString TItemListJson::WriteMediaSources(const QList<TSourceItem> &items) {
  return WriteArray(items, [](TObjectWriter &w, const TSourceItem &item) {
    w.String("url", item.Url);
    // Second holds the type here and the caption in carousel sources.
    w.String("type", item.Second);
  });
}

QString TItemListJson::WriteCarouselSources(const QList<TSourceItem> &items) {
  return WriteArray(items, [](TObjectWriter &w, const TSourceItem &item) {
    w.String("url", item.Url);
    w.String("caption", item.Second);
  });
}

// ---------------------------------------------------------------------------------------------
// Readers

namespace {

using TToken = TItemListTokenReader::TToken;

// A row is added when the second member arrives after a non-empty "url" in the same object. url is
// cleared at each object start, so an object with "type" before "url", or with an empty url, adds
// nothing. Names match by path end without letter case, so a member "myurl" counts as "url".
QList<TSourceItem> ReadSources(const QString &json, QStringView secondName) {
  QList<TSourceItem> rows;
  TItemListTokenReader reader(json);
  QString url;
  while (reader.Read()) {
    if (reader.Token() == TToken::StartObject) {
      url.clear();
    } else if (reader.Token() == TToken::String) {
      if (reader.PathEndsWith(u"url"))
        url = reader.Value();
      else if (reader.PathEndsWith(secondName) && !url.isEmpty())
        rows.append({url, reader.Value()});
    }
  }
  return rows;
}

} // namespace

QList<TSourceItem> TItemListJson::ReadMediaSources(const QString &json) {
  return ReadSources(json, u"type");
}

QList<TSourceItem> TItemListJson::ReadCarouselSources(const QString &json) {
  return ReadSources(json, u"caption");
}

// Objects with an empty or missing "class" are skipped. "text" and "actived" are never cleared, so
// a row missing them takes the previous row's values, and the row is added at the Boolean
// "disabled". {"class":"a","text":"x","actived":true,"disabled":false} gives
// {"a","x","True","False"}, in the writer's member order.
QList<TDropdownItem> TItemListJson::ReadDropdownItems(const QString &json) {
  QList<TDropdownItem> rows;
  TItemListTokenReader reader(json);
  QString classes, text;
  bool actived = false;
  while (reader.Read()) {
    switch (reader.Token()) {
    case TToken::StartObject:
      classes.clear();
      break;
    case TToken::String:
      if (reader.PathEndsWith(u"class"))
        classes = reader.Value();
      else if (!classes.isEmpty() && reader.PathEndsWith(u"text"))
        text = reader.Value();
      break;
    case TToken::Boolean:
      if (classes.isEmpty())
        break;
      if (reader.PathEndsWith(u"actived"))
        actived = reader.BoolValue();
      else if (reader.PathEndsWith(u"disabled"))
        rows.append({classes, text, FlagText(actived), FlagText(reader.BoolValue())});
      break;
    default:
      break;
    }
  }
  return rows;
}

namespace {

// The sidebar and navbar lists are read by one reader; what tells them apart is this data.
struct TTwoLevelFormat {
  // Items and subitems have a "kind" (sidebar).
  bool HasKind;
  // An item is added by its "icon" string (navbar); else by its Boolean "disabled", after an
  // optional Boolean "actived" (sidebar).
  bool ItemAddedByIcon;
};

// Sidebar rows have a kind and are added by "disabled"; navbar rows have no kind and are added by
// "icon".
const TTwoLevelFormat kSidebarFormat{true, false};
const TTwoLevelFormat kNavbarFormat{false, true};

// An item or subitem as read, before it takes its format's record type.
struct TTwoLevelRow {
  QString Text, Kind, Classes, Icon;
  bool Actived = false;
  bool Disabled = false;
  // Filled only for top-level rows; subitems never get subitems of their own.
  QList<TTwoLevelRow> Items;
};

// A member named exactly "items" enters subitem mode; the next end of any array leaves it.
// Outside it: an object's start clears the text; "text" sets it; while it is not empty "kind",
// "class" and "icon" (and "actived") set the item's values, which carry over to the next item,
// and the format's trigger adds the item and clears the text. Inside it: "text", "kind",
// "class", "icon" and Boolean "actived" set the subitem's values (never cleared) and Boolean
// "disabled" adds it to the last item added (ignored before any item).
QList<TTwoLevelRow> ReadTwoLevel(const QString &json, const TTwoLevelFormat &format) {
  QList<TTwoLevelRow> items;
  TItemListTokenReader reader(json);
  bool subitems = false;
  TTwoLevelRow item, sub;
  // The string members both levels read; false when the member is none of them.
  const auto readString = [&](TTwoLevelRow &row) {
    // A name matches by path end, so "subtext" would count as "text"; the kind is read only in the
    // sidebar format.
    if (reader.PathEndsWith(u"text"))
      row.Text = reader.Value();
    else if (format.HasKind && reader.PathEndsWith(u"kind"))
      row.Kind = reader.Value();
    else if (reader.PathEndsWith(u"class"))
      row.Classes = reader.Value();
    else if (reader.PathEndsWith(u"icon"))
      row.Icon = reader.Value();
    else
      return false;
    return true;
  };
  // Only Text is cleared, so kind, class, icon and flags carry into the next item unless it sets
  // them again.
  const auto addItem = [&] {
    items.append(item);
    item.Text.clear();
  };
  while (reader.Read()) {
    const TToken token = reader.Token();
    // Unlike PathEndsWith, this compare is exact and case-sensitive; it fires for a member named
    // "items" at any depth.
    if (token == TToken::PropertyName && reader.Value() == QLatin1String("items")) {
      subitems = true;
      continue;
    }
    // Any array end, the outer array's close included, ends subitem mode; subitems are read again
    // only after the next "items" name.
    if (token == TToken::EndArray) {
      subitems = false;
      continue;
    }
    if (subitems) {
      if (token == TToken::String) {
        readString(sub);
      } else if (token == TToken::Boolean) {
        if (reader.PathEndsWith(u"actived")) {
          sub.Actived = reader.BoolValue();
        } else if (reader.PathEndsWith(u"disabled") && !items.isEmpty()) {
          sub.Disabled = reader.BoolValue();
          // sub is appended by value and never reset, so a subitem lacking "icon" repeats the
          // previous subitem's icon. The writers put "items" after the member that adds the item,
          // so subitems land on items.last(), the item just added.
          items.last().Items.append(sub);
        }
      }
    } else if (token == TToken::StartObject) {
      item.Text.clear();
    } else if (token == TToken::String) {
      if (reader.PathEndsWith(u"text"))
        item.Text = reader.Value();
      else if (!item.Text.isEmpty() && readString(item) && format.ItemAddedByIcon &&
               reader.PathEndsWith(u"icon"))
        addItem();
    } else if (token == TToken::Boolean && !format.ItemAddedByIcon && !item.Text.isEmpty()) {
      if (reader.PathEndsWith(u"actived")) {
        item.Actived = reader.BoolValue();
      } else if (reader.PathEndsWith(u"disabled")) {
        item.Disabled = reader.BoolValue();
        addItem();
      }
    }
  }
  return items;
}

} // namespace

QList<TNavbarItem> TItemListJson::ReadNavbarItems(const QString &json) {
  QList<TNavbarItem> items;
  for (const TTwoLevelRow &row : ReadTwoLevel(json, kNavbarFormat)) {
    // A navbar item keeps only text, class and icon; the flags read for it are dropped.
    TNavbarItem item{row.Text, row.Classes, row.Icon, {}};
    for (const TTwoLevelRow &sub : row.Items)
      item.Items.append(
          {sub.Text, sub.Classes, sub.Icon, FlagText(sub.Actived), FlagText(sub.Disabled)});
    items.append(item);
  }
  return items;
}

QList<TSidebarItem> TItemListJson::ReadSidebarItems(const QString &json) {
  QList<TSidebarItem> items;
  for (const TTwoLevelRow &row : ReadTwoLevel(json, kSidebarFormat)) {
    TSidebarItem item{
        row.Text, row.Kind, row.Classes, row.Icon, FlagText(row.Actived), FlagText(row.Disabled),
        {}};
    for (const TTwoLevelRow &sub : row.Items)
      item.Items.append({sub.Text, sub.Kind, sub.Classes, sub.Icon, FlagText(sub.Actived),
                         FlagText(sub.Disabled)});
    items.append(item);
  }
  return items;
}

// ---------------------------------------------------------------------------------------------
// Token reader

TItemListTokenReader::TItemListTokenReader(const QString &text) : text_(text) {}

void TItemListTokenReader::Fail(const QString &what) const {
  int line = 1, column = 1;
  for (qsizetype i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_.at(i) == QLatin1Char('\n')) {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // Fail never returns, because it always throws; code after each call relies on that (digit in
  // ReadString is never used unset).
  throw EItemListJsonError(mvr::format(
      Tr("Invalid JSON text: %s. Path '%s', line %d, position %d."), what, Path(), line, column));
}

// Only space, tab, LF and CR count as blanks, the four JSON allows.
void TItemListTokenReader::SkipBlanks() {
  while (pos_ < text_.size()) {
    const char16_t c = text_.at(pos_).unicode();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
      break;
    ++pos_;
  }
}

// Gives for example "[0].items[1].text". Named object frames add their names joined by dots, array
// frames add their index once an element has started, and objects without a name yet add nothing.
QString TItemListTokenReader::Path() const {
  QString path;
  for (const TFrame &f : stack_) {
    if (f.IsObject) {
      if (!f.HasName)
        continue;
      if (!path.isEmpty())
        path += QLatin1Char('.');
      path += f.Name;
    } else if (f.Index >= 0) {
      path += QLatin1Char('[') + QString::number(f.Index) + QLatin1Char(']');
    }
  }
  return path;
}

// Matching ignores letter case and tests a suffix, so "Text" and "subtext" both match "text". When
// the innermost frame is an array inside an element, only an empty suffix matches.
bool TItemListTokenReader::PathEndsWith(QStringView suffix) const {
  // Only the innermost named member or index can end the path; a member name holds the suffix
  // unless the suffix would need the joining dot, which no recognised name contains.
  for (auto it = stack_.crbegin(); it != stack_.crend(); ++it) {
    if (it->IsObject) {
      if (!it->HasName)
        continue;
      if (it->Name.size() >= suffix.size())
        return it->Name.endsWith(suffix, Qt::CaseInsensitive);
      return Path().endsWith(suffix, Qt::CaseInsensitive);
    }
    if (it->Index >= 0)
      return suffix.isEmpty();
  }
  return suffix.isEmpty();
}

QString TItemListTokenReader::ReadString() {
  // pos_ is on the opening quote.
  ++pos_;
  QString s;
  while (true) {
    if (pos_ >= text_.size())
      Fail(Tr("unterminated string"));
    const QChar c = text_.at(pos_);
    if (c == QLatin1Char('"')) {
      ++pos_;
      return s;
    }
    // Raw control characters below 0x20 are rejected, as JSON requires; they must come escaped.
    if (c.unicode() < 0x20)
      Fail(Tr("control character in a string"));
    if (c != QLatin1Char('\\')) {
      s += c;
      ++pos_;
      continue;
    }
    ++pos_;
    if (pos_ >= text_.size())
      Fail(Tr("unterminated string"));
    const char16_t e = text_.at(pos_).unicode();
    ++pos_;
    switch (e) {
    case '"':
      s += QLatin1Char('"');
      break;
    case '\\':
      s += QLatin1Char('\\');
      break;
    case '/':
      s += QLatin1Char('/');
      break;
    case 'b':
      s += QLatin1Char('\b');
      break;
    case 'f':
      s += QLatin1Char('\f');
      break;
    case 'n':
      s += QLatin1Char('\n');
      break;
    case 'r':
      s += QLatin1Char('\r');
      break;
    case 't':
      s += QLatin1Char('\t');
      break;
    case 'u': {
      // Needs four hex digits after "u", in either letter case. Each escape gives one UTF-16 unit,
      // so a surrogate pair arrives as two escapes appended in turn, with no pairing check.
      if (pos_ + 4 > text_.size())
        Fail(Tr("invalid escape sequence"));
      char16_t code = 0;
      for (int i = 0; i < 4; ++i) {
        const char16_t h = text_.at(pos_ + i).unicode();
        int digit;
        if (h >= '0' && h <= '9')
          digit = h - '0';
        else if (h >= 'a' && h <= 'f')
          digit = h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
          digit = h - 'A' + 10;
        else
          Fail(Tr("invalid escape sequence"));
        code = static_cast<char16_t>(code * 16 + digit);
      }
      pos_ += 4;
      s += QChar(code);
      break;
    }
    default:
      // Steps back so the reported position points at the bad escape letter.
      --pos_;
      Fail(Tr("invalid escape sequence"));
    }
  }
}

// Checks the JSON number grammar and keeps the text in value_ without converting it. It takes an
// optional minus, a single 0 or digits, an optional fraction and an optional exponent. "01" reads
// "0", and the "1" then fails as an unexpected character.
void TItemListTokenReader::ReadNumber() {
  const qsizetype start = pos_;
  auto digit = [this] {
    return pos_ < text_.size() && text_.at(pos_) >= QLatin1Char('0') &&
           text_.at(pos_) <= QLatin1Char('9');
  };
  auto at = [this](char c) { return pos_ < text_.size() && text_.at(pos_) == QLatin1Char(c); };
  if (at('-'))
    ++pos_;
  if (at('0')) {
    ++pos_;
  } else if (digit()) {
    while (digit())
      ++pos_;
  } else {
    Fail(Tr("invalid number"));
  }
  if (at('.')) {
    ++pos_;
    if (!digit())
      Fail(Tr("invalid number"));
    while (digit())
      ++pos_;
  }
  if (at('e') || at('E')) {
    ++pos_;
    if (at('+') || at('-'))
      ++pos_;
    if (!digit())
      Fail(Tr("invalid number"));
    while (digit())
      ++pos_;
  }
  value_ = text_.mid(start, pos_ - start);
}

void TItemListTokenReader::ReadLiteral() {
  static const struct {
    QLatin1String text;
    TToken token;
    bool value;
  } kLiterals[] = {{QLatin1String("true"), TToken::Boolean, true},
                   {QLatin1String("false"), TToken::Boolean, false},
                   {QLatin1String("null"), TToken::Null, false}};
  for (const auto &l : kLiterals) {
    // Only a prefix is checked, so "trueX" reads true and the X fails at the next Read.
    if (QStringView(text_).mid(pos_).startsWith(l.text)) {
      pos_ += l.text.size();
      token_ = l.token;
      bool_ = l.value;
      return;
    }
  }
  Fail(Tr("unexpected character"));
}

// After a complete value at top level the document is done; inside a container the next entry
// needs a comma first.
void TItemListTokenReader::EndValue() {
  if (stack_.isEmpty())
    done_ = true;
  else
    stack_.last().NeedsComma = true;
}

// A container start pushes a frame and returns without EndValue, because that value ends only when
// its close token pops the frame. The MaxDepth check runs before the push, which bounds the stack.
bool TItemListTokenReader::ReadValueStart(QChar c) {
  switch (c.unicode()) {
  case '{':
  case '[':
    if (stack_.size() >= TItemListJson::MaxDepth)
      Fail(mvr::format(Tr("nesting deeper than %d levels"), TItemListJson::MaxDepth));
    ++pos_;
    stack_.append({c == QLatin1Char('{'), -1, QString(), false, false});
    token_ = c == QLatin1Char('{') ? TToken::StartObject : TToken::StartArray;
    return true;
  case '"':
    value_ = ReadString();
    token_ = TToken::String;
    break;
  case 't':
  case 'f':
  case 'n':
    ReadLiteral();
    break;
  default:
    if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
      ReadNumber();
      token_ = TToken::Number;
      break;
    }
    Fail(Tr("unexpected character"));
  }
  EndValue();
  return true;
}

// Each call yields one token, or false at the end. Empty or blank-only text gives false with no
// error, so the readers return empty lists; a lone top-level scalar such as 5 is accepted.
bool TItemListTokenReader::Read() {
  while (true) {
    SkipBlanks();
    if (stack_.isEmpty()) {
      if (done_) {
        if (pos_ < text_.size())
          Fail(Tr("text after the end of the value"));
        token_ = TToken::None;
        return false;
      }
      if (pos_ >= text_.size()) {
        token_ = TToken::None;
        return false;
      }
      return ReadValueStart(text_.at(pos_));
    }
    if (pos_ >= text_.size())
      Fail(Tr("unexpected end of text"));
    TFrame &top = stack_.last();
    const QChar c = text_.at(pos_);
    if (top.IsObject) {
      // A member name read and waiting for its value.
      if (top.HasName && !top.NeedsComma && token_ == TToken::PropertyName)
        return ReadValueStart(c);
      // "}" closes an empty object (no name yet) or one whose last value is complete, so a
      // trailing comma or a name without a value fails.
      if (c == QLatin1Char('}') && (top.NeedsComma || !top.HasName)) {
        ++pos_;
        stack_.removeLast();
        token_ = TToken::EndObject;
        EndValue();
        return true;
      }
      if (top.NeedsComma) {
        if (c != QLatin1Char(','))
          Fail(Tr("unexpected character"));
        ++pos_;
        top.NeedsComma = false;
        SkipBlanks();
        if (pos_ >= text_.size())
          Fail(Tr("unexpected end of text"));
      } else if (top.HasName) {
        Fail(Tr("unexpected character"));
      }
      if (text_.at(pos_) != QLatin1Char('"'))
        Fail(Tr("unexpected character"));
      // The name stays in the frame while its value is read, which is what Path and PathEndsWith
      // see; the next member replaces it.
      top.Name = ReadString();
      top.HasName = true;
      SkipBlanks();
      if (pos_ >= text_.size() || text_.at(pos_) != QLatin1Char(':'))
        Fail(Tr("a colon expected after the member name"));
      ++pos_;
      // value_ holds the name as well, so ReadTwoLevel can compare Value() with "items".
      value_ = top.Name;
      token_ = TToken::PropertyName;
      return true;
    }
    // Array.
    if (c == QLatin1Char(']') && (top.NeedsComma || top.Index < 0)) {
      ++pos_;
      stack_.removeLast();
      token_ = TToken::EndArray;
      EndValue();
      return true;
    }
    if (top.NeedsComma) {
      if (c != QLatin1Char(','))
        Fail(Tr("unexpected character"));
      ++pos_;
      top.NeedsComma = false;
      SkipBlanks();
      if (pos_ >= text_.size())
        Fail(Tr("unexpected end of text"));
    } else if (top.Index >= 0) {
      Fail(Tr("unexpected character"));
    }
    // Index starts at 0 for the first element and is raised before the element is read, so Path
    // shows that element's index while it is read.
    ++top.Index;
    return ReadValueStart(text_.at(pos_));
  }
}

} // namespace Mavorin::Designtime

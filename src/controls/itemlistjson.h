#pragma once
// The JSON texts of the five item-list properties (sidebar items, navbar items, dropdown items,
// media sources, carousel sources): the records the editors keep, a writer that produces the
// exact text the project files store and the generated app pastes unchanged, and the lenient
// reader that loads such a text back into records.
//
// Writer layout: CR LF line breaks, two blanks of indentation per level, every member of an
// object in its fixed order, "[]" for an empty list. The "items" array of a sidebar or navbar item
// is written on its own (starting at level 0) and inserted as it is after "items": , so its lines
// keep their own indentation.
//
// Reader: walks the JSON tokens in order and recognises a member by the end of its path, without
// regard to case ("mytext" counts as "text"); values carry over from one object to the next until
// a trigger member adds a record. See the Read* functions for each format's rules.
#include <QList>
#include <QString>
#include <stdexcept>

namespace Mavorin::Designtime {

// A text that is not well-formed JSON, or nested deeper than the reader allows.
class EItemListJsonError : public std::runtime_error {
public:
  explicit EItemListJsonError(const QString &message)
      : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};

// Flags are kept as text: "True" or "False".
struct TSidebarSubitem {
  QString Text;
  QString Kind = QStringLiteral("none");
  QString Classes;
  QString Icon;
  QString Actived = QStringLiteral("False");
  QString Disabled = QStringLiteral("False");
  bool operator==(const TSidebarSubitem &) const = default;
};

struct TSidebarItem {
  QString Text;
  QString Kind = QStringLiteral("none");
  QString Classes;
  QString Icon;
  QString Actived = QStringLiteral("False");
  QString Disabled = QStringLiteral("False");
  QList<TSidebarSubitem> Items;
  bool operator==(const TSidebarItem &) const = default;
};

struct TNavbarSubitem {
  QString Text;
  QString Classes;
  QString Icon;
  QString Actived = QStringLiteral("False");
  QString Disabled = QStringLiteral("False");
  bool operator==(const TNavbarSubitem &) const = default;
};

struct TNavbarItem {
  QString Text;
  QString Classes;
  QString Icon;
  QList<TNavbarSubitem> Items;
  bool operator==(const TNavbarItem &) const = default;
};

// Classes is the item's role: "item", "header" or "divider".
struct TDropdownItem {
  QString Classes;
  QString Text;
  QString Actived = QStringLiteral("False");
  QString Disabled = QStringLiteral("False");
  bool operator==(const TDropdownItem &) const = default;
};

// One row of the media or carousel list: the URL and the second column (the media type and
// codecs, or the image caption).
struct TSourceItem {
  QString Url;
  QString Second;
  bool operator==(const TSourceItem &) const = default;
};

class TItemListJson {
public:
  // Deepest nesting of arrays and objects the reader accepts.
  static constexpr int MaxDepth = 64;

  // A string's content as the list texts escape it: '"' and '\\' escaped, BS TAB LF FF CR as
  // \b \t \n \f \r, other characters below U+0020 and U+0085, U+2028, U+2029 as \uXXXX
  // (upper-case hex); everything else, non-ASCII letters included, unchanged.
  static QString Escape(const QString &value);

  // Writers. Sidebar and navbar flags are true when the text in lower case is "true"; dropdown
  // flags only when the text is exactly "True".
  static QString WriteSidebarItems(const QList<TSidebarItem> &items);
  static QString WriteNavbarItems(const QList<TNavbarItem> &items);
  static QString WriteDropdownItems(const QList<TDropdownItem> &items);
  static QString WriteMediaSources(const QList<TSourceItem> &items);    // "url", "type"
  static QString WriteCarouselSources(const QList<TSourceItem> &items); // "url", "caption"

  // Readers. Each throws EItemListJsonError when the text is not well-formed JSON; an empty (or
  // blank) text gives an empty list.
  //
  // Media / carousel: an object's start clears the current URL; a string whose path ends with
  // "url" sets it; a string ending with "type" (carousel: "caption") adds a row while the current
  // URL is not empty.
  static QList<TSourceItem> ReadMediaSources(const QString &json);
  static QList<TSourceItem> ReadCarouselSources(const QString &json);
  // Dropdown: an object's start clears the class; "class" sets it; while it is not empty, "text"
  // sets the text, Boolean "actived" the flag and Boolean "disabled" adds the item. Text and
  // flag carry over.
  static QList<TDropdownItem> ReadDropdownItems(const QString &json);
  // Navbar: a member named exactly "items" enters subitem mode, the next end of an array leaves
  // it. Outside: an object's start clears the text; "text" sets it; while it is not empty,
  // "class" sets the class and "icon" adds the item and clears the text. Inside: "text",
  // "class", "icon", Boolean "actived" set the subitem's values (never cleared) and Boolean
  // "disabled" adds it to the last item added (ignored before any item).
  static QList<TNavbarItem> ReadNavbarItems(const QString &json);
  // Sidebar: as navbar, but outside subitem mode "kind", "class", "icon" and Boolean "actived"
  // set values while the text is not empty, and Boolean "disabled" adds the item; subitems read
  // the kind too.
  static QList<TSidebarItem> ReadSidebarItems(const QString &json);
};

// The token reader under the item-list readers (exposed for the fuzz target and the tests).
// Standard JSON only; iterative, with the nesting capped at TItemListJson::MaxDepth.
class TItemListTokenReader {
public:
  enum class TToken {
    None,
    StartObject,
    EndObject,
    StartArray,
    EndArray,
    PropertyName,
    String,
    Number,
    Boolean,
    Null
  };

  explicit TItemListTokenReader(const QString &text);
  // Moves to the next token; false at the end of the text. Throws EItemListJsonError.
  bool Read();
  TToken Token() const { return token_; }
  // The text of a String or PropertyName token, the literal of a Number token.
  const QString &Value() const { return value_; }
  bool BoolValue() const { return bool_; }
  // The path of the current token: array indexes in brackets, member names joined by dots
  // ("[0].items[1].text").
  QString Path() const;
  // Whether Path() ends with `suffix`, ignoring case.
  bool PathEndsWith(QStringView suffix) const;
  int Depth() const { return static_cast<int>(stack_.size()); }

private:
  struct TFrame {
    bool IsObject;
    int Index;       // arrays: index of the current element (-1 before the first)
    QString Name;    // objects: the current member name
    bool HasName;    // objects: a member name was read
    bool NeedsComma; // a value was completed in this container
  };
  [[noreturn]] void Fail(const QString &what) const;
  void SkipBlanks();
  QString ReadString();
  void ReadNumber();
  void ReadLiteral();
  void EndValue(); // after a complete value
  bool ReadValueStart(QChar c);

  QString text_;
  qsizetype pos_ = 0;
  QList<TFrame> stack_;
  TToken token_ = TToken::None;
  QString value_;
  bool bool_ = false;
  bool done_ = false; // the top-level value is complete
};

} // namespace Mavorin::Designtime

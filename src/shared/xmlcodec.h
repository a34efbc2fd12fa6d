#pragma once
// The XML codec of the project, view, configuration, plug-in and Cordova files, on pugixml.
//
// Reading rules:
//  - text values: the element's first plain-text node that is not blank, trimmed (code points
//    <= U+0020 only); a present element without text reads as the empty text; a missing element
//    as the default;
//  - CDATA values: the first CDATA section and every CDATA section after it with nothing but
//    blank text and comments between, joined and untrimmed (a value holding "]]>" is written as
//    two sections); no section -> the default;
//  - Booleans: "1"/"true" true, "0"/"false" false, exactly; anything else the default;
//  - integers: optional sign and decimal digits (surrounding blanks trimmed); else the default.
// Documents are parsed with parse_default & ~parse_eol, so CR LF inside CDATA stays byte-exact,
// after dropping up to two leading UTF-8 byte-order marks. Read whole (TParseDetail::Whole),
// comments, processing instructions and blank text stay in the document as well, so that the
// elements a reader keeps without reading them are written back as they were.
//
// Writing: build a pugi document with SetText/SetCData/SetAttr, then Serialize() lays it out:
// two-space indent per level (none below level 1024), CR LF after every line, one-line
// elements for a single text child, a CDATA section on its own line with the end tag on the
// next, "<Name />" for an element without content, a comment or processing instruction beside
// the root on its own line, and the requested number of byte-order marks and declaration. Blank text holding a line break beside other children is layout and is laid
// out afresh; an element holding any other text beside its children (mixed content) is written
// as it stands, without a character of layout inside it, so its text keeps every blank. The one
// exception is a text value and a CDATA value in one element as the writer puts them (one text
// node, then the sections, nothing else): the text stands trimmed on its own line.
#include "shared/fileidentity.h"
#include "shared/message.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace Mavorin::Shared::Xml {

// Trim as the system does it everywhere: code points <= U+0020 at both ends.
QString Trim(const QString &s);

QString FromUtf8(const char *s);

// What a parse keeps: the values only (elements, attributes, text that is not blank, CDATA), or
// the whole document (comments, processing instructions and blank text too).
enum class TParseDetail { Values, Whole };

// A document type declaration: skipped with its entities left unexpanded as text, or refused
// (project and view files and pasted controls never hold one).
enum class TDoctype { Skipped, Refused };

// Parsing. On failure returns false and sets error to why: the IDE shows its translation, the
// compile's lines and the logs its English text (the forms with a QString, which take that text).
bool ParseBytes(pugi::xml_document &doc, const QByteArray &bytes, TMessage &error,
                TParseDetail detail = TParseDetail::Values, TDoctype doctype = TDoctype::Skipped);
// `read`, when given, receives the version of the file whose bytes were parsed (also when they
// are no XML).
bool LoadFile(pugi::xml_document &doc, const QString &path, TMessage &error,
              TParseDetail detail = TParseDetail::Values, TDoctype doctype = TDoctype::Skipped,
              TFileVersion *read = nullptr);
bool ParseBytes(pugi::xml_document &doc, const QByteArray &bytes, QString *error = nullptr,
                TParseDetail detail = TParseDetail::Values,
                TDoctype doctype = TDoctype::Skipped);
bool LoadFile(pugi::xml_document &doc, const QString &path, QString *error = nullptr,
              TParseDetail detail = TParseDetail::Values, TDoctype doctype = TDoctype::Skipped);
// pugixml's own description of a parse status (xml_parse_result::description()), as a text the
// translator is handed.
const char *ParseStatusText(pugi::xml_parse_status status);

// Child element look-ups: exact name, or letter case ignored.
pugi::xml_node Child(const pugi::xml_node &parent, const QString &name);
pugi::xml_node ChildCI(const pugi::xml_node &parent, const QString &name);
// The child elements named `name`, in document order (a list's entries).
std::vector<pugi::xml_node> Children(const pugi::xml_node &parent, const QString &name);

// Records the children of the watched elements that readers find (Child, ChildCI and the Read*
// helpers below) and the attributes ReadAttr reads while it lives, so that the children and
// attributes a reader never asked for can be told apart: they hold what a later version wrote.
// Recorders of one thread nest; every live one records the elements found below the elements it
// watches and every attribute read, and learns the elements the recorders made inside it watch.
class TLookupRecorder {
public:
  explicit TLookupRecorder(std::vector<pugi::xml_node> watched);
  ~TLookupRecorder();
  TLookupRecorder(const TLookupRecorder &) = delete;
  TLookupRecorder &operator=(const TLookupRecorder &) = delete;

  // The element children of `parent` (a watched element), in document order, that no lookup
  // found.
  std::vector<pugi::xml_node> NotLookedUp(const pugi::xml_node &parent) const;
  // Whether a lookup found `child` of a watched element and no recorder watches it itself: its
  // attributes and comments are its parent's to keep.
  bool Walked(const pugi::xml_node &child) const;
  // Whether a reader read the attribute while this recorder or one it was made inside lived.
  bool AttributeRead(const pugi::xml_node &element, const char *name) const;

  // Called by the look-ups with the element they found, by ReadAttr with the attribute it read.
  static void Record(const pugi::xml_node &found);
  static void RecordAttribute(const pugi::xml_node &element, const char *name);

private:
  std::vector<pugi::xml_node> watched_;
  std::unordered_set<const void *> found_;
  std::unordered_set<const void *> watchedInside_; // by recorders made while this one lived
  std::unordered_set<std::string> attributesRead_; // element address and name
  TLookupRecorder *outer_;
};

// Value readers on the child element `name` of `parent` (see the rules above).
QString ReadText(const pugi::xml_node &parent, const QString &name, const QString &def = QString());
QString ReadCData(const pugi::xml_node &parent, const QString &name, const QString &def = QString());
bool ReadBool(const pugi::xml_node &parent, const QString &name, bool def);
int ReadInt(const pugi::xml_node &parent, const QString &name, int def);
qint64 ReadInt64(const pugi::xml_node &parent, const QString &name, qint64 def);
QString ReadAttr(const pugi::xml_node &node, const QString &name, const QString &def = QString());
// The same rules on an element itself.
QString NodeText(const pugi::xml_node &element);
QString NodeCData(const pugi::xml_node &element, const QString &def = QString());
bool ParseBool(const QString &text, bool def);
int ParseInt(const QString &text, int def);

// Writers. SetText/SetCData reuse an existing child of the same name (a text value replaces its
// text nodes, a CDATA value its CDATA sections), so no element is ever written twice.
pugi::xml_node AddElement(pugi::xml_node parent, const QString &name);
pugi::xml_node SetText(pugi::xml_node parent, const QString &name, const QString &value);
pugi::xml_node SetCData(pugi::xml_node parent, const QString &name, const QString &value);
pugi::xml_node SetBool(pugi::xml_node parent, const QString &name, bool value);
pugi::xml_node SetInt(pugi::xml_node parent, const QString &name, qint64 value);
void SetAttr(pugi::xml_node node, const QString &name, const QString &value);
// Replace an element's own text / CDATA content.
void SetNodeText(pugi::xml_node element, const QString &value);
void SetNodeCData(pugi::xml_node element, const QString &value);

struct SerializeOptions {
  int byteOrderMarks = 1;   // 0, 1 or 2 leading EF BB BF
  bool declaration = true;  // <?xml version="1.0" encoding="utf-8"?>
  QByteArray lineEnd = "\r\n";
  int indent = 2;
};
QByteArray Serialize(const pugi::xml_document &doc, const SerializeOptions &options = {});
// Serializes and writes atomically (each step checked, the old file intact on failure); throws
// EFileError.
void SaveFile(const pugi::xml_document &doc, const QString &path, const SerializeOptions &options = {});

} // namespace Mavorin::Shared::Xml

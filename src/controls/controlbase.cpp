/*
 * Implements the base of every design control: its name, geometry, lock flag, preview look,
 * translations, cached completion entries, and the XML identity and unread-element handling shared
 * by all kinds. Edits reach the owner through NotifyChange. Unless the control is quieted, a
 * Property change first re-renders the preview with notifications silenced, and then the owner
 * hears ControlChanged. Names are checked and registered through the owner's name scope.
 * ReadElement wraps a subclass's LoadFromXML, records what it did not read, and keeps it so that
 * WriteElement can append it again after the subclass's own element.
 */
#include "controls/controlbase.h"

#include "controls/controlnames.h"
#include "controls/controlowner.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <algorithm>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

namespace {

// One provider is shared by all controls. It stays empty until SetDarkThemeProvider, and while
// empty DarkTheme falls back to the program configuration.
std::function<bool()> &DarkThemeProvider() {
  static std::function<bool()> provider;
  return provider;
}

} // namespace

const TPropertyTable &TDesignControl::StaticPropertyTable() {
  // The root table, with no base table.
  static const TPropertyTable table(nullptr, [] {
    TPropertyTableBuilder<TDesignControl> b;
    b.Text("Name", TPropType::String, &TDesignControl::Name, &TDesignControl::SetName);
    b.Scalar<int>("Top", TPropType::Integer, &TDesignControl::Top, &TDesignControl::SetTop);
    b.Scalar<int>("Left", TPropType::Integer, &TDesignControl::Left, &TDesignControl::SetLeft);
    b.Scalar<int>("Width", TPropType::Integer, &TDesignControl::Width, &TDesignControl::SetWidth);
    b.Scalar<int>("Height", TPropType::Integer, &TDesignControl::Height,
                  &TDesignControl::SetHeight);
    b.Scalar<bool>("Locked", TPropType::Boolean, &TDesignControl::Locked,
                   &TDesignControl::SetLocked);
    return b.Take();
  }());
  return table;
}

TDesignControl::TDesignControl(IControlOwner *owner, const QRect &viewRect)
    : owner_(owner), viewRect_(viewRect) {
  // Theme colours are applied only at construction. Controls that already exist keep their colours
  // when the theme changes later.
  ApplyThemeColors();
}

TDesignControl::~TDesignControl() {
  // An unnamed control was never registered, so only a named one is removed from the scope. The
  // owner must still be alive when a named control is destroyed.
  if (owner_ && !name_.isEmpty())
    if (TNameScope *scope = owner_->NameScope())
      scope->Remove(this, name_);
}

void TDesignControl::SetName(const QString &name) {
  if (name == name_)
    return;
  // A control with an owner lets the owner decide what is reserved; without an owner, the general
  // list for view controls is used.
  const bool reserved =
      owner_
          ? owner_->IsReservedControlName(name, Role())
          : Shared::TStrUtils::IsReservedControlName(name, Shared::TNamePlace::ViewControl, Role());
  // Only a valid identifier can be refused as reserved. An invalid one goes on to AssignName,
  // which raises the invalid-name error.
  if (TNameScope::IsValidIdentifier(name) && reserved)
    throw EComponentError(mvr::format(Shared::Tr("\"%s\" is a reserved name."), name));
  AssignName(name);
}

void TDesignControl::AssignName(const QString &name) {
  if (name == name_)
    return;
  TNameScope *scope = owner_ ? owner_->NameScope() : nullptr;
  // Without a scope there is nothing to register in, but the name is still checked through a
  // temporary scope.
  if (scope)
    scope->Rename(this, name_, name);
  else if (!TNameScope::IsValidIdentifier(name))
    TNameScope().Check(name); // raises the invalid-name error
  const QString old = name_;
  name_ = name;
  // Entries built before a rename carry the old name.
  completionValid_ = false;
  // A caption that was still the old name follows the rename, so a caption of Button1 becomes
  // OkButton. A caption the user changed is kept.
  if (look_.Caption == old)
    SetCaption(name);
  NotifyChange(TControlChange::Rename(old));
}

void TDesignControl::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds send nothing. A Geometry change does not re-render the preview.
  if (left == left_ && top == top_ && width == width_ && height == height_)
    return;
  InitBounds(left, top, width, height);
  NotifyChange(TControlChange::Geometry());
}

// Sets the bounds without notifying anyone. It is meant for constructors and for reading.
void TDesignControl::InitBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TDesignControl::SetLocked(bool v) {
  if (v == locked_)
    return;
  locked_ = v;
  NotifyChange(TControlChange::Property(QStringLiteral("Locked")));
}

// ---- change notification ------------------------------------------------------------------

void TDesignControl::NotifyChange(const TControlChange &change) {
  // quiet_ counts the active TQuiet guards, and any non-zero value suppresses the notification
  // entirely.
  if (quiet_ != 0)
    return;
  // The preview follows every property before anyone hears of the edit: whatever the kind draws
  // (a text, a name, a colour of its style, a value list) is read again from the model. Moves,
  // sizes and translations draw nothing new.
  if (change.Kind == TControlChange::TKind::Property) {
    // The quiet guard stops setters called during RenderHtml from notifying again, which would
    // recurse.
    TQuiet quiet(*this);
    RenderHtml();
  }
  if (owner_)
    owner_->ControlChanged(*this, change);
}

// Several setters run inside one edit produce a single notification. If edit throws, the guard is
// released and no notification is sent.
void TDesignControl::Edit(const TControlChange &change, const std::function<void()> &edit) {
  {
    TQuiet quiet(*this);
    if (edit)
      edit();
  }
  NotifyChange(change);
}

void TDesignControl::ApplyPropertyChange(const TPropertyInfo &info,
                                         const std::function<void()> &apply) {
  static const QStringList geometry = {QStringLiteral("Top"), QStringLiteral("Left"),
                                       QStringLiteral("Width"), QStringLiteral("Height")};
  // Rename(name_) is built before apply runs, so it carries the old name. The Rename that
  // AssignName sends itself is silenced by Edit's guard.
  if (info.Name == QLatin1String("Name"))
    Edit(TControlChange::Rename(name_), apply);
  else
    Edit(geometry.contains(info.Name) ? TControlChange::Geometry()
                                      : TControlChange::Property(info.Name),
         apply);
}

// Only lists without an owner are claimed, so a list that already has another owner keeps it. This
// must run after the value lists exist.
void TDesignControl::WatchValueLists() {
  // An owner pointer in the list rather than a listener: thousands of controls hold a few value
  // lists each, and a listener is two heap blocks.
  for (const TPropertyInfo *info : PropertyTable().All())
    if (info->List)
      if (TStringsProperty *list = info->List(*this); list && !list->Owner())
        list->SetOwner(this);
}

void TDesignControl::ValueListChanged(TStringsProperty *list) {
  // The first property whose list matches is announced. A list no property returns is ignored.
  for (const TPropertyInfo *info : PropertyTable().All())
    if (info->List && info->List(*this) == list) {
      NotifyChange(TControlChange::Property(info->Name));
      return;
    }
}

void TDesignControl::WatchStyle(TControlStyle &style, const char *name) {
  style.SetOwner(this, name);
}

// A style reports under the name it was watched with, for example "HoverStyle". As a Property
// change, it re-renders the preview.
void TDesignControl::StyleChanged(const char *property) {
  NotifyChange(TControlChange::Property(QString::fromLatin1(property)));
}

TControlStyle &TDesignControl::MakeStyle(std::unique_ptr<TControlStyle> &style, const char *name) {
  // The style is created once and watched at creation, so it starts reporting edits immediately.
  if (!style) {
    style = std::make_unique<TControlStyle>();
    WatchStyle(*style, name);
  }
  return *style;
}

const TControlStyle &TDesignControl::StyleOrEmpty(const std::unique_ptr<TControlStyle> &style) {
  return style ? *style : TControlStyle::Empty();
}

void TDesignControl::ReadStyle(std::unique_ptr<TControlStyle> &style, const char *name,
                               const QString &text) {
  // Empty text with no style leaves the style absent. Empty text with an existing style clears
  // that style.
  if (!text.isEmpty() || style)
    MakeStyle(style, name).SetFromString(text);
}

// The caption changes without any notification.
void TDesignControl::SetCaption(const QString &caption) {
  if (look_.Caption == caption)
    return;
  look_.Caption = caption;
}

void TDesignControl::SetDarkThemeProvider(std::function<bool()> provider) {
  DarkThemeProvider() = std::move(provider);
}

bool TDesignControl::DarkTheme() {
  const auto &provider = DarkThemeProvider();
  return provider ? provider() : Shared::ProgramConfig().GUI.DarkTheme;
}

void TDesignControl::ApplyThemeColors() {
  const QColor dark(0x1F, 0x1F, 0x1F);
  const QColor light(0xF8, 0xF8, 0xF8);
  // The same two greys are swapped between the font and the background gradient depending on the
  // theme.
  if (DarkTheme()) {
    look_.FontColor = light;
    look_.FromColor = dark;
    look_.ToColor = dark;
  } else {
    look_.FontColor = dark;
    look_.FromColor = light;
    look_.ToColor = light;
  }
}

void TDesignControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  inspector.AddCategory(QStringLiteral("Designtime"),
                        {QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"),
                         QStringLiteral("Height"), QStringLiteral("Locked")},
                        this);
}

QString TDesignControl::GetTranslatablePropValue(const QString &propName) const {
  (void)propName;
  return QString();
}

// ---- translations -------------------------------------------------------------------------

void TDesignControl::SetLanguageProperty(const QString &languageCode, const QString &propName,
                                         const QString &propValue) {
  // The owner hears a Translation change only when a value actually changes or a new language
  // entry is made. Setting the same value again is silent.
  const auto announce = [&] { NotifyChange(TControlChange::Translation(languageCode, propName)); };
  for (auto &entry : languages_) {
    if (entry->Code == languageCode) {
      QString old;
      if (entry->Resources.TryGetValue(propName, old) && old == propValue)
        return;
      entry->Resources.AddOrSetValue(propName, propValue);
      announce();
      return;
    }
  }
  auto entry = std::make_unique<TAppLanguageDefinition>();
  entry->Code = languageCode;
  entry->Resources.AddOrSetValue(propName, propValue);
  languages_.push_back(std::move(entry));
  announce();
}

QString TDesignControl::GetLanguageProperty(const QString &languageCode, const QString &propName,
                                            const QString &defaultValue) const {
  for (const auto &entry : languages_) {
    if (entry->Code != languageCode)
      continue;
    QString value;
    if (entry->Resources.TryGetValue(propName, value))
      return Xml::Trim(value).isEmpty() ? defaultValue : value;
  }
  return defaultValue;
}

// ---- completion ---------------------------------------------------------------------------

bool TDesignControl::HasEvents() const {
  // Only comment controls have no events, and they get no completion entries.
  return role_ != Shared::Roles::Comment;
}

QString TDesignControl::CodeCompletionFilePath() const {
  return TCodeCompletion::ControlFilePath(role_);
}

void TDesignControl::GetCodeCompletion(TCodeCompletionLists &lists) {
  // The entries are built once and reused until a rename clears completionValid_. Each call
  // appends to lists and never clears them, and the prefix is empty without an owner.
  if (!completionValid_) {
    if (completion_)
      completion_->Clear();
    if (HasEvents()) {
      TCodeCompletionLists fresh;
      TCodeCompletion::AppendControlEntries(CodeCompletionFilePath(),
                                            owner_ ? owner_->CodeCompletionPrefix() : QString(),
                                            name_, fresh);
      completion_ = std::make_unique<TCodeCompletionLists>(std::move(fresh));
    }
    completionValid_ = true;
  }
  if (completion_)
    lists.Append(*completion_);
}

// ---- XML helpers --------------------------------------------------------------------------

int TDesignControl::ReadElement(const pugi::xml_node &node, bool withName) {
  // The recorder notes which child elements and attributes LoadFromXML looks up.
  const Xml::TLookupRecorder recorder({node});
  LoadFromXML(node, withName);
  // Role is this control's own, written on every save.
  QStringList known = ElementsReadElsewhere() << QStringLiteral("@Role");
  const std::vector<pugi::xml_node> unread = recorder.NotLookedUp(node);
  bool unreadAttribute = false;
  for (pugi::xml_attribute a = node.first_attribute(); a && !unreadAttribute;
       a = a.next_attribute())
    unreadAttribute = !recorder.AttributeRead(node, a.name()) &&
                      !known.contains(QLatin1Char('@') + QString::fromUtf8(a.name()));
  // The scratch save runs only when something unexplained remains. Its elements and attributes are
  // added to known, so they are not kept as unread.
  if (unreadAttribute || std::any_of(unread.begin(), unread.end(), [&known](const pugi::xml_node &n) {
        return !known.contains(QString::fromUtf8(n.name()));
      })) {
    // What this control writes itself is its own even when it does not read it (Languages of a
    // kind without translations, the name and place a paste reads): only the rest is a later
    // version's.
    try {
      pugi::xml_document scratch;
      const pugi::xml_node written = SaveToXML(scratch);
      for (pugi::xml_node n = written.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
          known.append(QString::fromUtf8(n.name()));
      for (pugi::xml_attribute a = written.first_attribute(); a; a = a.next_attribute())
        known.append(QLatin1Char('@') + QString::fromUtf8(a.name()));
    } catch (const std::exception &) {
      // Nothing written: every element it did not read is kept.
    }
  }
  // The elements it writes are walked even when read elsewhere: what stands in them besides
  // their values stays with this control.
  for (const QString &name : known)
    if (!name.startsWith(QLatin1Char('@')))
      Xml::Child(node, name);
  // The result counts the kept elements of the control and of each language. For example, 2 unread
  // elements plus 1 in a language gives 3.
  int kept = unknown_.KeepUnread(node, recorder, known);
  for (const auto &entry : languages_)
    kept += entry->Unknown.Count();
  return kept;
}

QStringList TDesignControl::UnknownNames() const {
  QStringList names = unknown_.Names();
  // Names kept inside a language entry are reported under the path "Languages/Language".
  for (const auto &entry : languages_)
    names += entry->Unknown.Names(QStringLiteral("Languages/Language"));
  return names;
}

pugi::xml_node TDesignControl::WriteElement(pugi::xml_node parent) const {
  pugi::xml_node element = SaveToXML(parent);
  // The kept unread elements come after everything the subclass writes, so a read and write round
  // trip keeps them.
  unknown_.WriteInto(element);
  return element;
}

void TDesignControl::WriteIdentityXML(pugi::xml_node element) const {
  // Role is written as an attribute and the other values as child elements.
  Xml::SetAttr(element, QStringLiteral("Role"), QString::number(role_));
  Xml::SetText(element, QStringLiteral("Name"), name_);
  Xml::SetInt(element, QStringLiteral("Top"), top_);
  Xml::SetInt(element, QStringLiteral("Left"), left_);
  Xml::SetInt(element, QStringLiteral("Width"), width_);
  Xml::SetInt(element, QStringLiteral("Height"), height_);
}

void TDesignControl::ReadIdentityXML(const pugi::xml_node &element, int defaultWidth,
                                     int defaultHeight) {
  const QString name = Xml::ReadText(element, QStringLiteral("Name"), QString());
  if (!TNameScope::IsValidIdentifier(name))
    TNameScope().Check(name); // a missing or empty name is refused too
  AssignName(name);           // a reserved name is kept: the control is never dropped for it
  // Top and Left default to 10. Width and Height default to the sizes the caller passes.
  top_ = Xml::ReadInt(element, QStringLiteral("Top"), 10);
  left_ = Xml::ReadInt(element, QStringLiteral("Left"), 10);
  width_ = Xml::ReadInt(element, QStringLiteral("Width"), defaultWidth);
  height_ = Xml::ReadInt(element, QStringLiteral("Height"), defaultHeight);
}

void TDesignControl::WriteLanguagesXML(pugi::xml_node element) const {
  // The Languages element is always added, even when empty. Languages the owner no longer defines
  // are left out, and without an owner none are written.
  pugi::xml_node languages = Xml::AddElement(element, QStringLiteral("Languages"));
  for (const auto &entry : languages_) {
    if (!owner_ || !owner_->TranslationLanguageExists(entry->Code))
      continue;
    pugi::xml_node language = Xml::AddElement(languages, QStringLiteral("Language"));
    Xml::SetAttr(language, QStringLiteral("Code"), entry->Code);
    for (const auto &[key, value] : entry->Resources.Items())
      Xml::SetCData(language, key, value);
    entry->Unknown.WriteInto(language);
  }
}

void TDesignControl::ReadTranslationsXML(const pugi::xml_node &element) {
  QStringList keys;
  GetTranslatableProps(keys);
  // Only the keys the kind declares translatable are read. Anything else inside a Language element
  // is kept in that entry's Unknown.
  const pugi::xml_node languages = Xml::Child(element, QStringLiteral("Languages"));
  if (!languages)
    return;
  for (pugi::xml_node language = languages.child("Language"); language;
       language = language.next_sibling("Language")) {
    const QString code = Xml::Trim(Xml::ReadAttr(language, QStringLiteral("Code")));
    // A language without a code, or with one that is only whitespace, is skipped.
    if (code.isEmpty())
      continue;
    auto entry = std::make_unique<TAppLanguageDefinition>();
    entry->Code = code;
    KeepUnreadOf(language, entry->Unknown, [&] {
      for (const QString &key : keys)
        entry->Resources.AddOrSetValue(key, Xml::ReadCData(language, key, QString()));
    });
    languages_.push_back(std::move(entry));
  }
}

} // namespace Mavorin::Designtime

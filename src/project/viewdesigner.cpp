/*
 * Holds one view, dialog or frame of a project in the designer: its size, style, animation and
 * event fields, its top-level controls, and the XML it reads but does not understand. It turns all
 * of these to and from an XML document. Static field tables pair each view attribute with getter
 * and setter lambdas, so WriteFields and ReadFields share one description. Reading runs
 * LoadFromXML, then ReadViewDocument, then CreateControls and CreateChildControls, and one
 * TControlReading tallies kept elements into a single summary; writing runs SaveToXML,
 * BuildViewBytes and WriteViewDocument, which put kept elements back. Control notifications reach
 * the On... handlers only outside reading and only for controls whose top ancestor this view
 * holds.
 */
#include "project/viewdesigner.h"

#include "shared/limits.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"

#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QFile>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <cstring>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;
using R = TWriteRule;
using V = TViewDesigner;

// Gives an empty string unless the control is a TPluginControl whose component has a plug-in
// reference; otherwise it gives that reference's ID.
QString TViewDesigner::PluginIdOfControl(const TDesignControl &control) {
  const auto *plugin = dynamic_cast<const TPluginControl *>(&control);
  if (!plugin)
    return QString();
  const Shared::TAppPluginComponent *component = plugin->Component();
  return component && component->PluginRef ? component->PluginRef->ID : QString();
}

namespace {

namespace Roles = Shared::Roles;

// Field for a member with Value/SetValue: written as text under the UnlessDefault rule, with empty
// strings as both default values.
#define MVR_VIEW_LIST(NAME, MEMBER)                                                                \
  TFieldDesc<V> {                                                                                  \
    NAME, TValueKind::Text, R::UnlessDefault, QVariant(QString()), QVariant(QString()),            \
        [](const V &o) { return QVariant(o.MEMBER.Value()); },                                     \
        [](V &o, const QVariant &v) { o.MEMBER.SetValue(v.toString()); }                           \
  }
// Like MVR_VIEW_LIST, but the member is converted through GetAsString and SetFromString.
#define MVR_VIEW_STYLE(NAME, MEMBER)                                                               \
  TFieldDesc<V> {                                                                                  \
    NAME, TValueKind::Text, R::UnlessDefault, QVariant(QString()), QVariant(QString()),            \
        [](const V &o) { return QVariant(o.MEMBER.GetAsString()); },                               \
        [](V &o, const QVariant &v) { o.MEMBER.SetFromString(v.toString()); }                      \
  }

} // namespace

// Function-local static tables are built on first call and then shared by every write and read of
// every view.
const TFieldTable<V> &ViewSizeFields() {
  static const TFieldTable<V> table{
      MVR_FIELD_INT(V, "Width", R::Always, 0, 200, o.FrameWidth),
      MVR_FIELD_INT(V, "Height", R::Always, 0, 200, o.FrameHeight),
  };
  return table;
}

// WriteViewDocument writes these only for non-frames, but ReadViewDocument reads them for every
// kind, so a frame file carrying them still loads them.
const TFieldTable<V> &ViewStyleFields() {
  static const TFieldTable<V> table{
      MVR_FIELD_TEXT(V, "Classes", R::UnlessDefault, "", "", o.Classes),
      MVR_VIEW_STYLE("NormalStyle", NormalStyle),
      MVR_VIEW_STYLE("HoverStyle", HoverStyle),
      MVR_VIEW_STYLE("FocusStyle", FocusStyle),
  };
  return table;
}

// Written only when IsView(), read for every kind.
const TFieldTable<V> &ViewAnimationFields() {
  static const TFieldTable<V> table{
      MVR_VIEW_LIST("InAnimation", InAnimation),
      MVR_VIEW_LIST("OutAnimation", OutAnimation),
      MVR_FIELD_TEXT(V, "TransitionName", R::UnlessDefault, "", "", o.TransitionName),
      MVR_VIEW_LIST("TransitionMode", TransitionMode),
  };
  return table;
}

// Each entry ties an element name to a member; MVR_EV(Click) gives {"ClickEvent", "EventOnClick",
// &V::EventOnClick}. This list's order is the order the event elements are written and read.
const std::vector<V::TEventEntry> &V::ViewEvents() {
#define MVR_EV(NAME)                                                                               \
  { #NAME "Event", "EventOn" #NAME, &V::EventOn##NAME }
  static const std::vector<TEventEntry> events{
      MVR_EV(Show),      MVR_EV(Hide),        MVR_EV(Click),      MVR_EV(DblClick),
      MVR_EV(MouseUp),   MVR_EV(MouseDown),   MVR_EV(MouseEnter), MVR_EV(MouseLeave),
      MVR_EV(MouseMove), MVR_EV(ContextMenu), MVR_EV(SwipeRight), MVR_EV(SwipeLeft),
  };
#undef MVR_EV
  return events;
}

// The lambda initializer runs once; each field captures its own member pointer by value, so every
// field reads and writes only its event's text, stored as CData.
const TFieldTable<V> &ViewEventFields() {
  static const TFieldTable<V> table = [] {
    TFieldTable<V> t;
    for (const auto &e : V::ViewEvents()) {
      auto member = e.Member;
      t.push_back(TFieldDesc<V>{e.Element, TValueKind::CData, R::UnlessDefault, QVariant(QString()),
                                QVariant(QString()),
                                [member](const V &o) { return QVariant(o.*member); },
                                [member](V &o, const QVariant &v) { o.*member = v.toString(); }});
    }
    return t;
  }();
  return table;
}

// Without an owner AppModuleRef is null. Size starts at "xl", the same default ReadViewDocument
// uses for DialogSize. A frame's LayoutRect spans its whole size from the origin.
TViewDesigner::TViewDesigner(IViewOwner *owner, const QString &name, int width, int height,
                             bool isFrame, bool isDialog)
    : AppModuleRef(owner ? owner->OwnerApp() : nullptr), Name(name), FrameWidth(width),
      FrameHeight(height), IsFrame(isFrame), IsDialog(isDialog), owner_(owner) {
  Size.SetValue(QStringLiteral("xl"));
  if (IsFrame)
    LayoutRect = QRect(0, 0, width, height);
}

// IsFrame is tested first, so a view flagged both frame and dialog counts as a frame.
Shared::TNamePlace TViewDesigner::NamePlace() const {
  if (IsFrame)
    return Shared::TNamePlace::Frame;
  return IsDialog ? Shared::TNamePlace::Dialog : Shared::TNamePlace::View;
}

// Same precedence as NamePlace: frame before dialog before plain view.
Shared::TNamePlace TViewDesigner::ControlNamePlace() const {
  if (IsFrame)
    return Shared::TNamePlace::FrameControl;
  return IsDialog ? Shared::TNamePlace::DialogControl : Shared::TNamePlace::ViewControl;
}

bool TViewDesigner::CollidesWithApp(const QString &name) const {
  // Frame instances give their controls suffixed element ids: only pages collide.
  return !IsFrame && owner_ && owner_->OwnerHasDialog(name);
}

TViewDesigner::~TViewDesigner() {
  // Controls leave the name scope as they go; destroy them before the scope.
  ClearControls();
}

// OnModifiedChanged fires only on a real change, so setting the same value twice notifies once.
void TViewDesigner::SetIsModified(bool value) {
  if (value == isModified_)
    return;
  isModified_ = value;
  OnModifiedChanged();
}

// The control must not be null. Its parent is cleared so HoldsControl finds it as its own top.
// ControlAdded runs after the push because that check needs the control in the list. The view
// keeps ownership; the caller gets a raw pointer.
TDesignControl *TViewDesigner::AddControl(std::unique_ptr<TDesignControl> control) {
  control->SetParent(nullptr);
  controls_.push_back(std::move(control));
  TDesignControl *added = controls_.back().get();
  ControlAdded(*added);
  return added;
}

// Gives null for a control that is not top-level here. Listeners hear of the removal while the
// control is still held, and ownership passes to the caller.
std::unique_ptr<TDesignControl> TViewDesigner::RemoveControl(TDesignControl *control) {
  const auto find = [&] {
    return std::find_if(controls_.begin(), controls_.end(),
                        [control](const auto &c) { return c.get() == control; });
  };
  if (find() == controls_.end())
    return nullptr;
  ControlAboutToBeRemoved(*control);
  // The listeners may have changed the list; look the control up again.
  const auto it = find();
  if (it == controls_.end())
    return nullptr;
  auto taken = std::move(*it);
  controls_.erase(it);
  return taken;
}

// A false result from MoveInVector is passed on. A null parent in the reorder notification stands
// for the top-level list, and it is sent only when the order really changed.
bool TViewDesigner::MoveControl(TDesignControl *control, int index) {
  bool moved = false;
  if (!MoveInVector(controls_, control, index, &moved))
    return false;
  if (moved)
    ControlsReordered(nullptr);
  return true;
}

// Destroys controls from the last to the first, one at a time, while the rest stay listed;
// ControlAboutToBeRemoved is not called.
void TViewDesigner::ClearControls() {
  while (!controls_.empty())
    controls_.pop_back();
}

// Climbs to the topmost ancestor and looks for it among the top-level controls, so a child at any
// depth inside a held container counts. Null gives false.
bool TViewDesigner::HoldsControl(const TDesignControl *control) const {
  if (!control)
    return false;
  const TDesignControl *top = control;
  while (top->Parent())
    top = top->Parent();
  // From the end: a control just placed (each of a paste of thousands) is found at once.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (it->get() == top)
      return true;
  return false;
}

// These four notifiers stay silent while reading_ is above zero, so loading a file raises no
// change, add, remove or reorder events.
void TViewDesigner::ControlChanged(TDesignControl &control, const TControlChange &change) {
  if (!Reading() && HoldsControl(&control))
    OnControlChanged(control, change);
}

void TViewDesigner::ControlAdded(TDesignControl &control) {
  if (!Reading() && HoldsControl(&control))
    OnControlAdded(control);
}

void TViewDesigner::ControlAboutToBeRemoved(TDesignControl &control) {
  if (!Reading() && HoldsControl(&control))
    OnControlAboutToBeRemoved(control);
}

// A null parent means the top-level list and skips the hold check.
void TViewDesigner::ControlsReordered(TDesignControl *parent) {
  if (!Reading() && (!parent || HoldsControl(parent)))
    OnControlsReordered(parent);
}

// Without an owner the path is relative: a view named "Main" maps to "Main.xml".
QString TViewDesigner::ViewFilePath() const {
  return owner_ ? owner_->OwnerViewFilePath(Name) : Name + QStringLiteral(".xml");
}

bool TViewDesigner::TranslationLanguageExists(const QString &code) const {
  return owner_ && owner_->OwnerHasTranslationLanguage(code);
}

QString TViewDesigner::ProjectFolder() const {
  return owner_ ? owner_->OwnerFolder() : QString();
}

QStringList TViewDesigner::ImagesFiles() const {
  return owner_ ? owner_->OwnerImagesFiles() : QStringList();
}

// Dialog is tested before frame: a dialog named "Login" gives "dialogs.Login", a plain view "Home"
// gives "views.Home".
QString TViewDesigner::CodeCompletionPrefix() const {
  const char *kind = IsDialog ? "dialogs" : (IsFrame ? "frames" : "views");
  return QString::fromLatin1(kind) + QLatin1Char('.') + Name;
}

// ---- code completion ------------------------------------------------------------------------

QString TViewDesigner::KindWord() const {
  return QString::fromLatin1(IsDialog ? "dialog" : (IsFrame ? "frame" : "view"));
}

namespace {

// Clears the ReloadCodeCompletion flag on the control and, through containers, on every
// descendant. A false flag means the lists must be rebuilt.
void MarkCompletionStale(TDesignControl &control) {
  control.SetReloadCodeCompletion(false);
  if (auto container = dynamic_cast<TContainerControl *>(&control))
    for (const auto &child : container->Children())
      MarkCompletionStale(*child);
}

void AppendControlCompletion(TDesignControl &control, TCodeCompletionLists &lists) {
  control.GetCodeCompletion(lists);
  if (auto container = dynamic_cast<TContainerControl *>(&control))
    for (const auto &child : container->Children())
      AppendControlCompletion(*child, lists);
}

} // namespace

// Marks the view's own cache and every control at any depth for rebuilding.
void TViewDesigner::MarkCodeCompletionStale() {
  completion_.ReloadCodeCompletion = false;
  for (const auto &control : controls_)
    MarkCompletionStale(*control);
}

// The cache is rebuilt when its flag is false. Renaming view "A" to "B" turns the prefix "views.A"
// into "views.B", which marks everything stale. The cached lists are appended, so earlier entries
// in the caller's lists stay.
void TViewDesigner::GetCodeCompletion(TCodeCompletionLists &lists) {
  const QString prefix = CodeCompletionPrefix();
  if (prefix != completionPrefix_)
    MarkCodeCompletionStale(); // every entry carries the old name
  if (!completion_.ReloadCodeCompletion) {
    completion_.Lists.Clear();
    TCodeCompletionLists fresh;
    TCodeCompletion::AppendViewEntries(TCodeCompletion::CatalogueFilePath(KindWord()), prefix,
                                       KindWord(), fresh);
    completion_.Lists = std::move(fresh);
    completionPrefix_ = prefix;
    completion_.ReloadCodeCompletion = true;
  }
  lists.Append(completion_.Lists);
}

// Depth first: each container's entries come before its children's.
void TViewDesigner::GetControlsCodeCompletion(TCodeCompletionLists &lists) {
  for (const auto &control : controls_)
    AppendControlCompletion(*control, lists);
}

// ---- writing --------------------------------------------------------------------------------

void TViewDesigner::RegisterPlugins(const TDesignControl &control) {
  // For each plug-in role with a non-empty ID the owner is asked to include the plug-in; without
  // an owner nothing is registered. Runs as a side effect of writing.
  if (control.Role() == Roles::PluginVisual || control.Role() == Roles::PluginNonVisual) {
    const QString id = PluginIdOfControl(control);
    if (!id.isEmpty() && owner_)
      owner_->OwnerIncludePlugin(id);
  }
  // Plug-in controls inside containers need their plug-in's code as much as top-level ones.
  if (auto container = dynamic_cast<const TContainerControl *>(&control))
    for (const auto &child : container->Children())
      RegisterPlugins(*child);
}

// Builds root "Mavorin" with a Version attribute, then View with name, size and flags, then style,
// animation, event fields and Controls. After the known content, kept and unknown elements go back
// into Controls, View, the root and the document.
void TViewDesigner::WriteViewDocument(pugi::xml_document &doc) {
  pugi::xml_node root = Xml::AddElement(doc, QStringLiteral("Mavorin"));
  Xml::SetAttr(root, QStringLiteral("Version"), QString::fromLatin1(ProjectFormatVersion));
  pugi::xml_node view = Xml::AddElement(root, QStringLiteral("View"));
  Xml::SetText(view, QStringLiteral("Name"), Name);
  WriteFields(view, *this, ViewSizeFields());
  // DialogSize is written only for dialogs; IsFrame and IsDialog are written only when true, and
  // the reader takes them as false when absent.
  if (IsDialog)
    Xml::SetText(view, QStringLiteral("DialogSize"), Size.Value());
  if (IsFrame)
    Xml::SetBool(view, QStringLiteral("IsFrame"), true);
  if (IsDialog)
    Xml::SetBool(view, QStringLiteral("IsDialog"), true);
  if (!IsFrame)
    WriteFields(view, *this, ViewStyleFields());
  if (IsView())
    WriteFields(view, *this, ViewAnimationFields());
  WriteFields(view, *this, ViewEventFields());
  pugi::xml_node controls = Xml::AddElement(view, QStringLiteral("Controls"));
  for (const auto &control : controls_) {
    RegisterPlugins(*control);
    control->WriteElement(controls);
  }
  kept_.WriteInto(controls);
  unknown_.WriteInto(view);
  rootUnknown_.WriteInto(root);
  outer_.WriteInto(doc);
}

QByteArray TViewDesigner::BuildViewBytes() {
  pugi::xml_document doc;
  WriteViewDocument(doc);
  return Xml::Serialize(doc);
}

// The owner checks the path before anything is built or written. DiskFile then records the path
// and a version made from the written bytes and the file's identity.
void TViewDesigner::SaveToXML() {
  const QString path = ViewFilePath();
  if (owner_)
    owner_->OwnerRefuseWriteOutside(path);
  const QByteArray bytes = BuildViewBytes();
  Mavorin::Shared::WriteFileBytes(path, bytes);
  DiskFile = {path, Shared::TFileVersion::Of(bytes, Shared::TFileIdentity::OfPath(path))};
}

// ---- reading --------------------------------------------------------------------------------

bool TViewDesigner::LoadFromXML(bool withName, QString *error, QStringList *problems) {
  pugi::xml_document doc;
  Shared::TMessage parseError;
  // Each check below stops at the first failure, returns false and sets *error when given: owner
  // refusal, missing file, not a regular file, parse failure, no View element. Non-fatal issues go
  // to problems instead.
  const QString path = ViewFilePath();
  if (const QString refusal = owner_ ? owner_->OwnerReadRefusal(path) : QString();
      !refusal.isEmpty()) {
    if (error)
      *error = refusal;
    return false;
  }
  if (!QFile::exists(path)) {
    if (error)
      *error = mvr::format(Shared::Tr("The view file \"%s\" does not exist."), path);
    return false;
  }
  // A folder or a pipe where the file should be is named as the compile names it, and a pipe is
  // never opened: its open would wait until someone writes it.
  if (const Shared::TMessage reason = Shared::NotAFileReason(path); !reason.IsEmpty()) {
    if (error)
      *error = mvr::format(Shared::Tr("The view file \"%s\" cannot be read. %s"), path,
                           reason.Translated());
    return false;
  }
  Shared::TFileVersion read;
  const bool parsed = Xml::LoadFile(doc, path, parseError, Xml::TParseDetail::Whole,
                                    Xml::TDoctype::Refused, &read);
  // DiskFile is updated whenever the read version is known, even if parsing then fails.
  if (read.IsKnown())
    DiskFile = {path, read};
  if (!parsed) {
    if (error)
      *error = mvr::format(Shared::Tr("The view file \"%s\" cannot be read: %s"), path,
                           parseError.Translated());
    return false;
  }
  if (!ReadViewDocument(doc, withName, problems)) {
    if (error)
      *error = mvr::format(Shared::Tr("The view file \"%s\" holds no view."), path);
    return false;
  }
  return true;
}

// Why the reader keeps a Control element unread; the view's one message counts them by reason.
enum class TKeptReason { UnknownRole, RefusedName, Unreadable, TooDeep, NoRole, NonVisualInside };
// Must equal the number of TKeptReason enumerators and of kReasons entries; Kept is indexed by
// enumerator value.
constexpr int kKeptReasonCount = 6;

// One load's tally, shared by CreateControls, LoadControl and CreateChildControls and turned into
// one message at the end.
struct TViewDesigner::TControlReading {
  QStringList *Problems = nullptr;
  std::array<int, kKeptReasonCount> Kept{};
  // The children of control elements (and of View) this version does not read.
  int Unknown = 0;
  QStringList UnknownNames;
  // The reason the last LoadControl gave no control for.
  TKeptReason Failure = TKeptReason::UnknownRole;
  // Makes the nesting-depth message appear once per load, however many elements are too deep.
  bool TooDeepReported = false;

  void Problem(const QString &message) {
    if (Problems)
      Problems->append(message);
  }
  // Stores the element at its index among element siblings and counts it under its reason.
  void Keep(TKeptElements &kept, const pugi::xml_node &element, int position, TKeptReason reason) {
    kept.Keep(element, position);
    ++Kept[static_cast<int>(reason)];
  }
  // An element of another name among the controls: a later version's.
  void KeepUnknown(TKeptElements &kept, const pugi::xml_node &element, int position) {
    kept.Keep(element, position);
    ++Unknown;
    UnknownNames.append(QStringLiteral("Controls/") + QString::fromUtf8(element.name()));
  }
  // One line for the whole view: how many elements it keeps unread, and why.
  QString Summary(const QString &viewName) const {
    // Entries follow TKeptReason order. Every format also gets kMaxControlNesting, which only the
    // TooDeep text uses.
    static const char *const kReasons[kKeptReasonCount] = {
        "%d with a role this version does not know",
        "%d with a name that is refused",
        "%d that cannot be read",
        "%d nested deeper than %d levels",
        "%d without a valid role",
        "%d non-visual inside a container",
    };
    // With two unknown-role elements and one without a role, total is 3, giving "View "X" keeps 3
    // control elements it cannot read: 2 with a role…, 1 without a valid role. …". With total and
    // Unknown both 0 the result is empty and no problem is added.
    int total = 0;
    QStringList reasons;
    for (int i = 0; i < kKeptReasonCount; ++i) {
      if (Kept[i] == 0)
        continue;
      total += Kept[i];
      reasons.append(mvr::format(Shared::Tr(kReasons[i]), Kept[i], Shared::kMaxControlNesting));
    }
    const QString unknown =
        Unknown == 0 ? QString()
                     : mvr::format(Shared::Tr(Unknown == 1
                                                  ? "%s; saving writes it back unchanged."
                                                  : "%s; saving writes them back unchanged."),
                                   UnknownElementsText(UnknownNames));
    if (total == 0)
      return unknown.isEmpty() ? QString()
                               : mvr::format(Shared::Tr("View \"%s\" keeps %s"), viewName, unknown);
    const QString list = reasons.join(QStringLiteral(", "));
    QString text =
        total == 1
            ? mvr::format(Shared::Tr("View \"%s\" keeps one control element it cannot read: %s. "
                                     "The designer does not show it; saving writes it back "
                                     "unchanged."),
                          viewName, list)
            : mvr::format(Shared::Tr("View \"%s\" keeps %d control elements it cannot read: %s. "
                                     "The designer does not show them; saving writes them back "
                                     "unchanged."),
                          viewName, total, list);
    if (!unknown.isEmpty())
      text += QLatin1Char(' ') + mvr::format(Shared::Tr("It also keeps %s"), unknown);
    return text;
  }
};

// reading_ rises for this scope and is restored on return, so controls created here notify
// nothing. Returns false only when there is no View element.
bool TViewDesigner::ReadViewDocument(const pugi::xml_document &doc, bool withName,
                                     QStringList *problems) {
  const QScopedValueRollback<int> reading(reading_, reading_ + 1);
  const pugi::xml_node root = doc.document_element();
  // The recorders go to KeepUnread afterwards, together with names that are not to be kept.
  const Xml::TLookupRecorder recorder({root});
  const pugi::xml_node view = Xml::Child(root, QStringLiteral("View"));
  if (!view)
    return false;
  const Xml::TLookupRecorder viewRecorder({view});
  // An invalid name leaves the current Name and reports a problem.
  if (withName) {
    const QString name = Xml::ReadText(view, QStringLiteral("Name"), QStringLiteral("View"));
    // The name becomes the view file's name: only identifiers are taken.
    if (TNameScope::IsValidIdentifier(name))
      Name = name;
    else if (problems)
      problems->append(mvr::format(Shared::Tr("The view name \"%s\" is not valid; \"%s\" is kept."),
                                   name, Name));
  }
  // Read for every kind, defaulting to "xl".
  Size.SetValue(Xml::ReadText(view, QStringLiteral("DialogSize"), QStringLiteral("xl")));
  ReadFields(view, *this, ViewSizeFields());
  ReadFields(view, *this, ViewStyleFields());
  // The IsFrame member is not changed here. The size fields must already be read, because
  // LayoutRect takes FrameWidth and FrameHeight as just read.
  if (Xml::ReadBool(view, QStringLiteral("IsFrame"), false))
    LayoutRect = QRect(0, 0, FrameWidth, FrameHeight);
  ReadFields(view, *this, ViewAnimationFields());
  ReadFields(view, *this, ViewEventFields());
  TControlReading controls;
  controls.Problems = problems;
  CreateControls(view, controls);
  // IsDialog is written for other readers only.
  controls.Unknown += unknown_.KeepUnread(view, viewRecorder, {QStringLiteral("IsDialog")});
  // The root's Version attribute is left out, since WriteViewDocument writes it itself.
  controls.Unknown += rootUnknown_.KeepUnread(root, recorder, {QStringLiteral("@Version")});
  controls.Unknown += outer_.Keep(doc);
  // Names are joined in this order for the summary message.
  controls.UnknownNames = outer_.Names(false) + rootUnknown_.Names(QStringLiteral("Mavorin")) +
                          unknown_.Names() + controls.UnknownNames + outer_.Names(true);
  const QString summary = controls.Summary(Name);
  if (!summary.isEmpty())
    controls.Problem(summary);
  return true;
}

// The factory gets the view's frame size as bounds. A null result counts as UnknownRole. Thrown
// errors become RefusedName or Unreadable plus a problem line, and null is returned. ReadElement's
// result counts unknown children of the element.
std::unique_ptr<TDesignControl> TViewDesigner::LoadControl(const pugi::xml_node &element, int role,
                                                           TControlReading &reading) {
  try {
    auto control = TRoleFactory::Create(role, this, QRect(0, 0, FrameWidth, FrameHeight));
    if (!control) {
      reading.Failure = TKeptReason::UnknownRole;
      return nullptr;
    }
    if (const int unknown = control->ReadElement(element, true)) {
      reading.Unknown += unknown;
      reading.UnknownNames += control->UnknownNames();
    }
    return control;
  } catch (const EComponentError &e) {
    reading.Failure = TKeptReason::RefusedName;
    reading.Problem(mvr::format(Shared::Tr("A control of view \"%s\" was not loaded: %s"), Name,
                                e.Translated()));
  } catch (const Shared::EMavorinError &e) {
    reading.Failure = TKeptReason::Unreadable;
    reading.Problem(mvr::format(Shared::Tr("A control of view \"%s\" was not loaded: %s"), Name,
                                e.Translated()));
  } catch (const std::exception &e) {
    reading.Failure = TKeptReason::Unreadable;
    reading.Problem(mvr::format(Shared::Tr("A control of view \"%s\" was not loaded: %s"), Name,
                                QString::fromLocal8Bit(e.what())));
  }
  return nullptr;
}

namespace {

// The Role attribute; -1 when missing or not a number.
int ReadRole(const pugi::xml_node &element) {
  // A literal role of -1 reads the same as a missing one.
  return Xml::ParseInt(Xml::ReadAttr(element, QStringLiteral("Role")), -1);
}

// Exact, case-sensitive name match.
bool IsControlElement(const pugi::xml_node &element) {
  return std::strcmp(element.name(), "Control") == 0;
}

} // namespace

// kept_ is cleared first, so a reload does not keep old elements twice. position counts every
// element child and is passed zero-based; number counts only Control elements, one-based. For
// <Control/><Extra/><Control/>, Extra is kept at index 1 and the second control is message number
// 2 at index 2.
void TViewDesigner::CreateControls(const pugi::xml_node &view, TControlReading &reading) {
  kept_.Clear();
  int position = 0; // among the elements, where a kept one goes back
  int number = 0;   // among the Control elements, as messages count them
  for (pugi::xml_node element : Xml::Child(view, QStringLiteral("Controls")).children()) {
    if (element.type() != pugi::node_element)
      continue;
    ++position;
    if (!IsControlElement(element)) {
      reading.KeepUnknown(kept_, element, position - 1);
      continue;
    }
    ++number;
    const int role = ReadRole(element);
    if (role == -1) {
      reading.Problem(
          mvr::format(Shared::Tr("Control %d of view \"%s\" has no valid role and was skipped."),
                      number, Name));
      reading.Keep(kept_, element, position - 1, TKeptReason::NoRole);
      continue;
    }
    auto control = LoadControl(element, role, reading);
    if (!control) {
      reading.Keep(kept_, element, position - 1, reading.Failure);
      continue;
    }
    // The container is placed before its children are read. Top-level non-visual controls are
    // placed without rendering.
    TDesignControl *placed = AddControl(std::move(control));
    if (role == Roles::Container)
      CreateChildControls(*placed, element, reading);
    else if (placed->IsVisual())
      placed->RenderHtml();
  }
}

// depth: the nesting level of the children read here (a view's own controls are at level 1).
void TViewDesigner::CreateChildControls(TDesignControl &parent, const pugi::xml_node &element,
                                        TControlReading &reading, int depth) {
  // A parent that is not a container gets no children read.
  auto *container = dynamic_cast<TContainerControl *>(&parent);
  if (!container)
    return;
  // Worked out once per container. Past the limit every Control child is kept unread, while other
  // elements are still kept as unknown.
  const bool tooDeep = depth > Shared::kMaxControlNesting;
  int position = 0; // among the elements, where a kept one goes back
  int number = 0;   // among the Control elements, as messages count them
  for (pugi::xml_node child : Xml::Child(element, QStringLiteral("Controls")).children()) {
    if (child.type() != pugi::node_element)
      continue;
    ++position;
    if (!IsControlElement(child)) {
      reading.KeepUnknown(container->Kept(), child, position - 1);
      continue;
    }
    ++number;
    if (tooDeep) {
      if (!reading.TooDeepReported)
        reading.Problem(mvr::format(
            Shared::Tr("Controls nested deeper than %d levels in view \"%s\" were skipped."),
            Shared::kMaxControlNesting, Name));
      reading.TooDeepReported = true;
      reading.Keep(container->Kept(), child, position - 1, TKeptReason::TooDeep);
      continue;
    }
    const int role = ReadRole(child);
    if (role == -1) {
      reading.Problem(mvr::format(
          Shared::Tr("Control %d inside \"%s\" of view \"%s\" has no valid role and was skipped."),
          number, parent.Name(), Name));
      reading.Keep(container->Kept(), child, position - 1, TKeptReason::NoRole);
      continue;
    }
    // Inside a container non-visual roles are kept unread; only at top level are they loaded.
    if (Shared::TControlTypes::IsNonVisualControl(role)) {
      // non-visual controls live on the design surface only
      reading.Keep(container->Kept(), child, position - 1, TKeptReason::NonVisualInside);
      continue;
    }
    auto control = LoadControl(child, role, reading);
    if (!control) {
      reading.Keep(container->Kept(), child, position - 1, reading.Failure);
      continue;
    }
    // Every non-container child here is visual, since non-visual roles were kept above, so each is
    // rendered.
    TDesignControl *placed = container->AddChild(std::move(control));
    if (role == Roles::Container)
      CreateChildControls(*placed, child, reading, depth + 1);
    else
      placed->RenderHtml();
  }
}

} // namespace Mavorin::Designtime

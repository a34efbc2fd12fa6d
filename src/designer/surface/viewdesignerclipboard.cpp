// The view designer's clipboard: copy, cut, delete and undo of the selection and paste of
// copied controls or of plain text. Copied controls travel as "<QuenlixMavorinControls>" with
// each control's own element inside; a deletion keeps the same text for Undo. Every change goes
// through the view, whose announcements mark it, delete its stale cache files and repaint.
#include "designer/surface/viewdesignerform.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/ideservices.h"
#include "designer/surface/designsurface.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/limits.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace Mavorin::Designtime {

using Mavorin::Shared::TControlTypes;
using Mavorin::Shared::Tr;
namespace Roles = Mavorin::Shared::Roles;
namespace Xml = Mavorin::Shared::Xml;

namespace {

const QString kControlsTag = QStringLiteral("QuenlixMavorinControls");

// The name a pasted element without one takes (before clashes are settled), and the size used
// for a missing Width or Height.
struct TPasteDefaults {
  QString Name;
  int Width;
  int Height;
};

TPasteDefaults PasteDefaults(int role) {
  if (TControlTypes::IsTextInputControl(role))
    return {QStringLiteral("input1"), 200, 40};
  switch (role) {
  case Roles::Container: return {QString(), 200, 200};
  case Roles::Frame: return {QStringLiteral("frame1"), 200, 50};
  case Roles::Html: return {QStringLiteral("html1"), 200, 200};
  case Roles::Progress: return {QStringLiteral("progress1"), 200, 20};
  case Roles::IFrame: return {QStringLiteral("iframe1"), 250, 250};
  case Roles::Table: return {QStringLiteral("table1"), 250, 250};
  case Roles::Image: return {QStringLiteral("image1"), 200, 200};
  case Roles::Figure: return {QStringLiteral("figure1"), 200, 200};
  case Roles::Carousel: return {QStringLiteral("carousel1"), 250, 250};
  case Roles::Label: return {QStringLiteral("label1"), 200, 20};
  case Roles::Navbar: return {QStringLiteral("navbar1"), 200, 200};
  case Roles::VideoPlayer: return {QStringLiteral("player1"), 250, 250};
  case Roles::AudioPlayer: return {QStringLiteral("player1"), 250, 50};
  case Roles::Push: return {QStringLiteral("button1"), 100, 40};
  case Roles::Dropdown: return {QStringLiteral("dropdown1"), 200, 40};
  case Roles::ImagePush: return {QStringLiteral("imagePush1"), 80, 75};
  case Roles::File: return {QStringLiteral("file1"), 200, 40};
  case Roles::Select: case Roles::MultiSelect: return {QStringLiteral("select1"), 200, 40};
  case Roles::Textarea: return {QStringLiteral("textarea"), 200, 200};
  case Roles::Checkbox: return {QStringLiteral("checkbox1"), 200, 20};
  case Roles::Switch: return {QStringLiteral("switch1"), 200, 20};
  case Roles::Range: return {QStringLiteral("range1"), 200, 20};
  case Roles::Radio: return {QStringLiteral("radio1"), 200, 20};
  case Roles::Http: return {QStringLiteral("http1"), 200, 50};
  case Roles::Timer: return {QStringLiteral("timer1"), 200, 50};
  case Roles::Websocket: return {QStringLiteral("websocket1"), 200, 50};
  case Roles::Comment: return {QStringLiteral("comment1"), 500, 225};
  default: return {QString(), 200, 20}; // plug-ins: their component's insert name
  }
}

int ReadRole(const pugi::xml_node &element) {
  return Xml::ParseInt(Xml::ReadAttr(element, QStringLiteral("Role")), -1);
}

bool IsPluginRole(int role) { return role == Roles::PluginVisual || role == Roles::PluginNonVisual; }

// The kinds a paste places anywhere (containers and the visual kinds); the non-visual ones go onto
// the view only, and unknown roles are skipped.
bool IsPastedVisualRole(int role) {
  return TControlTypes::IsKnownRole(role) && !TControlTypes::IsNonVisualControl(role);
}

QString PluginIdOf(const pugi::xml_node &element) {
  return Xml::ReadText(element, QStringLiteral("ID"), QString()).trimmed();
}

template <class Fn> void ForEachControlElement(const pugi::xml_node &parent, Fn fn) {
  for (pugi::xml_node element : parent.children("Control"))
    fn(element, ReadRole(element));
}

// The nesting level of a control: 1 on the view, one more inside each container.
int LevelOf(const TDesignControl *control) {
  int level = 0;
  for (; control; control = control->Parent())
    ++level;
  return level;
}

// Reads one paste: the checks that refuse it whole, then the controls, built off the view so that
// a failure leaves the view untouched.
class TPasteReader {
public:
  TPasteReader(TAppViewDesignerModule &view, TControlNames &names,
               std::function<QString(int, const QString &)> frameRefusal)
      : view_(view), names_(names), frameRefusal_(std::move(frameRefusal)) {}

  // Empty when the elements may be pasted with their top level at `level`; else the reason.
  QString Check(const pugi::xml_node &root, int level) const {
    QString refusal;
    ForEachControlElement(root, [&](const pugi::xml_node &element, int role) {
      if (refusal.isEmpty())
        refusal = CheckElement(element, role,
                               TControlTypes::IsNonVisualControl(role) ? 1 : level, true);
    });
    return refusal;
  }

  // A control of the element with its nested controls, not yet on the view (nullptr: the
  // element is skipped).
  std::unique_ptr<TDesignControl> Build(const pugi::xml_node &element, int role) {
    if (role == Roles::Container)
      return BuildContainer(element);
    QString componentId;
    QString insertName;
    if (IsPluginRole(role)) {
      componentId = PluginIdOf(element);
      if (componentId.isEmpty())
        return nullptr;
      if (const auto *component = Shared::AppPluginsModule
                                      ? Shared::AppPluginsModule->GetPluginComponentByID(componentId)
                                      : nullptr)
        insertName = component->InsertName;
    }
    std::unique_ptr<TDesignControl> control = Create(role, componentId);
    if (!control)
      return nullptr;
    const TPasteDefaults defaults = PasteDefaults(role);
    QString name = Xml::ReadText(element, QStringLiteral("Name"), QString()).trimmed();
    if (name.isEmpty())
      name = IsPluginRole(role) ? insertName : defaults.Name;
    if (!IsFree(name, role))
      name = names_.GetNewNameByRole(role, insertName);
    control->SetName(name);
    ReadBounds(*control, element, defaults);
    // The control reads the rest itself and keeps the name and place given here.
    control->ReadElement(element, false);
    if (control->IsVisual())
      control->RenderHtml();
    return control;
  }

private:
  QString CheckElement(const pugi::xml_node &element, int role, int level, bool topLevel) const {
    if (!topLevel && !IsPastedVisualRole(role))
      return QString(); // skipped
    if (topLevel && !IsPastedVisualRole(role) && !TControlTypes::IsNonVisualControl(role))
      return QString(); // skipped
    QString componentId;
    if (IsPluginRole(role)) {
      componentId = PluginIdOf(element);
      if (componentId.isEmpty())
        return QString(); // skipped
      if (!Shared::AppPluginsModule ||
          !Shared::AppPluginsModule->GetPluginComponentByID(componentId))
        return mvr::format(Tr(Shared::kMissingPluginComponentMsg), componentId);
    }
    if (const QString refusal = frameRefusal_(role, componentId); !refusal.isEmpty())
      return refusal;
    if (level > Shared::kMaxControlNesting)
      return mvr::format(Tr("Controls nested deeper than %d levels cannot be pasted."),
                         Shared::kMaxControlNesting);
    QString refusal;
    if (role == Roles::Container)
      ForEachControlElement(Xml::Child(element, QStringLiteral("Controls")),
                            [&](const pugi::xml_node &child, int childRole) {
                              if (refusal.isEmpty())
                                refusal = CheckElement(child, childRole, level + 1, false);
                            });
    return refusal;
  }

  std::unique_ptr<TDesignControl> BuildContainer(const pugi::xml_node &element) {
    std::unique_ptr<TDesignControl> control = Create(Roles::Container, QString());
    if (!control)
      return nullptr;
    control->SetName(names_.GetNewContainerName());
    ReadBounds(*control, element, PasteDefaults(Roles::Container));
    control->ReadElement(element, false);
    auto *container = static_cast<TContainerControl *>(control.get());
    // What becomes no child (a non-visual control, which lives on the view only, a role this
    // version does not know, an element of another name) is kept at its place, as the view
    // reader keeps it, and travels on with the container.
    int position = 0;
    for (pugi::xml_node child : Xml::Child(element, QStringLiteral("Controls")).children()) {
      if (child.type() != pugi::node_element)
        continue;
      ++position;
      const int role = std::strcmp(child.name(), "Control") == 0 ? ReadRole(child) : -1;
      std::unique_ptr<TDesignControl> built;
      if (IsPastedVisualRole(role))
        built = Build(child, role);
      if (built)
        container->AddChild(std::move(built));
      else
        container->Kept().Keep(child, position - 1);
    }
    return control;
  }

  std::unique_ptr<TDesignControl> Create(int role, const QString &componentId) const {
    return TRoleFactory::Create(role, &view_, QRect(0, 0, view_.FrameWidth, view_.FrameHeight),
                                componentId);
  }

  // A name read from the text is kept when it is an identifier that no control of the view (nor
  // one pasted before it) holds in any letter case and that is not reserved for the kind.
  bool IsFree(const QString &name, int role) const {
    return TNameScope::IsValidIdentifier(name) && !view_.NameScope()->Contains(name) &&
           !view_.IsReservedControlName(name, role);
  }

  static void ReadBounds(TDesignControl &control, const pugi::xml_node &element,
                         const TPasteDefaults &defaults) {
    control.SetBounds(Xml::ReadInt(element, QStringLiteral("Left"), 10),
                      Xml::ReadInt(element, QStringLiteral("Top"), 10),
                      Xml::ReadInt(element, QStringLiteral("Width"), defaults.Width),
                      Xml::ReadInt(element, QStringLiteral("Height"), defaults.Height));
  }

  TAppViewDesignerModule &view_;
  TControlNames &names_;
  std::function<QString(int, const QString &)> frameRefusal_;
};

} // namespace

// ---- copy, cut, delete ----------------------------------------------------------------------

QString TViewDesignerForm::SelectionToXML() const {
  // A control inside a selected container is written with it.
  const QList<TDesignControl *> selection = surface_->OutermostSelection();
  if (selection.isEmpty())
    return QString();
  pugi::xml_document doc;
  pugi::xml_node root = Xml::AddElement(doc, kControlsTag);
  for (const TDesignControl *control : selection)
    control->WriteElement(root);
  Xml::SerializeOptions raw;
  raw.byteOrderMarks = 0;
  raw.declaration = false;
  raw.lineEnd.clear();
  raw.indent = 0;
  return QString::fromUtf8(Xml::Serialize(doc, raw));
}

void TViewDesignerForm::CopySelectionToClipboard() {
  const QString text = SelectionToXML();
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
}

void TViewDesignerForm::CutSelectionToClipboard() {
  CopySelectionToClipboard();
  RemoveSelectedControls();
}

void TViewDesignerForm::RemoveSelectedControls() {
  // A control inside a selected container leaves with it.
  const QList<TDesignControl *> selection = surface_->OutermostSelection();
  if (selection.isEmpty())
    return;
  // Who the controls are goes with their text: those Undo makes from it are known as them again.
  std::vector<TUndoIdentity> identities;
  for (TDesignControl *control : selection)
    ForEachNested(*control, [&](TDesignControl &c) {
      identities.push_back({c.Identity(), c.Role()});
    });
  view_.ControlsUndoList().AddHistory(SelectionToXML(), std::move(identities));
  // The view announces each control leaving: its documents close, its cache files and the
  // view's go, the surface, the controls tree and the inspectors let go of it.
  for (qsizetype i = selection.size() - 1; i >= 0; --i) {
    TDesignControl *control = selection.at(i);
    if (auto *container = dynamic_cast<TContainerControl *>(control->Parent()))
      container->RemoveChild(control);
    else
      view_.RemoveControl(control);
  }
  ShowSelection(nullptr);
}

// ---- paste and undo -------------------------------------------------------------------------

void TViewDesignerForm::PasteFromClipboard() {
  const QClipboard *clipboard = QGuiApplication::clipboard();
  const QString text = clipboard ? clipboard->text().trimmed() : QString();
  if (text.isEmpty())
    return;
  if (PasteControls(text) == TPasteResult::NotControls)
    PasteHtml(text);
}

bool TViewDesignerForm::PasteControlsFromXML(const QString &text) {
  return PasteControls(text) != TPasteResult::NotControls;
}

void TViewDesignerForm::UndoActionExecute() {
  TUndoItem *item = nullptr;
  if (!view_.ControlsUndoList().GetUndo(item))
    return;
  // The restored controls arrive through the view like any paste, which marks the view and
  // drops its cache after they are back.
  if (PasteControls(item->ItemData, &item->Identities) == TPasteResult::Pasted)
    view_.ControlsUndoList().RemoveUndo();
}

TViewDesignerForm::TPasteResult
TViewDesignerForm::PasteControls(const QString &text,
                                 const std::vector<TUndoIdentity> *identities) {
  const QString trimmed = text.trimmed();
  // A list led by a document type declaration of our root is one too, and is refused below.
  static const QRegularExpression declaredList(
      QStringLiteral("^(<\\?xml[^>]*\\?>\\s*)?<!DOCTYPE\\s+%1[\\s\\[>]").arg(kControlsTag),
      QRegularExpression::CaseInsensitiveOption);
  if (!trimmed.startsWith(QLatin1Char('<') + kControlsTag + QLatin1Char('>'), Qt::CaseInsensitive) &&
      !declaredList.match(trimmed).hasMatch())
    return TPasteResult::NotControls;
  pugi::xml_document doc;
  Shared::TMessage error;
  // Read whole: the comments and the text of elements kept unread travel as they were.
  if (!Xml::ParseBytes(doc, trimmed.toUtf8(), error, Xml::TParseDetail::Whole,
                       Xml::TDoctype::Refused)) {
    // Our start tag but no well-formed list (cut short, edited by hand, a DOCTYPE inside):
    // nothing is pasted, and the user learns why.
    ShowMessage(
        mvr::format(Tr("The clipboard text is not a valid controls list: %s"), error.Translated()));
    return TPasteResult::Refused;
  }
  const pugi::xml_node root = Xml::ChildCI(doc, kControlsTag);

  // The target: the first selected control when it is a container, else the view.
  const QList<TDesignControl *> selection = surface_->Selection();
  TContainerControl *target =
      selection.isEmpty() ? nullptr : dynamic_cast<TContainerControl *>(selection.first());

  // A frame designer takes no Frame control at any depth of a paste; the rest as an insertion.
  TPasteReader reader(view_, names_, [this](int role, const QString &compId) {
    if (role == Roles::Frame && view_.IsFrame)
      return Tr("The Frame control can be used inside app views and app dialogs, but not in app "
                "frames.");
    return FrameRefusal(role, compId);
  });
  if (const QString refusal = reader.Check(root, LevelOf(target) + 1); !refusal.isEmpty()) {
    ShowMessage(refusal);
    return TPasteResult::Refused;
  }

  // Every control is read before the first one is placed: a failure leaves the view as it was.
  std::vector<std::unique_ptr<TDesignControl>> built;
  ForEachControlElement(root, [&](const pugi::xml_node &element, int role) {
    const bool visual = IsPastedVisualRole(role);
    if (!visual && !TControlTypes::IsNonVisualControl(role))
      return;
    if (auto control = reader.Build(element, role))
      built.push_back(std::move(control));
  });
  // Undo brings back the controls that were deleted: each takes the identity it had, before the
  // view announces it, so that whoever held it follows it again. Only a text read back control
  // for control, kind for kind, is taken so.
  if (identities) {
    std::vector<TUndoIdentity> made;
    for (const auto &control : built)
      ForEachNested(*control, [&](TDesignControl &c) { made.push_back({0, c.Role()}); });
    const bool same = made.size() == identities->size() &&
                      std::equal(made.begin(), made.end(), identities->begin(),
                                 [](const TUndoIdentity &a, const TUndoIdentity &b) {
                                   return a.Role == b.Role;
                                 });
    if (same) {
      size_t next = 0;
      for (const auto &control : built)
        ForEachNested(*control,
                      [&](TDesignControl &c) { c.TakeIdentity((*identities)[next++].Identity); });
    }
  }
  // One edit: the view announces the placed controls together, and the selection changes once.
  // The pasted controls join it, inside the selected container or beside it.
  QList<TDesignControl *> placed;
  {
    TAppViewDesignerModule::TAddBatch batch(view_);
    for (auto &control : built)
      placed.append(target && control->IsVisual() ? target->AddChild(std::move(control))
                                                  : view_.AddControl(std::move(control)));
  }
  surface_->JoinSelection(placed);
  ShowSelection(nullptr);
  return TPasteResult::Pasted;
}

void TViewDesignerForm::PasteHtml(const QString &html) {
  surface_->ClearSelection();
  std::unique_ptr<TDesignControl> control = TRoleFactory::Create(
      Roles::Html, &view_, QRect(0, 0, view_.FrameWidth, view_.FrameHeight));
  if (!control)
    return;
  InitialiseNewControl(*control, names_.GetNewHtmlName());
  control->SetPropValue(QStringLiteral("Html"), html);
  const QSize size = DefaultControlSize(*control);
  control->SetBounds(20, 20, size.width(), size.height());
  control->RenderHtml();
  surface_->SelectControl(view_.AddControl(std::move(control)), true);
  ShowSelection(nullptr);
}

} // namespace Mavorin::Designtime

#pragma once
// One view, dialog or frame of an app as its view file stores it: settings, event code and the
// controls on its design surface. The IDE's view designer derives from it and paints it.
#include "controls/controlbase.h"
#include "controls/controlnames.h"
#include "controls/controlowner.h"
#include "controls/controlstyle.h"
#include "controls/keptelements.h"
#include "controls/objectidentity.h"
#include "controls/valuelists.h"
#include "project/viewowner.h"
#include "project/xmlfields.h"
#include "shared/textfile.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Mavorin::Designtime {

class TAppData;

class TViewDesigner : public IControlOwner {
public:
  // `owner`: the app the view belongs to; none for a view on its own (a preview).
  TViewDesigner(IViewOwner *owner, const QString &name, int width, int height, bool isFrame,
                bool isDialog);
  ~TViewDesigner() override;
  TViewDesigner(const TViewDesigner &) = delete;
  TViewDesigner &operator=(const TViewDesigner &) = delete;

  TAppData *AppModuleRef;
  QString Name;
  int FrameWidth;
  int FrameHeight;
  TBootstrapSizeProperty Size; // dialogs
  QString Classes;
  TControlStyle NormalStyle;
  TControlStyle HoverStyle;
  TControlStyle FocusStyle;
  TInAnimationProperty InAnimation;
  TOutAnimationProperty OutAnimation;
  QString TransitionName;
  TTransitionModeProperty TransitionMode;
  QString EventOnShow, EventOnHide, EventOnClick, EventOnDblClick, EventOnMouseUp, EventOnMouseDown,
      EventOnMouseEnter, EventOnMouseLeave, EventOnMouseMove, EventOnContextMenu, EventOnSwipeRight,
      EventOnSwipeLeft;
  bool IsFrame;
  bool IsDialog;
  // The view file was read or written since the app was opened: when it goes missing, the next
  // save writes it again.
  bool HasFile = false;
  // The view file as this view last read or wrote it: what the app's save compares the file with
  // before writing it (a file changed outside is written over only when the user says so). A
  // view file moved with the view's name (a rename) takes its new path here.
  Shared::TKnownFile DiskFile;
  // The children of this view's entry in the project file that this version does not read.
  TUnknownElements EntryUnknown;
  QRect LayoutRect; // the design surface of a frame
  // Which view it is, whatever it is called (TObjectIdentity).
  quint64 Identity() const { return identity_.Value(); }

  bool IsView() const { return !IsFrame && !IsDialog; }
  // Where the view's own name becomes a JavaScript name (view, dialog or frame).
  Shared::TNamePlace NamePlace() const;

  // The view file must be written at the next save. Every new view starts modified; saving the
  // app clears the flag, Save as sets it first. Setting the value it has does nothing; a change
  // calls OnModifiedChanged.
  bool IsModified() const { return isModified_; }
  void SetIsModified(bool value);

  // The top-level controls of the design surface, in z-order (later ones lie above).
  const std::vector<std::unique_ptr<TDesignControl>> &Controls() const { return controls_; }
  // Places a control on the view (announced: OnControlAdded); returns it.
  TDesignControl *AddControl(std::unique_ptr<TDesignControl> control);
  // Takes a top-level control off the view (OnControlAboutToBeRemoved first); nullptr when it is
  // none.
  std::unique_ptr<TDesignControl> RemoveControl(TDesignControl *control);
  // Moves a top-level control to `index` of the z-order (clamped to the list); the order is
  // also the save order. False when the control is not a top-level control of this view. A
  // change of place is announced (OnControlsReordered).
  bool MoveControl(TDesignControl *control, int index);
  // Frees every control without announcing (the view is being emptied or destroyed).
  void ClearControls();
  // True when the control lies on this view (top level or nested in its containers).
  bool HoldsControl(const TDesignControl *control) const;

  // <project views folder>/<Name>.xml
  QString ViewFilePath() const;

  // Writes the view file (replacing it). Adds the plug-in of every plug-in control to the app's
  // IncludedAppPlugins. Throws EFileError.
  void SaveToXML();
  // The view file's bytes as SaveToXML writes them (also registers the plug-ins).
  QByteArray BuildViewBytes();
  // Reads the view file and creates the controls. withName: the file's Name renames the view.
  // Returns false with `error` when the file is missing or no XML. Control elements that cannot
  // be turned into controls are kept unread (KeptElements, and each container's Kept) and
  // reported in `problems`.
  bool LoadFromXML(bool withName, QString *error = nullptr, QStringList *problems = nullptr);
  // The same on a parsed document (no file access).
  bool ReadViewDocument(const pugi::xml_document &doc, bool withName, QStringList *problems);

  // The Control elements of the design surface's list that were read but not turned into
  // controls; saving writes them back at their places.
  const TKeptElements &KeptElements() const { return kept_; }
  // The children of View this version does not read; saving writes them back at their places.
  const TUnknownElements &UnknownElements() const { return unknown_; }
  // The children of the file's root beside View this version does not read; written back too.
  const TUnknownElements &RootUnknownElements() const { return rootUnknown_; }
  // The names of the view's controls (letter case ignored), to look a name up without a change.
  const TNameScope &Names() const { return names_; }

  // The twelve events: element and member.
  struct TEventEntry {
    const char *Element;
    const char *Property;
    QString TViewDesigner::*Member;
  };
  static const std::vector<TEventEntry> &ViewEvents();

  // IControlOwner
  TNameScope *NameScope() override { return &names_; }
  Shared::TNamePlace ControlNamePlace() const override;
  bool CollidesWithApp(const QString &name) const override;
  bool TranslationLanguageExists(const QString &code) const override;
  QString ProjectFolder() const override;
  QStringList ImagesFiles() const override;
  QString CodeCompletionPrefix() const override;
  // The controls' announcements reach the On... hooks below, only for controls that lie on the
  // view and never while the view is read.
  void ControlChanged(TDesignControl &control, const TControlChange &change) final;
  void ControlAdded(TDesignControl &control) final;
  void ControlAboutToBeRemoved(TDesignControl &control) final;
  void ControlsReordered(TDesignControl *parent) final;

  // ---- code completion ----
  // "view", "dialog" or "frame".
  QString KindWord() const;
  // Appends the view's own entries (its catalogue file under the prefix "views.<Name>",
  // "dialogs.<Name>" or "frames.<Name>"), rebuilt when stale or when the name changed since
  // they were built (a new name also makes its controls' entries stale). Throws EControlError
  // "The specified INI file do not exists!" when the kind's catalogue file is missing; the cache
  // then stays empty and stale.
  void GetCodeCompletion(TCodeCompletionLists &lists);
  // Appends the entries of the controls on the design surface, containers before their children,
  // in child order.
  void GetControlsCodeCompletion(TCodeCompletionLists &lists);
  bool ReloadCodeCompletion() const { return completion_.ReloadCodeCompletion; }
  void SetReloadCodeCompletion(bool value) { completion_.ReloadCodeCompletion = value; }
  // The view's entries and those of every control on it (nested ones too) are rebuilt when next
  // asked for: they carry the view's name.
  void MarkCodeCompletionStale();

  // The plug-in ID of a plug-in control, empty when it is none or its component is not
  // installed.
  static QString PluginIdOfControl(const TDesignControl &control);

protected:
  // Every edit of the view's controls, once (the IDE's view document turns them into its
  // signals): a control's property, geometry or translation, a control placed, a control about
  // to leave (with everything nested in it), a new z-order among the children of `parent`
  // (nullptr: the view's own controls).
  virtual void OnControlChanged(TDesignControl &control, const TControlChange &change) {
    (void)control;
    (void)change;
  }
  virtual void OnControlAdded(TDesignControl &control) { (void)control; }
  virtual void OnControlAboutToBeRemoved(TDesignControl &control) { (void)control; }
  virtual void OnControlsReordered(TDesignControl *parent) { (void)parent; }
  // IsModified changed.
  virtual void OnModifiedChanged() {}
  // True while the view file is read: nothing is announced then.
  bool Reading() const { return reading_ > 0; }

private:
  TObjectIdentity identity_;
  void WriteViewDocument(pugi::xml_document &doc);
  void RegisterPlugins(const TDesignControl &control);
  struct TControlReading;
  void CreateControls(const pugi::xml_node &view, TControlReading &reading);
  void CreateChildControls(TDesignControl &container, const pugi::xml_node &element,
                           TControlReading &reading, int depth = 2);
  std::unique_ptr<TDesignControl> LoadControl(const pugi::xml_node &element, int role,
                                              TControlReading &reading);

  TNameScope names_;
  std::vector<std::unique_ptr<TDesignControl>> controls_;
  TKeptElements kept_;
  TUnknownElements unknown_;
  TUnknownElements rootUnknown_;
  TOuterNodes outer_; // the comments and processing instructions before and after the root
  TCodeCompletionCache completion_;
  QString completionPrefix_; // the prefix the cached entries were built with
  bool isModified_ = false;
  int reading_ = 0;
  IViewOwner *owner_;
};

// Descriptor tables of the view file's View element.
const TFieldTable<TViewDesigner> &ViewSizeFields();      // Width, Height
const TFieldTable<TViewDesigner> &ViewStyleFields();     // Classes and the styles (views, dialogs)
const TFieldTable<TViewDesigner> &ViewAnimationFields(); // animations and transition (views)
const TFieldTable<TViewDesigner> &ViewEventFields();     // the twelve events

} // namespace Mavorin::Designtime

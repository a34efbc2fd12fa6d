#pragma once
// The design-surface object every control class derives from (the role the platform's panel
// plays): name, geometry, parent, role, the Locked flag, the preview look the designer paints,
// the control's translations and its completion cache. The five control classes
// (TVisualControl, TNonVisualControl, TContainerControl, TPluginVisualControl,
// TPluginNonVisualControl) derive from it and none from another.
#include "controls/appdefinitions.h"
#include "controls/codecompletion.h"
#include "controls/controlstyle.h"
#include "controls/inspectors.h"
#include "controls/keptelements.h"
#include "controls/properties.h"
#include "controls/valuelists.h"
#include "shared/controltypes.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace Mavorin::Designtime {

class IControlOwner;
class TNameScope;
struct TControlChange;

// What the design surface draws for a control.
struct TPreviewLook {
  enum class THAlign { Left, Center, Right };
  enum class TVLayout { Top, Center, Bottom };
  enum class TGlyphLayout { Left, Center, Top, Right, Bottom };

  QString Caption;
  THAlign CaptionAlignment = THAlign::Left;
  TVLayout CaptionLayout = TVLayout::Top;
  bool WordWrap = true;
  bool EndEllipsis = true; // cut a long caption with "..."
  int FontSize = 10;
  bool FontBold = false;
  QColor FontColor;
  // FontColor is the control's own choice (its style, its kind, its colour properties): the
  // surface paints it as it is. Otherwise it is a default that the surface may swap for a colour
  // readable on the ground it lands on (the theme's text colour on the theme's view).
  bool OwnFontColor = false;
  QColor FromColor; // background gradient, top; invalid: no fill
  QColor ToColor;   // background gradient, bottom
  bool Transparent = false;
  int GlyphIndex = -1; // index in the control-kind image list, -1: none
  TGlyphLayout GlyphLayout = TGlyphLayout::Left;
  int Margin = 4;
  int Spacing = 4;
  bool Bevel = false; // one frame line of BevelWidth on all four sides
  int BevelWidth = 1;
  QColor BevelShadowColor;
  QColor BevelHighlightColor;
  QString WallpaperPath; // absolute path of the picture drawn stretched, empty: none
  bool WallpaperStretch = true;

  bool operator==(const TPreviewLook &) const = default;
};

class TDesignControl : public TPropertyHost, private TValueListOwner, private TStyleOwner {
  MAVORIN_PROPERTIES // Name, Top, Left, Width, Height, Locked
      public : TDesignControl(IControlOwner *owner, const QRect &viewRect);
  ~TDesignControl() override; // leaves the name scope
  TDesignControl(const TDesignControl &) = delete;
  TDesignControl &operator=(const TDesignControl &) = delete;

  IControlOwner *Owner() const { return owner_; }
  QRect ViewRect() const { return viewRect_; }

  int Role() const { return role_; }
  void SetRole(int role) { role_ = role; }

  QString Name() const { return name_; }
  // Which control it is, whatever it is called (TObjectIdentity). Undo gives a control it brings
  // back the identity it had before it was removed.
  quint64 Identity() const { return identity_.Value(); }
  void TakeIdentity(quint64 identity) { identity_.Take(identity); }
  // The name must be an identifier, unique in the owner's name scope without regard to case,
  // and no reserved name where the owner places its controls (EComponentError otherwise,
  // nothing changed). A caption that equals the old name follows the rename; the completion
  // cache is marked stale. Reading a control from XML takes a reserved name as it is.
  void SetName(const QString &name);

  // Geometry and Locked: a change is announced to the owner (one Geometry change for
  // SetBounds; Property "Locked"); the same value announces nothing.
  int Top() const { return top_; }
  int Left() const { return left_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  void SetBounds(int left, int top, int width, int height);

  bool Locked() const { return locked_; }
  void SetLocked(bool v);

  // The caption on the design surface (the designer, a rename and the kinds' Text set it).
  QString Caption() const { return look_.Caption; }
  void SetCaption(const QString &caption);
  const TPreviewLook &PreviewLook() const { return look_; }

  // The container holding the control; nullptr on the view's design surface.
  TDesignControl *Parent() const { return parent_; }
  void SetParent(TDesignControl *parent) { parent_ = parent; }

  // False for the non-visual classes (a container writes visual children only).
  virtual bool IsVisual() const { return true; }

  // ---- operations every control class provides ----
  // Refreshes the preview from the properties. Every announced property edit runs it before the
  // announcement goes out (so the surface repaints what the model holds); the kinds' own value
  // lists and setters run it too. Nothing here.
  virtual void RenderHtml() {}
  // Appends the control's element below `parent` (the Controls element); returns it.
  virtual pugi::xml_node SaveToXML(pugi::xml_node parent) const = 0;
  // Reads the control's element; withName false keeps Name and geometry.
  virtual void LoadFromXML(const pugi::xml_node &node, bool withName) = 0;
  // The control's element as readers and writers of views take it: LoadFromXML, keeping the
  // children it did not read (a later version's values), and SaveToXML, writing them back in
  // their places. ReadElement returns how many it keeps.
  int ReadElement(const pugi::xml_node &node, bool withName);
  pugi::xml_node WriteElement(pugi::xml_node parent) const;
  const TUnknownElements &UnknownElements() const { return unknown_; }
  // The names of what ReadElement kept: the element's own children, then those of its
  // translations' Language elements ("Languages/Language/<name>").
  QStringList UnknownNames() const;
  // "Designtime" with Top, Left, Width, Height, Locked; kinds add "Runtime".
  virtual void FillPropsInspectors(TInspectorDescription &inspector) const;
  virtual void FillStyleInspectors(TStyleInspectorDescription &styles) const { (void)styles; }
  // Comma-separated long-text properties the designer offers to edit ("Html", "Rows,Header").
  virtual QString GetEditableProps() const { return QString(); }
  // Lower-case keys of the translatable properties; the base clears the list.
  virtual void GetTranslatableProps(QStringList &properties) const { properties.clear(); }
  // The untranslated value of a key as a JavaScript expression; "" for unknown keys.
  virtual QString GetTranslatablePropValue(const QString &propName) const;

  // ---- translations ----
  TOwnedList<TAppLanguageDefinition> &Languages() { return languages_; }
  const TOwnedList<TAppLanguageDefinition> &Languages() const { return languages_; }
  // Stores a translation; a new or different text is announced as a Translation change.
  void SetLanguageProperty(const QString &languageCode, const QString &propName,
                           const QString &propValue);
  QString GetLanguageProperty(const QString &languageCode, const QString &propName,
                              const QString &defaultValue) const;

  // ---- completion ----
  bool ReloadCodeCompletion() const { return completionValid_; }
  void SetReloadCodeCompletion(bool v) { completionValid_ = v; }
  // Appends the control's completion entries, served from the cache once filled; errors of a
  // missing file pass to the caller and leave the cache stale.
  virtual void GetCodeCompletion(TCodeCompletionLists &lists);
  // False: the control contributes no completion entries (the designer comment).
  virtual bool HasEvents() const;
  // The control's catalogue file (built-in kinds: the role's file).
  virtual QString CodeCompletionFilePath() const;

  // Theme of the design surface, read when a control is made (default: light).
  static void SetDarkThemeProvider(std::function<bool()> provider);
  static bool DarkTheme();

protected:
  TPreviewLook &Look() { return look_; }
  // ---- change notification ----
  // Sends `change` to the owner, unless a wider edit that announces itself is running or the
  // control is being read; a property change first refreshes the preview (RenderHtml).
  void NotifyChange(const TControlChange &change);
  // Runs `edit` as one edit: what it announces inside is dropped and `change` is sent once
  // afterwards (not when `edit` throws).
  void Edit(const TControlChange &change, const std::function<void()> &edit);
  // SetPropValue/SetPropText: one change naming the property (Top/Left/Width/Height: Geometry).
  void ApplyPropertyChange(const TPropertyInfo &info, const std::function<void()> &apply) override;
  // Makes every value list that the class's property table publishes announce a direct change
  // of its Value (a panel holding the list) as a change of its property: the control becomes
  // the list's owner, told before the list's listeners. Every kind calls it at the end of its
  // constructor (only there is the table the most derived one); a list already watched is left
  // as it is.
  void WatchValueLists();
  // Makes a style announce its edits as a change of the property `name` ("NormalStyle" ...),
  // kept for the program's life: the control becomes the style's owner.
  void WatchStyle(TControlStyle &style, const char *name);
  // A hover or focus style is made (and watched as above) when first asked for writing: most
  // controls set neither, and a style is most of a control's memory. Unmade, it reads as
  // TControlStyle::Empty().
  TControlStyle &MakeStyle(std::unique_ptr<TControlStyle> &style, const char *name);
  static const TControlStyle &StyleOrEmpty(const std::unique_ptr<TControlStyle> &style);
  // Reads a style's declaration text; an empty text leaves an unmade style unmade.
  void ReadStyle(std::unique_ptr<TControlStyle> &style, const char *name, const QString &text);
  // Geometry at construction, announcing nothing.
  void InitBounds(int left, int top, int width, int height);
  // While one exists, the control announces nothing (reading a control from XML).
  class TQuiet {
  public:
    explicit TQuiet(TDesignControl &control) : control_(control) { ++control_.quiet_; }
    ~TQuiet() { --control_.quiet_; }
    TQuiet(const TQuiet &) = delete;
    TQuiet &operator=(const TQuiet &) = delete;

  private:
    TDesignControl &control_;
  };
  // The theme colours: font #1F1F1F on #F8F8F8 (light), #F8F8F8 on #1F1F1F (dark).
  void ApplyThemeColors();
  // Children of the control's element that are this program's although the control's reader may
  // not read them: never kept as unknown. Languages is written by every control and read only by
  // the kinds with translatable properties; a container's Controls is read by the view reader.
  virtual QStringList ElementsReadElsewhere() const { return {QStringLiteral("Languages")}; }

  // Element helpers for the common parts of the bases.
  // Writes Role attribute, Name, Top, Left, Width, Height.
  void WriteIdentityXML(pugi::xml_node element) const;
  // Reads Name, Top, Left, Width, Height with the given size defaults (position 10, 10).
  void ReadIdentityXML(const pugi::xml_node &element, int defaultWidth, int defaultHeight);
  // The Languages element: one Language per entry whose code the owner's app defines.
  void WriteLanguagesXML(pugi::xml_node element) const;
  // Appends one entry per Language child with a non-empty trimmed Code, with the CDATA of each
  // key of GetTranslatableProps ("" when missing).
  void ReadTranslationsXML(const pugi::xml_node &element);

private:
  // A watched value list changed: announced as a change of the property that publishes it.
  void ValueListChanged(TStringsProperty *list) override;
  // A watched style changed: announced as a change of its property.
  void StyleChanged(const char *property) override;
  // SetName without the reserved names: the identifier rule and the name scope only.
  void AssignName(const QString &name);

  IControlOwner *owner_;
  TObjectIdentity identity_;
  QRect viewRect_;
  TDesignControl *parent_ = nullptr;
  int role_ = 0;
  QString name_;
  int top_ = 10, left_ = 10, width_ = 0, height_ = 0;
  bool locked_ = false;
  int quiet_ = 0; // > 0: inside an edit that announces itself, or while reading
  TPreviewLook look_;
  TOwnedList<TAppLanguageDefinition> languages_;
  TUnknownElements unknown_;
  // The cached completion entries (made when first asked for: most controls of a large app
  // never are) and whether they are valid.
  bool completionValid_ = false;
  std::unique_ptr<TCodeCompletionLists> completion_;
};

} // namespace Mavorin::Designtime

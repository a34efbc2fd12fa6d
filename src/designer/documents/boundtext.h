#pragma once
// An editor's hold on the one stored text it edits: an event's code (of the app, of a view,
// dialog or frame, of a control or a plug-in control), a long text property, a user function's
// code, or a control's translation of one text. Every editor that writes straight into the app
// (the events and long-property documents, the app search's result editor, the functions and
// languages panels) holds its text through one.
//
// It holds the object itself, never its name: a rename leaves it with its object, and a name
// taken over by another object does not move it there. It listens to its object's announcements
// (the road every edit takes, wherever it is made): a value another writer stored is told
// (changedElsewhere) so that the editor shows it before it can write again, and no editor writes
// an older text over a newer one. A removed object is told (gone), and nothing is stored while it
// is gone; a control that Undo brings back is known by its identity and held again (back).
#include "controls/controlowner.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Mavorin::Designtime {

class TAppFunctionDefinition;
class TAppModule;
class TAppViewDesignerModule;
class TDesignControl;
class TPropertyHost;

class TBoundText : public QObject {
  Q_OBJECT
public:
  enum class TKind { None, Event, Property, Function, Translation };

  explicit TBoundText(QObject *parent = nullptr);
  ~TBoundText() override;

  // How many live (for the tests: what a closed editor leaves behind).
  static int Live();

  // `object`: the app, one of its view documents or a control of one. `event`: the event's name
  // without "EventOn" ("Click"; a plug-in control's event as its component names it).
  void BindEvent(TAppModule &app, TPropertyHost *object, const QString &event);
  // `property`: a long text property of `object` (a plug-in control's component property).
  void BindProperty(TAppModule &app, TPropertyHost *object, const QString &property);
  void BindFunction(TAppModule &app, const TAppFunctionDefinition &function);
  // `key`: a translatable property's key (GetTranslatableProps); `language`: the code of one of
  // the app's translation languages.
  void BindTranslation(TAppModule &app, TDesignControl &control, const QString &language,
                       const QString &key);
  // Holds nothing.
  void Unbind();

  TKind Kind() const { return kind_; }
  // Bound and its object there (never removed, or brought back by Undo).
  bool IsAlive() const;
  // Bound and its object removed.
  bool IsGone() const { return kind_ != TKind::None && !IsAlive(); }
  // The object of an event, a property or a translation; nullptr unless alive.
  TPropertyHost *Object() const { return IsAlive() ? object_ : nullptr; }
  // The function of a function's code; nullptr unless alive.
  TAppFunctionDefinition *Function() const;
  // The event's, property's or translation's key as bound.
  QString Key() const { return key_; }

  // The text stored now; empty while the object is gone. A translation reads as the original
  // text while none is stored.
  QString Stored() const;
  // The stored text, from now on the one the editor shows: a value stored elsewhere later is
  // told against it.
  QString Take();
  // Stores `text` into the object, which announces it like any edit: one typed into an editor,
  // which what only shows the value elsewhere may follow once the typing pauses (TypingPause).
  // False when nothing could be stored: the object is gone, or has no such text.
  bool Write(const QString &text);

signals:
  // Another writer stored a value other than the one the editor last took or wrote.
  void changedElsewhere();
  // Every announcement of the object (its name, its other texts ...), after the text is settled.
  void objectChanged(const Mavorin::Designtime::TControlChange &change);
  // The object was removed: nothing is stored until it is back.
  void gone();
  // The removed control was brought back by Undo and is held again.
  void back();

private:
  void Bind(TKind kind, TAppModule &app, TPropertyHost *object, const QString &key);
  void Follow(const TControlChange &change);
  bool Concerns(const TControlChange &change) const;
  // The object was removed; `forGood`: it cannot come back (its view or app went).
  void Lose(bool forGood);
  // A control placed on the held control's view: the removed one when it has its identity.
  void Recognise(TDesignControl &placed);

  TKind kind_ = TKind::None;
  QPointer<TAppModule> app_;
  TPropertyHost *object_ = nullptr;
  // A control's identity, recognised when Undo brings it back; a function's identity.
  quint64 identity_ = 0;
  QString key_;
  QString language_;
  QString known_;
  bool gone_ = false;
  bool writing_ = false;
  // The receiver of the connections to the object's announcements; they go with it.
  QObject *listening_ = nullptr;
};

} // namespace Mavorin::Designtime

#pragma once
// The item classes of the property inspector: one class per property type edits the value of a
// row. The registry is keyed by the type's name (PropTypeName); a type without a class of its
// own is edited as plain text. Classes are registered explicitly at start-up
// (RegisterInspectorItemClasses); a later registration for the same type replaces the former.
#include "controls/properties.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QLineEdit;
class QToolButton;

namespace Mavorin::Designtime {

class TInspectorItemClass {
public:
  virtual ~TInspectorItemClass() = default;
  // The cell editor of `info` on `host` (a line edit here).
  virtual QWidget *CreateEditor(QWidget *parent, TPropertyHost &host,
                                const TPropertyInfo &info) const;
  virtual void SetEditorText(QWidget *editor, const QString &text) const;
  virtual QString EditorText(QWidget *editor) const;
  // The text shown in the cell.
  virtual QString DisplayText(const TPropertyHost &host, const TPropertyInfo &info) const;
  // Why `text` may not be stored (a message for the user); empty when it may.
  virtual QString Refusal(const TPropertyHost &host, const TPropertyInfo &info,
                          const QString &text) const;
  // Items that store the cell's text on every edit of it (a value list and the dialog items)
  // call `onEdit` from the editor after each change the user makes; the others store it when
  // the typing ends (Enter, or the focus leaving the cell) and call nothing.
  virtual void WatchEdits(QWidget *editor, const std::function<void()> &onEdit) const;
  // Whether `text`, still being typed, is stored now: by default when it may be stored at all.
  // A text that is not is left to the end of the typing, which refuses it aloud.
  virtual bool StorableWhileTyping(const TPropertyHost &host, const TPropertyInfo &info,
                                   const QString &text) const;
};

// The cell editor of the items edited in a dialog: the value and an ellipsis button that runs the
// dialog. An accepted dialog puts its result in the text and emits edited (the cell commits).
// A typeable editor emits changed after every change the user makes to the text, and typed when
// the user finishes typing (Enter, or the focus leaves the cell: see FocusLeftWithoutLeaving) a
// text other than the one last set or stored; a cleared text counts too. The text is kept as it is
// set, line breaks and length included, so a cell left without typing hands on nothing. Whether
// `event` is the focus leaving a cell editor while the user stays in the cell: the editor went out
// of view with its panel (the panel hidden, another document brought to the front), another
// window became active (another program, a progress or message window), a menu opened, or the
// menu bar took the keys (Alt pressed, a menu closed with Escape, which leaves the bar waiting for
// a key); the menu bar gives the focus back to the cell when it lets go. That ends no typing: the
// editor stays open with its text, which nothing stores or refuses then; the text is there when the
// panel shows or the window is active again, and the commands that store pending edits store it.
bool FocusLeftWithoutLeaving(const QObject *editor, const QEvent *event);

class TEllipsisEditor : public QWidget {
  Q_OBJECT
public:
  using TEdit = std::function<bool(QWidget *parent, QString &value)>;
  TEllipsisEditor(QWidget *parent, bool readOnly, TEdit edit);
  QString Text() const;
  // The text set or stored; the text field keeps its caret when it shows that text already.
  void SetText(const QString &text);
  // Runs the dialog (the ellipsis button's action).
  void RunEdit();
  // Whether the text field holds typed text not handed on yet.
  bool HasTyping() const;
  // The text as it is now counts as handed on: the end of the typing hands nothing on (it was
  // stored, or refused, from outside the editor).
  void MarkHandedOn();
  QLineEdit *Edit;
  QToolButton *Button;

signals:
  void edited();
  void changed();
  void typed();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void TypingFinished();
  TEdit edit_;
  QString stored_;     // the text last set or handed on
  bool running_ = false; // a dialog is open: its focus changes are no typing
  bool focusLeftWithoutLeaving_ = false; // the field's focus left it, the user staying in it
};

// An item class whose values are chosen in a dialog.
class TDialogItemClass : public TInspectorItemClass {
public:
  QWidget *CreateEditor(QWidget *parent, TPropertyHost &host,
                        const TPropertyInfo &info) const override;
  void SetEditorText(QWidget *editor, const QString &text) const override;
  QString EditorText(QWidget *editor) const override;
  // Runs the dialog for `value`; true (with the new value) when it was accepted.
  virtual bool Edit(QWidget *parent, TPropertyHost &host, const TPropertyInfo &info,
                    QString &value) const = 0;
  // The dialog items store every edit of the cell (those whose dialog writes the value itself
  // store when the typing ends).
  void WatchEdits(QWidget *editor, const std::function<void()> &onEdit) const override;

protected:
  // Whether every edit of the cell is stored as it is made.
  virtual bool StoresEachEdit() const { return true; }
};

// A text field for a cell: it holds any text as it is set (line breaks, any length).
QLineEdit *NewCellEdit(QWidget *parent);

// The colour dialog, started at `value`, with the custom colours of Colors.ini (written back on
// OK only); on OK `value` becomes "#rrggbb" in lower case.
bool PickColor(QWidget *parent, QString &value);
// The icon picker, started at `value`; on OK `value` becomes the picked icon's class text
// ("fas fa-star").
bool PickIcon(QWidget *parent, QString &value);
// The array editor with `value` as its memo text; on OK `value` becomes the memo text as edited.
bool EditArrayText(QWidget *parent, QString &value);
// The array editor's text as stored: the non-empty lines, each followed by CR LF.
QString ArrayValueFromLines(const QString &text);
// An image path as stored: relative to the folder of the project file, with "/".
QString ImagePathForProject(const QString &projectFile, const QString &imageFile);

class TInspectorItemRegistry {
public:
  void Register(const QString &typeName, std::unique_ptr<TInspectorItemClass> itemClass);
  // The class registered for the type's name; the plain text class when none is.
  const TInspectorItemClass &Find(const QString &typeName) const;
  bool Has(const QString &typeName) const { return classes_.count(typeName) != 0; }

private:
  std::map<QString, std::unique_ptr<TInspectorItemClass>> classes_;
  TInspectorItemClass text_;
};

TInspectorItemRegistry &InspectorItems();
// Registers the built-in item classes (idempotent).
void RegisterInspectorItemClasses();

} // namespace Mavorin::Designtime

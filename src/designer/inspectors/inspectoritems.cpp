#include "designer/inspectors/inspectoritems.h"

#include "controls/valuelists.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/itemeditors/arrayeditor.h"
#include "designer/itemeditors/frameviewform.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextStream>
#include <QToolButton>
#include <limits>
#include <utility>

namespace Mavorin::Designtime {

using Shared::TGraphicUtils;
using Shared::Tr;

QLineEdit *NewCellEdit(QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setFrame(false);
  // A line edit cuts what it is given at 32767 characters unless told otherwise: a long value
  // (a table's rows) would be cut when the cell is left.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QWidget *TInspectorItemClass::CreateEditor(QWidget *parent, TPropertyHost &host,
                                           const TPropertyInfo &info) const {
  (void)host;
  QLineEdit *edit = NewCellEdit(parent);
  edit->setAccessibleName(info.Name);
  return edit;
}

void TInspectorItemClass::SetEditorText(QWidget *editor, const QString &text) const {
  if (auto *edit = qobject_cast<QLineEdit *>(editor))
    edit->setText(text);
}

QString TInspectorItemClass::EditorText(QWidget *editor) const {
  auto *edit = qobject_cast<QLineEdit *>(editor);
  return edit ? edit->text() : QString();
}

QString TInspectorItemClass::DisplayText(const TPropertyHost &host,
                                         const TPropertyInfo &info) const {
  return host.GetPropText(info.Name);
}

QString TInspectorItemClass::Refusal(const TPropertyHost &, const TPropertyInfo &,
                                     const QString &) const {
  return QString();
}

void TInspectorItemClass::WatchEdits(QWidget *, const std::function<void()> &) const {}

bool TInspectorItemClass::StorableWhileTyping(const TPropertyHost &host, const TPropertyInfo &info,
                                              const QString &text) const {
  return Refusal(host, info, text).isEmpty();
}

bool FocusLeftWithoutLeaving(const QObject *editor, const QEvent *event) {
  const auto *widget = qobject_cast<const QWidget *>(editor);
  if (event->type() != QEvent::FocusOut || !widget)
    return false;
  switch (static_cast<const QFocusEvent *>(event)->reason()) {
  case Qt::ActiveWindowFocusReason: // another window became active
  case Qt::PopupFocusReason:        // a menu opened
  case Qt::MenuBarFocusReason:      // the menu bar took the keys (Alt, a menu closed by Escape)
    return true;
  default:
    return !widget->isVisible();
  }
}

TEllipsisEditor::TEllipsisEditor(QWidget *parent, bool readOnly, TEdit edit)
    : QWidget(parent), edit_(std::move(edit)) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Edit = NewCellEdit(this);
  Edit->setReadOnly(readOnly);
  Button = new QToolButton(this);
  Button->setText(QStringLiteral("..."));
  Button->setAccessibleName(Tr("Edit"));
  Button->setToolTip(Tr("Edit"));
  layout->addWidget(Edit, 1);
  layout->addWidget(Button);
  setFocusProxy(Edit);
  connect(Button, &QToolButton::clicked, this, [this] { RunEdit(); });
  if (!readOnly) {
    connect(Edit, &QLineEdit::textEdited, this, [this] {
      if (!running_)
        emit changed();
    });
    connect(Edit, &QLineEdit::editingFinished, this, &TEllipsisEditor::TypingFinished);
    Edit->installEventFilter(this);
  }
}

bool TEllipsisEditor::eventFilter(QObject *watched, QEvent *event) {
  // Noted before the field ends the typing on the same event.
  if (watched == Edit && (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn))
    focusLeftWithoutLeaving_ = FocusLeftWithoutLeaving(Edit, event);
  return QWidget::eventFilter(watched, event);
}

QString TEllipsisEditor::Text() const { return Edit->text(); }

void TEllipsisEditor::SetText(const QString &text) {
  stored_ = text;
  if (Edit->text() != text)
    Edit->setText(text);
}

bool TEllipsisEditor::HasTyping() const { return !running_ && Edit->text() != stored_; }

void TEllipsisEditor::MarkHandedOn() { stored_ = Edit->text(); }

void TEllipsisEditor::TypingFinished() {
  // The text is handed on once: a message shown while it is stored takes the focus away again.
  if (std::exchange(focusLeftWithoutLeaving_, false) || running_ || Edit->text() == stored_)
    return;
  stored_ = Edit->text();
  emit typed();
}

void TEllipsisEditor::RunEdit() {
  // What was typed before the button was pressed is what the dialog starts from.
  QString value = Edit->text();
  bool accepted = false;
  running_ = true;
  const QPointer<TEllipsisEditor> alive(this);
  guarded([&] { accepted = edit_(window(), value); });
  if (!alive)
    return;
  running_ = false;
  if (!accepted)
    return;
  SetText(value);
  emit edited();
}

QWidget *TDialogItemClass::CreateEditor(QWidget *parent, TPropertyHost &host,
                                        const TPropertyInfo &info) const {
  TPropertyHost *object = &host;
  const QString name = info.Name;
  auto *editor = new TEllipsisEditor(parent, false, [this, object, name](QWidget *owner,
                                                                        QString &value) {
    return Edit(owner, *object, object->Info(name), value);
  });
  editor->setAccessibleName(info.Name);
  editor->Edit->setAccessibleName(info.Name);
  return editor;
}

void TDialogItemClass::SetEditorText(QWidget *editor, const QString &text) const {
  if (auto *e = qobject_cast<TEllipsisEditor *>(editor))
    e->SetText(text);
}

QString TDialogItemClass::EditorText(QWidget *editor) const {
  auto *e = qobject_cast<TEllipsisEditor *>(editor);
  return e ? e->Text() : QString();
}

void TDialogItemClass::WatchEdits(QWidget *editor, const std::function<void()> &onEdit) const {
  if (auto *e = qobject_cast<TEllipsisEditor *>(editor); e && StoresEachEdit())
    QObject::connect(e, &TEllipsisEditor::changed, e, onEdit);
}

bool PickColor(QWidget *parent, QString &value) {
  const TReactivateOwner reactivate(parent);
  QColorDialog dialog(parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(Tr("Color"));
  const QString ini = Shared::TProgramPaths::GetCustomColorsIniFilePath();
  QFile file(ini);
  if (Shared::OpenRegularFile(file, QIODevice::ReadOnly | QIODevice::Text)) {
    int index = 0;
    QTextStream in(&file);
    while (!in.atEnd() && index < QColorDialog::customCount()) {
      const Shared::TColor c = TGraphicUtils::HtmlToColor(in.readLine(), -1);
      if (c != -1)
        QColorDialog::setCustomColor(index, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      ++index;
    }
    file.close();
  }
  const Shared::TColor start = TGraphicUtils::HtmlToColor(value, -1);
  if (start != -1)
    dialog.setCurrentColor(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const auto toColor = [](const QColor &c) {
    return Shared::TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
  };
  value = TGraphicUtils::ColorToHtml(toColor(dialog.selectedColor()));
  // Kept as the other settings files are written (something other than a file there, such as
  // a pipe, is never opened); the colours are a convenience, so a failed write is passed over.
  QString colors;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    colors += TGraphicUtils::ColorToHtml(toColor(QColorDialog::customColor(i))) + QLatin1Char('\n');
  Shared::TextWriteOptions options;
  options.bom = false;
  options.lineEnd = QStringLiteral("\n");
  try {
    Shared::WriteTextFile(ini, colors, options);
  } catch (const Shared::EFileError &) {
  }
  return true;
}

bool PickIcon(QWidget *parent, QString &value) {
  TIconPickerForm form(parent);
  form.FSelectedIcon = value;
  form.FResultIconType = ritText;
  if (form.exec() != QDialog::Accepted)
    return false;
  value = form.FSelectedIcon;
  return true;
}

bool EditArrayText(QWidget *parent, QString &value) {
  TArrayPropertyForm form(parent);
  form.ArrayItemsMemo->setPlainText(value);
  if (form.exec() != QDialog::Accepted)
    return false;
  value = form.ArrayItemsMemo->toPlainText();
  return true;
}

QString ArrayValueFromLines(const QString &text) {
  QString value;
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    QString l = line;
    if (l.endsWith(QLatin1Char('\r')))
      l.chop(1);
    if (!l.isEmpty())
      value += l + QStringLiteral("\r\n");
  }
  return value;
}

QString ImagePathForProject(const QString &projectFile, const QString &imageFile) {
  const QString relative = QFileInfo(projectFile).absoluteDir().relativeFilePath(imageFile);
  return QDir::fromNativeSeparators(relative);
}

namespace {

// A drop-down of fixed or offered values; `editable` lets a typed value through.
class TComboItem : public TInspectorItemClass {
public:
  QWidget *CreateEditor(QWidget *parent, TPropertyHost &host,
                        const TPropertyInfo &info) const override {
    auto *combo = new QComboBox(parent);
    combo->setAccessibleName(info.Name);
    combo->setEditable(Editable());
    combo->addItems(Values(host, info));
    return combo;
  }
  void SetEditorText(QWidget *editor, const QString &text) const override {
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || (combo->isEditable() && combo->currentText() == text))
      return; // what is being typed stays as typed, caret and all
    const int index = combo->findText(text, Qt::MatchFixedString);
    if (index >= 0)
      combo->setCurrentIndex(index);
    else if (combo->isEditable())
      combo->setEditText(text);
    // The value is selected whole, as a text cell's is when it opens: what is typed replaces it.
    if (combo->lineEdit())
      combo->lineEdit()->selectAll();
  }
  QString EditorText(QWidget *editor) const override {
    auto *combo = qobject_cast<QComboBox *>(editor);
    return combo ? combo->currentText() : QString();
  }

protected:
  virtual bool Editable() const = 0;
  virtual QStringList Values(TPropertyHost &host, const TPropertyInfo &info) const = 0;
};

// False or True, picked from the list or typed and stored when the typing ends: a typed text
// that begins either value in any letter case ("f", "TRUE") is that value.
class TBooleanItem : public TComboItem {
public:
  QString EditorText(QWidget *editor) const override {
    const QString text = TComboItem::EditorText(editor).trimmed();
    if (!text.isEmpty())
      for (const QString &value : Names())
        if (value.startsWith(text, Qt::CaseInsensitive))
          return value;
    return text;
  }

protected:
  bool Editable() const override { return true; }
  QStringList Values(TPropertyHost &, const TPropertyInfo &) const override { return Names(); }

private:
  static QStringList Names() { return {QStringLiteral("False"), QStringLiteral("True")}; }
};

// A value list: its lines are offered, a typed value is accepted; each typed change and each
// value picked from the list is stored as it is made.
class TStringListItem : public TComboItem {
public:
  void WatchEdits(QWidget *editor, const std::function<void()> &onEdit) const override {
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !combo->lineEdit())
      return;
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, onEdit);
    QObject::connect(combo, &QComboBox::textActivated, combo, onEdit);
  }

protected:
  bool Editable() const override { return true; }
  QStringList Values(TPropertyHost &host, const TPropertyInfo &info) const override {
    const TStringsProperty *list = host.GetPropList(info.Name);
    return list ? list->Lines() : QStringList();
  }
};

class TColorItem : public TDialogItemClass {
public:
  bool Edit(QWidget *parent, TPropertyHost &, const TPropertyInfo &, QString &value) const override {
    return PickColor(parent, value);
  }
};

// An icon may also be typed, or cleared to have none.
class TIconItem : public TDialogItemClass {
public:
  bool Edit(QWidget *parent, TPropertyHost &, const TPropertyInfo &, QString &value) const override {
    return PickIcon(parent, value);
  }
};

class TArrayItem : public TDialogItemClass {
public:
  bool Edit(QWidget *parent, TPropertyHost &, const TPropertyInfo &, QString &value) const override {
    if (!EditArrayText(parent, value))
      return false;
    value = ArrayValueFromLines(value);
    return true;
  }
};

// The item-list dialogs: the JSON text goes in through ParseJson, comes back in FJsonString.
template <typename TForm> class TItemListItem : public TDialogItemClass {
public:
  bool Edit(QWidget *parent, TPropertyHost &, const TPropertyInfo &, QString &value) const override {
    TForm form(parent);
    form.ParseJson(value);
    if (form.exec() != QDialog::Accepted)
      return false;
    value = form.FJsonString;
    return true;
  }
};

// The app an inspected object belongs to: its values are judged against that app's data, also
// when a command stores its cell while another app is in front (Save all).
TAppModule *AppOf(const TPropertyHost &host) {
  const TPropertyHost *object = &host;
  if (const auto *control = dynamic_cast<const TDesignControl *>(object))
    object = dynamic_cast<const TAppViewDesignerModule *>(control->Owner());
  if (const auto *view = dynamic_cast<const TAppViewDesignerModule *>(object))
    return view->AppModule();
  return AppsModule().CurrentApp();
}

class TFrameViewItem : public TDialogItemClass {
public:
  bool Edit(QWidget *parent, TPropertyHost &host, const TPropertyInfo &,
            QString &value) const override {
    TAppModule *app = AppOf(host);
    if (!app)
      return false;
    QStringList frames;
    app->GetFramesNames(frames);
    if (frames.isEmpty()) {
      Show(Shared::TI18nModule::GetAuxiliarI18nString(2), TMsgDlgType::mtInformation, mbOK);
      return false;
    }
    const QString picked = TFrameViewForm::Pick(frames, value, parent);
    if (picked.isEmpty())
      return false;
    value = picked;
    return true;
  }
  // A typed name must be one the picker offers; an empty one shows no frame.
  QString Refusal(const TPropertyHost &host, const TPropertyInfo &,
                  const QString &text) const override {
    TAppModule *app = AppOf(host);
    if (text.isEmpty() || !app)
      return QString();
    QStringList frames;
    app->GetFramesNames(frames);
    if (frames.contains(text))
      return QString();
    return mvr::format(Tr("\"%s\" is not a frame of this app."), text);
  }
  // While a name is typed, only a frame's name is stored: its first letters, or the cell
  // emptied to type another, are no choice yet.
  bool StorableWhileTyping(const TPropertyHost &host, const TPropertyInfo &info,
                           const QString &text) const override {
    return !text.isEmpty() && Refusal(host, info, text).isEmpty();
  }
};

class TImageItem : public TDialogItemClass {
public:
  bool Edit(QWidget *, TPropertyHost &host, const TPropertyInfo &,
            QString &value) const override {
    TAppModule *app = AppOf(host);
    if (!app)
      return false;
    if (app->FilePath.isEmpty()) {
      Show(Shared::TI18nModule::GetAuxiliarI18nString(1), TMsgDlgType::mtInformation, mbOK);
      return false;
    }
    const QString file = FileDialogs().GetOpenFileName(
        Tr("Open"), QFileInfo(app->FilePath).absolutePath(), QStringLiteral("*.*"), QString());
    if (file.isEmpty())
      return false;
    value = ImagePathForProject(app->FilePath, file);
    return true;
  }
  // A web address or a path may be typed too, also before the app is saved; an empty text clears.
};

// Long texts open their own editor document, which stores the value; the button stores nothing.
// A text typed in the cell is stored when the typing ends, as a plain text's is.
class TLongTextItem : public TDialogItemClass {
public:
  explicit TLongTextItem(TEditorKind kind) : kind_(kind) {}
  bool Edit(QWidget *, TPropertyHost &host, const TPropertyInfo &info, QString &) const override {
    if (TAppModule *app = AppOf(host))
      app->ShowControlProp(&host, info.Name, kind_);
    return false;
  }

protected:
  bool StoresEachEdit() const override { return false; }

private:
  TEditorKind kind_;
};

} // namespace

void TInspectorItemRegistry::Register(const QString &typeName,
                                      std::unique_ptr<TInspectorItemClass> itemClass) {
  classes_[typeName] = std::move(itemClass);
}

const TInspectorItemClass &TInspectorItemRegistry::Find(const QString &typeName) const {
  const auto it = classes_.find(typeName);
  return it != classes_.end() ? *it->second : text_;
}

TInspectorItemRegistry &InspectorItems() {
  static TInspectorItemRegistry registry;
  return registry;
}

void RegisterInspectorItemClasses() {
  TInspectorItemRegistry &items = InspectorItems();
  items.Register(PropTypeName(TPropType::Boolean), std::make_unique<TBooleanItem>());
  items.Register(PropTypeName(TPropType::ValueList), std::make_unique<TStringListItem>());
  items.Register(PropTypeName(TPropType::FrameView), std::make_unique<TFrameViewItem>());
  items.Register(PropTypeName(TPropType::Array), std::make_unique<TArrayItem>());
  items.Register(PropTypeName(TPropType::Html), std::make_unique<TLongTextItem>(TEditorKind::ekHtml));
  items.Register(PropTypeName(TPropType::Css), std::make_unique<TLongTextItem>(TEditorKind::ekCss));
  items.Register(PropTypeName(TPropType::MediaSources),
                 std::make_unique<TItemListItem<TMediaSourcesForm>>());
  items.Register(PropTypeName(TPropType::DropdownItems),
                 std::make_unique<TItemListItem<TDropdownItemsForm>>());
  items.Register(PropTypeName(TPropType::Image), std::make_unique<TImageItem>());
  items.Register(PropTypeName(TPropType::CarouselSources),
                 std::make_unique<TItemListItem<TCarouselSourcesForm>>());
  items.Register(PropTypeName(TPropType::MultilineText),
                 std::make_unique<TLongTextItem>(TEditorKind::ekTxt));
  items.Register(PropTypeName(TPropType::Color), std::make_unique<TColorItem>());
  items.Register(PropTypeName(TPropType::Icon), std::make_unique<TIconItem>());
  items.Register(PropTypeName(TPropType::NavbarItems),
                 std::make_unique<TItemListItem<TNavbarItemsForm>>());
  items.Register(PropTypeName(TPropType::SidebarItems),
                 std::make_unique<TItemListItem<TSidebarItemsForm>>());
}

} // namespace Mavorin::Designtime

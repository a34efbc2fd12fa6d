// The bound controls the pages of the app options panel are built from: each adds the binding
// that loads it from the app and writes it back.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/editor/highlighters.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/sysutils.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::TGraphicUtils;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TSysUtils;

namespace {

// TColor keeps red in the low byte, green in the next and blue in the third, so 0x336699 becomes
// red 0x99, green 0x66 and blue 0x33.
QColor ToQColor(Mavorin::Shared::TColor color) {
  return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

// This is the reverse of ToQColor's packing. Alpha is dropped, so a colour picked with
// transparency is stored as opaque.
Mavorin::Shared::TColor FromQColor(const QColor &color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// A colour button keeps its colour as "#rrggbb" in the property "htmlColor".
void SetButtonColor(QPushButton *button, const QString &html) {
  button->setProperty("htmlColor", html);
  button->setText(html);
  // Parsing and formatting the colour here again means the swatch and the label always show the
  // colour that was parsed, not the raw text.
  const QColor color = ToQColor(TGraphicUtils::HtmlToColor(html, 0xffffff));
  // The text colour follows the swatch's lightness so the hex label stays readable. "#202020"
  // (lightness 32) gets white text, and "#e0e0e0" gets black.
  button->setStyleSheet(
      mvr::format(QStringLiteral("background-color: %s; color: %s;"), color.name(),
                  color.lightness() < 128 ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
}

} // namespace

// A label with the control as its buddy, the label's text also the control's accessible name.
QLabel *TAppOptionsDockForm::Buddy(const char *caption, QWidget *control) {
  // The accessible name drops the '&' mnemonic markers, so a caption "&Name" is read out as
  // "Name".
  auto *label = new QLabel(Tr(caption));
  label->setBuddy(control);
  control->setAccessibleName(Tr(caption).remove(QLatin1Char('&')));
  return label;
}

// With negated set, the box shows the inverse of the stored flag in both directions. A stored
// false shows as checked, and checking the box writes false back.
QCheckBox *TAppOptionsDockForm::AddCheck(QLayout *into, QWidget *parent, const char *name,
                                         const char *caption, TField<bool> field, bool negated) {
  auto *box = new QCheckBox(Tr(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  into->addWidget(box);
  Bind(
      box, ValueOf(field),
      [box, negated](const QVariant &value) { box->setChecked(value.toBool() != negated); },
      [this, box, field, negated] {
        // The stored flag is only changed inside EditOptions. Loading the box never writes to the
        // app.
        EditOptions([&] { field(*app_) = box->isChecked() != negated; });
      });
  return box;
}

// The browse kind decides whether a "..." button follows the edit. For TBrowse::None the button is
// null, and the loader only touches it after ruling None out.
QLineEdit *TAppOptionsDockForm::AddText(QFormLayout *form, QWidget *parent, const char *name,
                                        const char *caption, TField<QString> field,
                                        TBrowse browse) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  QToolButton *button = browse == TBrowse::None ? nullptr : new QToolButton(parent);
  Bind(
      edit, ValueOf(field),
      [this, edit, browse, button](const QVariant &value) {
        edit->setText(value.toString());
        edit->setCursorPosition(0);
        // Paths relative to the project file need a saved app.
        if (browse != TBrowse::None && browse != TBrowse::Folder) {
          // Picture, key store and certificate paths are disabled while the app has no project
          // folder, and their browse button follows the edit. Folder paths stay editable.
          edit->setEnabled(!ProjectFolder().isEmpty());
          button->setEnabled(edit->isEnabled());
        }
      },
      [this, edit, field] { EditOptions([&] { field(*app_) = edit->text(); }); });
  // Without a browse button, the edit takes a plain form row of its own.
  if (!button) {
    form->addRow(Buddy(caption, edit), edit);
    return edit;
  }
  button->setText(QStringLiteral("..."));
  // The same "Browse: caption" text serves as both the accessible name and the tooltip.
  button->setAccessibleName(mvr::format(Tr("Browse: %s"), Tr(caption)));
  button->setToolTip(button->accessibleName());
  auto *row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(button);
  form->addRow(Buddy(caption, edit), row);
  connect(button, &QToolButton::clicked, this, [this, edit, browse] {
    // Each browse kind opens its own dialog. A cancelled dialog returns an empty string and leaves
    // the edit's text as it was.
    guarded([&] {
      // The folder dialog opens on the user's desktop. A trailing '/' is added if missing, so
      // "/home/u/out" is stored as "/home/u/out/".
      if (browse == TBrowse::Folder) {
        const QString folder = FileDialogs().GetExistingDirectory(
            Tr("Choose a directory"), TSysUtils::GetUserDesktopDirPath());
        if (!folder.isEmpty())
          edit->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
        return;
      }
      // Pictures are chosen through PickPicture, and its result is used as given.
      if (browse == TBrowse::Picture) {
        const QString file = PickPicture();
        if (!file.isEmpty())
          edit->setText(file);
        return;
      }
      // Any remaining kind other than KeyStore gets the certificate (PFX) dialog.
      QString title;
      QString filter;
      TFileDialogLabels labels;
      if (browse == TBrowse::KeyStore) {
        title = Tr("Choose the location of our Keystore file");
        filter = Tr("Key Store files") + QStringLiteral(" (*.jks);;") + Tr("All files") +
                 QStringLiteral(" (*)");
        labels = {Tr("Choose"), Tr("Key store location")};
      } else {
        title = Tr("Choose the location of the certificate (PFX) file");
        filter = Tr("Certificate files") + QStringLiteral(" (*.pfx);;") + Tr("All files") +
                 QStringLiteral(" (*)");
        labels = {Tr("Choose"), Tr("Certificate location")};
      }
      // The dialog starts in the project folder, and the chosen file is stored relative to it.
      // With folder "/p/app", the file "/p/app/keys/a.jks" becomes "keys/a.jks". With no folder
      // the absolute path is kept.
      const QString folder = ProjectFolder();
      const QString file = FileDialogs().GetOpenFileName(title, folder, filter, labels);
      if (!file.isEmpty())
        edit->setText(folder.isEmpty() ? file : QDir(folder).relativeFilePath(file));
    });
  });
  return edit;
}

QSpinBox *TAppOptionsDockForm::AddSpin(QFormLayout *form, QWidget *parent, const char *name,
                                       const char *caption, TField<qint32> field, int minimum,
                                       int maximum) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range is set before binding, so QSpinBox clamps loaded values. A stored 500 with a maximum
  // of 100 shows as 100 and is written back as 100.
  spin->setRange(minimum, maximum);
  form->addRow(Buddy(caption, spin), spin);
  Bind(
      spin, ValueOf(field), [spin](const QVariant &value) { spin->setValue(value.toInt()); },
      [this, spin, field] { EditOptions([&] { field(*app_) = spin->value(); }); });
  return spin;
}

// Loading always reads field. Writing goes to SetAppProp under the name prop when prop is given,
// and through field otherwise.
QsciScintilla *TAppOptionsDockForm::AddCode(QLayout *into, QWidget *parent, const char *name,
                                            const char *caption, TEditorKind kind,
                                            TField<QString> field, const char *prop) {
  // Highlighted by the theme's colour set, read when the panel is made.
  auto *editor = THighlightersModule::CreateCodeField(
      kind, Mavorin::Shared::ProgramConfig().GUI.DarkTheme, parent);
  editor->setObjectName(QString::fromLatin1(name));
  // The label sits above the editor in a plain layout instead of sharing a form row with it.
  into->addWidget(Buddy(caption, editor));
  into->addWidget(editor);
  Bind(
      editor, ValueOf(field),
      [editor](const QVariant &value) {
        // The same text leaves the caret and the undo steps where they are; another changes only
        // the part that differs (the app's style typed into its document, a key at a time).
        ShowChangedPart(editor, value.toString());
      },
      [this, editor, field, prop] {
        if (prop)
          SetAppProp(prop, editor->text());
        else
          EditOptions([&] { field(*app_) = editor->text(); });
      });
  return editor;
}

// get returns 0 for the first button and 1 for the second. set receives whether the first button
// is checked.
void TAppOptionsDockForm::AddRadioPair(QLayout *into, QWidget *parent, const char *group,
                                       TRadio first, TRadio second, std::function<int()> get,
                                       std::function<void(bool first)> set) {
  auto *box = new QGroupBox(Tr(group), parent);
  auto *boxLayout = new QHBoxLayout(box);
  auto *one = new QRadioButton(Tr(first.Caption), box);
  one->setObjectName(QString::fromLatin1(first.Name));
  auto *two = new QRadioButton(Tr(second.Caption), box);
  two->setObjectName(QString::fromLatin1(second.Name));
  boxLayout->addWidget(one);
  boxLayout->addWidget(two);
  boxLayout->addStretch();
  into->addWidget(box);
  Bind(
      one, [get] { return QVariant(get()); },
      [one, two](const QVariant &value) {
        // Neither is checked for a value of neither kind.
        const int checked = value.toInt();
        // Auto-exclusive buttons cannot be unchecked with setChecked(false). Exclusivity is
        // therefore switched off while both states are set, so a value such as 2 can leave both
        // buttons clear.
        one->setAutoExclusive(false);
        two->setAutoExclusive(false);
        one->setChecked(checked == 0);
        two->setChecked(checked == 1);
        one->setAutoExclusive(true);
        two->setAutoExclusive(true);
      },
      [one, set] { set(one->isChecked()); });
}

// The code editor is wrapped in a titled group box with its own vertical layout. No prop is
// passed, so edits always go through field. The group box is returned, not the editor.
QWidget *TAppOptionsDockForm::AddCodeGroup(QLayout *into, QWidget *parent, const char *group,
                                           const char *name, const char *caption, TEditorKind kind,
                                           TField<QString> field) {
  auto *box = new QGroupBox(Tr(group), parent);
  AddCode(new QVBoxLayout(box), box, name, caption, kind, std::move(field));
  into->addWidget(box);
  return box;
}

// This only builds and lays out the combo. Callers attach their own binding.
QComboBox *TAppOptionsDockForm::AddCombo(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItems(lines);
  form->addRow(Buddy(caption, combo), combo);
  return combo;
}

QComboBox *TAppOptionsDockForm::AddChoice(QFormLayout *form, QWidget *parent, const char *name,
                                          const char *caption, const QStringList &lines,
                                          TField<QString> field, bool firstWhenAbsent) {
  QComboBox *combo = AddCombo(form, parent, name, caption, lines);
  Bind(
      combo, ValueOf(field),
      [combo, firstWhenAbsent](const QVariant &value) {
        // The stored text is matched against the items. An unknown text gives index -1, which
        // leaves the combo blank, unless firstWhenAbsent selects item 0 instead.
        const int line = combo->findText(value.toString());
        combo->setCurrentIndex(line < 0 && firstWhenAbsent ? 0 : line);
      },
      [this, combo, field] { EditOptions([&] { field(*app_) = combo->currentText(); }); });
  return combo;
}

QComboBox *TAppOptionsDockForm::AddCoded(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines,
                                         std::function<int(TAppData &)> get,
                                         std::function<void(TAppData &, int)> set) {
  QComboBox *combo = AddCombo(form, parent, name, caption, lines);
  Bind(
      combo, [this, get] { return QVariant(get(*app_)); },
      [combo](const QVariant &value) {
        const int line = value.toInt();
        // The stored number is used as the item index. Anything outside 0 to count-1 leaves the
        // combo blank.
        combo->setCurrentIndex(line >= 0 && line < combo->count() ? line : -1);
      },
      [this, combo, set] {
        // A blank combo writes nothing, so a stored value that matched no item is kept rather than
        // overwritten.
        if (combo->currentIndex() >= 0)
          EditOptions([&] { set(*app_, combo->currentIndex()); });
      });
  return combo;
}

QComboBox *TAppOptionsDockForm::AddCoded(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines,
                                         TField<qint32> field, int offset) {
  // The offset shifts stored numbers onto item indexes. With offset 1, a stored 3 selects item 2,
  // and choosing item 0 stores 1.
  return AddCoded(
      form, parent, name, caption, lines,
      [field, offset](TAppData &a) { return field(a) - offset; },
      [field, offset](TAppData &a, int line) { field(a) = line + offset; });
}

QPushButton *TAppOptionsDockForm::AddColor(QFormLayout *form, QWidget *parent, const char *name,
                                           const char *caption, TField<QString> field) {
  auto *button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  form->addRow(Buddy(caption, button), button);
  // The binding Bind is about to append will sit at this index. The click handler relies on
  // bindings_ keeping that position.
  const size_t index = bindings_.size();
  Bind(
      button, ValueOf(field),
      [button](const QVariant &value) {
        // The stored text is parsed and reformatted, so the button shows the normalised "#rrggbb"
        // form of whatever was stored.
        SetButtonColor(button, TGraphicUtils::ColorToHtml(
                                   TGraphicUtils::HtmlToColor(value.toString(), 0xffffff)));
      },
      [this, button, field] {
        EditOptions([&] { field(*app_) = button->property("htmlColor").toString(); });
      });
  connect(button, &QPushButton::clicked, this, [this, button, index, caption] {
    guarded([&] {
      const QColor current =
          ToQColor(TGraphicUtils::HtmlToColor(button->property("htmlColor").toString(), 0));
      const QColor picked = QColorDialog::getColor(current, window(), Tr(caption));
      if (!picked.isValid())
        return;
      SetButtonColor(button, TGraphicUtils::ColorToHtml(FromQColor(picked)));
      // Picking a colour changes only the button's property and text, so the binding is marked as
      // changed by hand.
      bindings_[index].Changed = true;
    });
  });
  return button;
}

} // namespace Mavorin::Designtime

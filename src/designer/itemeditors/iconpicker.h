#pragma once
// The icon picker: one icon of the Regular, Solid and Brands icon-font sets, returned as class
// text ("fas fa-ad") or as an HTML element. Used for one pick:
//   TIconPickerForm picker; picker.FResultIconType = ritText; picker.FSelectedIcon = value;
//   if (picker.exec() == QDialog::Accepted) value = picker.FSelectedIcon;
// The name lists are generated at build time from the icon-font package the IDE ships.
#include "designer/itemeditors/positioneddialog.h"

#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;

namespace Mavorin::Designtime {

enum TResultIconType { ritText, ritHtml };

struct TIconEntry {
  const char *Name;
  char32_t CodePoint;
};

enum class TIconSet { Regular, Solid, Brands };

class TIconPickerForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TIconPickerForm(QWidget *parent = nullptr);

  // In: the value to preselect; out (after OK): the result.
  QString FSelectedIcon;
  TResultIconType FResultIconType = ritText;

  QListWidget *RegularListBox;
  QListWidget *SolidListBox;
  QListWidget *BrandsListBox;
  QLabel *IconPreviewPanel; // the glyph in the set's font
  QLabel *IconNameLabel;
  QLineEdit *FilterEdit;
  QAction *FilterClearAction; // the filter's right button

  // The full name lists, alphabetical.
  static const QList<TIconEntry> &Icons(TIconSet set);
  // "fas fa-ad" or "<i class=\"fas fa-ad\"></i>".
  static QString IconResult(TIconSet set, const QString &name, TResultIconType type);
  // Registers the three icon fonts of the program folder's Fonts/ for this process, unless they
  // are registered already.
  static void RegisterIconFonts();
  // The font the preview uses for a set (25 points).
  static QFont PreviewFont(TIconSet set);

  void UpdateOkAction();

public slots:
  void RegularListBoxClick();
  void SolidListBoxClick();
  void BrandsListBoxClick();
  void FilterEditChange();
  void FilterEditRightButtonClick();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void OkClicked() override;

private:
  void Preselect();
  void UpdatePreview();
  void Fill(QListWidget *list, TIconSet set, const QString &filter);
  void ListClick(QListWidget *list);
  QListWidget *List(TIconSet set) const;
  bool selecting_ = false;
  bool shown_ = false;
};

} // namespace Mavorin::Designtime

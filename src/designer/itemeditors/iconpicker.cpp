/*
 * Lets the user pick one glyph from three icon-font sets shown side by side, with a filter, a
 * preview and a result string in class or HTML form. The names and code points come from
 * compiled-in tables, and the fonts are registered with the process before the preview uses them.
 * The three lists act as one selection: ListClick and UpdatePreview clear the other lists whenever
 * one gains a selection. selecting_ keeps those programmatic changes from re-entering the click
 * handlers. FSelectedIcon is read on the first show to preselect an entry, and OkClicked
 * overwrites it only when something is selected.
 */
#include "designer/itemeditors/iconpicker.h"

#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;

namespace {

#include "iconlists.inc"

template <size_t N> QList<TIconEntry> ToList(const TIconEntry (&entries)[N]) {
  return QList<TIconEntry>(entries, entries + N);
}

// The item role under which Fill stores each icon's code point and UpdatePreview reads it back.
constexpr int kCodePointRole = Qt::UserRole + 1;

const char kFreeFamily[] = "Font Awesome 5 Free";
const char kBrandsFamily[] = "Font Awesome 5 Brands";

} // namespace

const QList<TIconEntry> &TIconPickerForm::Icons(TIconSet set) {
  // Built once, on the first call, and shared by every later call and every dialog.
  static const QList<TIconEntry> regular = ToList(k_regularIcons);
  static const QList<TIconEntry> solid = ToList(k_solidIcons);
  static const QList<TIconEntry> brands = ToList(k_brandsIcons);
  switch (set) {
  case TIconSet::Solid:
    return solid;
  case TIconSet::Brands:
    return brands;
  default:
    return regular;
  }
}

QString TIconPickerForm::IconResult(TIconSet set, const QString &name, TResultIconType type) {
  // The prefix follows the set. For example, Brands with a name n and ritText gives "fab fa-"
  // followed by n, and ritHtml puts that same text into an i element's class attribute.
  const QString prefix = set == TIconSet::Solid    ? QStringLiteral("fas fa-")
                         : set == TIconSet::Brands ? QStringLiteral("fab fa-")
                                                   : QStringLiteral("far fa-");
  if (type == ritHtml)
    return QStringLiteral("<i class=\"") + prefix + name + QStringLiteral("\"></i>");
  return prefix + name;
}

void TIconPickerForm::RegisterIconFonts() {
  const struct {
    const char *family;
    const char *style;
    const char *file;
  } fonts[] = {{kFreeFamily, "Regular", "fa-regular-400.ttf"},
               {kFreeFamily, "Solid", "fa-solid-900.ttf"},
               {kBrandsFamily, "Regular", "fa-brands-400.ttf"}};
  const QString dir = TProgramPaths::GetWinFontAwesomeIconsFontDir();
  for (const auto &font : fonts) {
    // A family and style the font database already knows, from the system or an earlier dialog, is
    // not added again, so repeated dialogs don't register the same file twice.
    if (QFontDatabase::styles(QString::fromLatin1(font.family))
            .contains(QString::fromLatin1(font.style)))
      continue;
    QFontDatabase::addApplicationFont(dir + QString::fromLatin1(font.file));
  }
}

QFont TIconPickerForm::PreviewFont(TIconSet set) {
  QFont font(QString::fromLatin1(set == TIconSet::Brands ? kBrandsFamily : kFreeFamily));
  font.setPointSize(25);
  // Regular and Solid share one family name, so the weight is what selects the Solid face.
  font.setWeight(set == TIconSet::Solid ? QFont::Black : QFont::Normal);
  // Without font merging, a code point missing from the chosen face shows as missing instead of
  // being drawn from another font.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

TIconPickerForm::TIconPickerForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().IconPickerForm.Position,
                        QStringLiteral("dialog-icon-picker.html"), parent) {
  setObjectName(QStringLiteral("IconPickerForm"));
  setWindowTitle(Tr("Icon picker"));
  // Registered before any widget is built, so the preview font set below can resolve to the icon
  // faces.
  RegisterIconFonts();

  FilterEdit = new QLineEdit(this);
  FilterEdit->setToolTip(Tr("Filter Regular, Solid and Brands icons"));
  FilterEdit->setPlaceholderText(Tr("Search"));
  FilterClearAction = FilterEdit->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                            QLineEdit::TrailingPosition);
  FilterClearAction->setToolTip(Tr("Click here or press Escape to clear the current filter"));
  FilterClearAction->setVisible(false);
  FilterEdit->installEventFilter(this);

  auto *grid = new QGridLayout;
  const struct {
    const char *caption;
    QListWidget **list;
  } columns[] = {
      {"Regular", &RegularListBox}, {"Solid", &SolidListBox}, {"Brands", &BrandsListBox}};
  int column = 0;
  // Builds the three labelled lists in grid columns 0 to 2 with equal stretch, storing each list
  // through its member pointer; column 3 takes the preview.
  for (const auto &c : columns) {
    auto *label = new QLabel(Tr(c.caption), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    *c.list = new QListWidget(this);
    (*c.list)->setSelectionMode(QAbstractItemView::SingleSelection);
    (*c.list)->setUniformItemSizes(true);
    grid->addWidget(label, 0, column);
    grid->addWidget(*c.list, 1, column);
    grid->setColumnStretch(column, 1);
    ++column;
  }

  // The preview: a white panel with the glyph, whatever the theme.
  auto *preview = new QWidget(this);
  preview->setAutoFillBackground(true);
  QPalette white = preview->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  preview->setPalette(white);
  preview->setMinimumWidth(150);
  IconPreviewPanel = new QLabel(QStringLiteral("..."), preview);
  IconPreviewPanel->setAlignment(Qt::AlignCenter);
  IconPreviewPanel->setMinimumHeight(80);
  IconNameLabel = new QLabel(preview);
  IconNameLabel->setAlignment(Qt::AlignCenter);
  IconNameLabel->setWordWrap(true);
  auto *previewLayout = new QVBoxLayout(preview);
  previewLayout->addStretch(1);
  previewLayout->addWidget(IconPreviewPanel);
  previewLayout->addWidget(IconNameLabel);
  previewLayout->addStretch(1);
  IconPreviewPanel->setFont(PreviewFont(TIconSet::Regular));
  grid->addWidget(preview, 1, 3);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(FilterEdit);
  layout->addLayout(grid, 1);
  layout->addWidget(MakeTip(Tr("Select from the above list the icon that you want to use. Above "
                               "you can see a preview of the selected icon, and, you can also "
                               "search for icons by using the above editbox.")));
  layout->addLayout(MakeButtonRow(Tr("Ok")));

  // With an empty filter every entry of each set is listed. The selection handlers are connected
  // only afterwards. FSelectedIcon is not read here because the caller sets it after construction.
  Fill(RegularListBox, TIconSet::Regular, QString());
  Fill(SolidListBox, TIconSet::Solid, QString());
  Fill(BrandsListBox, TIconSet::Brands, QString());

  connect(RegularListBox, &QListWidget::itemSelectionChanged, this,
          &TIconPickerForm::RegularListBoxClick);
  connect(SolidListBox, &QListWidget::itemSelectionChanged, this,
          &TIconPickerForm::SolidListBoxClick);
  connect(BrandsListBox, &QListWidget::itemSelectionChanged, this,
          &TIconPickerForm::BrandsListBoxClick);
  connect(FilterEdit, &QLineEdit::textChanged, this, &TIconPickerForm::FilterEditChange);
  connect(FilterClearAction, &QAction::triggered, this,
          &TIconPickerForm::FilterEditRightButtonClick);
  resize(760, 520);
  UpdateOkAction();
}

QListWidget *TIconPickerForm::List(TIconSet set) const {
  switch (set) {
  case TIconSet::Solid:
    return SolidListBox;
  case TIconSet::Brands:
    return BrandsListBox;
  default:
    return RegularListBox;
  }
}

void TIconPickerForm::Fill(QListWidget *list, TIconSet set, const QString &filter) {
  // clear() and the new rows emit selection changes; selecting_ makes ListClick ignore them, and
  // repainting stays off while rows are added.
  selecting_ = true;
  list->setUpdatesEnabled(false);
  list->clear();
  for (const TIconEntry &icon : Icons(set)) {
    const QString name = QString::fromLatin1(icon.Name);
    // Fill expects the filter already lower-cased and trimmed, which makes this a case-insensitive
    // substring test. For example, the filter "ar" keeps every name whose lower-case form contains
    // "ar".
    if (!filter.isEmpty() && !name.toLower().contains(filter))
      continue;
    auto *item = new QListWidgetItem(name, list);
    item->setData(kCodePointRole, static_cast<uint>(icon.CodePoint));
  }
  list->setUpdatesEnabled(true);
  selecting_ = false;
}

void TIconPickerForm::showEvent(QShowEvent *event) {
  // Preselection runs only on the first show, so a later show keeps what the user selected.
  if (!shown_) {
    shown_ = true;
    Preselect();
  }
  TPositionedDialog::showEvent(event);
}

void TIconPickerForm::Preselect() {
  struct {
    const char *prefix;
    TIconSet set;
  } const steps[] = {
      {"fab fa-", TIconSet::Brands}, {"fas fa-", TIconSet::Solid}, {"far fa-", TIconSet::Regular}};
  QListWidgetItem *found = nullptr;
  for (const auto &step : steps) {
    QString name = FSelectedIcon;
    name.remove(QString::fromLatin1(step.prefix), Qt::CaseSensitive);
    const QList<QListWidgetItem *> hits = List(step.set)->findItems(name, Qt::MatchFixedString);
    if (!hits.isEmpty()) {
      found = hits.first();
      break;
    }
  }
  // A value found in no list falls back to the first Regular icon, so OK is usable at once.
  if (!found && RegularListBox->count() > 0)
    found = RegularListBox->item(0);
  selecting_ = true;
  for (QListWidget *list : {RegularListBox, SolidListBox, BrandsListBox})
    list->clearSelection();
  if (found) {
    found->listWidget()->setCurrentItem(found);
    found->setSelected(true);
    found->listWidget()->scrollToItem(found, QAbstractItemView::PositionAtCenter);
  }
  selecting_ = false;
  UpdatePreview();
  UpdateOkAction();
}

void TIconPickerForm::ListClick(QListWidget *list) {
  if (selecting_)
    return;
  // A list whose selection was just cleared changes only the OK state; the preview keeps the last
  // glyph.
  if (list->selectedItems().isEmpty()) {
    UpdateOkAction();
    return;
  }
  selecting_ = true;
  // Keeps a single selection across the three lists. selecting_ stops the clearSelection calls
  // from re-entering ListClick for the other lists.
  for (QListWidget *other : {RegularListBox, SolidListBox, BrandsListBox})
    if (other != list)
      other->clearSelection();
  selecting_ = false;
  UpdatePreview();
  UpdateOkAction();
}

void TIconPickerForm::RegularListBoxClick() {
  ListClick(RegularListBox);
}
void TIconPickerForm::SolidListBoxClick() {
  ListClick(SolidListBox);
}
void TIconPickerForm::BrandsListBoxClick() {
  ListClick(BrandsListBox);
}

void TIconPickerForm::UpdatePreview() {
  // The first list holding a selection decides the preview, and the others are cleared. With no
  // selection anywhere, the preview is left as it was.
  for (TIconSet set : {TIconSet::Brands, TIconSet::Regular, TIconSet::Solid}) {
    QListWidget *list = List(set);
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
      continue;
    selecting_ = true;
    for (QListWidget *other : {RegularListBox, SolidListBox, BrandsListBox})
      if (other != list)
        other->clearSelection();
    selecting_ = false;
    const char32_t code = selected.first()->data(kCodePointRole).toUInt();
    // Brands glyphs need their own family and Solid needs the heavy weight, so the font is chosen
    // per set before the text is set.
    IconPreviewPanel->setFont(PreviewFont(set));
    IconPreviewPanel->setText(QString::fromUcs4(&code, 1));
    IconNameLabel->setText(selected.first()->text());
    return;
  }
}

void TIconPickerForm::UpdateOkAction() {
  bool any = false;
  for (QListWidget *list : {RegularListBox, SolidListBox, BrandsListBox})
    any = any || !list->selectedItems().isEmpty();
  if (OkButton)
    OkButton->setEnabled(any);
}

void TIconPickerForm::FilterEditChange() {
  // Refilling drops every selection, so UpdateOkAction below disables OK until the user selects
  // again.
  const QString filter = FilterEdit->text().toLower().trimmed();
  Fill(RegularListBox, TIconSet::Regular, filter);
  Fill(SolidListBox, TIconSet::Solid, filter);
  Fill(BrandsListBox, TIconSet::Brands, filter);
  FilterClearAction->setVisible(!FilterEdit->text().trimmed().isEmpty());
  UpdateOkAction();
}

void TIconPickerForm::FilterEditRightButtonClick() {
  // Clearing emits textChanged, which runs FilterEditChange and lists every icon again.
  FilterEdit->clear();
}

bool TIconPickerForm::eventFilter(QObject *watched, QEvent *event) {
  // Escape in a non-empty filter empties it instead of closing the dialog.
  if (watched == FilterEdit && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
      !FilterEdit->text().trimmed().isEmpty()) {
    FilterEdit->clear();
    return true;
  }
  return TPositionedDialog::eventFilter(watched, event);
}

void TIconPickerForm::OkClicked() {
  // Only one list can hold a selection, so this order doesn't change the result. With nothing
  // selected the dialog stays open and FSelectedIcon keeps its input value.
  for (TIconSet set : {TIconSet::Solid, TIconSet::Brands, TIconSet::Regular}) {
    const QList<QListWidgetItem *> selected = List(set)->selectedItems();
    if (selected.isEmpty())
      continue;
    FSelectedIcon = IconResult(set, selected.first()->text(), FResultIconType);
    accept();
    return;
  }
}

} // namespace Mavorin::Designtime

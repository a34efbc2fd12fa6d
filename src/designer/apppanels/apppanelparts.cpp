/*
 * Builds the parts the app panels share: lookups of a panel's body in the app's dock host, the
 * panel tool bar, the filtered name list and the identifier dialog. AppDocumentBody and
 * ShowAppDocumentPage reach the dock host by panel name and give nullptr or do nothing when the
 * app has none. TFilteredNameList puts a search box over a sorted list inside its Pane. It emits
 * filterChanged on every text change and leaves the refilling to the panel that owns it.
 * TIdentifierDialog keeps OK enabled only while the trimmed name is an identifier.
 */
#include "designer/apppanels/apppanelparts.h"

#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;

// Without a dock host there is no body, so AppPanelForm and ShowAppPanelForm get nullptr from
// here.
QWidget *AppDocumentBody(const TAppModule &app, const char *panelName) {
  TAppDockHost *host = app.DockForm();
  return host ? host->DocumentPanelBody(QString::fromLatin1(panelName)) : nullptr;
}

// Does nothing when the app has no dock host.
void ShowAppDocumentPage(TAppModule &app, const char *panelName) {
  if (TAppDockHost *host = app.DockForm())
    host->ShowDocumentPanel(QString::fromLatin1(panelName));
}

QToolBar *NewPanelToolBar(QWidget *owner) {
  auto *bar = new QToolBar(owner);
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return bar;
}

namespace {

// The left side of a panel: 241 wide where there is room, but narrower rather than make the panel
// wider than a small screen holds (beside the app's tool panels on 800 x 600).
class TNamePane : public QWidget {
public:
  using QWidget::QWidget;
  // Keeps the layout's height but asks for the fixed list width; the minimum and maximum set in
  // the constructor bound what the splitter can make of it.
  QSize sizeHint() const override {
    return QSize(TFilteredNameList::kNameListWidth, QWidget::sizeHint().height());
  }
};

} // namespace

// The list object is a child of `parent`, as is its Pane, so the Qt object tree deletes both with
// the panel.
TFilteredNameList::TFilteredNameList(QWidget *parent, const QString &filterHint,
                                     const QString &listName, const QString &accessibleName)
    : QObject(parent) {
  Pane = new TNamePane(parent);
  Pane->setMinimumWidth(kNameListLeastWidth);
  Pane->setMaximumWidth(400);
  auto *layout = new QVBoxLayout(Pane);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  FilterEdit = new QLineEdit(Pane);
  FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
  FilterEdit->setPlaceholderText(Tr("Search"));
  FilterEdit->setToolTip(filterHint);
  FilterEdit->setAccessibleName(Tr("Search"));
  // The clear button sits inside the edit at its trailing end and starts hidden because the filter
  // starts empty.
  clearAction_ = FilterEdit->addAction(Pane->style()->standardIcon(QStyle::SP_LineEditClearButton),
                                       QLineEdit::TrailingPosition);
  clearAction_->setToolTip(Tr("Click here or press Escape to clear the current filter"));
  clearAction_->setVisible(false);
  connect(clearAction_, &QAction::triggered, FilterEdit, &QLineEdit::clear);
  // Visibility follows the trimmed filter, so a box holding only spaces keeps the button hidden,
  // but filterChanged is still emitted for it.
  connect(FilterEdit, &QLineEdit::textChanged, this, [this] {
    clearAction_->setVisible(!Filter().isEmpty());
    emit filterChanged();
  });
  FilterEdit->installEventFilter(this);
  layout->addWidget(FilterEdit);
  ListBox = new QListWidget(Pane);
  ListBox->setObjectName(listName);
  ListBox->setAccessibleName(accessibleName);
  // With sorting on, the entries stand in name order rather than in the app's order, so row 0 is
  // the alphabetically first name.
  ListBox->setSortingEnabled(true);
  layout->addWidget(ListBox, 1);
}

QString TFilteredNameList::Filter() const { return FilterEdit->text().trimmed().toLower(); }

QString TFilteredNameList::SelectedName() const {
  QListWidgetItem *item = ListBox->currentItem();
  return item ? item->text() : QString();
}

// Changing the text of a sorted entry can move it; making it current again keeps the selection on
// the renamed entry.
void TFilteredNameList::RenameCurrent(const QString &name) {
  if (QListWidgetItem *item = ListBox->currentItem()) {
    item->setText(name);
    ListBox->setCurrentItem(item);
  }
}

// Escape is consumed only when the trimmed filter is non-empty; otherwise the release passes on,
// for example to the owning panel's keyReleaseEvent.
bool TFilteredNameList::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FilterEdit && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !Filter().isEmpty()) {
    FilterEdit->clear();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

TIdentifierDialog::TIdentifierDialog(Mavorin::Shared::TFormPosition &position,
                                     const QString &helpTopic, const QString &label,
                                     const QString &tip, const QString &editName,
                                     QWidget *parent)
    : TPositionedDialog(position, helpTopic, parent) {
  auto *layout = new QVBoxLayout(this);
  auto *caption = new QLabel(label, this);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(editName);
  NameEdit->setAccessibleName(label);
  caption->setBuddy(NameEdit);
  layout->addWidget(caption);
  layout->addWidget(NameEdit);
  layout->addWidget(MakeTip(tip));
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow(Tr("OK")));
  HelpButton->setAccessibleName(Tr("Help"));
  OkButton->setAccessibleName(Tr("OK"));
  CancelButton->setAccessibleName(Tr("Cancel"));
  // An empty name is not an identifier; a caller's later setText of a valid name enables OK
  // through the textChanged connection below.
  OkButton->setEnabled(false);
  connect(NameEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
    // Trimmed, so " abc " enables OK; the callers trim the text they read back as well.
    OkButton->setEnabled(TStrUtils::IsIdentifier(text.trimmed()));
  });
}

} // namespace Mavorin::Designtime

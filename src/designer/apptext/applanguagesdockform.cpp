/*
 * Builds the languages panel and keeps it in step with the app. Choosing a language in the combo
 * sets currentLanguage_ and refills all three pages, lists first and editors empty. On the
 * Interface page, a chosen document lists its translatable controls, and a chosen control lists
 * its properties. A chosen property binds translation_ and fills both editors. Typing in a
 * translation editor or sidebar field stores the text at once: through translation_ for controls,
 * through EditAppData for resources and the sidebar. Every programmatic fill runs with filling_
 * raised, so the change handlers can tell it from an edit and ignore it.
 */
#include "designer/apptext/applanguagesdockform.h"

#include "designer/services/commandactions.h"

#include "controls/containercontrol.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/highlighters.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/scrollingpage.h"
#include "project/apptranslations.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Shared::ProgramConfig;
using Shared::Tr;

namespace {

// Shown under the editors of the Interface and Resources pages through Tip, translated by Tr when
// each label is made.
const char *const kTip =
    "Remember that the value of a translation must be a piece of Javascript, so, for example, "
    "strings must be quoted; You can follow the original string, which show to you the original "
    "value, in the expected Javascript way (to be translated). See the app languages help topic "
    "for more information and details.";

// A list with its label as buddy, and its filter edit (when given) between them.
QListWidget *LabelledList(const char *caption, const char *objectName, QWidget *parent,
                          QVBoxLayout *into, QLineEdit *filter = nullptr) {
  auto *label = new QLabel(Tr(caption), parent);
  auto *list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  list->setAccessibleName(Tr(caption));
  label->setBuddy(list);
  into->addWidget(label);
  if (filter)
    into->addWidget(filter);
  // The list gets stretch 1, so the lists stacked in one column share the spare height evenly.
  into->addWidget(list, 1);
  return list;
}

// A name passes a filter when the trimmed filter is empty or contained in it (any letter case).
bool Passes(const QLineEdit *filter, const QString &name) {
  // Both sides are lowercased: a filter of " Main " becomes "main", which "MainView" contains once
  // lowercased, so that name passes.
  const QString text = filter->text().trimmed().toLower();
  return text.isEmpty() || name.toLower().contains(text);
}

QLabel *Tip(QWidget *parent) {
  auto *tip = new QLabel(Tr(kTip), parent);
  tip->setWordWrap(true);
  // The placeholder role dims the tip against the editors above it.
  tip->setForegroundRole(QPalette::PlaceholderText);
  return tip;
}

} // namespace

// ---- the panel ------------------------------------------------------------------------------

TAppLanguagesDockForm::TAppLanguagesDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), app_(&app) {
  setObjectName(QStringLiteral("AppLanguagesDockForm"));
  auto *layout = new QVBoxLayout(this);
  // Zero margins let the toolbar and the tabs reach the panel's edges.
  layout->setContentsMargins(0, 0, 0, 0);

  auto *toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("ActionToolBar"));
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto *languageLabel = new QLabel(Tr("Language"), toolBar);
  LanguagesComboBox = new QComboBox(toolBar);
  LanguagesComboBox->setObjectName(QStringLiteral("LanguagesComboBox"));
  LanguagesComboBox->setAccessibleName(Tr("Language"));
  // Keeps the combo about 16 characters wide even while it lists no language.
  LanguagesComboBox->setMinimumContentsLength(16);
  languageLabel->setBuddy(LanguagesComboBox);
  toolBar->addWidget(languageLabel);
  toolBar->addWidget(LanguagesComboBox);
  // The panel's commands are rows of the command table; the enabling rules run in UpdateActions.
  commands_ = new TCommandActions(IdeCore::TCommandContext::LanguagesPanel, this,
                                  Qt::WidgetWithChildrenShortcut);
  // Remove and Edit are registered with this rule, so they need a chosen language.
  const auto current = [this] { return !currentLanguage_.isEmpty(); };
  commands_->Register(QStringLiteral("NewLanguageAction"), [this] { NewLanguage(); });
  commands_->Register(QStringLiteral("RemoveLanguageAction"), [this] { RemoveLanguage(); },
                      current);
  commands_->Register(QStringLiteral("EditLanguageAction"), [this] { EditLanguage(); }, current);
  // After any command runs, the enabled state of the actions is worked out again, since a command
  // can change the languages or the current one.
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  NewLanguageAction = commands_->Action(QStringLiteral("NewLanguageAction"));
  RemoveLanguageAction = commands_->Action(QStringLiteral("RemoveLanguageAction"));
  EditLanguageAction = commands_->Action(QStringLiteral("EditLanguageAction"));
  commands_->Fill(toolBar, IdeCore::TCommandBar::LanguagesToolBar);
  layout->addWidget(toolBar);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // The pages scroll where the panel is too short for their rows (three lists over each other on
  // the Interface page).
  PageControl->addTab(ScrollingPage(BuildInterfacePage()), Tr("Interface"));
  PageControl->addTab(ScrollingPage(BuildResourcesPage()), Tr("Resources"));
  PageControl->addTab(ScrollingPage(BuildSidebarPage()), Tr("Sidebar"));
  layout->addWidget(PageControl, 1);

  // activated fires only on a user's choice. The code is read from the item's data, and a cleared
  // QPointer (app gone) or an index of -1 changes nothing.
  connect(LanguagesComboBox, &QComboBox::activated, this, [this](int index) {
    if (app_ && index >= 0) {
      currentLanguage_ = LanguagesComboBox->itemData(index).toString();
      RefreshData();
    }
  });
  // The default way of asking goes through the real dialog; it must be set before anything can run
  // a language command.
  AskLanguage = [this](const QString &caption, QString &code, QString &name) {
    return AskCodeAndName(caption, code, name);
  };
  FillLanguagesComboBox();
}

QsciScintilla *TAppLanguagesDockForm::MakeEditor(QWidget *parent, bool readOnly,
                                                 const QString &name) {
  auto *editor = new QsciScintilla(parent);
  editor->setAccessibleName(name);
  // For the dark theme, every style the lexer describes (0 to 127) gets the same paper. Styles
  // with an empty description are not used by the lexer and are left alone. End-of-line fill is
  // turned off so line ends are not painted past the text.
  const bool dark = ProgramConfig().GUI.DarkTheme;
  QsciLexer *lexer = THighlightersModule::CreateLexer(TEditorKind::ekJs, dark, editor);
  // CreateLexer may give no lexer; the editor then gets none and shows plain text.
  if (dark && lexer) {
    const QColor paper(QStringLiteral("#36454b"));
    for (int style = 0; style < 128; ++style)
      if (!lexer->description(style).isEmpty()) {
        lexer->setPaper(paper, style);
        lexer->setEolFill(false, style);
      }
    lexer->setDefaultPaper(paper);
  }
  editor->setLexer(lexer);
  editor->setWrapMode(QsciScintilla::WrapWord);
  // Margins 0 to 2 get zero width, so the editor shows text only.
  for (int margin = 0; margin < 3; ++margin)
    editor->setMarginWidth(margin, 0);
  editor->setReadOnly(readOnly);
  return editor;
}

QLineEdit *TAppLanguagesDockForm::MakeFilter(const char *hint, const char *objectName,
                                             QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(objectName));
  edit->setToolTip(Tr(hint));
  edit->setPlaceholderText(Tr("Filter"));
  edit->setAccessibleName(Tr(hint));
  edit->setClearButtonEnabled(true);
  // Lets eventFilter see this edit's keys, so Escape can empty it.
  edit->installEventFilter(this);
  return edit;
}

bool TAppLanguagesDockForm::eventFilter(QObject *watched, QEvent *event) {
  // Escape is taken only while the edit holds text. Clearing it emits textChanged, which filters
  // again; on an empty edit Escape passes on.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->text().isEmpty()) {
      edit->clear();
      return true;
    }
  return QWidget::eventFilter(watched, event);
}

QWidget *TAppLanguagesDockForm::BuildInterfacePage() {
  auto *page = new QWidget(this);
  auto *row = new QHBoxLayout(page);
  auto *documents = new QVBoxLayout();
  ViewsFilterEdit = MakeFilter("Write here to filter the app views", "ViewsFilterEdit", page);
  DialogsFilterEdit =
      MakeFilter("Write here to filter the app dialogs", "DialogsFilterEdit", page);
  FramesFilterEdit = MakeFilter("Write here to filter the app frames", "FramesFilterEdit", page);
  ControlsFilterEdit =
      MakeFilter("Write here to filter the app controls", "ControlsFilterEdit", page);
  ControlPropsFilterEdit = MakeFilter("Write here to filter the control properties",
                                      "ControlPropsFilterEdit", page);
  ViewsListBox = LabelledList("Views", "ViewsListBox", page, documents, ViewsFilterEdit);
  DialogsListBox = LabelledList("Dialogs", "DialogsListBox", page, documents, DialogsFilterEdit);
  FramesListBox = LabelledList("Frames", "FramesListBox", page, documents, FramesFilterEdit);
  auto *controls = new QVBoxLayout();
  ControlsListBox =
      LabelledList("Controls", "ControlsListBox", page, controls, ControlsFilterEdit);
  PropertiesListBox =
      LabelledList("Properties", "PropertiesListBox", page, controls, ControlPropsFilterEdit);
  // A change to any document filter empties all five lists, because the shown controls and
  // properties may belong to a document that no longer passes. The editors are emptied too, and
  // the documents are listed again with nothing selected.
  for (QLineEdit *filter : {ViewsFilterEdit, DialogsFilterEdit, FramesFilterEdit})
    connect(filter, &QLineEdit::textChanged, this, [this] {
      if (currentLanguage_.isEmpty() || !app_)
        return;
      ++filling_;
      for (QListWidget *list : {ViewsListBox, DialogsListBox, FramesListBox, ControlsListBox,
                                PropertiesListBox})
        list->clear();
      --filling_;
      ClearInterfaceEditors();
      RefreshInterfaceData();
    });
  // Lists again the controls of the selected document. SelectDocument then picks the first row, so
  // the control chosen before is not kept.
  connect(ControlsFilterEdit, &QLineEdit::textChanged, this, [this] {
    const QString document = SelectedDocument();
    if (!document.isEmpty())
      SelectDocument(document);
  });
  // Lists again the properties of the current control, starting over at its first property.
  connect(ControlPropsFilterEdit, &QLineEdit::textChanged, this, [this] {
    if (ControlsListBox->currentItem())
      SelectControl(ControlsListBox->currentRow());
  });
  auto *editors = new QVBoxLayout();
  OriginalLabel = new QLabel(Tr("Original"), page);
  OriginalEditor = MakeEditor(page, true, Tr("Original"));
  OriginalLabel->setBuddy(OriginalEditor);
  TranslationLabel = new QLabel(Tr("Translation"), page);
  // Both name the app's languages as the project file gives them.
  OriginalLabel->setTextFormat(Qt::PlainText);
  TranslationLabel->setTextFormat(Qt::PlainText);
  TranslationEditor = MakeEditor(page, false, Tr("Translation"));
  TranslationLabel->setBuddy(TranslationEditor);
  editors->addWidget(OriginalLabel);
  editors->addWidget(OriginalEditor, 1);
  editors->addWidget(TranslationLabel);
  editors->addWidget(TranslationEditor, 1);
  editors->addWidget(Tip(page));
  row->addLayout(documents, 1);
  row->addLayout(controls, 1);
  // Documents, controls and editors share the width 1:1:2.
  row->addLayout(editors, 2);

  // The editors follow the current row however it moves (mouse, keys). A document list follows
  // its selection, so that picking again the current row of a list whose selection went to
  // another list (by a click or the space bar) shows that document too.
  for (QListWidget *list : {ViewsListBox, DialogsListBox, FramesListBox})
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
      if (QListWidgetItem *item = list->currentItem(); !filling_ && item && item->isSelected())
        SelectDocument(item->text());
    });
  // currentRowChanged gives -1 when a list is cleared; that row and rows set during a fill are
  // ignored.
  connect(ControlsListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0)
      SelectControl(row);
  });
  connect(PropertiesListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0)
      SelectProperty(row);
  });
  connect(TranslationEditor, &QsciScintilla::textChanged, this, [this] { TranslationChanged(); });
  // Signals of the bound text, in order: its stored translation changed elsewhere; its control
  // changed; its control was removed; its control came back.
  connect(&translation_, &TBoundText::changedElsewhere, this, [this] { TakeStoredTranslation(); });
  connect(&translation_, &TBoundText::objectChanged, this, [this](const TControlChange &change) {
    // The name is kept for the removal message. A bound object that is not a TDesignControl leaves
    // the name as it was, and only a property change re-reads the original.
    if (auto *control = dynamic_cast<TDesignControl *>(translation_.Object()))
      shownControlName_ = control->Name();
    if (change.Kind == TControlChange::TKind::Property)
      TakeOriginal();
  });
  connect(&translation_, &TBoundText::gone, this, [this] { ShownControlGone(); });
  connect(&translation_, &TBoundText::back, this, [this] { ShownControlBack(); });
  return page;
}

QWidget *TAppLanguagesDockForm::BuildResourcesPage() {
  auto *page = new QWidget(this);
  auto *row = new QHBoxLayout(page);
  auto *list = new QVBoxLayout();
  FilterEdit = MakeFilter("Write here to filter the app resources", "FilterEdit", page);
  ResourcesListBox = LabelledList("Resources", "ResourcesListBox", page, list, FilterEdit);
  // Same as the document filters: the list is emptied under filling_, the editors are emptied, and
  // the resources are listed again with none selected.
  connect(FilterEdit, &QLineEdit::textChanged, this, [this] {
    if (currentLanguage_.isEmpty() || !app_)
      return;
    ++filling_;
    ResourcesListBox->clear();
    --filling_;
    ClearResourceEditors();
    RefreshResourcesData();
  });
  auto *editors = new QVBoxLayout();
  auto *original = new QLabel(Tr("Original"), page);
  ResOriginalEditor = MakeEditor(page, true, Tr("Original"));
  original->setBuddy(ResOriginalEditor);
  auto *translation = new QLabel(Tr("Translation"), page);
  ResTranslationEditor = MakeEditor(page, false, Tr("Translation"));
  translation->setBuddy(ResTranslationEditor);
  editors->addWidget(original);
  editors->addWidget(ResOriginalEditor, 1);
  editors->addWidget(translation);
  editors->addWidget(ResTranslationEditor, 1);
  editors->addWidget(Tip(page));
  row->addLayout(list, 1);
  row->addLayout(editors, 2);
  // Skips the -1 row of a cleared list and rows set while filling.
  connect(ResourcesListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0)
      SelectResource(row);
  });
  connect(ResTranslationEditor, &QsciScintilla::textChanged, this,
          [this] { ResTranslationChanged(); });
  return page;
}

QWidget *TAppLanguagesDockForm::BuildSidebarPage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  // Builds one group box. Header and image URL are editable only in the translation group. The
  // items field is always read-only and edited through the "..." dialog.
  const auto group = [this, page, layout](const char *title, bool translation, QLineEdit *&header,
                                          QLineEdit *&image, QLineEdit *&items) {
    auto *box = new QGroupBox(Tr(title), page);
    auto *form = new QFormLayout(box);
    const auto field = [box, form](const char *caption) {
      auto *edit = new QLineEdit(box);
      edit->setAccessibleName(Tr(caption));
      auto *label = new QLabel(Tr(caption), box);
      label->setBuddy(edit);
      form->addRow(label, edit);
      return edit;
    };
    header = field("Sidebar header");
    image = field("Sidebar image URL");
    items = new QLineEdit(box);
    items->setReadOnly(true);
    items->setAccessibleName(Tr("Sidebar items"));
    auto *button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(Tr("Edit the sidebar items"));
    button->setToolTip(Tr("Edit the sidebar items"));
    auto *itemsRow = new QHBoxLayout();
    itemsRow->addWidget(items, 1);
    itemsRow->addWidget(button);
    auto *label = new QLabel(Tr("Sidebar items"), box);
    label->setBuddy(items);
    form->addRow(label, itemsRow);
    header->setReadOnly(!translation);
    image->setReadOnly(!translation);
    connect(button, &QToolButton::clicked, this,
            [this, translation] { EditSidebarItems(translation); });
    // textEdited, unlike textChanged, fires only for typing, so RefreshSidebarData's setText
    // stores nothing; SaveSidebarTranslation also checks filling_.
    if (translation) {
      connect(header, &QLineEdit::textEdited, this, [this] { SaveSidebarTranslation(); });
      connect(image, &QLineEdit::textEdited, this, [this] { SaveSidebarTranslation(); });
    }
    layout->addWidget(box);
  };
  group("Original", false, SidebarOriginalHeaderEdit, SidebarOriginalImageUrlEdit,
        SidebarOriginalItemsEdit);
  group("Translation", true, SidebarTranslationHeaderEdit, SidebarTranslationImageUrlEdit,
        SidebarTranslationItemsEdit);
  layout->addStretch(1);
  return page;
}

void TAppLanguagesDockForm::keyPressEvent(QKeyEvent *event) {
  // The help key opens the panel's help topic; any other key goes to QWidget.
  if (TCommandActions::IsHelpKey(*event)) {
    HelpSink().ShowHelpTopic(QString::fromLatin1(kAppLanguagesHelpTopic));
    return;
  }
  QWidget::keyPressEvent(event);
}

void TAppLanguagesDockForm::UpdateActions() {
  // commands_ stays null until the constructor creates the command table.
  if (commands_)
    commands_->Update();
}

void TAppLanguagesDockForm::RefreshAppLanguageData() { FillLanguagesComboBox(); }

void TAppLanguagesDockForm::RefreshData() {
  // Runs even when no language is chosen, so Edit and Remove are disabled then.
  UpdateActions();
  if (currentLanguage_.isEmpty() || !app_)
    return;
  // Clearing comes first so that old rows and editor texts never mix with the new language's.
  ClearLanguageData();
  RefreshInterfaceData();
  RefreshResourcesData();
  RefreshSidebarData();
  RefreshTranslationLabels();
}

void TAppLanguagesDockForm::ClearLanguageData() {
  // Lists and fields are emptied under filling_, so selection and edit handlers ignore the
  // clearing. The editors are emptied afterwards, and they raise filling_ themselves.
  ++filling_;
  for (QListWidget *list : {ViewsListBox, DialogsListBox, FramesListBox, ControlsListBox,
                            PropertiesListBox, ResourcesListBox})
    list->clear();
  for (QLineEdit *edit : {SidebarOriginalHeaderEdit, SidebarOriginalImageUrlEdit,
                          SidebarOriginalItemsEdit, SidebarTranslationHeaderEdit,
                          SidebarTranslationImageUrlEdit, SidebarTranslationItemsEdit})
    edit->clear();
  --filling_;
  ClearInterfaceEditors();
  ClearResourceEditors();
}

void TAppLanguagesDockForm::RefreshTranslationLabels() {
  if (!currentLanguage_.isEmpty() && app_) {
    // The original side names the app's own language; the translation side names the language
    // shown in the combo.
    OriginalLabel->setText(mvr::format(Tr("Original (%s)"), app_->LanguageName));
    TranslationLabel->setText(mvr::format(Tr("Translation (%s)"), LanguagesComboBox->currentText()));
  } else {
    OriginalLabel->setText(Tr("Original"));
    TranslationLabel->setText(Tr("Translation"));
  }
}

void TAppLanguagesDockForm::RefreshInterfaceData() {
  // Listing selects nothing: the editors stay empty until a document is chosen.
  ++filling_;
  for (const auto &view : app_->ViewsList) {
    // The frame test comes first, so a view that is both a frame and a dialog is listed as a
    // frame.
    QListWidget *list = view->IsFrame ? FramesListBox : view->IsDialog ? DialogsListBox
                                                                       : ViewsListBox;
    const QLineEdit *filter = view->IsFrame    ? FramesFilterEdit
                              : view->IsDialog ? DialogsFilterEdit
                                               : ViewsFilterEdit;
    if (Passes(filter, view->Name))
      list->addItem(view->Name);
  }
  --filling_;
}

void TAppLanguagesDockForm::RefreshResourcesData() {
  ++filling_;
  for (const auto &resource : app_->AppResources)
    if (Passes(FilterEdit, resource->Name))
      ResourcesListBox->addItem(resource->Name);
  --filling_;
}

void TAppLanguagesDockForm::RefreshSidebarData() {
  ++filling_;
  // The original fields show the app's own values, and the translation fields start from the same
  // values. Each part is replaced only by a translated value that is not blank. A header of "  "
  // for this language therefore shows the original header. With no entry for the language, all
  // three translated fields show the originals.
  QString header = app_->SidebarHeader, image = app_->SidebarImageUrl, items = app_->SidebarItems;
  SidebarOriginalHeaderEdit->setText(header);
  SidebarOriginalImageUrlEdit->setText(image);
  SidebarOriginalItemsEdit->setText(items);
  if (TAppSidebarLanguage *language = FindSidebarLanguage(*app_, currentLanguage_)) {
    if (!language->Header.trimmed().isEmpty())
      header = language->Header;
    if (!language->ImageUrl.trimmed().isEmpty())
      image = language->ImageUrl;
    if (!language->Items.trimmed().isEmpty())
      items = language->Items;
  }
  SidebarTranslationHeaderEdit->setText(header);
  SidebarTranslationImageUrlEdit->setText(image);
  SidebarTranslationItemsEdit->setText(items);
  --filling_;
}

QString TAppLanguagesDockForm::SelectedDocument() const {
  // Looks at Views, then Dialogs, then Frames; the first list whose current item is also selected
  // gives the name.
  for (QListWidget *list : {ViewsListBox, DialogsListBox, FramesListBox})
    if (QListWidgetItem *item = list->currentItem(); item && item->isSelected())
      return item->text();
  return QString();
}

namespace {

// A control's row holds the control by its identity: a control renamed, or another one taking
// its name, since the list was filled does not change which control the row stands for.
constexpr int kIdentityRole = Qt::UserRole;

// A control the filter leaves out is left out with its children.
void AddTranslatableControls(const std::vector<std::unique_ptr<TDesignControl>> &controls,
                             const QLineEdit *filter, QListWidget *list) {
  // Depth-first, a container's row comes before its children's. A control with no translatable
  // property gets no row, but its children are still visited.
  for (const auto &control : controls) {
    if (!Passes(filter, control->Name()))
      continue;
    QStringList keys;
    control->GetTranslatableProps(keys);
    if (!keys.isEmpty()) {
      auto *item = new QListWidgetItem(control->Name(), list);
      item->setData(kIdentityRole, control->Identity());
    }
    if (auto container = dynamic_cast<const TContainerControl *>(control.get()))
      AddTranslatableControls(container->Children(), filter, list);
  }
}

} // namespace

TDesignControl *TAppLanguagesDockForm::SelectedControl() const {
  QListWidgetItem *item = ControlsListBox->currentItem();
  if (!app_ || !item)
    return nullptr;
  // A row without identity data reads as 0. Every view is searched, nested controls included, and
  // the first match wins. A removed control gives null, which makes callers empty the editors.
  const quint64 identity = item->data(kIdentityRole).toULongLong();
  TDesignControl *found = nullptr;
  for (const auto &view : app_->ViewsList)
    for (const auto &control : view->Controls())
      ForEachNested(*control, [&](TDesignControl &c) {
        if (!found && c.Identity() == identity)
          found = &c;
      });
  return found;
}

void TAppLanguagesDockForm::SelectDocument(const QString &name) {
  ++filling_;
  // In each list the selection is cleared, and a row with this name becomes current and selected.
  // A list without the name keeps nothing selected, so SelectedDocument finds only the matching
  // list.
  for (QListWidget *list : {ViewsListBox, DialogsListBox, FramesListBox}) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == name) {
        list->setCurrentRow(i);
        list->item(i)->setSelected(true);
      }
  }
  // Emptied under filling_, so the -1 rows these lists report are ignored.
  ControlsListBox->clear();
  PropertiesListBox->clear();
  --filling_;
  ClearInterfaceEditors();
  // A name with no view (none, or the app gone) leaves both lists empty.
  TAppViewDesignerModule *view = app_ ? app_->GetViewByName(name) : nullptr;
  if (!view)
    return;
  ++filling_;
  AddTranslatableControls(view->Controls(), ControlsFilterEdit, ControlsListBox);
  --filling_;
  // The first control is chosen at once, which in turn chooses its first property and fills the
  // editors.
  if (ControlsListBox->count() > 0)
    SelectControl(0);
}

void TAppLanguagesDockForm::SelectControl(int row) {
  ++filling_;
  // Set under filling_ so currentRowChanged does not call SelectControl again.
  ControlsListBox->setCurrentRow(row);
  PropertiesListBox->clear();
  --filling_;
  ClearInterfaceEditors();
  TDesignControl *control = SelectedControl();
  if (!control)
    return;
  QStringList keys;
  control->GetTranslatableProps(keys);
  ++filling_;
  // Property names are filtered, but kept in the order GetTranslatableProps gives.
  for (const QString &key : keys)
    if (Passes(ControlPropsFilterEdit, key))
      PropertiesListBox->addItem(key);
  --filling_;
  if (PropertiesListBox->count() > 0)
    SelectProperty(0);
}

void TAppLanguagesDockForm::ClearInterfaceEditors() {
  ++filling_;
  OriginalEditor->clear();
  TranslationEditor->clear();
  --filling_;
  // Unbinding means a later edit has nothing to be stored under.
  translation_.Unbind();
  // Nothing to store a text under: the editor takes none.
  TranslationEditor->setReadOnly(true);
  RefreshTranslationLabels();
}

void TAppLanguagesDockForm::ClearResourceEditors() {
  ++filling_;
  ResOriginalEditor->clear();
  ResTranslationEditor->clear();
  --filling_;
  // With no shown resource, ResTranslationChanged stores nothing.
  shownResource_.clear();
  ResTranslationEditor->setReadOnly(true);
}

void TAppLanguagesDockForm::SelectProperty(int row) {
  TDesignControl *control = SelectedControl();
  // A removed control or a row out of range shows nothing rather than stale texts.
  if (!control || row < 0 || row >= PropertiesListBox->count()) {
    ClearInterfaceEditors();
    return;
  }
  ++filling_;
  PropertiesListBox->setCurrentRow(row);
  --filling_;
  const QString key = PropertiesListBox->item(row)->text();
  // The binding comes before Take, which reads the text stored under it. The control's name is
  // kept for the removal message.
  translation_.BindTranslation(*app_, *control, currentLanguage_, key);
  shownControlName_ = control->Name();
  ++filling_;
  // Both texts are set under filling_, so TranslationChanged does not write them back. The undo
  // history is emptied, so undo cannot bring back the previous property's text.
  OriginalEditor->setText(control->GetTranslatablePropValue(key));
  TranslationEditor->setText(translation_.Take());
  TranslationEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  --filling_;
  // Editable only once a translation is bound to receive the edits.
  TranslationEditor->setReadOnly(false);
  RefreshTranslationLabels();
}

void TAppLanguagesDockForm::TranslationChanged() {
  // Ignores texts set by fills, and edits while no language is chosen.
  if (filling_ || currentLanguage_.isEmpty())
    return;
  // Stored under the translation the editors show, through the control: its view hears of it
  // and marks what it makes stale.
  translation_.Write(TranslationEditor->text());
}

void TAppLanguagesDockForm::TakeOriginal() {
  auto *control = dynamic_cast<TDesignControl *>(translation_.Object());
  if (!control)
    return;
  const QString original = control->GetTranslatablePropValue(translation_.Key());
  // An equal text is not set again, so the read-only editor keeps its caret and scroll.
  if (OriginalEditor->text() == original)
    return;
  ++filling_;
  OriginalEditor->setText(original);
  --filling_;
}

void TAppLanguagesDockForm::TakeStoredTranslation() {
  // While the shown control is removed, nothing is taken.
  if (!translation_.IsAlive())
    return;
  TakeOriginal();
  ++filling_;
  const QString stored = translation_.Take();
  if (TranslationEditor->text() != stored) {
    // As the code editors take a text stored elsewhere: the caret stays on its line, and the
    // undo history starts again there.
    int line = 0;
    int index = 0;
    TranslationEditor->getCursorPosition(&line, &index);
    TranslationEditor->setText(stored);
    TranslationEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    line = qMin(line, qMax(0, TranslationEditor->lines() - 1));
    TranslationEditor->setCursorPosition(line, qMin(index, TranslationEditor->lineLength(line)));
  }
  --filling_;
}

void TAppLanguagesDockForm::ShownControlGone() {
  // The binding is kept while the control is gone, so ShownControlBack can show its text again.
  TranslationEditor->setReadOnly(true);
  TranslationLabel->setText(
      mvr::format(Tr("The \"%s\" control was removed: its translation is no more available."),
                  shownControlName_));
}

void TAppLanguagesDockForm::ShownControlBack() {
  // Labels first, then editing is allowed again, then the stored text is taken, since it may have
  // changed while the control was gone.
  RefreshTranslationLabels();
  TranslationEditor->setReadOnly(false);
  TakeStoredTranslation();
}

void TAppLanguagesDockForm::SelectResource(int row) {
  // Clearing first means a name with no matching resource leaves the editors empty and read-only.
  ClearResourceEditors();
  if (!app_ || row < 0 || row >= ResourcesListBox->count())
    return;
  ++filling_;
  ResourcesListBox->setCurrentRow(row);
  --filling_;
  const QString name = ResourcesListBox->item(row)->text();
  for (const auto &resource : app_->AppResources) {
    if (resource->Name != name)
      continue;
    QString translation;
    // The loop does not stop early: of several entries for this language, the last one that is not
    // blank wins.
    for (const auto &language : resource->Languages)
      if (language->Code == currentLanguage_ && !language->Value.trimmed().isEmpty())
        translation = language->Value;
    ++filling_;
    ResOriginalEditor->setText(resource->Value);
    // With no translation, the editor starts from the original value. For example, a value of
    // 'Hello' with nothing stored for this language shows 'Hello'.
    ResTranslationEditor->setText(translation.isEmpty() ? resource->Value : translation);
    --filling_;
    shownResource_ = name;
    ResTranslationEditor->setReadOnly(false);
    return;
  }
}

void TAppLanguagesDockForm::ResTranslationChanged() {
  if (filling_ || currentLanguage_.isEmpty() || !app_ || shownResource_.isEmpty())
    return;
  // Stored under the resource the editors show, which is the current row's.
  const QString name = shownResource_;
  const QString text = ResTranslationEditor->text();
  // The first argument names what the edit touches (the resources, this resource and this
  // language); the lambda is the store step EditAppData runs.
  app_->EditAppData({TAppDataPart::Resources, name, currentLanguage_, {}}, [&] {
    return StoreResourceTranslation(*app_, name, currentLanguage_, text);
  });
}

void TAppLanguagesDockForm::SaveSidebarTranslation() {
  if (filling_ || currentLanguage_.isEmpty() || !app_)
    return;
  // All three translated fields are stored together, whichever one was edited.
  app_->EditAppData({TAppDataPart::Translations, {}, currentLanguage_, {}}, [&] {
    return StoreSidebarTranslation(*app_, currentLanguage_, SidebarTranslationHeaderEdit->text(),
                                   SidebarTranslationImageUrlEdit->text(),
                                   SidebarTranslationItemsEdit->text());
  });
}

void TAppLanguagesDockForm::EditSidebarItems(bool translation) {
  if (currentLanguage_.isEmpty())
    return;
  TSidebarItemsForm form(this);
  QLineEdit *edit = translation ? SidebarTranslationItemsEdit : SidebarOriginalItemsEdit;
  form.ParseJson(edit->text());
  // The original items can be viewed only: OK is disabled, and nothing is stored even if the
  // dialog is accepted.
  if (!translation)
    form.OkButton->setEnabled(false);
  if (form.exec() != QDialog::Accepted || !translation)
    return;
  // setText on the items field emits no textEdited, so the save is called explicitly.
  edit->setText(form.FJsonString);
  SaveSidebarTranslation();
}

} // namespace Mavorin::Designtime

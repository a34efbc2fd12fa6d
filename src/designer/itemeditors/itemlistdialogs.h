#pragma once
// The five item-list editors: sidebar items, navbar items, dropdown items, media sources and
// carousel sources. Each is used for one edit:
//   TSidebarItemsForm form; form.ParseJson(text);   // throws EItemListJsonError on bad JSON
//   if (form.exec() == QDialog::Accepted) text = form.FJsonString;
// ParseJson replaces what the dialog held; FJsonString is set only by OK.
#include "controls/itemlistjson.h"
#include "designer/itemeditors/itemlistpart.h"
#include "designer/itemeditors/positioneddialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Mavorin::Designtime {

// The sidebar and navbar editors: items, each with its own list of subitems. The fields and
// buttons below are the two parts' own, under the names the editors have always had.
class TTwoLevelItemsForm : public TPositionedDialog {
  Q_OBJECT
public:
  QString FJsonString;

  TItemListPart *Items;
  TItemListPart *Subitems;

  TItemListView *ListView;
  TItemListView *SubitemsListView;
  QLineEdit *ItemTextEdit;
  QComboBox *ItemKindComboBox; // sidebar only
  QLineEdit *ItemClassEdit;
  QLineEdit *ItemIconEdit;
  QToolButton *ItemIconButton;
  QCheckBox *ActivedItemCheckBox;  // sidebar only
  QCheckBox *DisabledItemCheckBox; // sidebar only
  QLineEdit *SubitemTextEdit;
  QComboBox *SubitemKindComboBox; // sidebar only
  QLineEdit *SubitemClassEdit;
  QLineEdit *SubitemIconEdit;
  QToolButton *SubitemIconButton;
  QCheckBox *ActivedSubitemCheckBox;
  QCheckBox *DisabledSubitemCheckBox;
  QPushButton *AddItemButton, *UpdateItemButton, *RemoveItemButton, *ItemUpButton, *ItemDownButton;
  QPushButton *AddSubitemButton, *UpdateSubitemButton, *RemoveSubitemButton, *SubitemUpButton,
      *SubitemDownButton;

  // Recomputes every button's enabled state (run after each change).
  void UpdateActions();

public slots:
  void ListViewClick();
  void SubitemsListViewClick();

protected:
  TTwoLevelItemsForm(bool sidebar, Mavorin::Shared::TFormPosition &position, const QString &caption,
                     const QString &helpTopic, const QString &tip, QWidget *parent);
  // The records, in list order (navbar items leave kind and flags unused).
  QList<TSidebarItem> FItems;
  void LoadItems(const QList<TSidebarItem> &items);

private:
  // The item selected, or nullptr.
  TSidebarItem *SelectedItem();
  void AddItem();
  void UpdateItem();
  void RemoveItem();
  void MoveItem(int delta);
  void AddSubitem();
  void UpdateSubitem();
  void RemoveSubitem();
  void MoveSubitem(int delta);
};

class TSidebarItemsForm : public TTwoLevelItemsForm {
  Q_OBJECT
public:
  explicit TSidebarItemsForm(QWidget *parent = nullptr);
  void ParseJson(const QString &json);

protected:
  void OkClicked() override;
};

class TNavbarItemsForm : public TTwoLevelItemsForm {
  Q_OBJECT
public:
  explicit TNavbarItemsForm(QWidget *parent = nullptr);
  void ParseJson(const QString &json);

protected:
  void OkClicked() override;
};

class TDropdownItemsForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TDropdownItemsForm(QWidget *parent = nullptr);
  void ParseJson(const QString &json);
  void UpdateActions();

  QString FJsonString;
  TItemListView *ListView;
  QComboBox *ClassComboBox;
  QLineEdit *ItemTextEdit;
  QCheckBox *ActivedItemCheckBox;
  QCheckBox *DisabledItemCheckBox;
  QPushButton *AddButton, *UpdateButton, *RemoveButton, *UpButton, *DownButton;

public slots:
  void ListViewClick();
  void ClassComboBoxChange();

protected:
  void OkClicked() override;

private:
  void Add();
  void Update();
  void Remove();
  bool loading_ = false;
};

// The media and carousel editors: a URL and a second text (media type / image caption) per row.
class TSourcesForm : public TPositionedDialog {
  Q_OBJECT
public:
  void UpdateActions();

  QString FJsonString;
  TItemListView *ListView;
  QLineEdit *UrlEdit;    // MediaUrlEdit / ImageUrlEdit
  QLineEdit *SecondEdit; // MediaTypeEdit / ImageCaptionEdit
  QPushButton *AddButton, *UpdateButton, *RemoveButton, *UpButton, *DownButton;

public slots:
  void ListViewClick();

protected:
  TSourcesForm(Mavorin::Shared::TFormPosition &position, const QString &caption,
               const QString &helpTopic, const QString &tip, const QString &urlLabel,
               const QString &secondLabel, const QString &secondColumn,
               const QString &duplicateWarning, QWidget *parent);
  void LoadRows(const QList<TSourceItem> &rows);
  QList<TSourceItem> Rows() const;

private:
  int FindUrl(const QString &url) const;
  void Add();
  void Update();
  void Remove();
  QString duplicateWarning_;
};

class TMediaSourcesForm : public TSourcesForm {
  Q_OBJECT
public:
  explicit TMediaSourcesForm(QWidget *parent = nullptr);
  void ParseJson(const QString &json);
  QLineEdit *MediaUrlEdit() const { return UrlEdit; }
  QLineEdit *MediaTypeEdit() const { return SecondEdit; }

protected:
  void OkClicked() override;
};

class TCarouselSourcesForm : public TSourcesForm {
  Q_OBJECT
public:
  explicit TCarouselSourcesForm(QWidget *parent = nullptr);
  void ParseJson(const QString &json);
  QLineEdit *ImageUrlEdit() const { return UrlEdit; }
  QLineEdit *ImageCaptionEdit() const { return SecondEdit; }

protected:
  void OkClicked() override;
};

} // namespace Mavorin::Designtime

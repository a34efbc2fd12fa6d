#pragma once
// The windows that keep a stored place (the main window and a dialog; every dialog with a stored
// place), the states a window can close in with the State each stores, the stored place read and
// written as a rectangle, and what a dialog shows on a screen of some size: the window-place tests
// with and without a window manager share them.
#include "designer/apppanels/appfilesdockform.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apppanels/appresourcesdockform.h"
#include "designer/apptext/applanguagedialog.h"
#include "designer/itemeditors/arrayeditor.h"
#include "designer/itemeditors/frameviewform.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/itemeditors/positioneddialog.h"
#include "designer/itemeditors/tabindexorderform.h"
#include "ide/appbatfileform.h"
#include "ide/codeminimizerform.h"
#include "ide/compilefixture.h"
#include "ide/keystoretoolform.h"
#include "ide/mainform.h"
#include "ide/newreleaseform.h"
#include "shared/programconfig.h"

#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mavorin::Test {

struct TStateCase {
  const char *Name;
  Qt::WindowState State;
  int Stored; // the State stored for it
};

inline constexpr TStateCase kWindowStates[] = {
    {"normal", Qt::WindowNoState, 0},
    {"maximized", Qt::WindowMaximized, 2},
    {"minimized", Qt::WindowMinimized, 1},
    {"full screen", Qt::WindowFullScreen, 0},
};

// A kind of window with a stored position: opened (shown) from it, and closed (storing into it).
struct TPlacedKind {
  const char *Name;
  Shared::TFormPosition *Position;
  std::function<std::unique_ptr<QWidget>()> Open;
  std::function<void(QWidget &)> Close;
};

inline std::vector<TPlacedKind> PlacedKinds() {
  return {
      {"main window", &Shared::ProgramConfig().MainForm.Position,
       [] {
         auto form = std::make_unique<Ide::TMvIdeMainForm>();
         form->LoadFormPosition();
         form->show();
         return std::unique_ptr<QWidget>(std::move(form));
       },
       [](QWidget &w) { static_cast<Ide::TMvIdeMainForm &>(w).SaveFormPosition(); }},
      {"dialog", &Shared::ProgramConfig().KeyStoreToolForm.Position,
       [] {
         auto dialog = std::make_unique<Ide::TKeyStoreToolForm>();
         dialog->show();
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       [](QWidget &w) { static_cast<QDialog &>(w).reject(); }},
  };
}

// Each dialog with a stored place, made afresh over a window (none: alone); those that list files
// look in the folder `dir`.
struct TPlacedDialog {
  const char *Name;
  std::function<std::unique_ptr<Designtime::TPositionedDialog>(QWidget *over)> Make;
  Shared::TFormPosition *Position;
};

inline std::vector<TPlacedDialog> PlacedDialogs(const QString &dir) {
  using namespace Designtime;
  auto &c = Shared::ProgramConfig();
  return {
      {"Sidebar items", [](QWidget *over) { return std::make_unique<TSidebarItemsForm>(over); },
       &c.SidebarItemsForm.Position},
      {"Navbar items", [](QWidget *over) { return std::make_unique<TNavbarItemsForm>(over); },
       &c.NavbarItemsForm.Position},
      {"Dropdown items", [](QWidget *over) { return std::make_unique<TDropdownItemsForm>(over); },
       &c.DropdownItemsForm.Position},
      {"Media sources", [](QWidget *over) { return std::make_unique<TMediaSourcesForm>(over); },
       &c.MediaSourcesForm.Position},
      {"Carousel sources",
       [](QWidget *over) { return std::make_unique<TCarouselSourcesForm>(over); },
       &c.CarouselSourcesForm.Position},
      {"Icon picker", [](QWidget *over) { return std::make_unique<TIconPickerForm>(over); },
       &c.IconPickerForm.Position},
      {"Array property", [](QWidget *over) { return std::make_unique<TArrayPropertyForm>(over); },
       &c.ArrayPropertyForm.Position},
      {"Tab index order", [](QWidget *over) { return std::make_unique<TTabIndexOrderForm>(over); },
       &c.TabIndexOrderForm.Position},
      {"Frame view", [](QWidget *over) { return std::make_unique<TFrameViewForm>(over); },
       &c.FrameViewForm.Position},
      {"New function",
       [](QWidget *over) { return std::make_unique<TNewAppFunctionForm>(nullptr, over); },
       &c.NewAppFunctionForm.Position},
      {"File picker",
       [dir](QWidget *over) { return std::make_unique<TAppFilePickerForm>(true, dir, over); },
       &c.AppFilePickerForm.Position},
      {"Function arguments",
       [](QWidget *over) { return std::make_unique<TFunctionArgumentsForm>(over); },
       &c.FunctionArgumentsForm.Position},
      {"New resource", [](QWidget *over) { return std::make_unique<TNewAppResourceForm>(over); },
       &c.NewAppResourceForm.Position},
      {"New translation",
       [](QWidget *over) { return std::make_unique<TNewAppTranslationForm>(over); },
       &c.NewAppTranslationForm.Position},
      {"Key store tool",
       [](QWidget *over) { return std::make_unique<Ide::TKeyStoreToolForm>(over); },
       &c.KeyStoreToolForm.Position},
      {"Code minimizer",
       [dir](QWidget *over) { return std::make_unique<Ide::TCodeMinimizerForm>(dir, over); },
       &c.CodeMinimizerForm.Position},
      {"New release",
       [](QWidget *over) { return std::make_unique<Ide::TNewVersionInfoForm>(over); },
       &c.NewVersionInfoForm.Position},
      {"App BAT file",
       [dir](QWidget *over) { return std::make_unique<Ide::TAppBatFileForm>(dir + "a.mvr", over); },
       &c.AppBatFileForm.Position},
  };
}

// While it lives the update server takes a request but never answers: the New release dialog
// waits for the release history (and stays open as a test looks at it) rather than failing at
// once and closing with an error message.
class TSilentUpdateServer {
public:
  TSilentUpdateServer() : old_(qgetenv("MAVORIN_UPDATE_SERVER")) {
    const quint16 port = FreePort();
    holder_ = HoldPort(port);
    EXPECT_GE(holder_, 0) << "no port to listen on";
    qputenv("MAVORIN_UPDATE_SERVER",
            QByteArray("http://127.0.0.1:") + QByteArray::number(port) + "/");
  }
  ~TSilentUpdateServer() {
    qputenv("MAVORIN_UPDATE_SERVER", old_);
    if (holder_ >= 0)
      ::close(holder_);
  }
  TSilentUpdateServer(const TSilentUpdateServer &) = delete;
  TSilentUpdateServer &operator=(const TSilentUpdateServer &) = delete;

private:
  QByteArray old_;
  int holder_ = -1;
};

// The available areas a dialog is tried on: a small screen, a common one and a large one.
inline const QSize kScreenSizes[] = {{800, 600}, {1024, 768}, {1600, 1000}};

// Where a dialog opens from, on a screen whose available area is `area`, the dialog's own size
// being `own` (the size it is made at): never stored, stored a little larger than its own size as
// a user leaves it, and stored larger than the screen (on a larger one).
struct TDialogPlaceCase {
  const char *Name;
  std::function<QRect(const QRect &area, const QSize &own)> Stored; // empty: never stored
};

inline const TDialogPlaceCase kDialogPlaces[] = {
    {"never stored", [](const QRect &, const QSize &) { return QRect(); }},
    {"stored a little larger than its own size",
     [](const QRect &area, const QSize &own) {
       return QRect(area.topLeft() + QPoint(40, 30), own + QSize(30, 40));
     }},
    {"stored larger than the screen",
     [](const QRect &area, const QSize &) { return QRect(area.topLeft(), area.size() * 2); }},
};

namespace Detail {

// The widgets `layout` places, those of its inner layouts, of the widgets' own layouts and of the
// widget a scroll area shows, in order.
inline void LaidOutWidgets(const QLayout *layout, std::vector<QWidget *> &widgets) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem *item = layout->itemAt(i);
    if (const QLayout *inner = item->layout()) {
      LaidOutWidgets(inner, widgets);
    } else if (QWidget *w = item->widget()) {
      widgets.push_back(w);
      const auto *scroll = qobject_cast<QScrollArea *>(w);
      const QWidget *shown = scroll ? scroll->widget() : w;
      if (shown && shown->layout())
        LaidOutWidgets(shown->layout(), widgets);
    }
  }
}

inline std::string Text(const QRect &r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
      .toStdString();
}

inline std::string NameOf(const QWidget *w) {
  QString name = w->objectName();
  if (name.isEmpty())
    name = w->accessibleName();
  if (auto *button = qobject_cast<const QAbstractButton *>(w); name.isEmpty() && button)
    name = button->text();
  return std::string(w->metaObject()->className()) + " \"" + name.toStdString() + "\"";
}

} // namespace Detail

// The frame the window system drew around window `w`, as it tells it now. (A widget's own copy of
// its frame is taken as it moves or is resized: a frame the window manager finished after that, as
// it does at times with a window it has just framed, is not in it until the window moves again.)
inline QRect DrawnFrame(const QWidget &w) {
  const QWindow *handle = w.windowHandle();
  return handle ? handle->frameGeometry() : w.frameGeometry();
}

// What is wrong with `dialog`, shown on a screen whose available area is `area`, one line each
// (none: all is well): its frame off the area; a button of its Help / OK / Cancel row off the area
// or cut by the dialog's edge; a visible widget its layouts place (a row's label or field, a
// group, a button) smaller than it asks to be at the least (its minimum size, its height for its
// width). A scroll area may be smaller than its rows: it scrolls them.
inline std::string PlacementFaults(Designtime::TPositionedDialog &dialog, const QRect &area) {
  using Detail::NameOf;
  using Detail::Text;
  std::string faults;
  if (!area.contains(DrawnFrame(dialog)))
    faults += "the frame " + Text(DrawnFrame(dialog)) + " is off the area " + Text(area) + "\n";
  const QRect inside(dialog.mapToGlobal(QPoint(0, 0)), dialog.size());
  for (QPushButton *button : {dialog.HelpButton, dialog.OkButton, dialog.CancelButton}) {
    const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (!button->isVisible() || !area.contains(shown) || !inside.contains(shown))
      faults += NameOf(button) + " at " + Text(shown) + " is out of view\n";
  }
  std::vector<QWidget *> widgets;
  Detail::LaidOutWidgets(dialog.layout(), widgets);
  for (QWidget *w : widgets) {
    if (!w->isVisible() || qobject_cast<QScrollArea *>(w))
      continue;
    const QSizePolicy policy = w->sizePolicy();
    const QSize hint = w->sizeHint();
    const QSize minimumHint = w->minimumSizeHint();
    // As a layout reads a widget's least size: its minimum size where set, else its minimum size
    // hint (its size hint where it may not shrink), nothing where its size is ignored.
    const auto least = [](int minimum, QSizePolicy::Policy p, int hint, int minimumHint) {
      if (minimum > 0)
        return minimum;
      if (p == QSizePolicy::Ignored)
        return 0;
      return (p & QSizePolicy::ShrinkFlag) ? minimumHint : std::max(hint, minimumHint);
    };
    const int width =
        least(w->minimumWidth(), policy.horizontalPolicy(), hint.width(), minimumHint.width());
    int height =
        least(w->minimumHeight(), policy.verticalPolicy(), hint.height(), minimumHint.height());
    // A wrapped text's height at the widget's width (the least one, of a widget holding rows).
    if (w->hasHeightForWidth() && policy.verticalPolicy() != QSizePolicy::Ignored)
      height = std::max(w->minimumHeight(),
                        w->layout() ? w->layout()->totalMinimumHeightForWidth(w->width())
                                    : w->heightForWidth(w->width()));
    if (w->width() < width || w->height() < height)
      faults += NameOf(w) + " is " + std::to_string(w->width()) + "x" +
                std::to_string(w->height()) + ", less than its " + std::to_string(width) + "x" +
                std::to_string(height) + "\n";
  }
  return faults;
}

// The scroll bars a scroll area of `dialog` shows (none where its rows have room).
inline int ShownScrollBars(const QDialog &dialog) {
  int shown = 0;
  for (const QScrollArea *scroll : dialog.findChildren<QScrollArea *>())
    shown += int(scroll->verticalScrollBar()->isVisible()) +
             int(scroll->horizontalScrollBar()->isVisible());
  return shown;
}

inline QRect StoredPlace(const Shared::TFormPosition &p) {
  return QRect(p.Left, p.Top, p.Width, p.Height);
}

inline void StorePlace(Shared::TFormPosition &p, const QRect &place, int state = 0) {
  p.Left = place.left();
  p.Top = place.top();
  p.Width = place.width();
  p.Height = place.height();
  p.State = state;
}

// Opens dialog `d` from `place` over `owner` (as the program opens it over the main window) on the
// screen whose available area is `area`, and expects it to show its rows and buttons there
// (PlacementFaults). Where it fits (its stored size, else its own, frame included) it has that
// size, at the stored corner, and shows no scroll bar, and it stores that place as it closes;
// elsewhere the place it stores is on the screen. `settle` waits until the condition it is given
// holds (the window system has framed and placed the window) and the window system has done all
// the program asked of it.
using TSettle = std::function<void(QWidget &, const std::function<bool()> &)>;
inline void CheckDialogOnScreen(const TPlacedDialog &d, const TDialogPlaceCase &place,
                                QWidget &owner, const QRect &area, const TSettle &settle) {
  std::unique_ptr<Designtime::TPositionedDialog> dialog = d.Make(&owner);
  const QSize own = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
  const QRect stored = place.Stored(area, own);
  StorePlace(*d.Position, stored);
  const QSize expected =
      (stored.isValid() ? stored.size() : own).expandedTo(dialog->minimumSizeHint());
  // Where it fits with the frame it has now.
  const auto fits = [&] {
    const QRect inside = dialog->geometry();
    const QRect framed = DrawnFrame(*dialog);
    const QMargins frame(inside.left() - framed.left(), inside.top() - framed.top(),
                         framed.right() - inside.right(), framed.bottom() - inside.bottom());
    const QPoint corner = stored.isValid() ? stored.topLeft() : area.topLeft();
    return area.contains(QRect(corner, expected.grownBy(frame)));
  };
  dialog->show();
  settle(*dialog, [&] {
    if (dialog->geometry().top() <= DrawnFrame(*dialog).top() || !area.contains(DrawnFrame(*dialog)))
      return false;
    if (!stored.isValid() || !fits())
      return true;
    return DrawnFrame(*dialog).topLeft() == stored.topLeft() && dialog->size() == expected;
  });
  EXPECT_EQ(PlacementFaults(*dialog, area), "");
  if (fits()) {
    EXPECT_EQ(ShownScrollBars(*dialog), 0);
    if (stored.isValid()) {
      EXPECT_EQ(DrawnFrame(*dialog).topLeft(), stored.topLeft());
      EXPECT_EQ(dialog->size(), expected);
    }
  }
  const bool storesAsStored = stored.isValid() && fits() && expected == stored.size();
  dialog->reject();
  if (storesAsStored)
    EXPECT_EQ(StoredPlace(*d.Position), stored) << Detail::Text(StoredPlace(*d.Position));
  else
    EXPECT_TRUE(area.contains(StoredPlace(*d.Position))) << Detail::Text(StoredPlace(*d.Position));
}

} // namespace Mavorin::Test

#pragma once
// The windows that keep a stored place (the main window and a dialog), the states a window can
// close in with the State each stores, and the stored place read and written as a rectangle: the
// window-place tests with and without a window manager share them.
#include "ide/keystoretoolform.h"
#include "ide/mainform.h"
#include "shared/programconfig.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <memory>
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

} // namespace Mavorin::Test

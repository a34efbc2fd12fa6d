// The rows of fields and buttons of a panel (the code editor's search and replace bar, the app
// search's row): in one line where they have room, in as many lines as they need where they do
// not, every part whole and apart from the others, the row never asking for more width than its
// widest part; the code editor's options held by one button, in its menu, where even they have no
// room. In English and in Spanish (longer texts).
#include "designer/apptext/appsearchdockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/wraplayout.h"
#include "shared/programconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;

namespace {

std::string Text(const QRect &r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
      .toStdString();
}

std::string NameOf(const QWidget *w) {
  return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() + "\"";
}

// The parts of `row` shown now.
QList<QWidget *> ShownParts(QWidget *row) {
  QList<QWidget *> parts;
  for (QWidget *w : row->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && w->isVisible())
      parts << w;
  return parts;
}

// What is wrong with `row` as laid out now, one line each (none: all is well): a part off the row,
// two parts over each other, a part smaller than it asks to be at the least, the row lower than
// its lines need at its width.
std::string RowFaults(QWidget *row) {
  std::string faults;
  const QList<QWidget *> parts = ShownParts(row);
  for (int i = 0; i < parts.size(); ++i) {
    const QRect r = parts[i]->geometry();
    const QSize least = parts[i]->minimumSizeHint().expandedTo(parts[i]->minimumSize());
    if (!row->rect().contains(r))
      faults += NameOf(parts[i]) + " at " + Text(r) + " is off the row " + Text(row->rect()) + "\n";
    if (r.width() < least.width() || r.height() < least.height())
      faults += NameOf(parts[i]) + " is " + Text(r) + ", less than its " +
                std::to_string(least.width()) + "x" + std::to_string(least.height()) + "\n";
    for (int j = 0; j < i; ++j)
      if (r.intersects(parts[j]->geometry()))
        faults += NameOf(parts[i]) + " at " + Text(r) + " is over " + NameOf(parts[j]) + " at " +
                  Text(parts[j]->geometry()) + "\n";
  }
  if (row->layout()->hasHeightForWidth() &&
      row->height() < row->layout()->heightForWidth(row->width()))
    faults += "the row is " + std::to_string(row->height()) + " high, its lines need " +
              std::to_string(row->layout()->heightForWidth(row->width())) + "\n";
  return faults;
}

// Whether the shown parts of `row` are on one line.
bool OnOneLine(QWidget *row) {
  const QList<QWidget *> parts = ShownParts(row);
  for (QWidget *w : parts)
    if (w->geometry().center().y() != parts.first()->geometry().center().y())
      return false;
  return true;
}

// Shows `host` with `widget` as its only part, edge to edge, as a panel holds it.
void ShowAlone(QWidget &host, QWidget *widget) {
  auto *layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  host.show();
}

void LayOut(QWidget &host, int width, int height = 600) {
  host.resize(width, height);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
  }
}

// The widths a row is tried at: from `least` to past `oneLine`, and those two.
QList<int> Widths(int least, int oneLine) {
  QList<int> widths;
  for (int w = least; w < oneLine + 40; w += 7)
    widths << w;
  widths << oneLine << oneLine - 1;
  return widths;
}

} // namespace

TEST(NarrowBars, TheCodeEditorsSearchBarReadsAtEveryWidth) {
  ProgramConfig() = Mavorin::Shared::TProgramConfig();
  for (const bool spanish : {false, true})
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(spanish ? "es-ES" : "en-US");
      SCOPED_TRACE(replace ? "replace" : "search");
      std::unique_ptr<Mavorin::Test::TSpanishTexts> es;
      if (spanish)
        es = std::make_unique<Mavorin::Test::TSpanishTexts>();
      QWidget host;
      auto *view = new TCodeEditorForm(&host);
      ShowAlone(host, view);
      view->ShowSearchBar(replace);
      QWidget *bar = view->SearchPanel;
      LayOut(host, 3000);
      ASSERT_TRUE(view->UseMatchCaseButton->isVisible());
      const int oneLine = bar->sizeHint().width();
      EXPECT_TRUE(OnOneLine(bar));

      // No wider than its widest part, the options held by their button, the hide button beside
      // the search box.
      const QMargins m = bar->layout()->contentsMargins();
      int widest = view->SearchOptionsButton->sizeHint().width();
      for (QWidget *part : ShownParts(bar))
        if (part != view->UseMatchCaseButton && part != view->UseWholeWordsButton &&
            part != view->UseRegExpButton && part != view->HideSearchButton)
          widest = std::max(widest, part->sizeHint().width());
      widest = std::max(widest, view->HideSearchButton->sizeHint().width() +
                                    bar->layout()->spacing() +
                                    view->SearchComboBox->sizeHint().width());
      const int least = bar->minimumSizeHint().width();
      EXPECT_LE(least, widest + m.left() + m.right());
      int widestOption = 0;
      for (QPushButton *b : {view->UseMatchCaseButton, view->UseWholeWordsButton,
                             view->UseRegExpButton})
        widestOption = std::max(widestOption, b->sizeHint().width());

      for (const int width : Widths(std::max(least, host.minimumSizeHint().width()), oneLine)) {
        SCOPED_TRACE(width);
        LayOut(host, width);
        ASSERT_EQ(bar->width(), width);
        EXPECT_EQ(RowFaults(bar), "");
        EXPECT_EQ(OnOneLine(bar), width >= oneLine);
        // The options: their buttons, or the button whose menu holds them.
        const bool folded = width - m.left() - m.right() < widestOption;
        EXPECT_EQ(view->SearchOptionsButton->isVisible(), folded);
        for (QPushButton *b : {view->UseMatchCaseButton, view->UseWholeWordsButton,
                               view->UseRegExpButton})
          EXPECT_EQ(b->isVisible(), !folded);
      }
    }
}

// The bar opened in a code editor of some width and height (a narrow column beside the app's tool
// panels, the least room a document has, a roomy one), its first time and again in the other
// mode: under the text, which keeps a line at the least, never over it; every part of it whole
// within it; its options shown as buttons only where their lines leave it within its room, else
// held by their button. In English and in Spanish.
TEST(NarrowBars, TheSearchBarFitsUnderTheTextInEveryRoom) {
  ProgramConfig() = Mavorin::Shared::TProgramConfig();
  const QSize rooms[] = {{150, 175}, {150, 230}, {175, 185}, {175, 330}, {300, 160}, {900, 400}};
  for (const bool spanish : {false, true})
    for (const QSize &room : rooms)
      for (const bool replaceFirst : {false, true}) {
        SCOPED_TRACE(spanish ? "es-ES" : "en-US");
        SCOPED_TRACE(std::to_string(room.width()) + "x" + std::to_string(room.height()));
        std::unique_ptr<Mavorin::Test::TSpanishTexts> es;
        if (spanish)
          es = std::make_unique<Mavorin::Test::TSpanishTexts>();
        QWidget host;
        auto *view = new TCodeEditorForm(&host);
        host.resize(room);
        ShowAlone(host, view);
        LayOut(host, room.width(), room.height());
        for (const bool replace : {replaceFirst, !replaceFirst}) {
          SCOPED_TRACE(replace ? "replace" : "search");
          view->ShowSearchBar(replace);
          LayOut(host, room.width(), room.height());
          QWidget *bar = view->SearchPanel;
          QWidget *text = view->Editor();
          ASSERT_EQ(view->size(), room);
          EXPECT_EQ(RowFaults(bar), "");
          EXPECT_LE(bar->geometry().bottom(), view->rect().bottom()) << Text(bar->geometry());
          EXPECT_LE(text->geometry().bottom(), bar->geometry().top())
              << "the text " << Text(text->geometry()) << ", the bar " << Text(bar->geometry());
          EXPECT_GE(text->height(), text->minimumHeight());
          const QList<QPushButton *> options = {view->UseMatchCaseButton,
                                                view->UseWholeWordsButton, view->UseRegExpButton};
          const bool folded = view->SearchOptionsButton->isVisible();
          for (QPushButton *b : options)
            EXPECT_EQ(b->isVisible(), !folded);
          // Folded only where the buttons would not fit: narrower than one, or lines too many.
          if (folded) {
            int widest = 0;
            for (QPushButton *b : options)
              widest = std::max(widest, b->sizeHint().width());
            const QMargins m = bar->layout()->contentsMargins();
            const int unfolded = static_cast<TWrapLayout *>(bar->layout())
                                     ->HeightForWidth(bar->width(), {options.begin(), options.end()},
                                                      {view->SearchOptionsButton});
            EXPECT_TRUE(bar->width() - m.left() - m.right() < widest ||
                        unfolded > room.height() - text->minimumHeight() -
                                       view->ActionToolBar->height())
                << "folded with room for the buttons";
          }
        }
      }
}

// Folded into their button (in Spanish, where "Match case" is the longest), the options are its
// menu's entries, checked as the option buttons are and stored as they are.
TEST(NarrowBars, TheSearchOptionsMenuIsTheOptionButtons) {
  ProgramConfig() = Mavorin::Shared::TProgramConfig();
  const Mavorin::Test::TSpanishTexts es;
  QWidget host;
  auto *view = new TCodeEditorForm(&host);
  ShowAlone(host, view);
  view->ShowSearchBar(false);
  LayOut(host, host.minimumSizeHint().width());
  ASSERT_TRUE(view->SearchOptionsButton->isVisible());
  const QList<QAction *> entries = view->SearchOptionsButton->menu()->actions();
  ASSERT_EQ(entries.size(), 3);
  QPushButton *buttons[] = {view->UseMatchCaseButton, view->UseWholeWordsButton,
                            view->UseRegExpButton};
  const auto stored = [](int i) {
    const auto &g = ProgramConfig().EditorGeneral;
    return i == 0 ? g.UseInSearchMatchCase : i == 1 ? g.UseInSearchWholeWord : g.UseInSearchRegExp;
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(buttons[i]->text().toStdString());
    EXPECT_EQ(entries[i]->text(), buttons[i]->text());
    const bool was = buttons[i]->isChecked();
    EXPECT_EQ(entries[i]->isChecked(), was);
    entries[i]->trigger();
    EXPECT_EQ(buttons[i]->isChecked(), !was);
    EXPECT_EQ(stored(i), !was);
    buttons[i]->click();
    EXPECT_EQ(entries[i]->isChecked(), was);
    EXPECT_EQ(stored(i), was);
  }
}

namespace {

class AppSearchRow : public Mavorin::Test::TDocumentsTest {};

} // namespace

// The app search's row: its label, box, options and button; a long search in the history does not
// widen it.
TEST_F(AppSearchRow, ReadsAtEveryWidth) {
  ProgramConfig().History.Searchs = {QString(200, QLatin1Char('w'))};
  for (const bool spanish : {false, true}) {
    SCOPED_TRACE(spanish ? "es-ES" : "en-US");
    std::unique_ptr<Mavorin::Test::TSpanishTexts> es;
    if (spanish)
      es = std::make_unique<Mavorin::Test::TSpanishTexts>();
    TAppModule *app = AppsModule().CreateApp(360, 640);
    ASSERT_NE(app, nullptr);
    QWidget host;
    auto *form = new TAppSearchDockForm(*app, &host);
    ShowAlone(host, form);
    auto *row = form->findChild<QWidget *>(QStringLiteral("SearchPanel"));
    ASSERT_NE(row, nullptr);
    LayOut(host, 3000);
    const int oneLine = row->sizeHint().width();
    EXPECT_TRUE(OnOneLine(row));
    int widest = 0;
    for (QWidget *part : ShownParts(row))
      widest = std::max(widest, part->sizeHint().width());
    const QMargins m = row->layout()->contentsMargins();
    EXPECT_LE(row->minimumSizeHint().width(), widest + m.left() + m.right());
    EXPECT_LT(form->SearchComboBox->minimumSizeHint().width(), 300);
    for (const int width : Widths(std::max(row->minimumSizeHint().width(),
                                           host.minimumSizeHint().width()),
                                  oneLine)) {
      SCOPED_TRACE(width);
      LayOut(host, width);
      ASSERT_EQ(row->width(), width);
      EXPECT_EQ(RowFaults(row), "");
      EXPECT_EQ(OnOneLine(row), width >= oneLine);
    }
    ASSERT_TRUE(app->Close());
  }
}


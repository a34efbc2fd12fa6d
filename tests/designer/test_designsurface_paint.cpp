// What the design surface paints: a golden picture of grid, controls, handles and band, the
// colours of the configuration, clipping of children, repainting after a model change, and
// pictures of every control kind in the light and the dark theme for a person to look at.
#include "surfacefixture.h"

#include "controls/controlbase.h"
#include "controls/ctl_inputs.h"
#include "controls/visualcontrol.h"
#include "shared/controltypes.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <pugixml.hpp>
#include <utility>

using namespace Mavorin::Designtime;
using namespace Mavorin::Test;

namespace {

// Share of pixels whose colour differs by more than `channelTolerance` in any channel.
double DifferentShare(const QImage &a, const QImage &b, int channelTolerance) {
  if (a.size() != b.size())
    return 1.0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  qint64 different = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
    const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      if (std::abs(qRed(p[col]) - qRed(q[col])) > channelTolerance ||
          std::abs(qGreen(p[col]) - qGreen(q[col])) > channelTolerance ||
          std::abs(qBlue(p[col]) - qBlue(q[col])) > channelTolerance)
        ++different;
    }
  }
  return static_cast<double>(different) / (x.width() * x.height());
}

// Sets the theme the controls read when they are made; restores the configuration's on exit.
struct TThemeScope {
  explicit TThemeScope(bool dark) {
    TDesignControl::SetDarkThemeProvider([dark] { return dark; });
  }
  ~TThemeScope() { TDesignControl::SetDarkThemeProvider({}); }
};

// A control kind in a view: the orphan plug-in is read from a view file element whose component
// is not installed.
TDesignControl *AddOrphan(TTestView &view, const QString &name, const QRect &rect) {
  auto control = TRoleFactory::Create(20000, &view, QRect(0, 0, view.FrameWidth, view.FrameHeight));
  pugi::xml_document doc;
  const QString xml = QString("<Control Role=\"20000\"><ID>000000000000000000000000</ID><Name>%1"
                              "</Name><Top>%2</Top><Left>%3</Left><Width>%4</Width><Height>%5"
                              "</Height></Control>")
                          .arg(name)
                          .arg(rect.top())
                          .arg(rect.left())
                          .arg(rect.width())
                          .arg(rect.height());
  doc.load_string(xml.toStdString().c_str());
  control->LoadFromXML(doc.first_child(), true);
  return view.AddControl(std::move(control));
}

// Every kind in a grid of cells, a container with a child, two controls selected.
void BuildEveryKind(TTestView &view, const QString &picture, TDesignSurface &surface) {
  const int columns = 5, cellW = 190, cellH = 90;
  int i = 0;
  TDesignControl *first = nullptr, *second = nullptr;
  QList<int> roles;
  for (const auto &row : Mavorin::Shared::TControlTypes::Table())
    roles.append(row.Role);
  roles.append(20000);
  for (int role : roles) {
    const QRect cell((i % columns) * cellW + 10, (i / columns) * cellH + 10, cellW - 20,
                     cellH - 20);
    ++i;
    const QString name =
        QString("%1%2").arg(role == 20000 ? QString("chart")
                                          : Mavorin::Shared::TControlTypes::RoleToControlName(role)
                                                .toLower())
            .arg(1);
    QRect rect = cell;
    // The single-line kinds at their usual height.
    if (role == 5005 || role == 5006 || role == 5008 || role == 1010 || role == 1004 ||
        role == 5007)
      rect.setHeight(20);
    else if ((role >= 4001 && role <= 4009) || role == 5001 || role == 5002 || role == 3001 ||
             role == 3002)
      rect.setHeight(32);
    TDesignControl *c = role == 20000 ? AddOrphan(view, name, rect) : view.Add(role, name, rect);
    if (role == 1001) {
      TDesignControl *inner = view.Add(3001, "inner1", {10, 10, 120, 40}, c);
      inner->SetPropValue("Text", "Inside");
      inner->RenderHtml();
    }
    // Placed from the palette, these kinds show their name as their text.
    if (role == 3002 || role == 5005 || role == 5006 || role == 5008)
      c->SetPropValue("Text", name);
    if (role == 1010)
      c->SetPropValue("Text", "A label text");
    if (role == 3001)
      c->SetPropValue("Text", "Push me");
    if (role == 4001)
      c->SetPropValue("Value", "Some text");
    if (role == 1007 && !picture.isEmpty())
      c->SetPropValue("Url", picture);
    if (role == 7001)
      c->SetPropValue("Comment", "A designer note that is long enough to wrap and be cut");
    c->RenderHtml();
    if (role == 3001)
      first = c;
    if (role == 3002)
      second = c;
  }
  // A vertical range as well.
  auto *range = view.Add(5007, "range2", {5 * cellW + 10, 10, 30, 160});
  range->SetPropValue("Orientation", "vertical");
  view.FrameWidth = 5 * cellW + 60;
  view.FrameHeight = (i + columns - 1) / columns * cellH + 10;
  surface.ModelChanged();
  surface.SetSelection({first, second});
}

QString MakePicture(const QString &path) {
  QImage image(64, 48, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 64, 48);
  g.setColorAt(0, QColor(0x2e, 0x86, 0xde));
  g.setColorAt(1, QColor(0x10, 0xac, 0x84));
  p.fillRect(image.rect(), g);
  p.setBrush(QColor(0xfe, 0xca, 0x57));
  p.setPen(Qt::NoPen);
  p.drawEllipse(40, 6, 14, 14);
  p.end();
  image.save(path);
  return path;
}

} // namespace

TEST(DesignSurfacePaint, GoldenPictureOfGridControlsHandlesAndBand) {
  TThemeScope light(false);
  TTestView view(220, 150);
  TDesignControl *box = view.Add(1001, "box1", {16, 16, 120, 80});
  TDesignControl *ok = view.Add(3001, "push1", {8, 8, 80, 32}, box);
  ok->SetPropValue("Text", "OK");
  ok->RenderHtml();
  view.Add(5005, "check1", {16, 104, 120, 20});
  TDesignControl *timer = view.Add(6002, "timer1", {150, 16, 56, 56});
  TSurfaceHarness h(view);
  h.surface.SetSelection({box, timer});
  // A band in progress, drawn over the view area.
  h.Drag({150, 90}, {210, 140}, Qt::NoModifier, /*release*/ false);
  const QImage image = h.surface.Render(QRect(-8, -8, 240, 168));
  QTest::mouseRelease(h.Canvas(), Qt::LeftButton, Qt::NoModifier, h.At({210, 140}));
  image.save(OutputDir() + "surface-golden-actual.png");

  const QString golden = FixturePath("designer/surface-golden.png");
  if (Mavorin::Test::UpdatingGolden())
    image.save(golden);
  const QImage expected(golden);
  ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
  // Text may be drawn a little differently from machine to machine; shapes and colours not.
  EXPECT_LT(DifferentShare(image, expected, 48), 0.02)
      << "compare " << (OutputDir() + "surface-golden-actual.png").toStdString();
}

TEST(DesignSurfacePaint, ColoursGridHandlesAndClipping) {
  TThemeScope light(false);
  TTestView view(200, 100);
  TDesignControl *box = view.Add(1001, "box1", {40, 20, 60, 40});
  // A child that reaches out of its container: only the part inside is painted.
  TDesignControl *child = view.Add(3001, "push1", {30, 10, 80, 20}, box);
  child->SetPropValue("Kind", "danger");
  TDesignSurface s(&view);
  TSurfaceSettings settings = PlainSettings();
  settings.GridVisible = false;
  s.SetSettings(settings);
  const QImage plain = s.Render(QRect(-20, -20, 260, 160));
  auto at = [&](const QImage &img, int x, int y) { return QColor(img.pixel(x + 20, y + 20)); };
  EXPECT_EQ(at(plain, 190, 90), QColor(Qt::white)) << "view area";
  EXPECT_EQ(at(plain, 210, 50), settings.DesignerColor) << "outside the view area";
  const QColor danger = child->PreviewLook().FromColor;
  EXPECT_EQ(at(plain, 80, 37), danger) << "the child inside its container";
  EXPECT_NE(at(plain, 105, 37), danger) << "the child is clipped at the container's edge";

  // Grid lines every 8 pixels in the grid colour; none in between.
  settings.GridVisible = true;
  s.SetSettings(settings);
  const QImage grid = s.Render(QRect(-20, -20, 260, 160));
  EXPECT_EQ(at(grid, 160, 83), settings.GridColor);
  EXPECT_EQ(at(grid, 163, 80), settings.GridColor);
  EXPECT_EQ(at(grid, 163, 83), QColor(Qt::white));

  // Handles: single selection colours on one control, multiple selection colours on two, the
  // view's own handles when the view is selected.
  s.SetSelection({box});
  const QImage single = s.Render(QRect(-20, -20, 260, 160));
  EXPECT_EQ(at(single, 35, 15), settings.SinglePenColor) << "top-left handle's frame";
  TDesignControl *other = view.Add(5005, "check1", {120, 20, 60, 20});
  s.SetSelection({box, other});
  const QImage multiple = s.Render(QRect(-20, -20, 260, 160));
  EXPECT_EQ(at(multiple, 35, 15), settings.MultiPenColor);
  s.SelectView();
  const QImage viewSelected = s.Render(QRect(-20, -20, 260, 160));
  EXPECT_EQ(at(viewSelected, 0, 0), settings.SinglePenColor) << "view handle at (5,5)";
  EXPECT_EQ(at(viewSelected, 35, 15), at(grid, 35, 15)) << "no control handles";

  // The configuration's colours arrive converted from their stored form (blue in the high byte).
  Mavorin::Shared::TDesignerConfig config(false);
  config.ViewColor = 0x00332211;
  config.DesignerColor = Mavorin::Shared::clBtnFace;
  config.Grid.Style = 0;
  config.Grid.RowSize = 1;
  const TSurfaceSettings converted = TSurfaceSettings::FromConfig(config);
  EXPECT_EQ(converted.ViewColor, QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(converted.DesignerColor, QColor(0xf0, 0xf0, 0xf0));
  EXPECT_EQ(converted.GridStyle, TSurfaceSettings::TGridStyle::Dot);
  EXPECT_EQ(converted.RowSize, 2);
}

TEST(DesignSurfacePaint, GuideLinesWhileAnEdgeMeetsANeighbour) {
  TThemeScope light(false);
  TTestView view(300, 300);
  view.Add(3001, "a", {10, 10, 50, 20});
  view.Add(3001, "b", {100, 100, 50, 20});
  view.Add(3001, "c", {200, 40, 50, 20});
  TSurfaceHarness h(view);
  const QColor guide = h.surface.Settings().GuidesColor;
  // The number of guide-coloured pixels on a column and on a row, away from the controls.
  auto onColumn = [&](const QImage &img, int x) {
    int n = 0;
    for (int y = 150; y < 300; ++y)
      n += QColor(img.pixel(x, y)) == guide;
    return n;
  };
  auto onRow = [&](const QImage &img, int y) {
    int n = 0;
    for (int x = 0; x < 90; ++x)
      n += QColor(img.pixel(x, y)) == guide;
    return n;
  };
  // a's left edge meets b's left edge, a's top edge meets c's top edge.
  h.Drag({20, 20}, {110, 50}, Qt::NoModifier, /*release*/ false);
  ASSERT_EQ(RectOf(view.Controls()[0].get()).topLeft(), QPoint(100, 40));
  const QImage dragging = h.surface.Render(QRect(0, 0, 300, 300));
  EXPECT_GT(onColumn(dragging, 100), 50);
  EXPECT_GT(onRow(dragging, 40), 20);
  EXPECT_EQ(onColumn(dragging, 130), 0);
  QTest::mouseRelease(h.Canvas(), Qt::LeftButton, Qt::NoModifier, h.At({110, 50}));
  const QImage released = h.surface.Render(QRect(0, 0, 300, 300));
  EXPECT_EQ(onColumn(released, 100), 0) << "guides end with the drag";
}

TEST(DesignSurfacePaint, RepaintsWhatAModelChangeTouches) {
  // Records the regions the canvas repaints.
  struct TPaintSpy : QObject {
    QRegion Painted;
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::Paint)
        Painted += static_cast<QPaintEvent *>(e)->region();
      return false;
    }
  };
  TThemeScope light(false);
  TTestView view(300, 200);
  TDesignControl *push = view.Add(3001, "push1", {20, 20, 100, 32});
  TSurfaceHarness h(view);
  TPaintSpy spy;
  h.Canvas()->installEventFilter(&spy);
  // What the set-up asked to be painted has been: a round of events paints nothing more.
  int quiet = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        quiet = std::exchange(spy.Painted, QRegion()).isEmpty() ? quiet + 1 : 0;
        return quiet >= 2;
      },
      kHangGuardMs))
      << "it never stops painting";
  const QImage primary = h.surface.Render(QRect(0, 0, 300, 200));

  // An inspector edit: the kind renders, the view hears it, the surface repaints the control.
  spy.Painted = QRegion();
  const int before = view.Changes;
  push->SetPropValue("Kind", "danger");
  EXPECT_GT(view.Changes, before);
  QTRY_VERIFY_WITH_TIMEOUT(!spy.Painted.isEmpty(), kHangGuardMs);
  EXPECT_TRUE(spy.Painted.contains(h.At({20, 20})));
  EXPECT_TRUE(spy.Painted.contains(h.At({119, 51})));
  EXPECT_FALSE(spy.Painted.contains(h.At({250, 150}))) << "the rest stays";
  const QImage danger = h.surface.Render(QRect(0, 0, 300, 200));
  EXPECT_NE(primary.pixel(71, 27), danger.pixel(71, 27));

  // A geometry edit made elsewhere: the old place and the new one are repainted.
  spy.Painted = QRegion();
  push->SetBounds(150, 120, 100, 32);
  push->RenderHtml();
  QTRY_VERIFY_WITH_TIMEOUT(!spy.Painted.isEmpty(), kHangGuardMs);
  EXPECT_TRUE(spy.Painted.contains(h.At({25, 25})));
  EXPECT_TRUE(spy.Painted.contains(h.At({245, 150})));
  EXPECT_FALSE(spy.Painted.contains(h.At({200, 60})));
  const QImage moved = h.surface.Render(QRect(0, 0, 300, 200));
  EXPECT_EQ(QColor(moved.pixel(71, 27)), QColor(Qt::white));
  EXPECT_EQ(moved.pixel(201, 127), danger.pixel(71, 27));
  h.Canvas()->removeEventFilter(&spy);
}

TEST(DesignSurfacePaint, EveryKindInTheLightAndTheDarkTheme) {
  TempDir dir;
  const QString picture = MakePicture(dir.File("picture.png"));
  for (bool dark : {false, true}) {
    TThemeScope theme(dark);
    TTestView view;
    TSurfaceHarness h(view);
    const Mavorin::Shared::TProgramConfig &config = Mavorin::Shared::ProgramConfig();
    h.surface.SetSettings(TSurfaceSettings::FromConfig(dark ? config.DarkDesigner : config.Designer));
    BuildEveryKind(view, picture, h.surface);
    const QRect area = h.surface.ViewArea().adjusted(-10, -10, 30, 30);
    const QImage image = h.surface.Render(area);
    const QString file = OutputDir() + (dark ? "surface-dark.png" : "surface-light.png");
    EXPECT_TRUE(image.save(file)) << file.toStdString();

    // Every control left a mark of its own inside its rectangle: more than one colour.
    for (const auto &c : view.Controls()) {
      const QRect r = TDesignSurface::AbsoluteRect(*c).translated(-area.topLeft());
      QSet<QRgb> colours;
      for (int y = r.top() + 2; y < r.bottom() - 1; y += 1)
        for (int x = r.left() + 2; x < r.right() - 1; x += 2)
          colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 2) << c->Name().toStdString() << (dark ? " dark" : " light");
    }
  }
}

// Every property a kind's preview draws, changed through the model alone (no one calls
// RenderHtml): the preview look follows, the view hears the edit and the surface paints the new
// picture. The label once kept its first caption until the app was opened again.
TEST(DesignSurfacePaint, EveryDrawnPropertyRepaintsOnItsChange) {
  namespace R = Mavorin::Shared::Roles;
  auto set = [](const char *property, const char *value) {
    return [=](TDesignControl &c) { c.SetPropValue(property, value); };
  };
  auto rename = [](TDesignControl &c) { c.SetPropValue("Name", "Renamed"); };
  auto style = [](const char *property, const char *value) {
    return [=](TDesignControl &c) {
      static_cast<TVisualControl &>(c).NormalStyle().Set(property, value);
    };
  };
  auto alignRight = [](TDesignControl &c) {
    static_cast<TVisualControl &>(c).NormalStyle().TextAlign().SetValue("right");
  };
  const struct {
    int Role;
    const char *What;
    std::function<void(TDesignControl &)> Edit;
  } cases[] = {
      {R::Label, "Text", set("Text", "Other words")},
      {R::Label, "style colour", style("Color", "#ff0000")},
      {R::Label, "style alignment", alignRight},
      {R::Push, "Text", set("Text", "Other words")},
      {R::Push, "Kind", set("Kind", "danger")},
      {R::Push, "Size", set("Size", "lg")},
      {R::Dropdown, "Text", set("Text", "Other words")},
      {R::Dropdown, "Kind", set("Kind", "success")},
      {R::Radio, "Text", set("Text", "Other words")},
      {R::Checkbox, "Text", set("Text", "Other words")},
      {R::Switch, "Text", set("Text", "Other words")},
      {R::TextInput, "Value", set("Value", "Other words")},
      {R::TextInput, "style alignment", alignRight},
      {R::TextInput, "Size", set("Size", "lg")},
      {R::Textarea, "Value", set("Value", "Other words")},
      {R::File, "Name", rename},
      {R::Select, "Size", set("Size", "lg")},
      {R::MultiSelect, "Name", rename},
      {R::Html, "Name", rename},
      {R::Carousel, "Name", rename},
      {R::Table, "Name", rename},
      {R::IFrame, "Name", rename},
      {R::VideoPlayer, "Name", rename},
      {R::AudioPlayer, "Name", rename},
      {R::Progress, "Kind", set("Kind", "danger")},
      {R::Progress, "Name", rename},
      {R::Navbar, "BrandText", set("BrandText", "Brand")},
      {R::Navbar, "Background", set("Background", "success")},
      {R::Figure, "Caption", set("Caption", "Other words")},
      {R::ImagePush, "Kind", set("Kind", "danger")},
      {R::Comment, "Comment", set("Comment", "Other words")},
      {R::Comment, "Kind", set("Kind", "danger")},
      {R::Timer, "Name", rename},
      {R::Frame, "Name", rename},
  };
  TThemeScope light(false);
  for (const auto &c : cases) {
    const QString what = QString("%1 %2").arg(c.Role).arg(c.What);
    TTestView view(400, 300);
    TDesignControl *control = view.Add(c.Role, "shown1", {20, 20, 240, 60});
    // Placed from the palette, the kinds with a text show their name in it.
    if (control->PropertyTable().Find("Text"))
      control->SetPropValue("Text", "shown1");
    control->SetCaption("shown1");
    control->RenderHtml();
    TSurfaceHarness h(view);
    const QRect area(10, 10, 270, 80);
    const QImage before = h.surface.Render(area);
    const TPreviewLook look = control->PreviewLook();
    const int heard = view.Changes;
    c.Edit(*control);
    EXPECT_GT(view.Changes, heard) << what.toStdString();
    EXPECT_FALSE(control->PreviewLook() == look) << what.toStdString() << ": the look stayed";
    EXPECT_TRUE(h.surface.Render(area) != before) << what.toStdString() << ": the picture stayed";
  }
}

// The sequence a new user tried: the label shows its Text through a rename and every later edit.
// The kinds shown as their icon and name, at the height they are placed with from the palette
// (and a tall one): the whole name is drawn inside the tile. Where the name is drawn, a caption of
// the same length in other letters changes the picture.
TEST(DesignSurfacePaint, TilesShowTheirNameAtTheirUsualSize) {
  const struct {
    int Role;
    const char *Name;
    QSize Size;
  } cases[] = {
      {6002, "timer1", {200, 40}},     {6001, "http1", {200, 40}},
      {6003, "websocket1", {200, 40}}, {2006, "audio1", {250, 40}},
      {1003, "html1", {200, 40}},      {2005, "video1", {250, 40}},
      {1003, "html2", {200, 200}},     {6002, "timer2", {200, 50}},
  };
  for (bool dark : {false, true}) {
    TThemeScope theme(dark);
    for (const auto &c : cases) {
      SCOPED_TRACE(QString("%1 %2x%3%4")
                       .arg(c.Name)
                       .arg(c.Size.width())
                       .arg(c.Size.height())
                       .arg(dark ? " dark" : "")
                       .toStdString());
      TTestView view(400, 300);
      TDesignControl *tile = view.Add(c.Role, c.Name, QRect(QPoint(20, 20), c.Size));
      TSurfaceHarness h(view);
      const QRect r = TDesignSurface::AbsoluteRect(*tile);
      ASSERT_EQ(tile->Caption(), c.Name);
      const QImage named = h.surface.Render(r);
      tile->SetCaption(QString(c.Name).toUpper());
      const QImage other = h.surface.Render(r);
      QRect ink;
      for (int y = 0; y < named.height(); ++y)
        for (int x = 0; x < named.width(); ++x)
          if (named.pixel(x, y) != other.pixel(x, y))
            ink |= QRect(x, y, 1, 1);
      QFont font = h.Canvas()->font();
      font.setPointSize(tile->PreviewLook().FontSize);
      const QFontMetrics fm(font);
      if (ink.isEmpty()) {
        ADD_FAILURE() << "no name drawn";
        continue;
      }
      EXPECT_GE(ink.width(), fm.horizontalAdvance(c.Name) * 7 / 10) << "cut short";
      EXPECT_GE(ink.height(), fm.capHeight() - 2) << "cut off at the top or bottom";
      EXPECT_GE(ink.left(), 2);
      EXPECT_LE(ink.right(), r.width() - 3);
    }
  }
}

// A caption of a whole page (a comment, a text area's value, a label's text) is read only as far
// as its box shows it: the control looks as it does with the start of the text, and painting it
// lays out about what the box holds, whatever the length of the rest.
TEST(DesignSurfacePaint, ALongCaptionCostsWhatItsBoxShows) {
  TThemeScope light(false);
  QString lines, paragraph;
  for (int i = 0; i < 20000; ++i)
    lines += QString("Line %1 of a long text\n").arg(i);
  while (paragraph.size() < 400000)
    paragraph += "words that go on and on without a line end ";
  const struct {
    int Role;
    const char *Property;
  } kinds[] = {{7001, "Comment"}, {5004, "Value"}, {1010, "Text"}};
  for (const auto &kind : kinds) {
    for (const QString &text : {lines, paragraph}) {
      SCOPED_TRACE(QString("%1 %2").arg(kind.Property).arg(text == lines ? "lines" : "paragraph")
                       .toStdString());
      TTestView view(400, 300);
      TDesignControl *control = view.Add(kind.Role, "long1", {20, 20, 300, 120});
      TSurfaceHarness h(view);
      const QRect r = TDesignSurface::AbsoluteRect(*control);
      control->SetPropValue(kind.Property, text);
      const qint64 before = TDesignSurface::CaptionCharacters();
      const QImage whole = h.surface.Render(r);
      EXPECT_LT(TDesignSurface::CaptionCharacters() - before, 20000);
      control->SetPropValue(kind.Property, text.left(4000));
      EXPECT_EQ(whole, h.surface.Render(r)) << "it looks as with the start of its text";
    }
  }
}

TEST(DesignSurfacePaint, ALabelShowsItsTextThroughRenamesAndEdits) {
  TThemeScope light(false);
  TTestView view(400, 300);
  TDesignControl *label = view.Add(1010, "label1", {20, 20, 200, 20});
  label->SetPropValue("Text", "label1");
  label->RenderHtml();
  EXPECT_EQ(label->Caption(), "label1");
  label->SetPropValue("Text", "xyz");
  EXPECT_EQ(label->Caption(), "xyz");
  label->SetPropValue("Name", "Zed");
  EXPECT_EQ(label->Caption(), "xyz") << "the picture shows the Text the app will show";
  label->SetPropValue("Text", "abc");
  EXPECT_EQ(label->Caption(), "abc");
  // A rename leaves the Text alone, also when the Text was the old name.
  label->SetPropValue("Text", "Zed");
  label->SetPropValue("Name", "Zed2");
  EXPECT_EQ(label->Caption(), "Zed");
}

// Controls read from a view file under each theme, painted with that theme's designer colours:
// a colour of the control's own (its style's, its properties', its kind's) is painted as it is,
// whatever the theme's view; a label without a colour of its own follows the theme. Red on the
// dark theme's ground once came out in the theme's text colour after the app was opened again.
TEST(DesignSurfacePaint, OwnColoursWinOverTheThemeOnceRead) {
  namespace R = Mavorin::Shared::Roles;
  const QColor red(0xff, 0x00, 0x00), navy(0x20, 0x30, 0x60);
  const struct {
    int Role;
    const char *Element; // the control's own elements after its identity and geometry
    bool Dark;
    QColor Ink;          // drawn in the caption
    QColor NotInk;       // nowhere in the control
  } cases[] = {
      // The label's style colour, among its other declarations.
      {R::Label, "<NormalStyle>color: #ff0000; font-size: 20px; text-align: center; </NormalStyle>"
                 "<Text><![CDATA[Press the button]]></Text>",
       true, red, QColor(0xf8, 0xf8, 0xf8)},
      {R::Label, "<NormalStyle>color: #ff0000; font-size: 20px; text-align: center; </NormalStyle>"
                 "<Text><![CDATA[Press the button]]></Text>",
       false, red, QColor(0x1f, 0x1f, 0x1f)},
      // A dark colour of its own on the dark theme's ground.
      {R::Label, "<NormalStyle>color: #203060; </NormalStyle><Text><![CDATA[Press the button]]>"
                 "</Text>",
       true, navy, QColor(0xf8, 0xf8, 0xf8)},
      // Without a colour of its own: readable in the theme.
      {R::Label, "<NormalStyle>text-align: center; </NormalStyle><Text><![CDATA[Press the button]]>"
                 "</Text>",
       true, QColor(0xf8, 0xf8, 0xf8), QColor()},
      {R::Label, "<Text><![CDATA[Press the button]]></Text>", false, QColor(0, 0, 0), QColor()},
      // The designer comment's own colours, close to each other.
      {R::Comment, "<BgColor>#1f1f1f</BgColor><FgColor>#ff0000</FgColor>"
                   "<Text><![CDATA[A note]]></Text>",
       true, red, QColor(0xf8, 0xf8, 0xf8)},
      {R::Comment, "<BgColor>#1f1f1f</BgColor><FgColor>#ff0000</FgColor>"
                   "<Text><![CDATA[A note]]></Text>",
       false, red, QColor(0xf8, 0xf8, 0xf8)},
      // A kind's colours.
      {R::Push, "<Kind>dark</Kind><Text><![CDATA[Press me]]></Text>", true, QColor(Qt::white),
       QColor()},
      {R::Push, "<Kind>light</Kind><Text><![CDATA[Press me]]></Text>", true, QColor(Qt::black),
       QColor()},
  };
  const Mavorin::Shared::TProgramConfig &config = Mavorin::Shared::ProgramConfig();
  for (const auto &c : cases) {
    const std::string what = QString("%1 %2 %3")
                                 .arg(c.Role)
                                 .arg(c.Dark ? "dark" : "light")
                                 .arg(c.Element)
                                 .toStdString();
    TThemeScope theme(c.Dark);
    TTestView view(400, 200);
    TSurfaceHarness h(view);
    h.surface.SetSettings(
        TSurfaceSettings::FromConfig(c.Dark ? config.DarkDesigner : config.Designer));
    const QString xml = QString("<Control Role=\"%1\"><ID>000000000000000000000001</ID>"
                                "<Name>shown1</Name><Top>20</Top><Left>20</Left><Width>300</Width>"
                                "<Height>60</Height>%2</Control>")
                            .arg(c.Role)
                            .arg(c.Element);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.toStdString().c_str())) << what;
    auto control = TRoleFactory::Create(c.Role, &view, QRect(0, 0, view.FrameWidth, view.FrameHeight));
    control->ReadElement(doc.first_child(), true);
    TDesignControl *placed = view.AddControl(std::move(control));
    placed->RenderHtml(); // as the view reader does once the control is in place
    const QImage image = h.surface.Render(TDesignSurface::AbsoluteRect(*placed));
    int ink = 0, notInk = 0;
    auto near = [](QRgb p, const QColor &q) {
      return std::abs(qRed(p) - q.red()) <= 8 && std::abs(qGreen(p) - q.green()) <= 8 &&
             std::abs(qBlue(p) - q.blue()) <= 8;
    };
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        ink += near(p, c.Ink);
        notInk += c.NotInk.isValid() && near(p, c.NotInk);
      }
    EXPECT_GT(ink, 10) << what << ": the caption is not in its colour";
    EXPECT_EQ(notInk, 0) << what;
  }
}

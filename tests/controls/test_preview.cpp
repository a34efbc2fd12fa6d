// What the design surface draws for the kinds: colours of Bootstrap kinds, font sizes of
// Bootstrap sizes, captions, alignment and the picture of the image kinds.
#include "controls/controlowner.h"
#include "controls/ctl_image.h"
#include "controls/ctl_inputs.h"
#include "controls/rolefactory.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"
#include "testkinds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

using namespace Mavorin::Designtime;

namespace {

class TOwner : public IControlOwner {
public:
  QString Folder;
  QStringList Images;
  int Changes = 0;
  TNameScope *NameScope() override { return nullptr; }
  QStringList ImagesFiles() const override { return Images; }
  bool TranslationLanguageExists(const QString &) const override { return false; }
  QString ProjectFolder() const override { return Folder; }
  QString CodeCompletionPrefix() const override { return "views.main"; }
  void ControlChanged(TDesignControl &, const TControlChange &) override { ++Changes; }
};

std::unique_ptr<TDesignControl> Make(int role, TOwner *owner = nullptr) {
  auto c = TRoleFactory::Create(role, owner);
  c->SetName("ctl1");
  return c;
}

} // namespace

TEST(Preview, BootstrapKindColours) {
  struct TCase {
    QString kind;
    QColor bg, fg;
  };
  const QList<TCase> cases = {{"warning", QColor(0xff, 0xc1, 0x07), Qt::black},
                              {"light", QColor(0xe6, 0xe6, 0xe6), Qt::black},
                              {"dark", Qt::black, Qt::white},
                              {"primary", QColor(0x00, 0x7b, 0xff), Qt::white},
                              {"link", Qt::white, Qt::black},
                              {"Primary", QColor(0xe6, 0xe6, 0xe6), Qt::white},
                              {"custom", QColor(0xe6, 0xe6, 0xe6), Qt::white}};
  // Push, dropdown and image button by Kind, progress by Kind, navigation bar by Background.
  const QList<QPair<int, QString>> kinds = {
      {3001, "Kind"}, {3002, "Kind"}, {3003, "Kind"}, {1004, "Kind"}, {1011, "Background"}};
  for (const auto &[role, prop] : kinds) {
    for (const TCase &tc : cases) {
      auto c = Make(role);
      c->SetPropValue(prop, tc.kind); // a change renders at once; the designer renders after
      c->RenderHtml();                // every edit, also one that keeps the value
      const TPreviewLook &look = c->PreviewLook();
      EXPECT_EQ(look.FromColor, tc.bg) << role << " " << tc.kind.toStdString();
      EXPECT_EQ(look.ToColor, tc.bg) << role << " " << tc.kind.toStdString();
      EXPECT_EQ(look.FontColor, tc.fg) << role << " " << tc.kind.toStdString();
    }
  }
}

TEST(Preview, FontSizeFollowsBootstrapSizeAndUnknownKeepsIt) {
  struct TCase {
    int role;
    int sm, md, lg;
  };
  for (const TCase tc : {TCase{3001, 9, 11, 13}, TCase{3002, 9, 11, 13}, TCase{4001, 8, 10, 12},
                         TCase{5004, 8, 10, 12}, TCase{5001, 8, 10, 12}, TCase{5002, 8, 10, 12},
                         TCase{5003, 8, 10, 12}}) {
    SCOPED_TRACE(tc.role);
    auto c = Make(tc.role);
    c->SetPropValue("Size", "md");
    EXPECT_EQ(c->PreviewLook().FontSize, tc.md);
    c->SetPropValue("Size", "lg");
    EXPECT_EQ(c->PreviewLook().FontSize, tc.lg);
    c->SetPropValue("Size", "xl"); // unknown to the preview: keeps the size it had
    EXPECT_EQ(c->PreviewLook().FontSize, tc.lg);
    c->SetPropValue("Size", "sm");
    EXPECT_EQ(c->PreviewLook().FontSize, tc.sm);
  }
  // A fresh push button draws its "sm" size (giving it a name drew it); a size the preview does
  // not know keeps it.
  auto fresh = Make(3001);
  EXPECT_EQ(fresh->PreviewLook().FontSize, 9);
  fresh->SetPropValue("Size", "xl");
  EXPECT_EQ(fresh->PreviewLook().FontSize, 9);
}

TEST(Preview, LabelAlignmentAndColour) {
  auto c = Make(1010);
  auto *label = dynamic_cast<TVisualControl *>(c.get());
  c->SetPropValue("Text", "Hello");
  c->RenderHtml();
  EXPECT_EQ(c->PreviewLook().Caption, "Hello");
  EXPECT_EQ(c->PreviewLook().FontSize, 11);
  struct TCase {
    QString align;
    TPreviewLook::THAlign expected;
  };
  for (const TCase &tc :
       {TCase{"center", TPreviewLook::THAlign::Center},
        TCase{"right", TPreviewLook::THAlign::Right}, TCase{"justify", TPreviewLook::THAlign::Left},
        TCase{"", TPreviewLook::THAlign::Left}}) {
    label->NormalStyle().TextAlign().SetValue(tc.align); // re-renders through the list
    EXPECT_EQ(c->PreviewLook().CaptionAlignment, tc.expected) << tc.align.toStdString();
  }
  label->NormalStyle().SetFromString("color: #ff0000; ");
  c->RenderHtml();
  EXPECT_EQ(c->PreviewLook().FontColor, QColor(255, 0, 0));
  EXPECT_TRUE(c->PreviewLook().OwnFontColor) << "the surface paints it as it is";
  label->NormalStyle().Set("Color", "red"); // not an HTML colour: black
  c->RenderHtml();
  EXPECT_EQ(c->PreviewLook().FontColor, QColor(0, 0, 0));
  EXPECT_FALSE(c->PreviewLook().OwnFontColor) << "a default the surface keeps readable";
  label->NormalStyle().Set("Color", "");
  c->RenderHtml();
  EXPECT_EQ(c->PreviewLook().FontColor, QColor(0, 0, 0));
  EXPECT_FALSE(c->PreviewLook().OwnFontColor);
}

// The label and the text input draw their caption aligned as their style says, however the
// alignment got there: read with the control, or edited in the style without its pick list.
TEST(Preview, KindsFollowTheirStylesAlignment) {
  for (const int role : {1010, 4001}) {
    SCOPED_TRACE(role);
    auto source = Make(role);
    dynamic_cast<TVisualControl &>(*source).NormalStyle().SetFromString("text-align: right; ");
    const Mavorin::Designtime::Test::TParsed parsed(
        Mavorin::Designtime::Test::ElementBytes(*source));
    TOwner owner;
    auto c = Make(role, &owner);
    c->LoadFromXML(parsed.Control, true);
    EXPECT_EQ(c->PreviewLook().CaptionAlignment, TPreviewLook::THAlign::Right);
    owner.Changes = 0;
    auto &style = dynamic_cast<TVisualControl &>(*c).NormalStyle();
    style.Set("TextAlign", "center");
    EXPECT_EQ(c->PreviewLook().CaptionAlignment, TPreviewLook::THAlign::Center);
    style.SetPropValue("TextAlign", "left");
    EXPECT_EQ(c->PreviewLook().CaptionAlignment, TPreviewLook::THAlign::Left);
    EXPECT_EQ(owner.Changes, 2);
  }
}

TEST(Preview, CaptionsFromValueOrName) {
  auto input = Make(4001);
  input->RenderHtml();
  EXPECT_EQ(input->PreviewLook().Caption, "ctl1");
  input->SetPropValue("Value", "typed");
  EXPECT_EQ(input->PreviewLook().Caption, "typed");

  for (int role : {5001, 5002, 1003, 1006, 2005}) {
    auto c = Make(role);
    c->SetCaption("ctl1");
    c->SetName("renamed1");
    c->RenderHtml();
    EXPECT_EQ(c->PreviewLook().Caption, "renamed1") << role;
  }
  auto check = Make(5005);
  check->SetPropValue("Text", "Accept");
  check->RenderHtml();
  EXPECT_EQ(check->PreviewLook().Caption, "Accept");
  EXPECT_EQ(check->PreviewLook().FontSize, 11);
}

class PicturePreview : public ::testing::Test {
protected:
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    placeholder = Mavorin::Shared::TProgramPaths::GetImageControlDefaultImgPath();
    QDir(dir.Path()).mkpath("pics");
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.File("pics/Photo.PNG"), "PNG"));
    ASSERT_TRUE(img.save(dir.File("pics/other.png"), "PNG"));
    Mavorin::Test::WriteBytes(dir.File("pics/vector.svg"), "<svg/>");
    Mavorin::Test::WriteBytes(dir.File("pics/broken.png"), "not a png");
  }
  Mavorin::Test::TempDir dir;
  QString placeholder;
};

TEST_F(PicturePreview, LooksUpTheReferencedFile) {
  const QString base = dir.Path();
  struct TCase {
    QString reference;
    QString expected; // relative to the folder, or "" for the placeholder
  };
  for (const TCase &tc : {TCase{"pics/Photo.PNG", "pics/Photo.PNG"},
                          TCase{"pics/photo.png", "pics/Photo.PNG"},  // letter case ignored
                          TCase{"pics\\other.png", "pics/other.png"}, // made on Windows
                          TCase{"pics/vector.svg", ""},               // not a picture type
                          TCase{"pics/broken.png", ""},               // cannot be decoded
                          TCase{"pics/none.png", ""}, TCase{"", ""}}) {
    const QString got = PreviewPicturePath(tc.reference, base);
    EXPECT_EQ(got, tc.expected.isEmpty() ? placeholder : QDir::cleanPath(base + tc.expected))
        << tc.reference.toStdString();
  }
  // An app never saved: relative references find nothing ...
  EXPECT_EQ(PreviewPicturePath("pics/other.png", QString()), placeholder);
  // ... unless an entry of the app's image list matches "app/images/<file name>" exactly.
  const QStringList images = {dir.File("pics/other.png")};
  EXPECT_EQ(PreviewPicturePath("app/images/other.png", QString(), images),
            QDir::cleanPath(dir.File("pics/other.png")));
  EXPECT_EQ(PreviewPicturePath("App/Images/other.png", QString(), images), placeholder);
  EXPECT_TRUE(placeholder.endsWith("404.en-US.png"));
}

// A pipe or a folder named as a picture is no picture: the preview takes the placeholder and the
// picture reader (the design surface's) gives none, and the pipe is not waited on; a picture
// file reads as it is.
TEST_F(PicturePreview, APipeOrAFolderNamedAsAPictureIsNoneAndNotWaitedOn) {
  ASSERT_TRUE(Mavorin::Test::MakePipe(dir.File("pics/pipe.png")));
  ASSERT_TRUE(QDir(dir.Path()).mkpath("pics/folder.png"));
  Mavorin::Test::PipeWatchdog watchdog(dir.File("pics/pipe.png"));
  for (const char *name : {"pics/pipe.png", "pics/folder.png"}) {
    EXPECT_EQ(PreviewPicturePath(name, dir.Path()), placeholder) << name;
    EXPECT_TRUE(ReadPictureFile(dir.File(name)).isNull()) << name;
  }
  EXPECT_FALSE(watchdog.Released()) << "the pipe was opened";
  EXPECT_EQ(ReadPictureFile(dir.File("pics/other.png")).size(), QSize(4, 4));
}

TEST_F(PicturePreview, ImageKindsRenderOnlyWhenTheReferenceChanges) {
  TOwner owner;
  owner.Folder = dir.Path();
  auto c = Make(1007, &owner);
  auto *image = dynamic_cast<TImageControl *>(c.get());
  image->SetUrl("pics/other.png");
  EXPECT_EQ(c->PreviewLook().WallpaperPath, QDir::cleanPath(dir.File("pics/other.png")));
  const int changes = owner.Changes;
  image->SetUrl("pics/other.png");
  EXPECT_EQ(owner.Changes, changes);
  auto figure = Make(1008, &owner);
  figure->SetPropValue("Caption", "Below");
  figure->RenderHtml();
  EXPECT_EQ(figure->PreviewLook().Caption, "Below");
  EXPECT_EQ(figure->PreviewLook().CaptionLayout, TPreviewLook::TVLayout::Bottom);
  EXPECT_EQ(figure->PreviewLook().WallpaperPath, placeholder);

  // the app's image list, through the owner, finds "app/images/<file name>"
  TOwner unsaved;
  unsaved.Images = {dir.File("pics/other.png")};
  auto listed = Make(1007, &unsaved);
  dynamic_cast<TImageControl *>(listed.get())->SetUrl("app/images/other.png");
  EXPECT_EQ(listed->PreviewLook().WallpaperPath, QDir::cleanPath(dir.File("pics/other.png")));
}

TEST(Preview, ValueListChangesRenderAtOnce) {
  auto push = Make(3001);
  push->SetPropValue("Kind", "dark"); // no RenderHtml call: the list's notification renders
  EXPECT_EQ(push->PreviewLook().FromColor, QColor(Qt::black));
  EXPECT_EQ(push->PreviewLook().FontColor, QColor(Qt::white));
  auto progress = Make(1004);
  progress->SetPropValue("Kind", "warning");
  EXPECT_EQ(progress->PreviewLook().FromColor, QColor(0xff, 0xc1, 0x07));
  auto dropdown = Make(3002);
  dropdown->SetPropValue("Size", "md");
  EXPECT_EQ(dropdown->PreviewLook().FontSize, 11);
  // Badge kinds do not change the push button's preview (the edit is still announced).
  TOwner owner;
  auto quiet = Make(3001, &owner);
  const TPreviewLook look = quiet->PreviewLook();
  const int before = owner.Changes;
  quiet->SetPropValue("LeftBadgeKind", "dark");
  EXPECT_EQ(quiet->PreviewLook(), look);
  EXPECT_EQ(owner.Changes, before + 1);
}

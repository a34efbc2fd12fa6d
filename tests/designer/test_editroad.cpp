// The road every edit takes: the documents announce each edit once, and what an edit marks and
// deletes is derived from the announcement (its own view and the app modified, the cache files of
// the view the edit belongs to); the panels listen and the handles of what they show let go.
#include "designer/appoptions/appoptionsform.h"
#include "designer/codedocs/controleventsform.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/guardedhost.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/appcontrolstyledockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appmaindockform.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"

#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "shared/controltypes.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::TempDir;

namespace {

// Every announcement of an app and its views, as text ("view2 changed label1 Geometry" ...).
class TAnnouncements {
public:
  explicit TAnnouncements(TAppModule &app) {
    QObject::connect(&app, &TAppModule::appChanged, &context_,
                     [this](const TControlChange &c) { Heard << "app changed " + Describe(c); });
    for (const auto &view : app.ViewsList) {
      auto *v = static_cast<TAppViewDesignerModule *>(view.get());
      const QString name = v->Name;
      QObject::connect(v, &TAppViewDesignerModule::controlChanged, &context_,
                       [this, name](TDesignControl *control, const TControlChange &c) {
                         Heard << name + " changed " + control->Name() + " " + Describe(c);
                       });
      QObject::connect(
          v, &TAppViewDesignerModule::controlAdded, &context_,
          [this, name](TDesignControl *control) { Heard << name + " added " + control->Name(); });
      QObject::connect(v, &TAppViewDesignerModule::controlsAdded, &context_,
                       [this, name](const QList<TDesignControl *> &controls) {
                         QStringList names;
                         for (const TDesignControl *control : controls)
                           names << control->Name();
                         Heard << name + " added " + names.join(' ');
                       });
      QObject::connect(
          v, &TAppViewDesignerModule::controlAboutToBeRemoved, &context_,
          [this, name](TDesignControl *control) { Heard << name + " removes " + control->Name(); });
      QObject::connect(v, &TAppViewDesignerModule::controlsReordered, &context_,
                       [this, name](TDesignControl *parent) {
                         Heard << name + " reordered " + (parent ? parent->Name() : "view");
                       });
      QObject::connect(
          v, &TAppViewDesignerModule::viewChanged, &context_,
          [this, name](const TControlChange &c) { Heard << name + " view " + Describe(c); });
    }
  }
  static QString Describe(const TControlChange &c) {
    switch (c.Kind) {
    case TControlChange::TKind::Geometry:
      return "Geometry";
    case TControlChange::TKind::Translation:
      return "Translation " + c.Language + " " + c.Name;
    case TControlChange::TKind::Data:
      return QStringList({"Data", c.Name, c.Item, c.Language,
                          c.OldName.isEmpty() ? QString() : "from " + c.OldName})
          .join(' ')
          .simplified();
    case TControlChange::TKind::Property:
      return c.IsRename() ? "Rename from " + c.OldName : c.Name;
    }
    return {};
  }
  QStringList Heard;

private:
  QObject context_;
};

class EditRoad : public Mavorin::Test::TDocumentsTest {
protected:
  // The events documents read the shipped completion catalogue.
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    RegisterInspectorItemClasses();
  }
  void TearDown() override {
    TDocumentsTest::TearDown();
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }
  static TDesignControl *Add(TAppViewDesignerModule *view, int role, const QString &name,
                             const QRect &rect, TDesignControl *parent = nullptr) {
    auto control =
        TRoleFactory::Create(role, view, QRect(0, 0, view->FrameWidth, view->FrameHeight));
    control->SetName(name);
    control->SetBounds(rect.left(), rect.top(), rect.width(), rect.height());
    return parent ? static_cast<TContainerControl *>(parent)->AddChild(std::move(control))
                  : view->AddControl(std::move(control));
  }

  // A saved app (so it has a cache folder) with view1 (current) and view2, each holding box
  // (with inner and inner2), label1 and label2; a designer is made for each view.
  TAppModule *MakeApp(const QString &folder) {
    EXPECT_TRUE(QDir().mkpath(folder));
    TAppModule *app = AppsModule().CreateApp(360, 640);
    app->CreateNewView(false, false);
    for (const char *code : {"de", "fr"}) {
      auto language = std::make_unique<TAppTranslationLanguage>();
      language->Code = code;
      language->Name = code;
      app->Translations.Languages.push_back(std::move(language));
    }
    for (const char *name : {"view1", "view2"}) {
      TAppViewDesignerModule *view = app->GetViewByName(name);
      TDesignControl *box = Add(view, 1001, "box", QRect(10, 300, 200, 200));
      Add(view, 1010, "inner", QRect(5, 5, 50, 20), box);
      Add(view, 1010, "inner2", QRect(5, 50, 50, 20), box);
      Add(view, 1010, "label1", QRect(10, 10, 100, 20));
      Add(view, 1010, "label2", QRect(30, 50, 100, 20));
      view->DockPanel()->EnsureSurface();
    }
    app->SetCurrentView("view1", true);
    dialogs.saveAnswers << folder + "Road.mvr";
    EXPECT_TRUE(app->Save());
    EXPECT_TRUE(QDir().mkpath(app->GetCacheDir()));
    return app;
  }
  static TViewDesignerForm *FormOf(TAppViewDesignerModule *view) {
    return qobject_cast<TViewDesignerForm *>(view->DesignerForm());
  }
  // A drag with the mouse on a view's design surface in one step, in design coordinates (each
  // step of a drag is an edit of its own).
  static void Drag(TAppViewDesignerModule *view, const QPoint &from, const QPoint &to) {
    TDesignSurface *surface = FormOf(view)->Surface();
    QWidget *canvas = surface->Canvas();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, surface->CanvasPoint(from));
    QTest::mouseMove(canvas, surface->CanvasPoint(to));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, surface->CanvasPoint(to));
  }
  // Text typed at the end of a code document's editor, as the user types it.
  static void TypeAtEnd(TCodeEditorForm *editor, const QString &text) {
    editor->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    editor->Editor()->setFocus();
    QTest::keyClicks(editor->Editor()->viewport(), text);
  }
  // Text typed over a cell's value in an inspector, then Enter.
  static void TypeInCell(TPropertyInspector *inspector, const QString &property,
                         const QString &text) {
    QWidget *editor = inspector->EditValue(property);
    auto *ellipsis = qobject_cast<TEllipsisEditor *>(editor);
    QLineEdit *field = ellipsis ? ellipsis->Edit : qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents(); // a plain cell commits after the key
  }
  // The cache files of both views: each view's three and the three of every control name the
  // cases use; the scripts of two functions and of the app's languages (its own "en", "de" and
  // "fr").
  static QStringList CacheFiles() {
    QStringList files{"f1_function.js", "f2_function.js", "en_language.js", "de_language.js",
                      "fr_language.js"};
    for (const QString view : {"view1", "view2"}) {
      for (const char *suffix : {"_view.js", "_scaled.css", "_fixed.css"})
        files << view + suffix;
      for (const QString control :
           {"box", "inner", "inner2", "label1", "label2", "label3", "renamed"})
        for (const char *suffix : {"_control.js", "_scaled.css", "_fixed.css"})
          files << view + "_" + control + suffix;
    }
    return files;
  }
  static QStringList ViewFiles(const QString &view) {
    return {view + "_view.js", view + "_scaled.css", view + "_fixed.css"};
  }
  static QStringList ControlFiles(const QString &view, const QString &control) {
    return {view + "_" + control + "_control.js", view + "_" + control + "_scaled.css",
            view + "_" + control + "_fixed.css"};
  }
};

} // namespace

// ---- one announcement per edit, and the marks and deletions it derives ----------------------

TEST_F(EditRoad, EachEditIsAnnouncedOnceAndMarksAndDeletesWhatItsOwnViewNeeds) {
  TempDir dir;
  TAppModule *app = nullptr;

  struct TCase {
    const char *What;
    // Makes the edit in view `v` (ignored for app edits); returns the control it concerns.
    std::function<void(TAppViewDesignerModule *v)> Edit;
    // The announcement, "%v" standing for the view's name; empty: none.
    QString Heard;
    bool OfView; // false: an edit of the app itself
    // The deleted files besides the view's three, "%v" standing for the view's name.
    QStringList Deleted;
  };
  auto control = [](TAppViewDesignerModule *v, const char *name) {
    return v->GetControlByName(QString::fromLatin1(name));
  };
  const TCase cases[] = {
      {"a property through the table",
       [&](TAppViewDesignerModule *v) { control(v, "label1")->SetPropText("Text", "changed"); },
       "%v changed label1 Text", true, ControlFiles("%v", "label1")},
      {"geometry", [&](TAppViewDesignerModule *v) { control(v, "label1")->SetLeft(77); },
       "%v changed label1 Geometry", true, ControlFiles("%v", "label1")},
      {"a container's geometry takes what is nested in it",
       [&](TAppViewDesignerModule *v) { control(v, "box")->SetTop(310); },
       "%v changed box Geometry", true,
       ControlFiles("%v", "box") + ControlFiles("%v", "inner") + ControlFiles("%v", "inner2")},
      {"lock", [&](TAppViewDesignerModule *v) { control(v, "label1")->SetLocked(true); },
       "%v changed label1 Locked", true, ControlFiles("%v", "label1")},
      {"rename: the old and the new name",
       [&](TAppViewDesignerModule *v) { control(v, "label1")->SetPropText("Name", "renamed"); },
       "%v changed renamed Rename from label1", true,
       ControlFiles("%v", "label1") + ControlFiles("%v", "renamed")},
      {"translation",
       [&](TAppViewDesignerModule *v) {
         control(v, "label1")->SetLanguageProperty("de", "text", "Hallo");
       },
       "%v changed label1 Translation de text", true,
       ControlFiles("%v", "label1") + QStringList{"de_language.js"}},
      {"style",
       [&](TAppViewDesignerModule *v) {
         TStyleInspectorDescription styles;
         control(v, "label1")->FillStyleInspectors(styles);
         styles.NormalStyle->SetPropValue("Color", "#ff0000");
       },
       "%v changed label1 NormalStyle", true, ControlFiles("%v", "label1")},
      {"insert from the palette",
       [&](TAppViewDesignerModule *v) {
         FormOf(v)->Surface()->ClearSelection();
         FormOf(v)->Arm(1010);
         FormOf(v)->InsertArmedControl(QRect(200, 200, 0, 0));
       },
       "%v added label3", true, ControlFiles("%v", "label3")},
      {"remove", [&](TAppViewDesignerModule *v) { v->RemoveControl(control(v, "label2")); },
       "%v removes label2", true, ControlFiles("%v", "label2")},
      {"z-order",
       [&](TAppViewDesignerModule *v) {
         FormOf(v)->Surface()->SelectControl(control(v, "label2"));
         FormOf(v)->Surface()->SendToBack();
       },
       "%v reordered view",
       true,
       {}},
      {"z-order inside a container",
       [&](TAppViewDesignerModule *v) {
         static_cast<TContainerControl *>(control(v, "box"))->MoveControl(control(v, "inner2"), 0);
       },
       "%v reordered box",
       true,
       {}},
      {"alignment",
       [&](TAppViewDesignerModule *v) {
         FormOf(v)->Surface()->SetSelection({control(v, "label1"), control(v, "label2")});
         FormOf(v)->Surface()->AlignSelection(TAlignCommand::Lefts);
       },
       "%v changed label2 Geometry", true, ControlFiles("%v", "label2")},
      {"a drag on the surface: a container and what it holds",
       [&](TAppViewDesignerModule *v) { Drag(v, {150, 450}, {190, 450}); },
       "%v changed box Geometry", true,
       ControlFiles("%v", "box") + ControlFiles("%v", "inner") + ControlFiles("%v", "inner2")},
      {"a value committed in the property inspector",
       [&](TAppViewDesignerModule *v) {
         app->ShowInInspectors(control(v, "label1"));
         TAppMainDockForm::Of(app)->PropsForm()->Inspector()->CommitValue("Text", "Hi");
       },
       "%v changed label1 Text", true, ControlFiles("%v", "label1")},
      // An icon cell stores every keystroke (one here); Enter after it stores nothing more.
      {"an icon typed into its cell",
       [&](TAppViewDesignerModule *v) {
         app->ShowInInspectors(control(v, "label1"));
         TypeInCell(TAppMainDockForm::Of(app)->PropsForm()->Inspector(), "LeftIcon", "x");
         EXPECT_EQ(control(v, "label1")->GetPropText("LeftIcon"), "x");
       },
       "%v changed label1 LeftIcon", true, ControlFiles("%v", "label1")},
      {"a value committed in the style inspector",
       [&](TAppViewDesignerModule *v) {
         app->ShowInInspectors(control(v, "label1"));
         TAppMainDockForm::Of(app)->StyleForm()->Inspector(0)->CommitValue("Color", "#ff0000");
       },
       "%v changed label1 NormalStyle", true, ControlFiles("%v", "label1")},
      // A code document marks the view of its object, not the app's current view.
      {"event code typed in the control's events document",
       [&](TAppViewDesignerModule *v) {
         app->ShowControlCode(control(v, "label1"));
         auto *events = static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
         TypeAtEnd(events->ControlEventsForm()->CodeEditorForm(), "x");
         EXPECT_TRUE(control(v, "label1")->GetPropText("EventOnClick").endsWith("x"));
       },
       "%v changed label1 EventOnClick", true, ControlFiles("%v", "label1")},
      {"a long property typed in its document",
       [&](TAppViewDesignerModule *v) {
         app->ShowControlProp(control(v, "label1"), "Text", TEditorKind::ekTxt);
         auto *props = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
         TypeAtEnd(props->ControlPropsForm()->CodeEditorForm(), "!");
         EXPECT_TRUE(control(v, "label1")->GetPropText("Text").endsWith("!"));
       },
       "%v changed label1 Text", true, ControlFiles("%v", "label1")},
      {"a paste: the pasted control's files",
       [&](TAppViewDesignerModule *v) {
         FormOf(v)->Surface()->ClearSelection();
         FormOf(v)->PasteControlsFromXML(
             "<QuenlixMavorinControls><Control Role=\"1010\"><Name>label3</Name><Top>5</Top>"
             "<Left>5</Left><Width>50</Width><Height>20</Height></Control>"
             "</QuenlixMavorinControls>");
       },
       "%v added label3", true, ControlFiles("%v", "label3")},
      {"a view property",
       [&](TAppViewDesignerModule *v) { v->SetPropText("Classes", "wide"); },
       "%v view Classes",
       true,
       {}},
      {"a view style",
       [&](TAppViewDesignerModule *v) { v->NormalStyle.SetPropValue("Color", "#00ff00"); },
       "%v view NormalStyle",
       true,
       {}},
      {"an app property: the current view's files",
       [&](TAppViewDesignerModule *) { app->SetPropText("Description", "Changed"); },
       "app changed Description",
       false,
       {}},
      // A long text typed into its cell is stored once, when the typing ends.
      {"an app's CSS typed into its cell",
       [&](TAppViewDesignerModule *) {
         app->ShowInInspectors(app);
         TypeInCell(TAppMainDockForm::Of(app)->PropsForm()->Inspector(), "Style", ".a{}");
         EXPECT_EQ(app->GetPropText("Style"), ".a{}");
       },
       "app changed Style",
       false,
       {}},
      {"app data: the current view's files",
       [&](TAppViewDesignerModule *) {
         app->EditAppData(TAppDataPart::Functions, [] { return true; });
       },
       "app changed Data Functions",
       false,
       {}},
      {"a function: its script",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Functions, "f1", {}, {}}, [] { return true; });
       },
       "app changed Data Functions f1", false, QStringList{"f1_function.js"}},
      {"a renamed function: the scripts of both names",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Functions, "f2", {}, "f1"}, [] { return true; });
       },
       "app changed Data Functions f2 from f1", false,
       QStringList{"f1_function.js", "f2_function.js"}},
      {"a function named by something that is no name: no file",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Functions, "../f1", {}, {}}, [] { return true; });
       },
       "app changed Data Functions ../f1",
       false,
       {}},
      {"a resource's text in one language: that language's script",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Resources, "hello", "de", {}}, [] { return true; });
       },
       "app changed Data Resources hello de", false, QStringList{"de_language.js"}},
      {"a resource that comes, goes or is renamed: every language's script",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Resources, "hi", {}, "hello"}, [] { return true; });
       },
       "app changed Data Resources hi from hello", false,
       QStringList{"en_language.js", "de_language.js", "fr_language.js"}},
      {"a renamed translation language: the scripts of both codes",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Translations, {}, "fr", "de"}, [] { return true; });
       },
       "app changed Data Translations fr from de", false,
       QStringList{"de_language.js", "fr_language.js"}},
      {"an option group: no script of its own",
       [&](TAppViewDesignerModule *) {
         app->EditAppData({TAppDataPart::Options, "Cordova", {}, {}}, [] { return true; });
       },
       "app changed Data Options Cordova",
       false,
       {}},
      // The options panel names the group of the page the changed field sits on.
      {"an option of a top page: its group",
       [&](TAppViewDesignerModule *) {
         TAppOptionsDockForm::ShowAppOptions(app);
         TAppOptionsDockForm *options = TAppOptionsDockForm::Of(app);
         QCheckBox *zoom = options->Control<QCheckBox>("AllowUserZoomCheckBox");
         zoom->setChecked(!zoom->isChecked());
         options->SaveOptions();
       },
       "app changed Data Options Interface", false, {}},
      {"an option of a page under a node: the node's group and its own",
       [&](TAppViewDesignerModule *) {
         TAppOptionsDockForm::ShowAppOptions(app);
         TAppOptionsDockForm *options = TAppOptionsDockForm::Of(app);
         options->Control<QLineEdit>("AndroidAppIDEdit")->setText("com.example.road");
         options->SaveOptions();
       },
       "app changed Data Options Apache Cordova/Android", false, {}},
  };

  for (const char *target : {"view1", "view2"}) {
    for (const TCase &c : cases) {
      if (!c.OfView && QLatin1String(target) != QLatin1String("view1"))
        continue;
      SCOPED_TRACE(std::string(c.What) + " on " + target);
      TearDown();
      SetUp();
      app = MakeApp(dir.Path() + target + "/" + QString::number(&c - cases) + "/");
      TAppViewDesignerModule *view = app->GetViewByName(target);
      TAppViewDesignerModule *other =
          app->GetViewByName(target == QString("view1") ? "view2" : "view1");
      ASSERT_EQ(app->CurrentView()->Name, "view1");
      for (const QString &file : CacheFiles())
        Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
      app->SetIsModified(false);
      view->SetIsModified(false);
      other->SetIsModified(false);
      TAnnouncements announcements(*app);
      QSignalSpy appMarks(app, &TAppModule::modifiedChanged);
      QSignalSpy viewMarks(view, &TAppViewDesignerModule::modifiedChanged);
      QSignalSpy otherMarks(other, &TAppViewDesignerModule::modifiedChanged);

      c.Edit(view);

      const QString heard = QString(c.Heard).replace("%v", target);
      EXPECT_EQ(announcements.Heard, QStringList{heard});
      EXPECT_EQ(appMarks.count(), 1);
      EXPECT_TRUE(app->IsModified());
      EXPECT_EQ(viewMarks.count(), c.OfView ? 1 : 0);
      EXPECT_EQ(view->IsModified(), c.OfView);
      EXPECT_EQ(otherMarks.count(), 0);
      EXPECT_FALSE(other->IsModified());
      // The edit's own view (an app edit: the current view), never another one.
      QStringList expected = ViewFiles(c.OfView ? target : "view1");
      for (const QString &file : c.Deleted)
        expected << QString(file).replace("%v", target);
      QStringList deleted;
      for (const QString &file : CacheFiles())
        if (!QFileInfo::exists(app->GetCacheDir() + file))
          deleted << file;
      expected.sort();
      deleted.sort();
      EXPECT_EQ(deleted, expected);
    }
  }
}

// An open long-property document shows the value its property is given elsewhere, as soon as the
// object announces it. Taking the value is no edit: the change is heard once and marks and deletes
// what it would with no document open; the document's undo starts from the value, and the next
// keystroke in it builds on what it shows. Control and app properties alike.
TEST_F(EditRoad, AnOpenPropertyDocumentFollowsItsValueGivenElsewhere) {
  TempDir dir;
  struct TCase {
    const char *What;
    bool OfControl; // html1's Html; else the app's
    const char *Property;
    // Gives the property its new value elsewhere: keys in its open inspector cell.
    std::function<void(QLineEdit *cell)> Change;
    QString Value; // the value it ends with
  };
  // Text typed over the cell's value, then Enter.
  const auto typed = [](const char *text) {
    return [text](QLineEdit *cell) {
      cell->selectAll();
      QTest::keyClicks(cell, text);
      QTest::keyClick(cell, Qt::Key_Return);
    };
  };
  const TCase cases[] = {
      {"typed into the cell", true, "Html", typed("<b>typed</b>"), "<b>typed</b>"},
      {"pasted into the cell", true, "Html",
       [](QLineEdit *cell) {
         QGuiApplication::clipboard()->setText("<i>pasted</i>");
         cell->selectAll();
         QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClick(cell, Qt::Key_Return);
       },
       "<i>pasted</i>"},
      // The road of any other writer (a restored or pasted value): the object's property.
      {"written through the object", true, "Html",
       [](QLineEdit *) {
         AppsModule().CurrentApp()->CurrentView()->GetControlByName("html1")->SetPropText(
             "Html", "<u>set</u>");
       },
       "<u>set</u>"},
      {"the app's style typed into its cell", false, "Style", typed(".b{}"), ".b{}"},
  };
  for (const TCase &c : cases) {
    QStringList heardWithout;
    QStringList deletedWithout;
    for (const bool open : {false, true}) {
      SCOPED_TRACE(std::string(c.What) + (open ? ", document open" : ", no document"));
      TAppModule *app =
          MakeApp(dir.Path() + QString::number(&c - cases) + (open ? "o" : "c") + "/");
      TAppViewDesignerModule *view = app->GetViewByName("view1");
      TDesignControl *html =
          Add(view, Mavorin::Shared::Roles::Html, "html1", QRect(10, 100, 100, 50));
      html->SetPropText("Html", "<p>old</p>");
      app->SetPropText("Style", "<p>old</p>");
      TPropertyHost *object = c.OfControl ? static_cast<TPropertyHost *>(html) : app;
      for (const QString &file : CacheFiles() + ControlFiles("view1", "html1"))
        Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
      app->SetIsModified(false);
      view->SetIsModified(false);
      TCodeEditorForm *editor = nullptr;
      if (open) {
        app->ShowControlProp(object, c.Property,
                             TControlsUtils::GetEditorKindFromControlProp(c.Property));
        editor = static_cast<TControlPropsModule *>(app->ControlPropsModules().last())
                     ->ControlPropsForm()
                     ->CodeEditorForm();
        TypeAtEnd(editor, "!"); // the document has an undo history of its own
        ASSERT_EQ(object->GetPropText(c.Property), "<p>old</p>!");
        app->SetIsModified(false);
        view->SetIsModified(false);
        for (const QString &file : CacheFiles() + ControlFiles("view1", "html1"))
          Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
      } else {
        object->SetPropText(c.Property, "<p>old</p>!");
        app->SetIsModified(false);
        view->SetIsModified(false);
      }
      app->ShowInInspectors(object);
      TPropertyInspector *inspector = TAppMainDockForm::Of(app)->PropsForm()->Inspector();
      auto *cell = qobject_cast<TEllipsisEditor *>(inspector->EditValue(c.Property));
      ASSERT_NE(cell, nullptr);
      TAnnouncements announcements(*app);

      c.Change(cell->Edit);
      QCoreApplication::processEvents();

      ASSERT_EQ(object->GetPropText(c.Property), c.Value);
      QStringList deleted;
      for (const QString &file : CacheFiles() + ControlFiles("view1", "html1"))
        if (!QFileInfo::exists(app->GetCacheDir() + file))
          deleted << file;
      if (!open) {
        heardWithout = announcements.Heard;
        deletedWithout = deleted;
        EXPECT_FALSE(heardWithout.isEmpty());
        continue;
      }
      // Nothing more than the change itself is heard, marked or deleted.
      EXPECT_EQ(announcements.Heard, heardWithout);
      EXPECT_EQ(deleted, deletedWithout);
      EXPECT_EQ(view->IsModified(), c.OfControl);
      EXPECT_EQ(editor->Text(), c.Value);
      EXPECT_FALSE(editor->Editor()->isUndoAvailable());
      EXPECT_EQ(object->GetPropText(c.Property), c.Value);

      // The next keystroke builds on what the document shows.
      app->SetIsModified(false);
      TypeAtEnd(editor, "?");
      EXPECT_EQ(object->GetPropText(c.Property), c.Value + "?");
      EXPECT_TRUE(app->IsModified());
      EXPECT_EQ(editor->Text(), c.Value + "?");
    }
  }
}

// A property document stays with its control through a rename in the inspector: the control's
// new values still reach it, and its edits still reach the control.
TEST_F(EditRoad, APropertyDocumentStaysWithItsRenamedControl) {
  TempDir dir;
  TAppModule *app = MakeApp(dir.Path());
  TAppViewDesignerModule *view = app->GetViewByName("view1");
  TDesignControl *html = Add(view, Mavorin::Shared::Roles::Html, "html1", QRect(10, 100, 100, 50));
  app->ShowControlProp(html, "Html", TEditorKind::ekHtml);
  TCodeEditorForm *editor = static_cast<TControlPropsModule *>(app->ControlPropsModules().last())
                                ->ControlPropsForm()
                                ->CodeEditorForm();
  app->ShowInInspectors(html);
  TPropertyInspector *inspector = TAppMainDockForm::Of(app)->PropsForm()->Inspector();
  TypeInCell(inspector, "Name", "page");
  ASSERT_EQ(html->Name(), "page");
  TypeInCell(inspector, "Html", "<b>after</b>");
  EXPECT_EQ(editor->Text(), "<b>after</b>");
  TypeAtEnd(editor, "!");
  EXPECT_EQ(view->GetControlByName("page")->GetPropText("Html"), "<b>after</b>!");
}

TEST_F(EditRoad, AnEditToTheValueThereIsAnnouncesNothingAndMarksNothing) {
  TempDir dir;
  TAppModule *app = MakeApp(dir.Path());
  TAppViewDesignerModule *view = app->GetViewByName("view1");
  TDesignControl *label = view->GetControlByName("label1");
  TDesignControl *box = view->GetControlByName("box");
  label->SetLocked(true);
  app->SetIsModified(false);
  view->SetIsModified(false);
  for (const QString &file : CacheFiles())
    Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
  TAnnouncements announcements(*app);
  QSignalSpy appMarks(app, &TAppModule::modifiedChanged);
  TViewDesignerForm *form = FormOf(view);

  // Lock a locked control, unlock an unlocked one (the designer's commands).
  form->Surface()->SelectControl(label);
  form->SetSelectionLocked(true);
  form->Surface()->SelectControl(view->GetControlByName("label2"));
  form->SetSelectionLocked(false);
  label->SetPropText("Text", label->GetPropText("Text"));
  label->SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  label->SetName("label1");
  view->MoveControl(box, 0); // box is the first already
  form->Surface()->SelectControl(box);
  form->Surface()->SendToBack();
  view->SetPropText("Classes", view->Classes);
  view->SetFrameWidth(view->FrameWidth);
  app->SetPropText("Description", app->Description);
  app->SetWidth(app->Width);
  app->EditAppData(TAppDataPart::Options, [] { return false; });
  AppsModule().SetControlEventCode(app->GUIDText(), "view1", "label1", "EventOnClick",
                                   label->GetPropText("EventOnClick"));

  EXPECT_EQ(announcements.Heard, QStringList());
  EXPECT_EQ(appMarks.count(), 0);
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(view->IsModified());
  for (const QString &file : CacheFiles())
    EXPECT_TRUE(QFileInfo::exists(app->GetCacheDir() + file)) << file.toStdString();
}

// Looking is no edit: walking the rows of the property and style inspectors of a control, a view
// and the app announces nothing, marks nothing and deletes no file.
TEST_F(EditRoad, SelectingInspectorRowsChangesNothing) {
  TempDir dir;
  TAppModule *app = MakeApp(dir.Path());
  TAppViewDesignerModule *view = app->GetViewByName("view1");
  app->SetIsModified(false);
  view->SetIsModified(false);
  for (const QString &file : CacheFiles())
    Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
  TAnnouncements announcements(*app);
  TAppMainDockForm *dock = TAppMainDockForm::Of(app);
  const QList<TPropertyInspector *> inspectors = {dock->PropsForm()->Inspector(),
                                                 dock->StyleForm()->Inspector(0)};
  int rows = 0;
  for (TPropertyHost *shown : std::initializer_list<TPropertyHost *>{
           view->GetControlByName("label1"), view->GetControlByName("box"), view, app}) {
    app->ShowInInspectors(shown);
    for (TPropertyInspector *inspector : inspectors) {
      QAbstractItemModel *model = inspector->View()->model();
      for (int category = 0; category < model->rowCount(); ++category) {
        const QModelIndex parent = model->index(category, 0);
        for (int row = 0; row < model->rowCount(parent); ++row, ++rows)
          inspector->View()->setCurrentIndex(model->index(row, 0, parent));
      }
    }
  }
  EXPECT_GT(rows, 20);
  EXPECT_EQ(announcements.Heard, QStringList());
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(view->IsModified());
  for (const QString &file : CacheFiles())
    EXPECT_TRUE(QFileInfo::exists(app->GetCacheDir() + file)) << file.toStdString();
}

TEST_F(EditRoad, ViewAndAppSettersAnnounceAndTheListsAndCaptionsFollow) {
  TempDir dir;
  TAppModule *app = MakeApp(dir.Path());
  TAppViewDesignerModule *view = app->GetViewByName("view2");
  for (const QString &file : CacheFiles())
    Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");
  TAnnouncements announcements(*app);
  QSignalSpy views(app, &TAppModule::viewsChanged);
  const QString appName = app->AppName;

  // A rename through the table: the old name's files go, the view file follows the name and
  // the project file that lists it is saved with it, the lists and the tab follow.
  const QString viewsDir = app->ProjectViewsDirPath;
  ASSERT_TRUE(QFileInfo::exists(viewsDir + "view2.xml"));
  view->SetPropText("Name", "second");
  EXPECT_EQ(announcements.Heard, QStringList{"view2 view Rename from view2"});
  EXPECT_EQ(views.count(), 1);
  EXPECT_FALSE(QFileInfo::exists(viewsDir + "view2.xml"));
  EXPECT_TRUE(Mavorin::Test::ReadBytes(viewsDir + "second.xml").contains("<Name>second</Name>"));
  EXPECT_TRUE(Mavorin::Test::ReadBytes(app->FilePath).contains("\"second\""));
  EXPECT_FALSE(view->IsModified()) << "saved";
  EXPECT_FALSE(app->IsModified()) << "saved";
  for (const QString &file : CacheFiles()) {
    if (file.startsWith("view2")) {
      EXPECT_FALSE(QFileInfo::exists(app->GetCacheDir() + file)) << file.toStdString();
    }
  }
  EXPECT_TRUE(QFileInfo::exists(app->GetCacheDir() + "view1_view.js"));
  TAppMainDockForm *dock = TAppMainDockForm::Of(app);
  EXPECT_EQ(dock->ViewsListForm()->Names(), (QStringList{"view1", "second"}));
  app->SetCurrentView("second", true);
  EXPECT_EQ(dock->AppDockSite()->tabText(dock->AppDockSite()->indexOf(view->DockPanel())),
            appName + " second Designer");

  // The app's name through its setter: announced once, the captions follow.
  announcements.Heard.clear();
  app->SetAppName("Street");
  EXPECT_EQ(announcements.Heard, QStringList{"app changed AppName"});
  EXPECT_EQ(dock->AppDockSite()->tabText(dock->AppDockSite()->indexOf(view->DockPanel())),
            "Street second Designer");
  EXPECT_EQ(dock->DocumentPanelCaption("AppFilesDockPanel"), "Street Files");

  // The app's width through the table: once for the app, once for each view it resizes.
  announcements.Heard.clear();
  app->SetPropText("Width", "400");
  EXPECT_EQ(announcements.Heard,
            (QStringList{"view1 view FrameWidth", "view2 view FrameWidth", "app changed Width"}))
      << "the views are named as they were when listened to";
}

// ---- handles and listeners ------------------------------------------------------------------

TEST_F(EditRoad, TheInspectedObjectLetsGoWhenItsControlOrViewGoes) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, false);
  TAppViewDesignerModule *view = app->GetViewByName("view2");
  TDesignControl *box = Add(view, 1001, "box", QRect(10, 10, 200, 200));
  TDesignControl *inner = Add(view, 1010, "inner", QRect(5, 5, 50, 20), box);
  QList<TPropertyHost *> inspected;
  QObject::connect(app, &TAppModule::inspectedObjectChanged, app,
                   [&](TPropertyHost *object) { inspected << object; });

  app->ShowInInspectors(inner);
  view->RemoveControl(box); // the container takes the inspected control along
  EXPECT_EQ(app->InspectedObject(), nullptr);
  EXPECT_EQ(inspected, (QList<TPropertyHost *>{inner, nullptr}));

  // A control of a view that goes, and the view itself.
  TDesignControl *label = Add(view, 1010, "label", QRect(5, 5, 50, 20));
  app->ShowInInspectors(label);
  app->RemoveViewByName("view2");
  EXPECT_EQ(app->InspectedObject(), static_cast<TPropertyHost *>(app->GetViewByName("view1")))
      << "the view that became current";

  // A handle of its own: emptied by the view's destruction.
  app->CreateNewView(false, false);
  TGuardedHost handle;
  QSignalSpy lost(&handle, &TGuardedHost::lost);
  handle.Set(app->GetViewByName("view3"));
  EXPECT_NE(handle.Get(), nullptr);
  app->RemoveViewByName("view3");
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(lost.count(), 1);
}

TEST_F(EditRoad, PanelsDestroyedBeforeTheirDocumentLeaveNoConnectionBehind) {
  TempDir dir;
  TAppModule *app = MakeApp(dir.Path());
  TAppViewDesignerModule *view = app->GetViewByName("view1");
  TAppMainDockForm *dock = TAppMainDockForm::Of(app);
  // Every panel the dock host made, and a controls tree of its own.
  auto *extra = new TAppControlsDockForm(*app);
  delete extra;
  delete dock->ControlsForm();
  delete dock->ToolsForm();
  delete dock->ViewsListForm();
  delete dock->DialogsListForm();
  delete dock->FramesListForm();

  // Every signal the panels listened to.
  Add(view, 1010, "label3", QRect(0, 0, 10, 10));
  view->GetControlByName("label3")->SetName("label4");
  view->AnnounceSelection({view->GetControlByName("label4")});
  view->RemoveControl(view->GetControlByName("label4"));
  app->CreateNewView(false, false);
  app->SetCurrentView("view2", true);
  app->GetViewByName("view2")->SetViewName("second");
  app->SetAppName("Renamed");
  view->DockPanelClose();
  EXPECT_EQ(app->CurrentView()->Name, "second");

  // The dock host itself goes before the document.
  delete TAppMainDockForm::Of(app);
  EXPECT_EQ(app->DockForm(), nullptr);
  app->SetAppName("Again");
  app->SetCurrentView("view1", true);
  app->RemoveViewByName("view3");
  EXPECT_FALSE(app->ViewExists("view3"));
}

TEST_F(EditRoad, TheControlsTreeRefillsFromTheViewsAnnouncements) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppViewDesignerModule *view = app->CurrentView();
  TAppControlsDockForm *tree = TAppMainDockForm::Of(app)->ControlsForm();
  TDesignControl *box = Add(view, 1001, "box", QRect(10, 10, 200, 200));
  Add(view, 1010, "zeta", QRect(5, 5, 50, 20), box);
  TDesignControl *alpha = Add(view, 1010, "alpha", QRect(5, 300, 50, 20));
  EXPECT_EQ(tree->Lines(), (QStringList{"alpha", "box", "  zeta"}));

  // The surface announces its selection through the view.
  qobject_cast<TViewDesignerForm *>(view->DesignerForm())->Surface()->SelectControl(box);
  EXPECT_EQ(tree->SelectedName(), "box");
  alpha->SetName("omega");
  EXPECT_EQ(tree->Lines(), (QStringList{"box", "  zeta", "omega"}));
  EXPECT_EQ(tree->SelectedName(), "box") << "a refill keeps the selected node";
  box->SetName("crate");
  EXPECT_EQ(tree->SelectedName(), "crate") << "the node keeps up with the selected control";
  view->RemoveControl(box);
  EXPECT_EQ(tree->Lines(), QStringList{"omega"});
  EXPECT_EQ(tree->SelectedName(), "") << "no node, not a neighbour kept by the tree";

  // Another view's announcements leave the tree alone; becoming current, it shows that view.
  app->CreateNewView(false, false);
  TAppViewDesignerModule *second = app->GetViewByName("view2");
  Add(second, 1010, "other", QRect(0, 0, 10, 10));
  EXPECT_EQ(tree->Lines(), QStringList{"other"});
  app->SetCurrentView("view1", true);
  Add(second, 1010, "more", QRect(0, 30, 10, 10));
  EXPECT_EQ(tree->Lines(), QStringList{"omega"});
  // A closed designer tab empties the tree.
  view->DockPanelClose();
  EXPECT_TRUE(tree->Lines().isEmpty());
}

// A control announced as leaving is still on its view while the announcement runs; whoever
// refills the controls tree meanwhile (the current view shown again, by a listener heard before
// or after the tree's own) lists it no more, nor what is nested in it, and whoever turns the
// inspectors to it then leaves them showing nothing rather than a control about to be freed.
TEST_F(EditRoad, NoPanelKeepsALeavingControlWhoeverTurnsToItMeanwhile) {
  const struct {
    const char *What;
    const char *Removed;
    bool HeardBeforeTheTree;
    QStringList Left;
  } cases[] = {
      {"a control, heard after the tree", "label1", false, {"box", "inner", "inner2", "label2"}},
      {"a control, heard before the tree", "label1", true, {"box", "inner", "inner2", "label2"}},
      {"a container with its children", "box", true, {"label1", "label2"}},
      {"a control inside a container", "inner", false, {"box", "inner2", "label1", "label2"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    TAppModule *app = MakeApp(dir.Path());
    TAppViewDesignerModule *view = app->GetViewByName("view1");
    TAppControlsDockForm *tree = TAppMainDockForm::Of(app)->ControlsForm();
    QObject listener;
    const auto showAgain = [&] {
      QObject::connect(view, &TAppViewDesignerModule::controlAboutToBeRemoved, &listener,
                       [app](TDesignControl *leaving) {
                         app->SetCurrentView("view1", true);
                         app->ShowInInspectors(leaving);
                       });
    };
    if (c.HeardBeforeTheTree) {
      showAgain();
      // The tree listens anew once another view was shown: its slot comes after.
      app->SetCurrentView("view2", true);
      app->SetCurrentView("view1", true);
    } else {
      showAgain();
    }
    ASSERT_EQ(tree->Lines(), (QStringList{"box", "  inner", "  inner2", "label1", "label2"}));
    TDesignControl *removed = view->GetControlByName(c.Removed);
    if (auto *container = dynamic_cast<TContainerControl *>(removed->Parent()))
      container->RemoveChild(removed);
    else
      view->RemoveControl(removed);
    QStringList listed;
    for (const QString &line : tree->Lines())
      listed << line.trimmed();
    EXPECT_EQ(listed, c.Left);
    EXPECT_EQ(app->InspectedObject(), nullptr);
    EXPECT_EQ(TAppMainDockForm::Of(app)->PropsForm()->Caption(), "Properties");
    app->CloseWithoutQuery();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

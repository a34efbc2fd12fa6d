// Typing benchmark of the IDE's editors (run by hand; not a test): the real program with its main
// window (TIdeProgram, as the Mavorin program starts it) opens a copy of samples/Showcase, gives
// one long text a value of a given size, opens the editor of that text, goes to its end (Ctrl+End)
// and types keys into it, each followed by an idle pause as a person leaves between keys. It
// measures the CPU time (getrusage) the process and its main thread spent on each key and what
// followed it within the pause, and prints the median and the mean per key.
//
//     mavorin_bench_typing [--sizes 1K,1M] [--keys 30] [--pause 300] [--burst N] [--at-start]
//                          [EDITOR...]
//
// EDITOR (all of them by default):
//   prop         the Html document of Html1 (right click on Html1, Html), its value HTML lines
//   code-html    the code editor on a file of the same HTML lines (a .html file)
//   code-txt     the same in a .txt file: no highlighter
//   events       the events document of Html1 at its Click event, its code JavaScript lines
//   search       the app search's result editor on that same Click code
//   events+search  the events document as above, the search's result editor showing the same
//                code beside it (it follows each key)
//   function     the functions panel on a user function whose code is JavaScript lines
//   code-js      the code editor on a file of the same JavaScript lines (a .js file)
//   translation  the languages panel's translation box, Html1's title in Spanish, text lines
//   style        the app's Style document (right click outside the view, Style), CSS lines, the
//                app options panel opened once before (its Custom style page shows the style)
//   code-css     the code editor on a file of the same CSS lines
//   comment      the Comment document of the designer comment Comment1, text lines, with the
//                view designer in front (its surface draws the comment's text)
// The size is that of the text's UTF-8 bytes (1K: 1,024; 1M: 1,048,576), made of whole lines
// like "<p>Line 000123 of a long html value with some text</p>".
//
// Every editor run also checks that each key was stored at once: after the last key the stored
// text (the property, the event, the function, the translation) is the editor's text with its
// line ends trimmed, read before the event loop runs again; and, once the keys stop, that what
// shows it (the inspector's cell, the other editor) shows the stored value. --burst N puts N
// keys into the event queue at once after the timed run and prints how long the window stayed
// busy after that (wall time until its CPU went quiet). --at-start types at the start of the text
// instead of its end (a key there costs the editor component itself far less than one at the end
// of a long text: see bench/README.md). Run it offscreen (the default) or under a virtual display
// for the real drawing:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/bench/mavorin_bench_typing
#include "controls/controlbase.h"
#include "designer/appoptions/appoptionsform.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apptext/applanguagesdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/codedocs/controleventsform.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appmaindockform.h"
#include "ide/ideprogram.h"
#include "ide/mainform.h"
#include "idecore/editortext.h"
#include "shared/programpaths.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace Mavorin::Designtime;

namespace {

double Cpu(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Wait(const std::function<bool()> &done, int ms = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    Idle(20);
  return done();
}

// Whole lines of `pattern` (with %1 the line number) up to `bytes` UTF-8 bytes, LF line ends.
QString Lines(const char *pattern, qint64 bytes) {
  QString text;
  for (int i = 0;; ++i) {
    const QString line = QString::fromLatin1(pattern).arg(i, 6, 10, QLatin1Char('0')) + '\n';
    if (i > 0 && text.size() + line.size() > bytes)
      break;
    text += line;
  }
  return text;
}

const char *kHtmlLine = "<p>Line %1 of a long html value with some text</p>";
const char *kJsLine = "  console.log('Line %1 of a long event code with some text');";
const char *kTextLine = "Line %1 of a long translated title with some text";
const char *kCssLine = ".line%1 { color: #123456; margin: 1px 2px; } /* some text */";

struct TRun {
  QString Name;
  qint64 Bytes = 0;
  std::vector<double> Process, Main;
  bool StoredRight = true;
  bool ShownRight = true;
  double BusyAfterBurst = -1;
};

class TBench {
public:
  TBench(int keys, int pause, int burst, bool atStart)
      : keys_(keys), pause_(pause), burst_(burst), atStart_(atStart) {}

  bool Open(const QString &sample) {
    project_ = CopySample(sample);
    if (project_.isEmpty())
      return false;
    Mavorin::Ide::TIdeProgram::TOptions options;
    options.fatalBox = [](const QString &title, const QString &text) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    };
    program_ = std::make_unique<Mavorin::Ide::TIdeProgram>(QStringList{project_}, options);
    if (program_->Start() >= 0)
      return false;
    program_->MainForm()->resize(1500, 950);
    if (!Wait([] { return AppsModule().CurrentApp() != nullptr; }))
      return false;
    app_ = AppsModule().CurrentApp();
    Idle(1000);
    return true;
  }

  TAppModule *App() const { return app_; }
  TDesignControl *Html1() const { return app_->GetControlByName("Main", "Html1"); }

  void ShowDesignerWithHtml1() {
    app_->SetCurrentView("Main", true);
    app_->ShowInInspectors(Html1());
    Idle(200);
  }

  // Types into `editor` (its widget takes the keys) and fills `run`.
  void Type(TRun &run, QWidget *editor, QsciScintilla *scintilla,
            const std::function<QString()> &stored, const std::function<QString()> &inspected) {
    editor->activateWindow();
    scintilla->setFocus();
    scintilla->SendScintilla(atStart_ ? QsciScintillaBase::SCI_DOCUMENTSTART
                                      : QsciScintillaBase::SCI_DOCUMENTEND);
    Idle(300);
    const auto key = [&](int i) {
      const char c = char('a' + i % 26);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(scintilla, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier,
                        QString(QChar(c)));
      QApplication::sendEvent(scintilla, &release);
    };
    // A first few keys start what the first key starts once (the modified marks, the lexer).
    for (int i = 0; i < 3; ++i) {
      key(i);
      Idle(pause_);
    }
    for (int i = 0; i < keys_; ++i) {
      const double process = Cpu(RUSAGE_SELF), main = Cpu(RUSAGE_THREAD);
      key(i);
      if (stored && i == keys_ - 1)
        run.StoredRight = stored() == Mavorin::IdeCore::TrimmedLineEnds(scintilla->text());
      Idle(pause_);
      run.Process.push_back(Cpu(RUSAGE_SELF) - process);
      run.Main.push_back(Cpu(RUSAGE_THREAD) - main);
    }
    if (inspected && stored) {
      // What only shows the value follows once the typing pauses.
      Wait([&] { return inspected() == stored(); }, 10000);
      run.ShownRight = inspected() == stored();
    }
    if (burst_ > 0) {
      // All the keys wait in the event queue at once, as keys typed faster than the window
      // answers do; the window works through them with its drawing between.
      for (int i = 0; i < burst_; ++i) {
        const QString c(QChar(char('a' + i % 26)));
        QCoreApplication::postEvent(
            scintilla, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, c));
        QCoreApplication::postEvent(
            scintilla, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, c));
      }
      QElapsedTimer timer;
      timer.start();
      // Busy until a 100 ms stretch used less than 10 ms of CPU.
      for (;;) {
        const double before = Cpu(RUSAGE_SELF);
        const qint64 at = timer.elapsed();
        Idle(100);
        if (Cpu(RUSAGE_SELF) - before < 0.010) {
          run.BusyAfterBurst = at / 1000.0;
          break;
        }
      }
    }
  }

  QString CodeFile(const QString &name, const QString &text) {
    const QString path = work_.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(text.toUtf8());
    return path;
  }

  QString InspectedText(const QString &property) const {
    TAppMainDockForm *dock = TAppMainDockForm::Of(app_);
    return dock && dock->PropsForm() ? dock->PropsForm()->Inspector()->ValueText(property)
                                     : QString();
  }

private:
  QString CopySample(const QString &sample) {
    const QString from = Mavorin::Shared::TProgramPaths::GetProgramDir() +
                         QStringLiteral("/../../samples/") + sample;
    const QString to = work_.filePath(sample);
    if (!QDir(from).exists()) {
      std::fprintf(stderr, "no sample at %s\n", qPrintable(from));
      return QString();
    }
    std::function<bool(const QString &, const QString &)> copy = [&](const QString &a,
                                                                      const QString &b) {
      QDir().mkpath(b);
      for (const QFileInfo &entry :
           QDir(a).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("compiled") ||
            entry.fileName() == QLatin1String("__cache") ||
            entry.fileName() == QLatin1String("__history"))
          continue;
        const QString target = b + '/' + entry.fileName();
        if (entry.isDir() ? !copy(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
          return false;
      }
      return true;
    };
    if (!copy(from, to))
      return QString();
    const QStringList projects = QDir(to).entryList({QStringLiteral("*.mvr")}, QDir::Files);
    return projects.isEmpty() ? QString() : to + '/' + projects.first();
  }

  QTemporaryDir work_;
  QString project_;
  std::unique_ptr<Mavorin::Ide::TIdeProgram> program_;
  TAppModule *app_ = nullptr;
  int keys_, pause_, burst_;
  bool atStart_;
};

double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Mean(const std::vector<double> &v) {
  double sum = 0;
  for (double x : v)
    sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

qint64 ParseSize(const QString &text) {
  const QString t = text.trimmed().toUpper();
  if (t.endsWith('K'))
    return t.chopped(1).toLongLong() * 1024;
  if (t.endsWith('M'))
    return t.chopped(1).toLongLong() * 1024 * 1024;
  return t.toLongLong();
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The user's settings stay out of it: a home of its own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  Mavorin::Ide::TIdeProgram::PrepareSandbox();
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Mavorin"));
  QApplication::setOrganizationName(QStringLiteral("Quenlix"));
  Mavorin::Shared::TProgramPaths::SetProgramDir(QApplication::applicationDirPath() +
                                                QStringLiteral("/../bin"));

  QStringList args = qapp.arguments().mid(1);
  QList<qint64> sizes = {1024, 1024 * 1024};
  int keys = 30, pause = 300, burst = 0;
  bool atStart = false;
  QStringList editors;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
      sizes.clear();
      for (const QString &s : args[++i].split(','))
        sizes << ParseSize(s);
    } else if (args[i] == QLatin1String("--keys") && i + 1 < args.size()) {
      keys = args[++i].toInt();
    } else if (args[i] == QLatin1String("--pause") && i + 1 < args.size()) {
      pause = args[++i].toInt();
    } else if (args[i] == QLatin1String("--at-start")) {
      atStart = true;
    } else if (args[i] == QLatin1String("--burst") && i + 1 < args.size()) {
      burst = args[++i].toInt();
    } else {
      editors << args[i];
    }
  }
  if (editors.isEmpty())
    editors = {"prop",   "code-html", "style",    "code-css", "comment",     "events",
               "search", "function",  "code-js",  "events+search", "translation", "code-txt"};

  std::vector<TRun> runs;
  for (const qint64 size : sizes) {
    for (const QString &editor : editors) {
      // A fresh program and app for every run: nothing of one run weighs on the next.
      TBench bench(keys, pause, burst, atStart);
      if (!bench.Open(QStringLiteral("Showcase"))) {
        std::fprintf(stderr, "the app did not open\n");
        return 2;
      }
      TAppModule *app = bench.App();
      TDesignControl *html1 = bench.Html1();
      if (!html1) {
        std::fprintf(stderr, "Showcase has no Html1\n");
        return 2;
      }
      TRun run;
      run.Name = editor;
      if (editor == QLatin1String("prop")) {
        const QString value = Lines(kHtmlLine, size);
        run.Bytes = value.toUtf8().size();
        html1->SetPropText("Html", value);
        bench.ShowDesignerWithHtml1();
        app->ShowControlProp(html1, "Html", TEditorKind::ekHtml);
        auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
        TCodeEditorForm *form = document->ControlPropsForm()->CodeEditorForm();
        bench.Type(
            run, form, form->Editor(), [&] { return html1->GetPropText("Html"); },
            [&] { return bench.InspectedText("Html"); });
      } else if (editor == QLatin1String("style")) {
        const QString value = Lines(kCssLine, size);
        run.Bytes = value.toUtf8().size();
        app->SetPropText("Style", value);
        // The options panel was opened once: its Custom style page holds the app's style too.
        TAppOptionsDockForm::ShowAppOptions(app);
        Idle(200);
        bench.ShowDesignerWithHtml1();
        app->ShowInInspectors(app);
        app->ShowControlProp(app, "Style", TEditorKind::ekCss);
        auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
        TCodeEditorForm *form = document->ControlPropsForm()->CodeEditorForm();
        bench.Type(
            run, form, form->Editor(), [&] { return app->Style; },
            [&] { return bench.InspectedText("Style"); });
      } else if (editor == QLatin1String("comment")) {
        TDesignControl *comment = app->GetControlByName("Main", "Comment1");
        const QString value = Lines(kTextLine, size);
        run.Bytes = value.toUtf8().size();
        comment->SetPropText("Comment", value);
        bench.ShowDesignerWithHtml1();
        app->ShowInInspectors(comment);
        app->ShowControlProp(comment, "Comment", TEditorKind::ekTxt);
        auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
        TCodeEditorForm *form = document->ControlPropsForm()->CodeEditorForm();
        // The designer beside it, in a window of its own: its surface draws the comment's text.
        QWidget *designer = app->GetViewByName("Main")->DockPanel();
        designer->setParent(nullptr);
        designer->resize(700, 900);
        designer->show();
        bench.Type(
            run, form, form->Editor(), [&] { return comment->GetPropText("Comment"); },
            [&] { return bench.InspectedText("Comment"); });
      } else if (editor == QLatin1String("events") || editor == QLatin1String("search") ||
                 editor == QLatin1String("events+search")) {
        const QString value =
            QStringLiteral("// zqmarker\n") + Lines(kJsLine, size - 12);
        run.Bytes = value.toUtf8().size();
        html1->SetPropText("EventOnClick", value);
        bench.ShowDesignerWithHtml1();
        TCodeEditorForm *form = nullptr;
        TCodeEditorForm *other = nullptr;
        if (editor != QLatin1String("events")) {
          TAppMainDockForm *dock = TAppMainDockForm::Of(app);
          dock->ShowDocumentPanel("AppSearchDockPanel");
          TAppSearchDockForm *search = dock->SearchForm();
          search->SearchComboBox->setCurrentText("zqmarker");
          search->SearchButtonClick();
          Wait([search] { return !search->IsSearching(); });
          form = other = search->CodeEditor();
        }
        if (editor != QLatin1String("search")) {
          app->ShowControlCode(html1);
          auto *document =
              static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
          TControlEventsForm *events = document->ControlEventsForm();
          for (int i = 0; i < events->EventsTabs()->count(); ++i)
            if (events->EventsTabs()->tabText(i) == QLatin1String("Click"))
              events->SelectEvent(i);
          form = events->CodeEditorForm();
        }
        bench.Type(
            run, form, form->Editor(), [&] { return html1->GetPropText("EventOnClick"); },
            other && other != form ? std::function<QString()>([other] { return other->Text(); })
                                   : nullptr);
      } else if (editor == QLatin1String("function")) {
        const QString value = Lines(kJsLine, size);
        run.Bytes = value.toUtf8().size();
        app->EditAppData({TAppDataPart::Functions, "benchFunction", {}, {}}, [&] {
          auto function = std::make_unique<TAppFunctionDefinition>();
          function->Name = "benchFunction";
          function->Code = value;
          app->AppFunctions.push_back(std::move(function));
          return true;
        });
        TAppFunctionsDockForm *panel = TAppFunctionsDockForm::ShowFor(*app);
        Idle(200);
        const auto rows = panel->FunctionsListBox->findItems("benchFunction", Qt::MatchExactly);
        if (!rows.isEmpty())
          panel->FunctionsListBox->setCurrentItem(rows.first());
        const auto stored = [&]() -> QString {
          for (const auto &function : app->AppFunctions)
            if (function->Name == QLatin1String("benchFunction"))
              return function->Code;
          return QString();
        };
        bench.Type(run, panel->CodeEditor, panel->CodeEditor->Editor(), stored, nullptr);
      } else if (editor == QLatin1String("translation")) {
        const QString value = Lines(kTextLine, size);
        run.Bytes = value.toUtf8().size();
        html1->SetLanguageProperty("es", "title", value);
        TAppMainDockForm *dock = TAppMainDockForm::Of(app);
        dock->ShowDocumentPanel("AppLanguagesDockPanel");
        TAppLanguagesDockForm *languages = dock->LanguagesForm();
        Idle(200);
        const int language = languages->LanguagesComboBox->findText("es", Qt::MatchContains);
        if (language >= 0)
          languages->LanguagesComboBox->setCurrentIndex(language);
        languages->SelectDocument("Main");
        languages->SelectControl(languages->ControlsListBox->row(
            languages->ControlsListBox->findItems("Html1", Qt::MatchExactly).value(0)));
        languages->SelectProperty(languages->PropertiesListBox->row(
            languages->PropertiesListBox->findItems("title", Qt::MatchExactly).value(0)));
        QsciScintilla *box = languages->TranslationEditor;
        if (box->text() != value)
          std::fprintf(stderr, "the translation box does not show the translation\n");
        // The box stores the text as it is, line ends and all.
        bench.Type(
            run, languages, box,
            [&] {
              return Mavorin::IdeCore::TrimmedLineEnds(
                  html1->GetLanguageProperty("es", "title", QString()));
            },
            nullptr);
      } else if (editor.startsWith(QLatin1String("code-"))) {
        // The same lines as the bound editor it stands beside, in a file of its kind.
        const QString kind = editor.mid(5);
        const QString value = kind == QLatin1String("js")    ? Lines(kJsLine, size)
                              : kind == QLatin1String("css") ? Lines(kCssLine, size)
                                                             : Lines(kHtmlLine, size);
        run.Bytes = value.toUtf8().size();
        bench.ShowDesignerWithHtml1();
        TCodeEditorModule *document =
            CodeEditorsModule().OpenFile(bench.CodeFile("big." + kind, value));
        TCodeEditorForm *form = document->CodeEditorForm();
        bench.Type(run, form, form->Editor(), nullptr, nullptr);
      } else {
        std::fprintf(stderr, "unknown editor %s\n", qPrintable(editor));
        return 2;
      }
      std::printf("%-12s %9lld bytes  process %7.2f ms/key (mean %7.2f)  main thread %7.2f ms/key"
                  "%s%s",
                  qPrintable(run.Name), (long long)run.Bytes, Median(run.Process) * 1000,
                  Mean(run.Process) * 1000, Median(run.Main) * 1000,
                  run.StoredRight ? "" : "  STORED WRONG", run.ShownRight ? "" : "  SHOWN WRONG");
      if (run.BusyAfterBurst >= 0)
        std::printf("  busy %.2f s after a burst of %d", run.BusyAfterBurst, burst);
      std::printf("\n");
      std::fflush(stdout);
      runs.push_back(run);
      // The apps and documents go without a question.
      FreeAppsModule();
      FreeCodeEditorsModule();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  bool right = true;
  for (const TRun &run : runs)
    right = right && run.StoredRight && run.ShownRight;
  return right ? 0 : 1;
}

// The compile's run: the module's making, the project access, and CompileFromFile with its
// steps up to the stages. The other members live in files of their own: namechecks.cpp,
// cacheaccess.cpp, texthelpers.cpp, outputsafety.cpp and one file per area of stages.
#include "compiler/compilermodule.h"
#include "compiler/appsplice.h"
#include "compiler/outputfiles.h"

#include "shared/compilercache.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/imageresizer.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>
#include <utility>

namespace Mavorin::Shared {

using namespace CompilerFiles;

TCompilerSettings TCompilerSettings::FromProgramConfig() {
  TCompilerSettings settings;
  settings.IconsCompressionLevel = ProgramConfig().Behaviour.IconsCompressionLevel;
  settings.SplashCompressionLevel = ProgramConfig().Behaviour.SplashCompressionLevel;
  return settings;
}

TCompilerModule::TCompilerModule() : TCompilerModule(TCompilerSettings::FromProgramConfig()) {}

TCompilerModule::TCompilerModule(const TCompilerSettings &settings)
    : FSettings(settings), FIconResizer(nullptr, [](TIconResizerModule *p) { delete p; }),
      FSplashResizer(nullptr, [](TSplashResizerModule *p) { delete p; }),
      FImageSources(std::make_shared<TSourceImages>()) {}

// The generators report through the compiler's events; a cancel requested in a status handler
// is handed on to the generator, which then writes nothing more.
TIconResizerModule *TCompilerModule::IconResizer() {
  if (!FIconResizer) {
    FIconResizer.reset(new TIconResizerModule);
    FIconResizer->Sources = FImageSources;
    FIconResizer->IconsCompressionLevel = FSettings.IconsCompressionLevel;
    FIconResizer->OnResizerError = [this](TResizerModule *, const QString &msg) {
      DoCompilerError(msg);
    };
    FIconResizer->OnResizerWriteError = [this](TResizerModule *, const QString &path,
                                          const QString &msg) {
      ReportImageWriteError(path, msg);
    };
    FIconResizer->OnResizerProgress = [this](TResizerModule *sender, const QString &name) {
      const QString text = mvr::format(Tr("Preparing the \"%s\" app icon."), name);
      DoCompilerStatus(text);
      DoCompilerStatusEx(text);
      if (Cancelled())
        sender->Cancelled = true;
    };
  }
  return FIconResizer.get();
}

TSplashResizerModule *TCompilerModule::SplashResizer() {
  if (!FSplashResizer) {
    FSplashResizer.reset(new TSplashResizerModule);
    FSplashResizer->Sources = FImageSources;
    FSplashResizer->SplashCompressionLevel = FSettings.SplashCompressionLevel;
    FSplashResizer->OnResizerError = [this](TResizerModule *, const QString &msg) {
      DoCompilerError(msg);
    };
    FSplashResizer->OnResizerWriteError = [this](TResizerModule *, const QString &path,
                                          const QString &msg) {
      ReportImageWriteError(path, msg);
    };
    FSplashResizer->OnResizerProgress = [this](TResizerModule *sender, const QString &name) {
      const QString text = mvr::format(Tr("Preparing the \"%s\" app splash."), name);
      DoCompilerStatus(text);
      DoCompilerStatusEx(text);
      if (Cancelled())
        sender->Cancelled = true;
    };
  }
  return FSplashResizer.get();
}

// An image that could not be written leaves its set incomplete: the previous app is kept. A file
// two sets share (Android and Amazon Fire OS) is named once, and so is a folder (a path ending in
// '/', named by the generator) that several sets or rows go to.
void TCompilerModule::ReportImageWriteError(const QString &path, const QString &msg) {
  const TMessage inTheWay =
      path.endsWith(QLatin1Char('/')) ? TMessage() : NotAFileWriteError(path);
  DoAppFileError(inTheWay.IsEmpty() ? msg : inTheWay.Translated());
}

TCompilerModule::~TCompilerModule() = default;

TPassEvents TCompilerModule::PassEvents() {
  TPassEvents events;
  events.Status = [this](const QString &msg) { DoCompilerStatus(msg); };
  events.StatusEx = [this](const QString &msg) { DoCompilerStatusEx(msg); };
  events.CheckName = [this](const QString &name, const char *what) {
    return CheckName(name, what);
  };
  events.Cancelled = [this] { return CheckCancelled(); };
  events.Error = [this](const QString &msg) { DoCompilerError(msg); };
  return events;
}

QString TCompilerModule::Tr(const char *text) {
  return Mavorin::Shared::Tr(text);
}

// ---- Project access ---------------------------------------------------------------------------

namespace {

// A well-formed XML file has one root element; the parser keeps any further ones.
bool HasSecondRoot(const pugi::xml_document &doc) {
  int elements = 0;
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_element && ++elements > 1)
      return true;
  return false;
}

} // namespace

pugi::xml_node TCompilerModule::AppNode() const {
  return FXMLDoc.document_element().child("App");
}

QStringList TCompilerModule::EntryNames(const char *section, const char *entry) const {
  QStringList names;
  int index = -1;
  for (pugi::xml_node n : AppNode().child(section).children(entry)) {
    ++index;
    if (FCtx.SkippedEntries.contains(QString::fromLatin1(section) + QLatin1Char('/') +
                                     QString::number(index)))
      continue;
    pugi::xml_attribute a = n.attribute("Name");
    names << (a ? Xml::Trim(Xml::FromUtf8(a.value())) : QStringLiteral("View"));
  }
  return names;
}

pugi::xml_node TCompilerModule::LoadView(const QString &name) {
  if (!IsValidName(name))
    return pugi::xml_node();
  auto found = FCtx.ViewDocs.find(name);
  if (found != FCtx.ViewDocs.end())
    return found->second->document_element().child("View");
  if (FCtx.ViewLoadFailed.contains(name))
    return pugi::xml_node();
  auto doc = std::make_unique<pugi::xml_document>();
  QString error;
  const QString path = ViewFilePath(name);
  if (!TSysUtils::IsResolvedPathInside(path, FCtx.AppDirPath)) {
    FCtx.ViewLoadFailed.insert(name, true);
    DoAppFileError(mvr::format(Tr("%s is a link to a file outside the project: not opened"), path));
    return pugi::xml_node();
  }
  if (!QFileInfo(path).isFile()) {
    FCtx.ViewLoadFailed.insert(name, true);
    DoAppFileError(MissingAppFileText(path));
    return pugi::xml_node();
  }
  if (!Xml::LoadFile(*doc, path, &error, Xml::TParseDetail::Values, Xml::TDoctype::Refused)) {
    FCtx.ViewLoadFailed.insert(name, true);
    DoAppFileError(error.isEmpty() ? path : error);
    return pugi::xml_node();
  }
  if (HasSecondRoot(*doc))
    DoCompilerError(mvr::format(
        Tr("The view file %s has more than one root element; only the first one is read"), path));
  pugi::xml_node view = doc->document_element().child("View");
  if (!view && !EntryNames("Frames", "Frame").contains(name)) {
    // A page without its view would leave a route or a dialog to nothing in the app; a frame
    // without one simply holds no controls.
    FCtx.ViewLoadFailed.insert(name, true);
    DoAppFileError(mvr::format(Tr("The view file \"%s\" holds no view."), path));
    return pugi::xml_node();
  }
  FCtx.ViewDocs.emplace(name, std::move(doc));
  return view;
}

bool TCompilerModule::ViewFileIsReadable(const QString &name) const {
  const QString path = ViewFilePath(name);
  return QFileInfo(path).isFile() && TSysUtils::IsResolvedPathInside(path, FCtx.AppDirPath);
}

// ---- The compile ------------------------------------------------------------------------------

// The tests stop a compile at a known moment: with the variable set to a file path, the compile
// makes that file and waits there until it is cancelled or the file is removed (at most ten
// minutes, however slowly the test runs), asking its caller through empty detail lines, where a
// cancel is read. MAVORIN_TEST_PAUSE_AFTER_TEMPLATE holds it once its
// output holds the bare template; MAVORIN_TEST_PAUSE_BEFORE_PAGE once the mark of a compile
// without a previous app no longer says so, the page still under its staged name;
// MAVORIN_TEST_PAUSE_AFTER_PAGE once that page is in place.
void TCompilerModule::HoldForTests(const char *variable) {
#ifdef MAVORIN_TEST_HOOKS
  const QString announce = qEnvironmentVariable(variable);
  if (announce.isEmpty())
    return;
  QFile mark(announce);
  if (!mark.open(QIODevice::WriteOnly))
    return;
  mark.close();
  for (int i = 0; i < 60000 && !Cancelled() && QFileInfo::exists(announce); ++i) {
    if (i % 5 == 0)
      DoCompilerStatusEx(QString());
    QThread::msleep(10);
  }
#else
  (void)variable;
#endif
}

void TCompilerModule::ResetCompileState() {
  FCtx.Success = false;
  FCtx.AppInPlace = false;
  FCtx.ErrorCount = 0;
  FCtx.AppIconHasChanged = false;
  FCtx.AppIconSource.clear();
  FCtx.AppIconRefused = false;
  FCtx.AppFilesIncomplete = false;
  FCtx.ViewDocs.clear();
  FCtx.ViewLoadFailed.clear();
  FCtx.ReportedNames.clear();
  FCtx.SkippedEntries.clear();
  FCtx.NoPreviousApp = false;
  FCtx.BackedUpFiles.clear();
  FCtx.StagedIndexPage.clear();
  FCtx.WrittenPages.clear();
  FCtx.RecordedPages.clear();
  FCtx.PagesAsLeft.clear();
  FCtx.OutputsAtStart.clear();
  FCtx.InputStamp.clear();
  FCtx.InputsSettled = false;
  FCtx.ReuseAppScripts = false;
  FCtx.Pictures.clear();
  FCtx.ErrorCaptures.clear();
  FCtx.ReportedErrors.clear();
  FCacheIndex.Reset(QString());
  FSplice = std::make_shared<TAppSplice>();
  FImageSources = std::make_shared<TSourceImages>();
  if (FIconResizer)
    FIconResizer->Sources = FImageSources;
  if (FSplashResizer)
    FSplashResizer->Sources = FImageSources;
}

void TCompilerModule::CompileFromFile(const QString &appFilePath, const QString &outputDir) {
  CompileOutput(appFilePath, outputDir);
  // The after-build program packages, copies or uploads the app: it starts once the new app
  // stands whole and the compile has let the output folder go (the mark gone, the previous app
  // dropped, a step's files in place), never after a cancel or a signal, which asked the compile
  // to stop, even one that came once the app was in place.
  if (FCtx.AppInPlace && !Cancelled())
    RunAfterBuild(AppNode());
}

void TCompilerModule::CompileOutput(const QString &appFilePath, const QString &outputDir) {
  ResetCompileState();
  TOutputFolderLock lock;
  // Removed before the lock is let go, once the compile has written all it writes.
  TUnfinishedCompileMark unfinished;
  FUnfinishedMark = &unfinished;
  const auto forgetMark = qScopeGuard([this] { FUnfinishedMark = nullptr; });
  bool backedUp = false;
  try {
    FCtx.AppFilePath = QDir::fromNativeSeparators(appFilePath);
    const QFileInfo appInfo(FCtx.AppFilePath);
    FCtx.AppDirPath = WithSlash(appInfo.absolutePath());
    FCtx.AppProjectDirPath = FCtx.AppDirPath + QStringLiteral("__project/");
    FCtx.AppViewsDirPath = FCtx.AppProjectDirPath + QStringLiteral("views/");
    if (!QFileInfo(FCtx.AppProjectDirPath).isDir()) {
      DoCompilerError(QStringLiteral("Missing app project directory"));
      return;
    }
    FCtx.CacheDir = FCtx.AppDirPath + QStringLiteral("__cache/");
    // Cache files are written and removed there: never through a link to a folder outside. (A
    // link that leads nowhere is replaced by the folder once the project file is read.)
    if (TCompilerCache::IsFolderOutside(FCtx.CacheDir, FCtx.AppDirPath)) {
      DoCompilerError(
          mvr::format(Tr("%s is a link to a folder outside the project: not used"), FCtx.CacheDir));
      return;
    }
    // The files cached parts are made from, as they are before any of them is read.
    CacheIndex().Pin(FCtx.AppFilePath);
    for (const QString &name : QDir(FCtx.AppViewsDirPath).entryList(QDir::Files | QDir::Hidden))
      FCacheIndex.Pin(FCtx.AppViewsDirPath + name);
    FCtx.OutputDirPath =
        WithSlash(QFileInfo(QDir::fromNativeSeparators(outputDir)).absoluteFilePath());
    // Nothing is written through a link that leads away: not the output folder itself when it
    // belongs to the project, not any folder or file below it.
    if (!CheckOutputLinks())
      return;
    // The project file is read before anything is written: a file that is refused leaves the
    // output folder and the cache as they were (none at all before a first compile).
    QString projectError;
    FXMLDoc.reset();
    const bool loaded = Xml::LoadFile(FXMLDoc, FCtx.AppFilePath, &projectError,
                                      Xml::TParseDetail::Values, Xml::TDoctype::Refused);
    if (!loaded || !AppNode()) {
      DoCompilerStatus(mvr::format(Tr("Compiling \"%s\" app"), appInfo.completeBaseName()));
      ReportProjectFile(loaded, projectError);
      if (HasPreviousAppFiles())
        DoCompilerStatus(Tr("The previous app files have been kept"));
      FXMLDoc.reset();
      return;
    }
    // A compile whose cache folder cannot be made goes on without a cache.
    TCompilerCache::MakeFolder(FCtx.CacheDir, FCtx.AppDirPath);
    if (!QDir().mkpath(FCtx.OutputDirPath)) {
      DoCompilerError(Tr("Error: can't create the output directory"));
      return;
    }
    // One compile per output folder: a second one would mix its files with the first one's.
    // The lock goes with the process that holds it, however long a compile takes.
    if (const auto locked = lock.TryLock(FCtx.OutputDirPath);
        locked != TOutputFolderLock::TResult::Locked) {
      DoCompilerError(lock.Problem(locked, FCtx.OutputDirPath));
      return;
    }
    // The lock file was just written: its time is the file system's clock at the start.
    const qint64 lockTimeNs = lock.LockTimeNs();
    // A write that never ended (a compile, a copy or a code minimizer that was killed, or the
    // machine went down) leaves its temporary file behind: the minimizer's folders are swept at
    // every compile, the whole output and the cache folder, which only a compile writes, when the
    // mark of a compile that did not end is still there.
    const TUnfinishedCompileMark::TMade marked = unfinished.Make(FCtx.OutputDirPath);
    // Without its mark a compile that is killed would leave what looks like an app: something
    // other than a file at the mark's place fails the compile before anything is written.
    if (marked == TUnfinishedCompileMark::TMade::InTheWay) {
      DoCompilerError(unfinished.Problem().Translated());
      return;
    }
    const bool markFound = marked == TUnfinishedCompileMark::TMade::Found;
    // What a compile that did not end and had no previous app left is no app to keep either.
    const bool noWholeApp = markFound && LeftNoWholeApp(FCtx.OutputDirPath);
    RemoveLeftOverOutputFiles(markFound);
    DoCompilerStatus(mvr::format(Tr("Compiling \"%s\" app"), appInfo.completeBaseName()));
    if (!BackUpAppFiles(noWholeApp))
      return;
    backedUp = true;
    // Said before anything is written: a compile killed from now on leaves no app to serve.
    if (FCtx.NoPreviousApp) {
      unfinished.NoteNoWholeApp();
      StageIndexPage();
    }
    ReadPagesAsLeft();
    ResolveTemplateDir();
    FCacheIndex.Pin(FCtx.TemplateDirPath + QStringLiteral("www/app/scripts/applangs.js"));
    FCtx.InputStamp = InputStamp(lockTimeNs);
    FCtx.ReuseAppScripts = CheckOutputStamp();
    QString copyError, copyTarget;
    if (!RefreshFromTemplate(copyError, copyTarget)) {
      // The file or folder that could not be written is named, with what stands at its place or
      // the system's reason (a full disk, a file that cannot be replaced), as any write names it.
      if (copyError.isEmpty())
        DoAppFileError(Tr("Error: can't create the output directory"));
      else if (IsTemplateFolder(copyTarget))
        DoAppFileError(mvr::format(Tr("Cannot write in the output folder %s: %s"),
                                   WithSlash(copyTarget), copyError));
      else
        DoAppFileError(OutputWriteErrorText(copyTarget, copyError));
    } else {
      DoCompilerStatus(Tr("All required files has been copied"));
      HoldForTests("MAVORIN_TEST_PAUSE_AFTER_TEMPLATE");
      BuildApp();
    }
  } catch (const EFileError &e) {
    FCtx.Success = false;
    DoCompilerError(e.What());
  } catch (const std::exception &e) {
    FCtx.Success = false;
    DoCompilerError(QString::fromUtf8(e.what()));
  } catch (...) {
    FCtx.Success = false;
    DoCompilerError(QStringLiteral("Unexpected error while compiling"));
  }
  if (backedUp) {
    // A first compile's page in place made its output an app: nothing is taken back then.
    bool keep =
        FCtx.AppInPlace || (FCtx.Success && !FCtx.AppFilesIncomplete && !Cancelled());
    // The step that rewrites the app prepares its files while the previous app is still aside:
    // a compile ended meanwhile leaves the previous app, not a new one half rewritten.
    bool stepDone = false;
    if (keep && OnCompiled && FCtx.ErrorCount == 0) {
      OnCompiled(this);
      keep = !Cancelled();
      if (!keep)
        FCtx.Success = false;
      // Put in place while the previous app is still aside too: a compile killed between two of
      // its files leaves that app whole to put back.
      if (keep && OnPutInPlace)
        OnPutInPlace(this);
      stepDone = keep;
    }
    // A first compile's page waits for the step's files (PlaceIndexPage left it staged).
    if (keep && !FCtx.StagedIndexPage.isEmpty()) {
      PutStagedPageInPlace();
      keep = FCtx.AppInPlace;
    }
    // The last look before the new app takes the previous one's place: a compile cancelled or
    // told to end by then still puts the previous app back. Once the backup is dropped the new
    // app stands, and the compile ends as one that made it.
    if (keep && !FCtx.AppInPlace && Cancelled())
      keep = false;
    // The records of the outputs are taken once the backup's links are gone: the change times
    // are then the ones the next compile finds.
    if (keep && DropAppFilesBackup()) {
      FCtx.AppInPlace = true;
      RecordPagesAsLeft(true);
      // Only an error-free compile is kept: the errors of a reused output would not be reported.
      // Files a step rewrote are not the compile's own output: none is kept for the next one.
      if (FCtx.ErrorCount == 0 && !stepDone)
        WriteOutputStamp();
    } else {
      // A compile that did not end, or could not write all its app files, keeps the previous app;
      // without one it leaves nothing that looks like an app.
      if (FCtx.NoPreviousApp)
        LeaveUnfinishedOutput(unfinished);
      else
        RestoreAppFiles();
      RecordPagesAsLeft(false);
      // A view page written by this compile was just put back to its previous version: its
      // cached code no longer matches the page, so the next compile makes both again.
      for (const QString &name : FCtx.WrittenPages)
        FCacheIndex.Forget(name + QStringLiteral("_view.js"));
    }
  }
  // A staged page that was never put in place goes with the compile that did not end.
  if (!FCtx.StagedIndexPage.isEmpty()) {
    RemoveOutputFile(FCtx.StagedIndexPage);
    FCtx.StagedIndexPage.clear();
  }
  // An app icon found unusable only when an image was made from it leaves no copy behind.
  if (!FCtx.AppIconSource.isEmpty() && FImageSources->IsReported(FCtx.AppIconSource))
    DropAppIconCopies();
  // The decoded source images go with the compile.
  FImageSources->Release();
  // Whatever happened: the record then names the cache files this compile wrote or used.
  FCacheIndex.Save();
}

void TCompilerModule::ResolveTemplateDir() {
  QString templateDir = FSettings.TemplateDir;
  if (templateDir.isEmpty()) {
    templateDir = TProgramPaths::GetAppTemplateDir();
    if (!QFileInfo(templateDir + QStringLiteral("www")).isDir())
      templateDir = TProgramPaths::GetDefaultAppTemplateDirPath();
  }
  FCtx.TemplateDirPath = WithSlash(templateDir);
}

bool TCompilerModule::RefreshFromTemplate(QString &error, QString &failedTarget) {
  if (QFileInfo(OutputPath(QStringLiteral("www/app"))).isDir()) {
    // Kept outputs stay as they are; the others start again from the template's copies.
    QStringList keep;
    if (FCtx.ReuseAppScripts) {
      keep << QStringLiteral("scripts/app.js") << QStringLiteral("scripts/applangs.js")
           << QStringLiteral("styles/fixed.css") << QStringLiteral("styles/scaled.css");
    } else {
      CompilerFiles::RemoveOutputFile(OutputPath(QStringLiteral("www/app/scripts/app.js")));
    }
    // A planned splice leaves a style sheet whose parts did not change as it is (the full
    // assembly writes both whole, from nothing of theirs).
    if (!FCtx.ReuseAppScripts && Splice().planned)
      keep << QStringLiteral("styles/fixed.css") << QStringLiteral("styles/scaled.css");
    // So does it with applangs.js: the language stage either finds every block as it was or
    // makes the file again from the template's copy.
    if (!FCtx.ReuseAppScripts && Splice().planned && Splice().plannedLangsValid &&
        QFileInfo(FCtx.TemplateDirPath + QStringLiteral("www/app/scripts/applangs.js")).isFile()) {
      keep << QStringLiteral("scripts/applangs.js");
      Splice().langsFileKept = true;
    }
    DoCompilerStatus(Tr("Start to copy app fresh files"));
    if (!CopyFolderContents(FCtx.TemplateDirPath + QStringLiteral("www/app"),
                            OutputPath(QStringLiteral("www/app")), keep, &error, &failedTarget))
      return false;
    failedTarget = OutputPath(QStringLiteral("www/index.html"));
    return CopyIndexPage(error);
  }
  DoCompilerStatus(Tr("Start to copy Mavorin fresh files"));
  // A staged page is copied on its own, to its staged name.
  const bool staged = !FCtx.StagedIndexPage.isEmpty();
  const QStringList skipped =
      staged ? QStringList{QStringLiteral("www/index.html")} : QStringList();
  if (!CopyFolderContents(FCtx.TemplateDirPath, FCtx.OutputDirPath, skipped, &error,
                          &failedTarget))
    return false;
  if (!staged)
    return true;
  failedTarget = OutputPath(QStringLiteral("www/index.html"));
  return CopyIndexPage(error);
}

bool TCompilerModule::CopyIndexPage(QString &error) {
  const QString source = FCtx.TemplateDirPath + QStringLiteral("www/index.html");
  const QString index = OutputPath(QStringLiteral("www/index.html"));
  if (FCtx.StagedIndexPage.isEmpty())
    return CopyFileKeepTime(source, index, &error);
  if (const TMessage inTheWay = NotAFileReason(index); !inTheWay.IsEmpty()) {
    error = inTheWay.Translated();
    return false;
  }
  return CopyFileKeepTime(source, FCtx.StagedIndexPage, &error);
}

void TCompilerModule::StageIndexPage() {
  static std::atomic<unsigned> serial{0};
  // A temporary file's name: one left by a compile that was killed goes with the next sweep.
  FCtx.StagedIndexPage =
      OutputPath(QStringLiteral("www/") +
                 TemporaryFileName(QStringLiteral("index.html"), ::getpid(), serial.fetch_add(1)));
  // The page a compile that did not end left: the folder holds no app until this one ends.
  RemoveOutputFile(OutputPath(QStringLiteral("www/index.html")));
}

QString TCompilerModule::OutputFileAt(const QString &relPath) const {
  if (!FCtx.StagedIndexPage.isEmpty() && relPath == QLatin1String("www/index.html"))
    return FCtx.StagedIndexPage;
  return OutputPath(relPath);
}

void TCompilerModule::PlaceIndexPage(pugi::xml_node) {
  // A compile that could not write an app file leaves no app: the page goes with the compile.
  // With a step that rewrites the app, the page goes in place once the step's files are
  // (CompileFromFile).
  if (!FCtx.AppFilesIncomplete && !OnCompiled)
    PutStagedPageInPlace();
}

void TCompilerModule::PutStagedPageInPlace() {
  // A compile cancelled by now leaves no app: the staged page goes with it.
  if (Cancelled())
    return;
  const QString staged = std::exchange(FCtx.StagedIndexPage, QString());
  if (staged.isEmpty())
    return;
  const QString index = OutputPath(QStringLiteral("www/index.html"));
  // Something put at the page's place since the compile began is not replaced: it is named.
  if (TMessage failure = NotAFileWriteError(index); !failure.IsEmpty()) {
    RemoveOutputFile(staged);
    DoAppFileError(failure.Translated());
    return;
  }
  // The page makes the output a whole app: the mark stops saying there is none before the page
  // stands, so a compile killed from here on leaves that app (a page under a mark that says
  // there is no app would be taken for a half-made one and removed).
  int error = 0;
  if (FUnfinishedMark && !FUnfinishedMark->ForgetNoWholeApp(&error)) {
    RemoveOutputFile(staged);
    DoAppFileError(OutputWriteErrorText(OutputPath(TUnfinishedCompileMark::FileName()),
                                        QString::fromLocal8Bit(std::strerror(error))));
    return;
  }
  HoldForTests("MAVORIN_TEST_PAUSE_BEFORE_PAGE");
  // The last look before the page makes the output an app.
  if (Cancelled()) {
    RemoveOutputFile(staged);
    return;
  }
  if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(index).constData()) !=
      0) {
    const TMessage failure = RenameOverError(index, errno);
    RemoveOutputFile(staged);
    DoAppFileError(failure.Translated());
    return;
  }
  FCtx.AppInPlace = true;
  HoldForTests("MAVORIN_TEST_PAUSE_AFTER_PAGE");
}

bool TCompilerModule::IsTemplateFolder(const QString &outputPath) const {
  const QString rel = QDir(FCtx.OutputDirPath).relativeFilePath(outputPath);
  return QFileInfo(FCtx.TemplateDirPath + rel).isDir();
}

bool TCompilerModule::ReportProjectFile(bool loaded, const QString &error) {
  DoCompilerStatus(QStringLiteral("Loading app project file"));
  if (!loaded) {
    // One line says why: a file that cannot be read has no App to miss.
    DoAppFileError(error.isEmpty() ? FCtx.AppFilePath : error);
    return false;
  }
  if (HasSecondRoot(FXMLDoc))
    DoCompilerError(mvr::format(
        Tr("The project file %s has more than one root element; only the first one is read"),
        FCtx.AppFilePath));
  if (!AppNode()) {
    DoCompilerError(QStringLiteral("Missing \"App\" node in the app project file"));
    return false;
  }
  return true;
}

void TCompilerModule::BuildApp() {
  if (CheckCancelled())
    return;
  // The document was read before the output was touched (CompileFromFile).
  if (!ReportProjectFile(true, QString()))
    return;
  pugi::xml_node app = AppNode();
  FCtx.AppFixedStyle.clear();
  FCtx.AppScaledStyle.clear();
  FCtx.AppSharedStyle.clear();
  FCtx.AppJavascript.clear();
  FCtx.AppLangsJavascript.clear();
  if (!FCtx.ReuseAppScripts) {
    FCtx.AppJavascript = ReadAppJavascript();
    FCtx.AppLangsJavascript = ReadAppLangsJavascript();
  }
  FCtx.Scale = Xml::ReadBool(app, QStringLiteral("Scale"), true);
  FCtx.AppWidth = Xml::ReadInt(app, QStringLiteral("Width"), 320);
  FCtx.AppHeight = Xml::ReadInt(app, QStringLiteral("Height"), 480);
  CheckEntryNames();
  CheckViewContext();
  FCtx.IncludedAppPlugins.clear();
  for (const QString &line : SplitLines(Xml::ReadCData(app, QStringLiteral("Plugins")))) {
    const QString id = Xml::Trim(line);
    if (!id.isEmpty())
      FCtx.IncludedAppPlugins << id;
  }
  RunStages();
}

void TCompilerModule::RunStages() {
  pugi::xml_node app = AppNode();
  GenerateVueConfig(app);
  RunBeforeBuild(app);
  using Stage = void (TCompilerModule::*)(pugi::xml_node);
  static const Stage beforeWrite[] = {
      &TCompilerModule::GenerateViewport,
      &TCompilerModule::GenerateMetaTags,
      &TCompilerModule::GenerateAppCss,
      &TCompilerModule::PrepareThemes,
      &TCompilerModule::GenerateAppEvents,
      &TCompilerModule::GenerateAppData,
      &TCompilerModule::GenerateUserFunctions,
      &TCompilerModule::GenerateResources,
      &TCompilerModule::GenerateLanguages,
      &TCompilerModule::GeneratePluginsObjects,
      &TCompilerModule::GeneratePluginsComponents,
      &TCompilerModule::GenerateRoutes,
      &TCompilerModule::GenerateFrames,
      &TCompilerModule::GenerateViews,
      &TCompilerModule::GenerateDialogs,
      &TCompilerModule::GenerateAppStyle,
  };
  if (CheckCancelled())
    return;
  for (Stage stage : beforeWrite) {
    (this->*stage)(app);
    if (CheckCancelled())
      return;
  }
  GenerateCordovaPluginsObjects(app);
  WriteAppFiles();
  if (CheckCancelled())
    return;
  PrepareAppIcon(app, false);
  if (CheckCancelled())
    return;
  static const Stage afterWrite[] = {
      &TCompilerModule::GenerateCordovaConfig,
      &TCompilerModule::GenerateCordovaPackageJson,
      &TCompilerModule::PrepareAppFiles,
      &TCompilerModule::GenerateWebappManifest,
      &TCompilerModule::GenerateProWebAppManifest,
      &TCompilerModule::GenerateWebExtensionManifest,
  };
  for (Stage stage : afterWrite) {
    (this->*stage)(app);
    if (CheckCancelled())
      return;
  }
  PlaceIndexPage(app);
  // A page put in place made the output an app: a cancel that came meanwhile removes nothing of
  // it (CheckCancelled would remove the Cordova icons).
  FCtx.Success = FCtx.AppInPlace || !CheckCancelled();
  if (!FCtx.Success)
    return;
  FCtx.AppFixedStyle.clear();
  FCtx.AppScaledStyle.clear();
  FCtx.AppSharedStyle.clear();
  FCtx.AppJavascript.clear();
}

void TCompilerModule::WriteAppFiles() {
  // Language blocks all as the previous compile wrote them leave applangs.js as it is.
  const bool langsKept = Splice().langsKept;
  if (SpliceApp()) {
    if (!langsKept)
      WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FCtx.AppLangsJavascript);
    WriteSplicedAppFiles();
  } else if (!FCtx.ReuseAppScripts) {
    WriteOutputFile(QStringLiteral("www/app/scripts/app.js"), FCtx.AppJavascript);
    if (!langsKept)
      WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FCtx.AppLangsJavascript);
    WriteOutputFile(QStringLiteral("www/app/styles/fixed.css"), FCtx.AppFixedStyle);
    WriteOutputFile(QStringLiteral("www/app/styles/scaled.css"), FCtx.AppScaledStyle);
    RecordAppParts();
  }
  AppendOutputFile(QStringLiteral("www/app/styles/shared.css"), FCtx.AppSharedStyle);
}

} // namespace Mavorin::Shared

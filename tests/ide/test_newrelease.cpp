// Tools > Check for updates against a local server on 127.0.0.1: the version text decides,
// a server error is reported, the history is shown with its formatting, the installer is saved only
// when complete and a cancelled download leaves the chosen file untouched.
#include "designer/documentsfixture.h"
#include "designer/services/qtservices.h"
#include "ide/newreleaseform.h"
#include "idecore/releasecheck.h"
#include "support/testsupport.h"

#include "designer/dialogkeys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Test::Press;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

class NewRelease : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    server.Get(Mavorin::IdeCore::kVersionTextPath, [this](const httplib::Request &, httplib::Response &res) {
      ++versionRequests;
      res.status = versionStatus;
      res.set_content(version, "text/plain");
    });
    server.Get(Mavorin::IdeCore::kReleaseHistoryPath, [](const httplib::Request &, httplib::Response &res) {
      res.set_content("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Release 2021.50\\b0\\par "
                      "\\pard{\\pntext\\'B7\\tab}\\li720 \\i Faster\\i0  compile\\par"
                      "\\pard{\\pntext 1.\\tab}\\li720 One\\par\\pard Between\\par"
                      "\\pard{\\pntext 2.\\tab}\\li720 Two\\par{\\pntext 3.\\tab}Three\\par}",
                      "application/rtf");
    });
    server.Get(Mavorin::IdeCore::kInstallerPath, [this](const httplib::Request &, httplib::Response &res) {
      if (!slowInstaller) {
        res.set_content("INSTALLER", "application/octet-stream");
        return;
      }
      // Endless: one chunk every 20 ms until the client goes away.
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](size_t, httplib::DataSink &sink) {
                                         if (stop)
                                           return false;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         sink.write("chunk", 5);
                                         return true;
                                       });
    });
    server.set_keep_alive_max_count(1); // no idle connection keeps the server from stopping
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    oldServer_ = qgetenv(Mavorin::IdeCore::kUpdateServerVariable);
    qputenv(Mavorin::IdeCore::kUpdateServerVariable,
            QByteArray("http://127.0.0.1:") + QByteArray::number(port));
    TShellUtils::SetHooks({[this](const QString &target) {
                             explored << target;
                             return true;
                           },
                           {}});
    InstallReleaseCheckCommand();
  }
  void TearDown() override {
    stop = true;
    server.stop();
    thread.join();
    qputenv(Mavorin::IdeCore::kUpdateServerVariable, oldServer_);
    TShellUtils::SetHooks({});
    TDocumentsTest::TearDown();
  }
  // Processes events until `done` answers true (false after a limit that only guards against a
  // hang).
  static bool WaitFor(const std::function<bool()> &done) {
    return QTest::qWaitFor(done, Mavorin::Test::kHangGuardMs);
  }
  // Runs the command; `drive` gets the release dialog once it is shown (from inside its loop).
  void RunCheck(std::function<void(TNewVersionInfoForm &)> drive = {}) {
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto *form = qobject_cast<TNewVersionInfoForm *>(QApplication::activeModalWidget());
      if (form && !driven && drive) {
        driven = true;
        drive(*form);
      }
    });
    poll.start();
    const qsizetype before = messages.Shown.size();
    ASSERT_TRUE(host.Run("CheckForUpdatesAction"));
    EXPECT_TRUE(WaitFor([&] { return messages.Shown.size() > before; }));
    EXPECT_EQ(driven, bool(drive));
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string version = "Quenlix Mavorin (6/1/2021)";
  int versionStatus = 200;
  std::atomic<bool> slowInstaller{false}, stop{false};
  std::atomic<int> versionRequests{0};
  QStringList explored;
  TempDir dir;

private:
  QByteArray oldServer_;
};

TEST_F(NewRelease, TheSameReleaseIsTheLatest) {
  version = "Quenlix Mavorin 2021.41 (5/10/2021)";
  RunCheck();
  EXPECT_EQ(messages.Shown.last().Text,
            "Congratulations! You are using the latest version of the product.");
}

TEST_F(NewRelease, AServerErrorIsShownOnCommand) {
  versionStatus = 500;
  RunCheck();
  const QString text = messages.Shown.last().Text;
  EXPECT_EQ(messages.Shown.last().Type, TMsgDlgType::mtError);
  EXPECT_TRUE(text.startsWith("\nSorry, an error occurs and the program cannot search for new "
                              "releases.\n\nPlease, check if your computer is connected to "
                              "Internet.\n\nError message:\n\n"))
      << text.toStdString();
}

TEST_F(NewRelease, ANewReleaseShowsTheHistoryAndSavesTheInstaller) {
  const QString target = dir.File("Mavorin32.exe");
  dialogs.saveAnswers << target;
  RunCheck([&](TNewVersionInfoForm &form) {
    EXPECT_EQ(form.windowTitle(), "New release found!");
    EXPECT_FALSE(form.OkButton->isEnabled()) << "until the history arrived";
    EXPECT_TRUE(WaitFor([&] { return form.OkButton->isEnabled(); }));
    // The history's formatting: a bold title, then an item of a bulleted list with an italic word,
    // then a numbered list that goes on after a paragraph with its own numbers.
    const QTextDocument *history = form.HistoryRichEdit->document();
    EXPECT_EQ(history->toPlainText(),
              "Release 2021.50\nFaster compile\n1. One\nBetween\n2. Two\n3. Three");
    const QTextBlock title = history->firstBlock();
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(title.textList(), nullptr);
    const QTextBlock item = title.next();
    ASSERT_NE(item.textList(), nullptr);
    EXPECT_EQ(item.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_TRUE(item.begin().fragment().charFormat().fontItalic());
    EXPECT_EQ(item.begin().fragment().text(), "Faster");
    QTextBlock::iterator rest = item.begin();
    ++rest;
    EXPECT_EQ(rest.fragment().text(), " compile");
    EXPECT_FALSE(rest.fragment().charFormat().fontItalic());
    // The numbered items are list items whose list draws no number of its own (the view would
    // count the second list from 1 again).
    for (QTextBlock numbered = item.next(); numbered.isValid(); numbered = numbered.next()) {
      if (numbered.text() == "Between")
        continue;
      ASSERT_NE(numbered.textList(), nullptr) << numbered.text().toStdString();
      EXPECT_EQ(numbered.textList()->format().style(), QTextListFormat::ListStyleUndefined);
    }
    Press(form.OkButton);
  });
  EXPECT_EQ(ReadBytes(target), "INSTALLER");
  EXPECT_EQ(messages.Shown.last().Text, "Ok! You can launch the downloaded release installer later!");
  EXPECT_EQ(explored.size(), 1);
}

TEST_F(NewRelease, ACancelledDownloadLeavesTheChosenFileUntouched) {
  slowInstaller = true;
  const QString target = dir.File("Mavorin32.exe");
  WriteBytes(target, "old");
  dialogs.saveAnswers << target;
  RunCheck([&](TNewVersionInfoForm &form) {
    EXPECT_TRUE(WaitFor([&] { return form.OkButton->isEnabled(); }));
    Press(form.OkButton);
    EXPECT_TRUE(form.IsDownloading());
    form.close();
    EXPECT_TRUE(form.isVisible()) << "no closing while downloading";
    Press(form.CancelButton);
    EXPECT_TRUE(WaitFor([&] { return !form.IsDownloading(); }));
    EXPECT_TRUE(form.isVisible()) << "stays open for another try";
    EXPECT_EQ(messages.Shown.last().Text, "The download has been cancelled.");
    Press(form.CancelButton);
  });
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Mavorin32.exe"});
  EXPECT_TRUE(explored.isEmpty());
}

// A mouse move over `w` at x (global and local alike for a top-level widget at 0,0).
void MoveMouse(QWidget *w, int x) {
  QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), QPointF(x, 10), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

TEST_F(NewRelease, AtStartASidewaysMoveCancelsTheCheckAnUpAndDownOneDoesNot) {
  QWidget area;
  QWidget child(&area);
  version = "(5/10/2021)";
  QPointer<TStartupReleaseCheck> check = new TStartupReleaseCheck(&area, 200);
  MoveMouse(&child, 40);
  MoveMouse(&area, 40); // the same X: up or down
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->IsWaiting());
  MoveMouse(&child, 41);
  // Gone before its time came (no event was handled meanwhile): it asked nothing. A check that
  // went on would be gone only once the server had answered it.
  EXPECT_TRUE(WaitFor([&] { return check.isNull(); }));
  EXPECT_EQ(versionRequests, 0);
  EXPECT_TRUE(host.infos.isEmpty());

  // Without a sideways move it asks the server and logs the outcome.
  check = new TStartupReleaseCheck(&area, 50);
  MoveMouse(&area, 40);
  EXPECT_TRUE(WaitFor([&] { return check.isNull(); }));
  EXPECT_EQ(versionRequests, 1);
  EXPECT_EQ(host.infos, (QStringList{"Searching for new releases...",
                                     "Congrats! You are using the latest release!"}));
  EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(NewRelease, AtStartAServerErrorStaysSilent) {
  QWidget area;
  versionStatus = 500;
  QPointer<TStartupReleaseCheck> check = new TStartupReleaseCheck(&area, 10);
  EXPECT_TRUE(WaitFor([&] { return check.isNull(); }));
  EXPECT_EQ(versionRequests, 1);
  EXPECT_EQ(host.infos, QStringList{"Searching for new releases..."});
  EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace

// The run-state channel: the two words a launcher may send, and everything that is ignored.
#include "ide/runstate.h"
#include "ide/runstatechannel.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using Mavorin::Ide::TRunStateListener;
using Mavorin::Test::kHangGuardMs;
using Mavorin::Test::RunStateMessagesHandled;

TEST(RunState, LaunchedAndCloseAreTheOnlyWords) {
  Mavorin::Test::TempHome home;
  TRunStateListener listener;
  // A fresh random name for each run keeps this listener apart from any other listener on the same
  // machine, whether from another test or a running IDE.
  const QString name = QStringLiteral("mavorin-runstate-test-") +
                       QUuid::createUuid().toString(QUuid::Id128);
  ASSERT_TRUE(listener.Listen(name));
  EXPECT_TRUE(TRunStateListener::DefaultName().startsWith("774D6554-2B9E-4FFC-819E-7388139D7FD5-"));
  // The counters are reset before each case, so every case's expected counts are checked on their
  // own.
  int launched = 0, closes = 0;
  QObject::connect(&listener, &TRunStateListener::Launched, [&] { ++launched; });
  QObject::connect(&listener, &TRunStateListener::CloseRequested, [&] { ++closes; });

  struct TCase {
    QByteArray Message;
    int Launched, Closes;
  };
  // Only the exact bytes "launched" and "close" count. A different case, a trailing newline, two
  // words, an empty message and a 5000-byte message all fire nothing.
  const TCase cases[] = {
      {"launched", 1, 0}, {"close", 0, 1},    {"Close", 0, 0},
      {"close\n", 0, 0},  {"launched close", 0, 0}, {"", 0, 0},
      {QByteArray(5000, 'c'), 0, 0},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Message.left(20).constData());
    launched = closes = 0;
    TRunStateListener::Send(name, c.Message);
    // The wait is for the listener to have handled the message, not for a signal. Cases that fire
    // nothing therefore still finish before the counts are read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return RunStateMessagesHandled(listener); }, kHangGuardMs));
    EXPECT_EQ(launched, c.Launched);
    EXPECT_EQ(closes, c.Closes);
  }

  // A peer that connects and never speaks does not block the next one.
  QLocalSocket silent;
  // The silent peer stays connected through the send below, and the listener must still serve that
  // next connection.
  silent.connectToServer(name);
  ASSERT_TRUE(silent.waitForConnected(kHangGuardMs));
  launched = 0;
  ASSERT_TRUE(TRunStateListener::Send(name, "launched"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return launched > 0; }, kHangGuardMs));
  EXPECT_EQ(launched, 1);
}

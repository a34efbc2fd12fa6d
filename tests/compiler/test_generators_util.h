#pragma once
// Helpers of the generator tests: control elements from snippets, generators with a fixed
// random suffix, and `node --check` over generated members.
#include "compiler/gen_controls.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace Mavorin::Test {

using Mavorin::Compiler::TControlGenerators;
using Mavorin::Compiler::TGeneratorEnv;

// A parsed snippet; Node() is its document element.
class TSnippet {
public:
  explicit TSnippet(const QString &xml) {
    QString error;
    EXPECT_TRUE(Shared::Xml::ParseBytes(doc_, xml.toUtf8(), &error)) << error.toStdString();
  }
  pugi::xml_node Node() const { return doc_.document_element(); }

private:
  pugi::xml_document doc_;
};

// Generators whose frame suffix is always "<name>-abcdefghij".
struct TGenFixture {
  TGeneratorEnv env;
  std::unique_ptr<TControlGenerators> gens;
  QStringList statuses, errors;
  TGenFixture() {
    env.randomSuffix = [](const QString &name) { return name + QStringLiteral("-abcdefghij"); };
    env.status = [this](const QString &s) { statuses << s; };
    env.error = [this](const QString &s) { errors << s; };
    gens = std::make_unique<TControlGenerators>(env);
  }
};

// Joins lines with the generators' lone CR.
inline QString CR(std::initializer_list<const char *> lines) {
  QString s;
  for (const char *l : lines)
    s += QLatin1Char('\r') + QString::fromUtf8(l);
  return s;
}

// `node --check` on a text; empty when it passes, else the checker's message.
inline QString NodeCheckText(const QString &script) {
  TempDir dir;
  const QString path = dir.File(QStringLiteral("check.js"));
  QByteArray bytes = script.toUtf8();
  bytes.replace('\r', '\n');
  WriteBytes(path, bytes);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("node"), {QStringLiteral("--check"), path});
  if (!p.waitForFinished(Mavorin::Test::kHangGuardMs))
    return QStringLiteral("node did not finish");
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QString::fromUtf8(p.readAll());
  return QString();
}

} // namespace Mavorin::Test

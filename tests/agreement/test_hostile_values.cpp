// Every text property of every kind, and every style property, holding a value that tries to
// leave its string literal, its element or its style rule ('"', '\'', '\\', ')', "</script>",
// "</style>", U+2028): the data objects of all kinds, in a page and in a frame, form a script
// that parses and that runs none of the value, and no declaration that could leave its rule
// reaches the style sheets.
#include "agreement/agreementowner.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_controls.h"
#include "controls/controlowner.h"
#include "controls/rolefactory.h"
#include "controls/visualcontrol.h"
#include "shared/controltypes.h"
#include "support/testsupport.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
namespace Compiler = Mavorin::Compiler;
namespace Roles = Mavorin::Shared::Roles;

namespace {

const QString kPayload = QStringLiteral("v\"+(window.PWN=1)+\"'+(window.PWN=2)+'\\)</script>"
                                        "</style>") +
                         QChar(0x2028) + QStringLiteral("\"+(window.PWN=3)+\"\\");

using TOwner = Mavorin::Test::TAgreementOwner;

// Runs a script with node; its exit code (-1 when node did not run).
int RunNode(const QString &script, QString *output) {
  Mavorin::Test::TempDir dir;
  const QString path = dir.File("run.js");
  QByteArray bytes = script.toUtf8();
  bytes.replace('\r', '\n');
  Mavorin::Test::WriteBytes(path, bytes);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("node"), {path});
  if (!p.waitForFinished(Mavorin::Test::kHangGuardMs))
    return -1;
  *output = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(HostileValues, TextPropertiesOfEveryKindStayInsideTheirLiterals) {
  TOwner owner;
  Mavorin::Test::TempDir out;
  Compiler::TGeneratorEnv env;
  env.outputDir = out.Path();
  env.appFilePath = out.File("App.mvr");
  env.randomSuffix = [](const QString &name) { return name + "-abcdefghij"; };
  QStringList errors;
  env.error = [&](const QString &e) { errors << e; };
  Compiler::TControlGenerators gens(env);

  QString all = QStringLiteral("var window = {}; var app = {}; var data = {");
  int set = 0, n = 0;
  for (const auto &row : Mavorin::Shared::TControlTypes::Table()) {
    if (row.Role == Roles::Comment || row.Role == Roles::Frame)
      continue;
    SCOPED_TRACE(row.Role);
    auto c = TRoleFactory::Create(row.Role, &owner, QRect(0, 0, 800, 600));
    c->SetName(QStringLiteral("c%1").arg(++n));
    const QStringList events = c->EventPropNames();
    for (const TPropertyInfo *info : c->PropertyTable().All()) {
      // Markup properties are the user's HTML by design; event code is the user's script.
      if (!IsTextType(info->Type) || info->Type == TPropType::Html || info->Name == "Name" ||
          events.contains(info->Name))
        continue;
      try {
        c->SetPropValue(info->Name, kPayload);
        ++set;
      } catch (...) {
        // A pick list that takes only its own values keeps its value.
      }
    }
    pugi::xml_document doc;
    const pugi::xml_node element = c->SaveToXML(doc.append_child("Controls"));
    for (bool isFrame : {false, true}) {
      const QString js = gens.ControlJavascript(row.Role, element, "main", isFrame, false);
      ASSERT_FALSE(js.isEmpty());
      all += js;
    }
  }
  EXPECT_GT(set, 100);
  all += QStringLiteral("\r};\rif (window.PWN !== undefined) { console.log('ran: ' + "
                        "window.PWN); process.exit(3); }\r");
  QString output;
  EXPECT_EQ(RunNode(all, &output), 0) << output.toStdString();
  // The item lists that hold the value are reported and left empty.
  EXPECT_FALSE(errors.isEmpty());
  for (const QString &e : errors)
    EXPECT_TRUE(e.contains("is no JSON list")) << e.toStdString();
}

TEST(HostileValues, StylePropertiesCannotLeaveTheirRule) {
  TOwner owner;
  auto c = TRoleFactory::Create(Roles::Push, &owner, QRect(0, 0, 800, 600));
  auto *visual = dynamic_cast<TVisualControl *>(c.get());
  ASSERT_TRUE(visual);
  for (const QString &property : TControlStyle::DeclarationOrder())
    visual->NormalStyle().Set(property, kPayload);
  const QString style = visual->NormalStyle().GetAsString();
  ASSERT_TRUE(style.contains("PWN"));
  Mavorin::Shared::TCompilerModule compiler;
  QStringList errors;
  compiler.OnCompilerError = [&](Mavorin::Shared::TCompilerModule *, const QString &e) {
    errors << e;
  };
  const QString kept = compiler.CheckedDeclarations(style, "main.c1");
  EXPECT_FALSE(kept.contains("PWN")) << kept.toStdString();
  EXPECT_FALSE(kept.contains("</")) << kept.toStdString();
  EXPECT_FALSE(errors.isEmpty());
}

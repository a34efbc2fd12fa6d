// The control model and the compiler agree on every kind's defaults and events: a control
// compiled with a property missing gives the same data object and element as with the model's
// default for it written out, and the compiler builds a handler for exactly the events the model
// lets the user write. So the designer never shows one thing while the compiled app does another.
#include "agreement/agreementowner.h"
#include "compiler/gen_controls.h"
#include "controls/controlowner.h"
#include "controls/rolefactory.h"
#include "shared/controltypes.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace Mavorin::Designtime;
namespace Compiler = Mavorin::Compiler;
namespace Roles = Mavorin::Shared::Roles;
namespace Xml = Mavorin::Shared::Xml;

namespace {

// Every built-in kind the compiler builds (the designer comment is never compiled; a frame
// control's output is the frame's view, not its own element).
std::vector<int> CompiledRoles() {
  std::vector<int> roles;
  for (const auto &row : Mavorin::Shared::TControlTypes::Table())
    if (row.Role != Roles::Comment && row.Role != Roles::Frame)
      roles.push_back(row.Role);
  return roles;
}

using TOwner = Mavorin::Test::TAgreementOwner;

class Agreement : public ::testing::Test {
protected:
  Agreement() {
    env.outputDir = out.Path();
    env.randomSuffix = [](const QString &name) { return name + "-abcdefghij"; };
    gens = std::make_unique<Compiler::TControlGenerators>(env);
  }

  // The data object and the element of one control element.
  QString Compile(int role, const pugi::xml_node &element) {
    QString html;
    gens->ControlHtml(role, element, QString(), html, false);
    return gens->ControlJavascript(role, element, "main", false, false) + "\n" + html;
  }

  std::unique_ptr<TDesignControl> Make(int role) {
    auto c = TRoleFactory::Create(role, &owner, QRect(0, 0, 800, 600));
    c->SetName("ctl1");
    return c;
  }

  // A fresh control of the kind, read from `element` as the designer reads a view file.
  std::unique_ptr<TDesignControl> Read(int role, const pugi::xml_node &element) {
    auto c = TRoleFactory::Create(role, &owner, QRect(0, 0, 800, 600));
    c->LoadFromXML(element, true);
    return c;
  }

  Mavorin::Test::TempDir out;
  Compiler::TGeneratorEnv env;
  std::unique_ptr<Compiler::TControlGenerators> gens;
  TOwner owner;
};

// The element a property is stored under ("" for the name and for what is never stored).
QString ElementOf(const TPropertyInfo &info) {
  if (!info.Xml.Element.isEmpty())
    return info.Xml.Encoding == TXmlEncoding::None ? QString() : info.Xml.Element;
  if (info.Name == "Name")
    return QString();
  return info.Name; // the common part (Hidden, Disabled, Classes, Locked, geometry)
}

// Writes the property's current value of `host` under `element`, always (the default too).
void WriteValue(const TDesignControl &host, const TPropertyInfo &info, pugi::xml_node element) {
  const QString name = ElementOf(info);
  element.remove_child(name.toUtf8().constData());
  if (!info.Xml.Element.isEmpty()) {
    TPropertyInfo always = info;
    always.Xml.When = TXmlWrite::Always;
    WriteDeclaredField(host, always, element);
  } else if (info.Type == TPropType::Boolean) {
    Xml::SetBool(element, name, host.GetPropValue(info.Name).toBool());
  } else {
    Xml::SetText(element, name, host.GetPropText(info.Name));
  }
}

} // namespace

TEST_F(Agreement, AMissingPropertyCompilesLikeTheModelsDefaultWrittenOut) {
  for (int role : CompiledRoles()) {
    SCOPED_TRACE(role);
    auto fresh = Make(role);
    pugi::xml_document doc;
    const pugi::xml_node saved = fresh->SaveToXML(doc.append_child("Controls"));
    for (const TPropertyInfo *info : fresh->PropertyTable().All()) {
      const QString element = ElementOf(*info);
      // A field the model writes always is never missing from what it writes.
      if (element.isEmpty() || info->Xml.When == TXmlWrite::Always)
        continue;
      SCOPED_TRACE(info->Name.toStdString());
      pugi::xml_document missingDoc;
      pugi::xml_node missing = missingDoc.append_copy(saved);
      missing.remove_child(element.toUtf8().constData());

      // What the designer shows for the missing element, written out.
      auto read = Read(role, missing);
      pugi::xml_document writtenDoc;
      const pugi::xml_node written = writtenDoc.append_copy(missing);
      WriteValue(*read, *info, written);
      ASSERT_TRUE(written.child(element.toUtf8().constData()));

      EXPECT_EQ(Compile(role, missing), Compile(role, written))
          << "model default: " << read->GetPropText(info->Name).toStdString();
    }
  }
}

// Handlers the compiler builds for a kind without an event the designer offers: the range's
// component takes blur, focus and context-menu handlers, while its control offers no such
// events. They stay empty in every compiled app; nothing the user writes is lost.
const QSet<QPair<int, QString>> kHandlersWithoutEvent = {
    {Roles::Range, "blur"}, {Roles::Range, "focus"}, {Roles::Range, "contextmenu"}};

TEST_F(Agreement, TheCompilerBuildsAHandlerForExactlyTheModelsEvents) {
  // The last member of a data object has no comma after it.
  const QRegularExpression emptyHandler(QStringLiteral("(\\w+)Handler: function \\(\\) \\{\\}"));
  QSet<QPair<int, QString>> allowedSeen;
  for (int role : CompiledRoles()) {
    SCOPED_TRACE(role);
    auto c = Make(role);
    const QStringList events = c->EventPropNames();
    for (const QString &event : events)
      c->SetPropValue(event, "/*" + event + "*/");
    pugi::xml_document doc;
    const pugi::xml_node element = c->SaveToXML(doc.append_child("Controls"));
    const QString output = Compile(role, element);
    ASSERT_FALSE(output.trimmed().isEmpty());
    // Every event the user can write is compiled ...
    for (const QString &event : events)
      EXPECT_TRUE(output.contains("/*" + event + "*/")) << event.toStdString() << " not compiled";
    // ... and every handler the compiler builds has an event the user can write.
    QStringList unreachable;
    for (auto it = emptyHandler.globalMatch(output); it.hasNext();) {
      const QString handler = it.next().captured(1);
      if (kHandlersWithoutEvent.contains({role, handler}))
        allowedSeen.insert({role, handler});
      else
        unreachable << handler;
    }
    EXPECT_EQ(unreachable, QStringList()) << "handlers without a model event";
  }
  EXPECT_EQ(allowedSeen, kHandlersWithoutEvent) << "an exception above no longer applies";
}

// The inspector descriptions of every kind name only properties the kind publishes: a misspelt
// name would hide its inspector row without a trace.
#include "controls/controlowner.h"
#include "controls/inspectors.h"
#include "controls/rolefactory.h"
#include "shared/controltypes.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

TEST(InspectorDescription, EveryKindNamesOnlyPublishedProperties) {
  for (const auto &row : Mavorin::Shared::TControlTypes::Table()) {
    SCOPED_TRACE(row.Role);
    auto c = TRoleFactory::Create(row.Role, nullptr);
    ASSERT_TRUE(c);
    TInspectorDescription d;
    c->FillPropsInspectors(d);
    EXPECT_EQ(d.UnknownNames, QStringList());
    EXPECT_FALSE(d.Categories.empty());
  }
}

TEST(InspectorDescription, AnUnknownNameAddsNoRowAndIsRecorded) {
  auto c = TRoleFactory::Create(Mavorin::Shared::Roles::Push, nullptr);
  TInspectorDescription d;
  d.AddCategory("Runtime", {"Text", "Txet", "kind"}, c.get());
  ASSERT_EQ(d.Categories.size(), 1u);
  EXPECT_EQ(d.Categories[0].Properties, QStringList({"Text", "Kind"}));
  EXPECT_EQ(d.UnknownNames, QStringList{"Txet"});
}

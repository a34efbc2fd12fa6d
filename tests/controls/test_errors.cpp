// One error family: a boundary that catches the base gets file, control and plug-in errors with
// their user-readable text; one that catches std::exception still gets them all.
#include "controls/controlowner.h"
#include "controls/properties.h"
#include "controls/rolefactory.h"
#include "shared/appplugins.h"
#include "shared/textfile.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::EMavorinError;

namespace {
QString CaughtByBase(const std::function<void()> &action) {
  try {
    action();
  } catch (const EMavorinError &e) {
    return e.What();
  }
  return "nothing";
}
} // namespace

TEST(Errors, ProjectErrorsShareOneBase) {
  EXPECT_TRUE(CaughtByBase([] {
                Mavorin::Shared::ReadTextFile("/nonexistent/ä.txt");
              }).contains("/nonexistent/ä.txt"));
  auto label = TRoleFactory::Create(Mavorin::Shared::Roles::Label, nullptr);
  EXPECT_EQ(CaughtByBase([&] { label->SetPropText("Top", "abc"); }),
            "'abc' is not a valid integer value");
  EXPECT_EQ(CaughtByBase([&] { label->GetPropValue("Nothing"); }),
            "Property Nothing does not exist");
  EXPECT_EQ(CaughtByBase([] { throw Mavorin::Shared::EPluginError("gone"); }), "gone");
  try {
    label->SetPropText("Top", "abc");
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
}

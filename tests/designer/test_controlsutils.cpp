// The control look-ups the designer panels share.
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"

#include "controls/rolefactory.h"
#include "shared/controltypes.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

// Each row checks both look-ups for one role. Roles 20000 and 0 are not in the table, so they fall
// back to "index.html" and image -1. Role 1001 gets image 0, so 0 is a real image and not a "none"
// value.
TEST(ControlsUtils, RoleTableGivesHelpPagesAndImages) {
  const struct {
    int Role;
    const char *Topic;
    int Image;
  } cases[] = {{1001, "control-container.html", 0},  {1010, "control-label.html", 33},
               {3003, "control-image-push.html", 35}, {4009, "control-time-input.html", 36},
               {5008, "control-radio-input.html", 28}, {7001, "control-designer-comment.html", 32},
               {20000, "index.html", -1},              {0, "index.html", -1}};
  for (const auto &c : cases) {
    EXPECT_EQ(TControlsUtils::HelpTopicByControlRole(c.Role), c.Topic) << c.Role;
    EXPECT_EQ(TControlsUtils::ImageIndexByControlRole(c.Role), c.Image) << c.Role;
  }
}

// Matching is case-sensitive: "Style" gives the CSS editor, but "style" falls through to plain
// text, as do unknown names and the empty string.
TEST(ControlsUtils, EditorKindByPropertyNameWithLetterCase) {
  const struct {
    const char *Name;
    TEditorKind Kind;
  } cases[] = {{"Style", TEditorKind::ekCss},    {"Html", TEditorKind::ekHtml},
               {"Metatags", TEditorKind::ekHtml}, {"Rows", TEditorKind::ekHtml},
               {"Header", TEditorKind::ekHtml},   {"style", TEditorKind::ekTxt},
               {"Text", TEditorKind::ekTxt},      {"", TEditorKind::ekTxt}};
  for (const auto &c : cases)
    EXPECT_EQ(TControlsUtils::GetEditorKindFromControlProp(c.Name), c.Kind) << c.Name;
}

// Both helpers lowercase the name and add "-variable" or "-event", so "TabIndex" becomes
// "#tabindex-variable". Only the control anchors start with '#'.
TEST(ControlsUtils, HelpAnchors) {
  EXPECT_EQ(TControlsUtils::GetControlHelpVariableAnchor("TabIndex"), "#tabindex-variable");
  EXPECT_EQ(TControlsUtils::GetControlHelpEventAnchor("Click"), "#click-event");
  EXPECT_EQ(TControlsUtils::GetAppPluginHelpVariableAnchor("Value"), "value-variable");
  EXPECT_EQ(TControlsUtils::GetAppPluginHelpEventAnchor("OnLoad"), "onload-event");
}

TEST(ControlsUtils, OnlyTheDesignerCommentIsADesignerControlWithoutEvents) {
  TAppViewDesignerModule view(nullptr, "view1", 360, 640, false, false);
  auto comment = TRoleFactory::Create(7001, &view, QRect(0, 0, 360, 640));
  auto label = TRoleFactory::Create(1010, &view, QRect(0, 0, 360, 640));
  // Stops the test if either factory call came back empty, so the get() calls below never receive
  // a null from a failed creation.
  ASSERT_TRUE(comment && label);
  EXPECT_TRUE(TControlsUtils::IsDesignerControl(comment.get()));
  EXPECT_TRUE(TControlsUtils::IsControlWithoutEvents(comment.get()));
  EXPECT_FALSE(TControlsUtils::IsDesignerControl(label.get()));
  EXPECT_FALSE(TControlsUtils::IsControlWithoutEvents(label.get()));
  // The role-number overload agrees with the control overload for the same roles.
  EXPECT_TRUE(TControlsUtils::IsDesignerControl(7001));
  EXPECT_FALSE(TControlsUtils::IsDesignerControl(1010));
  EXPECT_EQ(TControlsUtils::ImageIndexByControl(label.get()), 33);
  // A null control gives -1, the same value as an unknown role.
  EXPECT_EQ(TControlsUtils::ImageIndexByControl(nullptr), -1);
}

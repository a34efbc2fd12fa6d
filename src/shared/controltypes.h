#pragma once
// The control role table: the integer kind of every built-in control, its palette data and the
// predicates over role codes. Plug-in kinds (20000, 20001) come from the plug-in registry.
#include "shared/graphicutils.h"

#include <QString>
#include <array>

namespace Mavorin::Shared {

namespace Roles {
constexpr int Container = 1001, Frame = 1002, Html = 1003, Progress = 1004, IFrame = 1005, Table = 1006,
              Image = 1007, Figure = 1008, Carousel = 1009, Label = 1010, Navbar = 1011;
constexpr int VideoPlayer = 2005, AudioPlayer = 2006;
constexpr int Push = 3001, Dropdown = 3002, ImagePush = 3003;
constexpr int TextInput = 4001, NumberInput = 4002, PasswordInput = 4003, SearchInput = 4004,
              EmailInput = 4005, ColorInput = 4006, PhoneInput = 4007, DateInput = 4008, TimeInput = 4009;
constexpr int File = 5001, Select = 5002, MultiSelect = 5003, Textarea = 5004, Checkbox = 5005,
              Switch = 5006, Range = 5007, Radio = 5008;
constexpr int Http = 6001, Timer = 6002, Websocket = 6003;
constexpr int Comment = 7001;
constexpr int PluginVisual = 20000, PluginNonVisual = 20001;
} // namespace Roles

struct TAppControlDef {
  int Role;
  const char *Name;
  int ImageIndex;
  int Category; // 1 Buttons, 2 Inputs, 3 Additional, 4 Non visuals, 5 Design, 6 Multimedia
};

class TControlTypes {
public:
  static constexpr int Count = 37;
  // The 37 rows in palette order (not sorted by role).
  static const std::array<TAppControlDef, Count> &Table();
  static QString CategoryCaption(int category);

  static QString RoleToControlName(int role);
  // Index of a built-in role's icon in the control-kind image list (the table's ImageIndex);
  // -1 for a number that is no built-in role.
  static int ImageIndexByControlRole(int role);
  // The HTML input type of a text-input role ("text" ... "time"); "" for other roles.
  static QString RoleToInputType(int role);
  static bool IsTextInputControl(int role);
  // Every text-input role but the colour input accepts ReadOnly.
  static bool TextInputAcceptReadOnly(int role);
  static bool IsNonVisualControl(int role);
  static bool IsNonInsideFrameControl(int role);
  static bool IsVisualControlWithoutStyle(int role);
  static bool IsContainerControl(int role);
  // Kinds that have no data object inside a container (the compile leaves them out there).
  static bool IsLeftOutOfContainers(int role);
  static bool IsKnownRole(int role); // a row of the table, or a plug-in role
  static TColor KindToBgColor(const QString &kind);
  static TColor KindToFgColor(const QString &kind);
};

} // namespace Mavorin::Shared

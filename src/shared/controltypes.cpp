/*
 * Holds the built-in control table and the lookups and predicates over role codes. Table() builds
 * a single static array of 37 rows in palette order, so RoleToControlName and
 * ImageIndexByControlRole scan it linearly and take the first row whose role matches. The other
 * predicates test role codes from Roles directly and never consult the table. KindToBgColor and
 * KindToFgColor map a style-kind word to colour values, with a fallback for words they do not
 * list.
 */
#include "shared/controltypes.h"

namespace Mavorin::Shared {

// The function-local static is built once, on the first call, and later calls return that same
// array. Rows follow the palette order, so Search (4004) comes after Time (4009).
const std::array<TAppControlDef, TControlTypes::Count> &TControlTypes::Table() {
  static const std::array<TAppControlDef, Count> rows = {{
      {3001, "Push", 2, 1},        {3002, "Dropdown", 27, 1},  {3003, "ImagePush", 35, 1},
      {4001, "Text", 4, 2},        {4002, "Number", 5, 2},     {4003, "Password", 6, 2},
      {4005, "Email", 8, 2},       {4006, "Color", 9, 2},      {4007, "Phone", 10, 2},
      {4008, "Date", 11, 2},       {4009, "Time", 36, 2},      {4004, "Search", 7, 2},
      {5001, "File", 12, 2},       {5002, "Select", 13, 2},    {5003, "MultiSelect", 14, 2},
      {5004, "Textarea", 15, 2},   {5008, "Radio", 28, 2},     {5005, "Checkbox", 16, 2},
      {5006, "Switch", 17, 2},     {5007, "Range", 18, 2},     {2005, "VideoPlayer", 23, 6},
      {2006, "AudioPlayer", 24, 6}, {1010, "Label", 33, 3},    {1007, "Image", 29, 3},
      {1008, "Figure", 30, 3},     {1009, "Carousel", 31, 3},  {1004, "Progress", 21, 3},
      {1003, "Html", 20, 3},       {1006, "Table", 26, 3},     {1001, "Container", 0, 3},
      {1011, "Navbar", 34, 3},     {1002, "Frame", 1, 3},      {1005, "IFrame", 25, 3},
      {6001, "Http", 3, 4},        {6002, "Timer", 19, 4},     {6003, "Websocket", 22, 4},
      {7001, "Comment", 32, 5},
  }};
  return rows;
}

// The numbers match TAppControlDef::Category, from 1 to 6; any other number gives an empty
// caption.
QString TControlTypes::CategoryCaption(int category) {
  switch (category) {
  case 1: return QStringLiteral("Buttons");
  case 2: return QStringLiteral("Inputs");
  case 3: return QStringLiteral("Additional");
  case 4: return QStringLiteral("Non visuals");
  case 5: return QStringLiteral("Design");
  case 6: return QStringLiteral("Multimedia");
  default: return QString();
  }
}

// The plug-in roles 20000 and 20001 have no row, so they give an empty name here. IsKnownRole
// therefore checks them separately.
QString TControlTypes::RoleToControlName(int role) {
  for (const auto &row : Table())
    if (row.Role == role)
      return QString::fromLatin1(row.Name);
  return QString();
}

int TControlTypes::ImageIndexByControlRole(int role) {
  for (const auto &row : Table())
    if (row.Role == role)
      return row.ImageIndex;
  return -1;
}

// PhoneInput maps to "tel", the HTML input type, not to the control's name.
QString TControlTypes::RoleToInputType(int role) {
  switch (role) {
  case Roles::TextInput: return QStringLiteral("text");
  case Roles::NumberInput: return QStringLiteral("number");
  case Roles::PasswordInput: return QStringLiteral("password");
  case Roles::SearchInput: return QStringLiteral("search");
  case Roles::EmailInput: return QStringLiteral("email");
  case Roles::ColorInput: return QStringLiteral("color");
  case Roles::PhoneInput: return QStringLiteral("tel");
  case Roles::DateInput: return QStringLiteral("date");
  case Roles::TimeInput: return QStringLiteral("time");
  default: return QString();
  }
}

// This range test relies on the text-input codes being contiguous from 4001 to 4009, which
// includes SearchInput (4004). A text-input role given a code outside that range would not count.
bool TControlTypes::IsTextInputControl(int role) {
  return role >= Roles::TextInput && role <= Roles::TimeInput;
}
bool TControlTypes::TextInputAcceptReadOnly(int role) {
  return IsTextInputControl(role) && role != Roles::ColorInput;
}
// Comment and PluginNonVisual count as non-visual here. IsLeftOutOfContainers uses the same set
// without Comment.
bool TControlTypes::IsNonVisualControl(int role) {
  return role == Roles::Http || role == Roles::Timer || role == Roles::Websocket ||
         role == Roles::Comment || role == Roles::PluginNonVisual;
}
// Frame is the one visual role added to the non-visual set.
bool TControlTypes::IsNonInsideFrameControl(int role) {
  return IsNonVisualControl(role) || role == Roles::Frame;
}
bool TControlTypes::IsVisualControlWithoutStyle(int role) { return role == Roles::Navbar; }
bool TControlTypes::IsContainerControl(int role) { return role == Roles::Container; }
bool TControlTypes::IsLeftOutOfContainers(int role) {
  return role == Roles::Http || role == Roles::Timer || role == Roles::Websocket ||
         role == Roles::PluginNonVisual;
}
// A role is known when it is a plug-in role or its table lookup gives a non-empty name.
bool TControlTypes::IsKnownRole(int role) {
  return role == Roles::PluginVisual || role == Roles::PluginNonVisual || !RoleToControlName(role).isEmpty();
}

// Any word not listed here, including "light" and the empty string, gets the final default value.
TColor TControlTypes::KindToBgColor(const QString &kind) {
  if (kind == QLatin1String("secondary")) return 10132122;
  if (kind == QLatin1String("primary")) return 16743168;
  if (kind == QLatin1String("success")) return 4564776;
  if (kind == QLatin1String("info")) return 12100119;
  if (kind == QLatin1String("warning")) return 508415;
  if (kind == QLatin1String("danger")) return 4535772;
  if (kind == QLatin1String("link")) return 16777215;
  if (kind == QLatin1String("dark")) return 0;
  return 15132390;
}

// Only "link", "light" and "warning" take black text; every other word, unknown ones included,
// takes white.
TColor TControlTypes::KindToFgColor(const QString &kind) {
  if (kind == QLatin1String("link") || kind == QLatin1String("light") || kind == QLatin1String("warning"))
    return clBlack;
  return clWhite;
}

} // namespace Mavorin::Shared

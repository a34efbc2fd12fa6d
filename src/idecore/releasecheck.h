#pragma once
// The new-release check's logic without the network: the update server's addresses, the release
// date read from the server's version text (the release history's rich text is read by
// rtfreader.h).
#include <QDate>
#include <QString>
#include <QUrl>

namespace Mavorin::IdeCore {

// The update server's resources.
inline constexpr const char *kVersionTextPath = "/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/Version.txt";
inline constexpr const char *kReleaseHistoryPath = "/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/History.rtf";
inline constexpr const char *kInstallerPath = "/Zorvat/Sites/Main/Views/Files/Mavorin32.exe";
// The environment variable that replaces the server's base address (tests use a local server).
inline constexpr const char *kUpdateServerVariable = "MAVORIN_UPDATE_SERVER";

// The address of `path` on the update server: the maker's site, or the base address of
// MAVORIN_UPDATE_SERVER. Only HTTPS, or plain HTTP to a loopback address; any other base gives
// an empty (invalid) address.
QUrl UpdateServerUrl(const char *path);

struct TReleaseDate {
  enum TKind { NoDate, Date, Invalid };
  TKind Kind = NoDate;
  QDate Value;   // for Date
  QString Error; // for Invalid (translated)
};

// The release date in the version text: the text after its first "(" with every ")" removed,
// read as month/day/year. No "(" or not three parts: NoDate (never newer); a part that is not an
// integer or an impossible date: Invalid.
TReleaseDate ParseReleaseDate(const QString &versionText);
// A release date strictly later than the build date is a new release.
bool IsNewRelease(const TReleaseDate &release, const QDate &buildDate);

} // namespace Mavorin::IdeCore

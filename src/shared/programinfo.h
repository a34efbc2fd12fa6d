#pragma once
// The program's identity, one copy for both programs and every file they write.
#include <QDate>

namespace Mavorin::Shared {

// The release's version text.
inline constexpr const char *kProgramVersion = "2021.41";
// The build date of this release (the new-release check compares the server's date with it).
inline constexpr int kProgramBuildYear = 2021, kProgramBuildMonth = 5, kProgramBuildDay = 10;
inline QDate ProgramBuildDate() { return QDate(kProgramBuildYear, kProgramBuildMonth, kProgramBuildDay); }
// The maker: its web site (the defaults of an app's AuthorUrl, the generator tag, the reports)
// and its mail address (the default of an app's AuthorEmail).
inline constexpr const char *kMakerUrl = "https://www.quenlix.com";
inline constexpr const char *kMakerEmail = "info@quenlix.com";

} // namespace Mavorin::Shared

#pragma once
// The program's own version, from the build.

#include <string>

namespace platform {

std::string ProgramVersion();   // "major.minor.patch"
int ProgramVersionMajor();
int ProgramVersionMinor();
int ProgramVersionPatch();
// The commit the build was configured at ("unknown" when not built from git).
std::string ProgramBuildId();
// The --version text of a program: "<program> <version> (build <id>)".
std::string VersionLine(const std::string& program);

} // namespace platform

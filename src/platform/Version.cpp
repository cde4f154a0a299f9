#include "platform/Version.h"

#include "platform/BuildVersion.h"

namespace platform {

int ProgramVersionMajor() { return MODUSCAN_VERSION_MAJOR; }
int ProgramVersionMinor() { return MODUSCAN_VERSION_MINOR; }
int ProgramVersionPatch() { return MODUSCAN_VERSION_PATCH; }

std::string ProgramVersion()
{
    return std::to_string(ProgramVersionMajor()) + "." + std::to_string(ProgramVersionMinor()) + "."
        + std::to_string(ProgramVersionPatch());
}

std::string ProgramBuildId() { return MODUSCAN_BUILD_ID; }

std::string VersionLine(const std::string& program)
{
    return program + " " + ProgramVersion() + " (build " + ProgramBuildId() + ")";
}

} // namespace platform

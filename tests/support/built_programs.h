#pragma once

#include <QString>

// Programs of this build that tests start, found in the build folder that CTest passes in
// VYX_TEST_BINARY_DIR.
inline QString builtProgram(const QString& pathInBuild)
{
    return qEnvironmentVariable("VYX_TEST_BINARY_DIR") + u'/' + pathInBuild;
}

// The stand-in for the suite's menu program (tools/launcher).
inline QString launcherProgram()
{
    return builtProgram(QStringLiteral("tools/launcher/vyx-launcher"));
}

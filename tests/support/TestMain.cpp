#include "platform/net/InetAddress.h"
#include "platform/net/NetPorts.h"

#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>

// Every test program shares this entry: a real QApplication (offscreen in ctest)
// so that windows, clipboard and events behave as in the programs.
int main(int argc, char** argv)
{
    // Qt keeps a closed file dialog's folder and history in the user's QtProject.conf. The
    // tests keep it nowhere (a folder that cannot be made: the write fails, unseen), so a run
    // leaves nothing in the runner's home folder and no test sees what another left.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, "/dev/null/tests-keep-no-settings");
    QApplication app(argc, argv);
    // No test may broadcast on the machine's own network: searches and address assignments
    // go to the loopback unless a test inside the network namespace (in-netns) says otherwise.
    SetBroadcastAddressForTesting(MakeInAddr(127, 0, 0, 1));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "tests/support/XServer.h"

XServer::XServer()
{
    // It writes the display number it took to the descriptor named, once it takes clients.
    process_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    QByteArray number;
    while (!number.endsWith('\n') && process_.waitForReadyRead(10000))
        number += process_.readAllStandardOutput();
    if (number.endsWith('\n'))
        display_ = std::string(":").append(number.trimmed().toStdString());
}

XServer::~XServer()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asked to end, it takes away its socket and lock file.
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

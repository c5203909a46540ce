#pragma once

#include "devicelink/TCommandGate.h"
#include "devicelink/TDeviceConnection.h"

#include <functional>

class IDeviceCommandContext;

// The device commands of the main window, which owns one of these and calls it from its
// handlers. It owns the connection TCP1 and the gate that holds off every other command
// while one runs; a command started while another runs does nothing.
class TDeviceCommands final {
public:
    explicit TDeviceCommands(IDeviceCommandContext& context);
    TDeviceCommands(const TDeviceCommands&) = delete;
    TDeviceCommands& operator=(const TDeviceCommands&) = delete;

    // Each command takes the condition that stops it early (the session's end, in the
    // programs; none: it runs to its end), as the commands' functions describe.
    // btnSend / mnuSend.
    void btnSendClick(const TStopCondition& stop = {});
    // btnReceive / mnuReceive / a device row dropped on the plate list.
    void btnReceiveClick(const TStopCondition& stop = {});
    // mnuHostInfo / popHostInfo.
    void mnuHostInfoClick(const TStopCondition& stop = {});

    TCommandGate& Gate() { return gate_; }
    TDeviceConnection& Connection() { return connection_; }

private:
    // Runs the command unless another one runs.
    void Run(const std::function<void()>& command);

    IDeviceCommandContext& context_;
    TCommandGate gate_;
    TDeviceConnection connection_;
};

/*
 * Reads a device's firmware version, list count, capacity and mode from the replies to QVE, QLS
 * and QTM, derives the free room and whether match-list mode is on, and formats that for the info
 * box. ShowDeviceInfo connects, asks, shows and disconnects, all under the stop condition.
 */
#include "devicelink/TDeviceInfo.h"

#include "devicelink/CommandMessage.h"
#include "devicelink/TDeviceConnection.h"
#include "platform/text/Format.h"
#include "platform/text/IntegerReading.h"
#include "platform/ui/Ui.h"

#include <algorithm>

namespace {

// The time-out of each query, in ms.
constexpr int kTimeout = 1000;

std::string Substring(const std::string& text, size_t first, size_t length)
{
    // Empty when first is past the end; substr clips length to what remains.
    return first < text.size() ? text.substr(first, length) : std::string();
}

}  // namespace

int32_t HexField(const std::string& text, size_t first, size_t length)
{
    // With the "$" prefix StrToIntDef reads hexadecimal, e.g. "0010" gives 16; empty or non-hex
    // text gives 0.
    std::string hex = "$";
    hex += Substring(text, first, length);
    return StrToIntDef(hex, 0);
}

TDeviceInfo ReadDeviceInfo(const std::string& qve, const std::string& qls, const std::string& qtm)
{
    TDeviceInfo info;
    info.VersionText = qve;
    // From the fourth character on, with dots removed, e.g. "abc1.10" gives "110" and so 110.
    std::string number = Substring(qve, 3, 99);
    number.erase(std::remove(number.begin(), number.end(), '.'), number.end());
    info.Version = StrToIntDef(number, 0);
    // The QLS reply holds the count in its first four characters and the capacity in the next
    // four, e.g. "00100200" gives count 16, capacity 512, free 496.
    info.Capacity = HexField(qls, 4, 4);
    info.Count = HexField(qls, 0, 4);
    info.Free = info.Capacity - info.Count;
    info.Mode = StrToIntDef(qtm, -1);
    // Mode 4 counts only from version 110; a mode of -1 enables neither.
    info.ListModeEnabled = info.Mode == 0 || (info.Mode == 4 && info.Version >= 110);
    return info;
}

bool GetDeviceInfo(TDeviceConnection& connection, TDeviceInfo& info)
{
    std::string qve, qls, qtm;
    // The && stops at the first cancelled query, so the later ones are not sent.
    const bool ok = connection.SendCommand("QVE", qve, kTimeout) &&
                    connection.SendCommand("QLS", qls, kTimeout) &&
                    connection.SendCommand("QTM", qtm, kTimeout);
    info = ok ? ReadDeviceInfo(qve, qls, qtm) : TDeviceInfo{};
    return ok;
}

std::string DeviceInfoText(const TDeviceInfo& info)
{
    std::string text = "Device info:\r\rFirmware version: " + info.VersionText + "\r";
    if (!info.ListModeEnabled)
        return text + "Match-list mode not enabled (check dip-switches)";
    text += info.Mode == 0 ? "Match-list mode enabled - " : "Match-list XL mode enabled - ";
    // A device that reports no capacity is shown as 0.0 % used rather than failing.
    const int32_t used = info.Count * 100;
    // E.g. count 16 of 512: 1600 / 512 = 3.125, shown as 3.1 %.
    const double percentage = info.Capacity != 0 ? static_cast<double>(used) / info.Capacity : 0.0;
    return text + Format("Used %d of %d (%.1f%%)", info.Count, info.Capacity, percentage);
}

void ShowDeviceInfo(TDeviceConnection& connection, const std::string& host,
                    const TStopCondition& stop)
{
    // Declared first, so it is destroyed last: the disconnect still runs under the stop condition.
    const TDeviceConnection::TStopWhen stopWhen(connection, stop);
    const bool connected = connection.ConnectDevice(host);
    // Made even when the connect returned false, so every return past this line disconnects.
    TDeviceConnection::TDisconnectOnExit disconnect(connection);
    TDeviceInfo info;
    const bool read = connected && GetDeviceInfo(connection, info);
    if (connection.Stopped())
        return;  // nobody is there to read it
    if (read)
        ShowCommandMessage(ui::MsgKind::Information, DeviceInfoText(info), ui::Buttons::OK);
    else
        ShowCommandMessage(ui::MsgKind::Error, "Error: failed to get device info", ui::Buttons::OK);
}

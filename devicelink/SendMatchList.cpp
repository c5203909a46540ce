/*
 * Uploads the match list to devices. For each selected host it connects, reads the device's info
 * and asks the user to confirm, then clears the device's list (CLS). It then sends the plates, one
 * command each for fewer than four or in transfer blocks otherwise, followed by the checked
 * special entries, and checks with QLS that the device holds as many plates as the list. Each step
 * stops at its first failure, and the connection is closed on every exit. The progress bar counts
 * plates across all the hosts.
 */
#include "devicelink/SendMatchList.h"

#include "devicelink/CommandMessage.h"
#include "devicelink/IDeviceCommandContext.h"
#include "devicelink/TDeviceConnection.h"
#include "devicelink/TDeviceInfo.h"
#include "devicelink/TProgressSteps.h"
#include "devicelink/TTransferBlock.h"
#include "platform/text/Format.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kTimeout = 1000;
// Lists of 1 to 3 plates go line by line, and 4 or more go as blocks.
constexpr int kLineModeLimit = 4;
// The byte that ends a block transfer.
constexpr uint8_t kEot = 0x04;

void TransmitFailed()
{
    ShowCommandMessage(ui::MsgKind::Error, "Error: transmit match-list failed", ui::Buttons::OK);
}

bool CheckDevice(IDeviceCommandContext& context, const TDeviceInfo& info, const std::string& host)
{
    const int plateCount = context.PlateCount();
    // One slot is kept for each checked NoRead and NoPlate entry: a capacity of 100 with both
    // checked leaves 98, so a list of 99 is refused.
    const int room = info.Capacity - (context.SpecialChecked(TSpecialEntry::NoRead) ? 1 : 0) -
                     (context.SpecialChecked(TSpecialEntry::NoPlate) ? 1 : 0);
    if (room < plateCount) {
        ShowCommandMessage(ui::MsgKind::Error,
                           Format("Host %s:\rMatch-list too long (max. %d plates)", host, room));
        return false;
    }
    // A device not in list mode can still be written once the warning is answered with OK.
    if (!info.ListModeEnabled &&
        ShowCommandMessage(
            ui::MsgKind::Warning,
            Format("Host %s:\rMatch-list mode not enabled (check dip-switches)", host),
            ui::Buttons::OKCancel) != ui::Result::OK)
        return false;
    // An empty device list needs no confirmation. Otherwise the text also states the difference: a
    // device holding 10 against a list of 12 adds "Added 2 plates."
    if (info.Count > 0) {
        std::string text = Format("Host %s:\rClick Yes to confirm overwrite match-list.", host);
        if (info.Count < plateCount)
            text += Format("\r\rAdded %d plates.", plateCount - info.Count);
        else if (info.Count > plateCount)
            text += Format("\r\rDelete %d plates !!!", info.Count - plateCount);
        if (ShowCommandMessage(ui::MsgKind::Confirmation, text, ui::Buttons::YesNo) !=
            ui::Result::Yes)
            return false;
    }
    return true;
}

bool SendLines(TDeviceConnection& connection, IDeviceCommandContext& context,
               TProgressSteps& progress)
{
    std::string reply;
    for (int row = 0; row < context.PlateCount(); ++row) {
        progress.Advance(1);
        ui::CurrentUi().ProcessMessages();
        const uint64_t frame = context.EncodeWiegand(context.IdNumberText(row));
        // A row whose frame is 0 or negative when read as signed is not sent.
        if (static_cast<int64_t>(frame) <= 0)
            continue;
        // Each plate goes as SLS<plate>=<frame>, the frame in hex padded to at least 12 digits.
        if (!connection.SendCommand(Format("SLS%s=%.12x", context.PlateText(row), frame), reply,
                                    kTimeout)) {
            TransmitFailed();
            return false;
        }
    }
    return true;
}

bool SendBlocks(TDeviceConnection& connection, IDeviceCommandContext& context,
                TProgressSteps& progress)
{
    bool ok = true;
    const int plateCount = context.PlateCount();
    // Block numbers count from 0, and each block is filled with up to kRecords rows. With
    // 2*kRecords+1 plates there are three blocks, the last holding a single record.
    for (int row = 0, number = 0; row < plateCount; ++number) {
        auto block = TTransferBlock::Make(number);
        for (int i = 0; i < TTransferBlock::kRecords && row < plateCount; ++i, ++row)
            block.SetRecord(i, context.PlateText(row),
                            context.EncodeWiegand(context.IdNumberText(row)));
        // Seal is called after the records are set, before the bytes are sent.
        block.Seal();
        if (!connection.SendBlock(block.Bytes(), sizeof block, kTimeout)) {
            TransmitFailed();
            ok = false;
            break;
        }
        // Progress moves by a whole block, whatever the number of records in it.
        progress.Advance(TTransferBlock::kRecords);
    }
    // The device closes its transfer on this byte, also after a failed block.
    connection.SendBlock(&kEot, 1, kTimeout);
    return ok;
}

bool SendSpecialEntries(TDeviceConnection& connection, IDeviceCommandContext& context)
{
    // NoMatch goes through its own SNF command; the other two are sent as list entries under fixed
    // names.
    static constexpr struct {
        TSpecialEntry entry;
        const char* format;
    } kSpecials[] = {
        {TSpecialEntry::NoMatch, "SNF%.12x"},
        {TSpecialEntry::NoRead, "SLSNOREAD=%.12x"},
        {TSpecialEntry::NoPlate, "SLSNOPLATE=%.12x"},
    };
    std::string reply;
    for (const auto& special : kSpecials) {
        // Unchecked entries are not sent at all.
        if (!context.SpecialChecked(special.entry))
            continue;
        const uint64_t frame = context.EncodeWiegand(context.SpecialText(special.entry));
        if (!connection.SendCommand(Format(special.format, frame), reply, kTimeout)) {
            TransmitFailed();
            return false;
        }
    }
    return true;
}

bool CheckCount(TDeviceConnection& connection, IDeviceCommandContext& context,
                const std::string& host)
{
    std::string reply;
    if (!connection.SendCommand("QLS", reply, kTimeout))
        return false;
    // The first four characters of the reply are read as hex, so "000C" means 12 stored plates.
    const int stored = HexField(reply, 0, 4);
    if (stored != context.PlateCount()) {
        // A QLS without an answer returns false with no message; a wrong count names both numbers.
        ShowCommandMessage(
            ui::MsgKind::Error,
            Format("Host %s:\rtransmit match-list failed (transferred %d of %d plates)", host,
                   stored, context.PlateCount()));
        return false;
    }
    return true;
}

}  // namespace

bool SendMatchList(TDeviceConnection& connection, IDeviceCommandContext& context,
                   TProgressSteps& progress, const std::string& host)
{
    const bool connected = connection.ConnectDevice(host);
    // The guard is created after ConnectDevice, so it also covers a connect that failed.
    TDeviceConnection::TDisconnectOnExit disconnect(connection);
    TDeviceInfo info;
    // All checks run before CLS, so a refused or cancelled device keeps its list.
    if (!connected || !GetDeviceInfo(connection, info) || !CheckDevice(context, info, host))
        return false;
    std::string reply;
    if (!connection.SendCommand("CLS", reply, kTimeout))
        return false;
    const int plateCount = context.PlateCount();
    // An empty list sends no plates, only the special entries.
    if (plateCount > 0 && plateCount < kLineModeLimit) {
        if (!SendLines(connection, context, progress))
            return false;
    } else if (plateCount >= kLineModeLimit) {
        if (!SendBlocks(connection, context, progress))
            return false;
    }
    // The count is checked only once the special entries are sent.
    return SendSpecialEntries(connection, context) && CheckCount(connection, context, host);
}

void SendMatchListToSelected(TDeviceConnection& connection, IDeviceCommandContext& context,
                             const TStopCondition& stop)
{
    ui::BusyCursor hourglass;
    const auto hosts = context.SelectedDeviceHosts();
    TProgressSteps progress(context);
    // The total is plates times hosts, since each host receives the whole list.
    progress.Start(context.PlateCount() * static_cast<int>(hosts.size()));
    // At the session's end the device under way gets its whole list, and no other is begun:
    // each device holds a whole list, and the end waits for one transfer at most.
    for (const auto& host : hosts)
        if (StopAsked(stop) || !SendMatchList(connection, context, progress, host))
            break;
}

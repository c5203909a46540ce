/*
 * Carries the exchange with one device over the TCP client, and writes each command, reply, block
 * and status text to the log sink behind a local time stamp. SendCommand and SendBlock each repeat
 * an attempt until it succeeds or the person leaves the failure box with Cancel, or Ignore for
 * commands. SendCommand also ends when the stop condition is asked. TStopWhen puts that condition
 * on both this object and the TCP client for as long as it lives, and Stopped reads it back.
 */
#include "devicelink/TDeviceConnection.h"

#include "devicelink/CommandMessage.h"
#include "platform/net/ESocketError.h"
#include "platform/net/NetPorts.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Ui.h"

#include <chrono>
#include <ctime>

namespace {

// Local hours, minutes, seconds and milliseconds, e.g. 09:05:07:042; the milliseconds are the
// count since the epoch modulo 1000, that is, the part of the current second.
std::string TimeStamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return Format("%.2d:%.2d:%.2d:%.3d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
}

// "> #" and each byte as "%.2x " would write it; a full list is 4,096 blocks of 260 bytes,
// so the digits are written directly.
std::string BlockLogText(const uint8_t* bytes, size_t count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "> #";
    // Three characters per byte after the prefix, e.g. 260 bytes take 3 + 780 characters.
    text.reserve(text.size() + 3 * count);
    for (size_t i = 0; i < count; ++i) {
        // High nibble first, in upper case, e.g. 0x3A gives "3A ".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
        text += ' ';
    }
    return text;
}

// Every byte not listed, including any that was actually received, gives "unexpected reply"; 0x00
// is also SendBlock's starting value, so a write or read that threw shows "no answer".
std::string BlockReason(uint8_t replyByte)
{
    switch (replyByte) {
    case 0x00:
        return "no answer";
    case 0x15:
        return "no acknowledge";
    case 0x19:
        return "memory full";
    default:
        return "unexpected reply";
    }
}

}  // namespace

TDeviceConnection::TDeviceConnection(LogSink log) : log_(std::move(log))
{
    // Only a starting value: SendCommand and SendBlock set their own time-out before each write.
    tcp_.SetReadTimeout(1000);
    tcp_.SetOnStatus(
        [this](TTcpClient::TStatus status, const std::string& text) { TCP1Status(status, text); });
}

void TDeviceConnection::LogLine(const std::string& text)
{
    log_(TimeStamp() + " " + text);
}

void TDeviceConnection::TCP1Status(TTcpClient::TStatus, const std::string& text)
{
    LogLine(text);
}

bool TDeviceConnection::ConnectDevice(const std::string& host)
{
    // An open connection is kept without changing its host or port; once the stop is asked,
    // nothing is begun and the result is whatever is connected.
    if (!tcp_.Connected() && !Stopped()) {
        tcp_.SetHost(Trim(host));
        tcp_.SetPort(DevicePort());
        try {
            tcp_.Connect();
        } catch (const ENetError&) {
            // A connect that failed because the stop was asked returns false instead of throwing.
            if (!Stopped())
                throw;
        }
    }
    return tcp_.Connected();
}

TDeviceConnection::TStopWhen::TStopWhen(TDeviceConnection& connection, TStopCondition stop)
    : connection_(connection)
{
    // stop_ serves Stopped(), and the client's copy ends waits inside its reads.
    connection_.stop_ = stop;
    connection_.tcp_.SetStopWhen(std::move(stop));
}

TDeviceConnection::TStopWhen::~TStopWhen()
{
    // Both are cleared, so a later command without a TStopWhen runs to its end.
    connection_.stop_ = {};
    connection_.tcp_.SetStopWhen({});
}

bool TDeviceConnection::Stopped() const
{
    return StopAsked(stop_);
}

void TDeviceConnection::DisconnectDevice()
{
    tcp_.Disconnect();
}

bool TDeviceConnection::SendCommand(const std::string& command, std::string& reply, int timeout)
{
    // Each pass is one attempt; Retry in the box comes back here.
    for (;;) {
        reply.clear();
        if (Stopped()) {
            lastEnd_ = TCommandEnd::Stopped;
            return false;
        }
        LogLine("> " + command);
        try {
            tcp_.SetReadTimeout(timeout);
            tcp_.Write(command + "\r\n");
            // Bounds the whole attempt, not each read: a 1000 ms time-out gives 10 s for all lines
            // read.
            const auto deadline = TTcpClient::Clock::now() +
                                  std::chrono::milliseconds(timeout) * kAttemptDeadlineFactor;
            for (;;) {
                const auto line = tcp_.ReadLn(kMaxLineLength, deadline);
                reply = line.text;
                LogLine("< " + reply);
                // The echo may stand anywhere in the line; it and all before it are dropped, e.g.
                // command "QLS" and line "QLS00100200" give "00100200". Lines without it are
                // logged and skipped.
                if (const size_t echo = reply.find(command); echo != std::string::npos) {
                    reply.erase(0, echo + command.size());
                    lastEnd_ = TCommandEnd::Echo;
                    return true;
                }
                // A timed-out read without the echo still succeeds, with reply keeping that read's
                // text.
                if (line.timedOut) {
                    lastEnd_ = TCommandEnd::TimedOut;
                    return true;
                }
            }
        } catch (const ENetError&) {
            // The error's own text is not shown: the box names what was last received.
        }
        // The check at the top then records Stopped and returns false.
        if (Stopped())
            continue;  // to the end above, without a box
        // With at most one character received, the box shows a fixed text instead; that text stays
        // in reply after Ignore.
        if (reply.size() <= 1)
            reply = "no acknowledge received";
        lastEnd_ = TCommandEnd::Failed;
        const auto answer = ShowCommandMessage(ui::MsgKind::Error,
                                               Format("Error: communication failure (%s)", reply),
                                               ui::Buttons::CancelRetryIgnore);
        // Any other answer (Retry) loops.
        if (answer == ui::Result::Cancel)
            return false;
        if (answer == ui::Result::Ignore)
            return true;
    }
}

bool TDeviceConnection::SendBlock(const uint8_t* bytes, size_t count, int timeout)
{
    // Built once and logged again on each Retry.
    const std::string logText = BlockLogText(bytes, count);
    const std::string_view data(reinterpret_cast<const char*>(bytes), count);
    for (;;) {
        LogLine(logText);
        // Reset on each attempt, so a throw before the read shows "no answer".
        uint8_t replyByte = 0x00;
        try {
            tcp_.SetReadTimeout(timeout);
            tcp_.Write(data);
            replyByte = tcp_.ReadByte();
            LogLine(Format("< #%.2x", replyByte));
            // Any other received byte falls through to the box with its reason.
            if (replyByte == 0x06)
                return true;
        } catch (const ENetError&) {
        }
        const auto answer = ShowCommandMessage(
            ui::MsgKind::Error, "Error: communication failure: " + BlockReason(replyByte),
            ui::Buttons::CancelRetry);
        // There is no stop check here: after a failure only Cancel leaves.
        if (answer == ui::Result::Cancel)
            return false;
    }
}

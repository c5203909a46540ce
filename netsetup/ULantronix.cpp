/*
 * A dialog that serves as a plain terminal to a network module over telnet, echoing each sent line
 * as "> " and each received chunk or status text as a log line in the memo. OpenTerminal connects
 * and then shows the dialog modally; the connection lasts only as long as the modal run. The free
 * functions either start the system's ping or telnet programs for a host, showing the system's
 * error when that fails, or open this terminal on the device port.
 */
#include "netsetup/ULantronix.h"

#include "platform/net/NetPorts.h"
#include "platform/shell/ShellExecute.h"
#include "platform/text/Cp1252.h"
#include "platform/text/LogLines.h"
#include "platform/text/TextCase.h"
#include "platform/toolkit/LogMemo.h"
#include "platform/toolkit/TAlign.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageText.h"
#include "platform/ui/Ui.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The port the external telnet program is pointed at; the in-window terminal uses DevicePort
// instead.
constexpr uint16_t kTelnetConfigPort = 9999;

// Disconnects on every path out of the terminal session.
class TerminalSession final {
public:
    explicit TerminalSession(TTelnetClient& telnet) : telnet_(telnet) {}
    // Runs when ShowModal returns or throws, so no connection outlives the modal window.
    ~TerminalSession() { telnet_.Disconnect(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

private:
    TTelnetClient& telnet_;
};

}  // namespace

TFormLantronix::TFormLantronix(QWidget* parent)
    : QDialog(parent), PanelTop(new QWidget(this)), Edit1(new QLineEdit(PanelTop)),
      btnSend(new QPushButton(ToQString("Send"), PanelTop)), Memo1(new QPlainTextEdit(this))
{
    setObjectName("FormLantronix");
    PanelTop->setObjectName("PanelTop");
    Edit1->setObjectName("Edit1");
    btnSend->setObjectName("btnSend");
    Memo1->setObjectName("Memo1");

    setSizeGripEnabled(true);
    resize(601, 480);

    SetAlign(PanelTop, TAlign::alTop);
    SetHeight(PanelTop, 40);
    SetAlign(Memo1, TAlign::alClient);
    SetBounds(Edit1, 8, 8, 488, 24);
    SetBounds(btnSend, 504, 7, 81, 26);
    // The input line stretches with the window; the button keeps to the right edge.
    SetAnchors(Edit1, akLeft | akTop | akRight);
    SetAnchors(btnSend, akTop | akRight);
    btnSend->setDefault(true);

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(courier);
    SetUpLogMemo(*Memo1);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Telnet1.SetTerminalType("dumb");
    Telnet1.SetOnStatus(ui::Guarded(
        [this](TTcpClient::TStatus, const std::string& text) { OnStatusChange(text); }));
    Telnet1.SetOnDataAvailable(
        ui::Guarded([this](const std::string& data) { OnReceiveData(data); }));
    connect(btnSend, &QPushButton::clicked, this, ui::Guarded([this] { btnSendClick(); }));

    FormCreate();
}

TFormLantronix::~TFormLantronix()
{
    // The handlers are cleared before the disconnect, so nothing said while disconnecting reaches
    // this form as it is destroyed.
    Telnet1.SetOnStatus({});
    Telnet1.SetOnDataAvailable({});
    Telnet1.Disconnect();
}

void TFormLantronix::FormCreate()
{
    Config.DeviceCount = 0;
    setWindowTitle(ui::ApplicationTitle());
}

void TFormLantronix::keyPressEvent(QKeyEvent* e)
{
    // The window has no cancel button: Esc does not close it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormLantronix::OpenTerminal(const std::string& host, uint16_t port)
{
    // Drops any earlier connection before the new host and port are set.
    Telnet1.Disconnect();
    TerminalSession session(Telnet1);
    Telnet1.SetHost(host);
    Telnet1.SetPort(port);
    Telnet1.Connect();
    // Blocks until the window closes.
    ui::CurrentUi().ShowModal(*this);
}

void TFormLantronix::btnSendClick()
{
    // For example, " ip 1 " becomes "IP 1". The converted, upper-cased and trimmed text is both
    // sent and logged.
    const std::string text = Trim(UpperCaseAscii(ToCp1252(Edit1->text())));
    // The sent line stays selected, so the next typing replaces it.
    Edit1->selectAll();
    Telnet1.SendLine(text);
    AddLogLine("> " + text);
}

void TFormLantronix::OnReceiveData(const std::string& data)
{
    AddLogLine("< " + Trim(data));
}

void TFormLantronix::OnStatusChange(const std::string& text)
{
    AddLogLine(text);
}

void TFormLantronix::AddLogLine(const std::string& entry)
{
    std::string lines;
    AppendLogLines(lines, entry);
    lines.pop_back();
    AppendToLog(*Memo1, ToQString(lines));
}

void RunPing(QWidget* owner, const std::string& host)
{
    // A result of 32 or less counts as failure, and the system's last error text is shown.
    if (ShellExecute(owner, "open", "ping.exe", host) <= 32)
        ui::ShowMessage(ui::MsgKind::Error, LastErrorMessage());
}

void RunTelnet(QWidget* owner, const std::string& host)
{
    if (ShellExecute(owner, "open", "telnet.exe ",
                     host + " " + std::to_string(kTelnetConfigPort)) <= 32)
        ui::ShowMessage(ui::MsgKind::Error,
                        "Error: failed to execute telnet.exe\r" + LastErrorMessage());
}

void RunTerminal(TFormLantronix& form, const std::string& host)
{
    form.OpenTerminal(host, DevicePort());
}

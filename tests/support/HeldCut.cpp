#include "tests/support/HeldCut.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// One byte with room for one descriptor beside it, as the socket passes descriptors.
struct TRightsMessage {
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    char byte = 0;
    iovec data{&byte, 1};
    msghdr message{};

    TRightsMessage()
    {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
    }
    TRightsMessage(const TRightsMessage&) = delete;
    TRightsMessage& operator=(const TRightsMessage&) = delete;
};

}  // namespace

HeldCut::HeldCut(std::uint64_t length, std::chrono::milliseconds hold)
    : length_(length), hold_(hold)
{
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_);
}

HeldCut::~HeldCut()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (const int fd : {sockets_[0], sockets_[1], listener_})
        if (fd >= 0)
            ::close(fd);
}

void HeldCut::Trap() const
{
    const auto low = static_cast<std::uint32_t>(length_);
    const auto high = static_cast<std::uint32_t>(length_ >> 32);
    constexpr std::uint32_t kLengthAt = offsetof(seccomp_data, args) + sizeof(std::uint64_t);
    // ftruncate(fd, length) is handed to the watcher; all else passes (as does everything on
    // another kind of machine than x86-64, where WaitUntilHeld then fails the test).
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 7),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ftruncate, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kLengthAt),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, low, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kLengthAt + 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, high, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const int listener = static_cast<int>(
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
    if (listener < 0)
        return;
    // The listener goes to the watcher as a descriptor of its own.
    TRightsMessage passed;
    cmsghdr* rights = CMSG_FIRSTHDR(&passed.message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &listener, sizeof(int));
    ::sendmsg(sockets_[1], &passed.message, MSG_NOSIGNAL);
    ::close(listener);
}

void HeldCut::Watch()
{
    TRightsMessage passed;
    pollfd ready{sockets_[0], POLLIN, 0};
    if (::poll(&ready, 1, 0) != 1 || ::recvmsg(sockets_[0], &passed.message, 0) != 1)
        return;  // no trap: the program runs unheld, and WaitUntilHeld says so
    std::memcpy(&listener_, CMSG_DATA(CMSG_FIRSTHDR(&passed.message)), sizeof(int));
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd notified{listener_, POLLIN, 0};
            if (::poll(&notified, 1, 50) != 1)
                continue;
            if (notified.revents & (POLLHUP | POLLERR))
                return;  // the program has ended
            seccomp_notif request{};
            if (::ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
                continue;
            if (!held_.exchange(true))
                for (auto until = std::chrono::steady_clock::now() + hold_;
                     !stop_ && std::chrono::steady_clock::now() < until;)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            seccomp_notif_resp answer{};
            answer.id = request.id;
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &answer);
        }
    });
}

bool HeldCut::WaitUntilHeld() const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!held_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return held_;
}

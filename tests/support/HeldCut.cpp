/*
 * Delays one ftruncate to a fixed length in the programs this process starts. It does so with a
 * seccomp filter whose user notifications a detached thread answers. The first HeldCut installs
 * the filter and starts that thread; every HeldCut then arms a hold in the shared TTrap, and its
 * destructor disarms it. The watcher makes the first trapped cut after arming sleep for the hold
 * and lets every later one go on at once, and WaitUntilHeld polls the flag it sets.
 */
#include "tests/support/HeldCut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The process's one trap: its length, and the hold asked for now (none: each cut goes on at
// once).
struct TTrap {
    // Zero until the trap is set; the filter matches this one length only.
    std::uint64_t length = 0;
    // The seccomp listener descriptor, or negative when the filter could not be installed.
    int listener = -1;
    // Milliseconds to hold the next cut; negative means no hold.
    std::atomic<long long> holdMs{-1};
    // Set by the watcher when it takes the cut it holds, and cleared again by each new HeldCut.
    std::atomic<bool> held{false};
};

int SetTrap(std::uint64_t length)
{
    const auto low = static_cast<std::uint32_t>(length);
    const auto high = static_cast<std::uint32_t>(length >> 32);
    // Offset of the second argument, the length; on x86-64 its low 32 bits come first and the high
    // 32 bits four bytes on, so 0x100000010 gives low 0x10 and high 1.
    constexpr std::uint32_t kLengthAt = offsetof(seccomp_data, args) + sizeof(std::uint64_t);
    // ftruncate(fd, length) is handed to the watcher; all else passes.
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
    // Each mismatch jumps to the final ALLOW, so only an ftruncate whose two length halves both
    // match reaches the notification.
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    // Without no-new-privileges an unprivileged process may not install a filter; the result is
    // the listener descriptor or -1, which the constructor keeps as it is.
    return static_cast<int>(
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

// Answers each trapped cut for the rest of the process: the first one while a hold is asked
// for waits for it, every other one goes on at once.
void Watch(TTrap& trap)
{
    for (;;) {
        pollfd notified{trap.listener, POLLIN, 0};
        // Ends the thread when poll fails or the listener reports a hang-up or an error.
        if (::poll(&notified, 1, -1) != 1 || (notified.revents & (POLLHUP | POLLERR)))
            return;
        seccomp_notif request{};
        // A failed receive, as when the trapped caller has gone, is skipped.
        if (::ioctl(trap.listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
            continue;
        const long long holdMs = trap.holdMs;
        // The exchange lets only one cut per arming find held false and wait; held is set before
        // the sleep, so WaitUntilHeld sees it during the hold.
        if (holdMs >= 0 && !trap.held.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        seccomp_notif_resp answer{};
        answer.id = request.id;
        // CONTINUE lets the kernel run the ftruncate as if it had not been trapped.
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(trap.listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

TTrap& TheTrap()
{
    // Shared by every HeldCut and the watcher thread, and constructed on first use.
    static TTrap trap;
    return trap;
}

}  // namespace

HeldCut::HeldCut(std::uint64_t length, std::chrono::milliseconds hold)
{
    TTrap& trap = TheTrap();
    // Only the first HeldCut installs the filter and starts the watcher; later ones just re-arm
    // the hold.
    if (trap.length == 0) {
        trap.length = length;
        trap.listener = SetTrap(length);
        if (trap.listener >= 0)
            std::thread(Watch, std::ref(trap)).detach();
    }
    EXPECT_EQ(trap.length, length) << "one length of cut a process";
    // held is cleared before the hold is stored, so a cut that reads the new hold also finds held
    // cleared.
    trap.held = false;
    trap.holdMs = hold.count();
}

HeldCut::~HeldCut()
{
    // Later cuts go on at once, but a cut already sleeping keeps its full hold.
    TheTrap().holdMs = -1;
}

bool HeldCut::WaitUntilHeld() const
{
    const TTrap& trap = TheTrap();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Checks every 5 ms for up to 60 s, and gives up at once when there is no listener.
    while (trap.listener >= 0 && !trap.held && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return trap.held;
}

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// A real program's write made slow where its file holds all the new bytes and is not yet cut
// to them: its first cut of a file to `length` bytes (ftruncate) is held at the system call
// for `hold`, then goes on (seccomp's user notification, the trap set up in the program's
// process before it starts, handled here). The window in which a second writer of the same
// file would write into the first is then seconds wide.
class HeldCut final {
public:
    HeldCut(std::uint64_t length, std::chrono::milliseconds hold);
    ~HeldCut();
    HeldCut(const HeldCut&) = delete;
    HeldCut& operator=(const HeldCut&) = delete;

    // In the program's process between fork and exec: only calls safe there.
    void Trap() const;
    // Here, once the program has started: takes over the trap and holds the first cut.
    void Watch();
    // False when the program has not come to its cut within the time-out.
    bool WaitUntilHeld() const;

private:
    std::uint64_t length_;
    std::chrono::milliseconds hold_;
    int sockets_[2] = {-1, -1};
    int listener_ = -1;
    std::atomic<bool> held_{false}, stop_{false};
    std::thread thread_;
};

#pragma once

#include <chrono>
#include <cstdint>

// A real program's write made slow where its file holds all the new bytes and is not yet cut
// to them: while a HeldCut lives, the first cut of a file to `length` bytes (ftruncate) by a
// program this process starts is held at the system call for `hold`, then goes on. The
// window in which a second writer of the same file would write into the first is then
// seconds wide. The trap (seccomp's user notification, for one length a process) is set in
// this process and inherited by every program it starts from then on, never in the child
// between fork and exec, which QProcess may run on a small stack: a test that holds a cut
// runs in a child of its own (RunInChildTest).
class HeldCut final {
public:
    HeldCut(std::uint64_t length, std::chrono::milliseconds hold);
    ~HeldCut();
    HeldCut(const HeldCut&) = delete;
    HeldCut& operator=(const HeldCut&) = delete;

    // False when no program has come to the cut within the time-out, or where the trap could
    // not be set (not x86-64, or the kernel refuses it).
    bool WaitUntilHeld() const;
};

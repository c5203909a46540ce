#pragma once

#include <chrono>

// How long a write waits for another program's write of the same file to end: far beyond a
// write of these files (a full list is about a megabyte, fsynced twice), yet a small part of
// the 90 seconds a session manager gives the programs at a log-out. A program that holds the
// file longer is taken to hang, and the write is refused rather than the exit held forever.
inline constexpr std::chrono::seconds kFileLockWait{10};
// A refused write gives kFileLocked then.

// Holds the open file (open for writing) against every other writer of it, under any of its
// names, until fd's last copy closes: an open-file-description lock over the whole file, so
// no other open or close of the file in this process lets it go. Waits until deadline while
// another holds it: 0, or ETIMEDOUT where it is held still. A file system that keeps no locks
// is written without (0): a lock is a help there, never a condition.
int LockFile(int fd, std::chrono::steady_clock::time_point deadline);

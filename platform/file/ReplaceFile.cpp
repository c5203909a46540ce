#include "platform/file/ReplaceFile.h"

#include "platform/signals/EndSignals.h"
#include "platform/file/FileCalls.h"
#include "platform/file/FileErrors.h"
#include "platform/file/FileLock.h"
#include "platform/file/InPlaceWrite.h"
#include "platform/file/PermissionCopy.h"
#include "platform/file/TemporaryFile.h"
#include "platform/file/WritePlan.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Through a temporary file renamed over the target; false, with nothing changed, where the
// new file could not be given all of the old one's permissions: the caller then writes in
// place rather than open the file wider or shut anybody out.
bool ReplaceThroughTemporaryFile(const std::string& fileName, const TFileWritePlan& plan,
                                 const std::string& bytes)
{
    TemporaryFile temporary(plan.target, plan.exists);
    if (temporary.Error())
        ThrowCreateError(fileName, ErrorText(temporary.Error()));
    FileDescriptor& fd = temporary.Descriptor();
    if (plan.exists && !CarryPermissions(plan.target, plan.old, fd.get()))
        return false;
    const bool written = WriteWholeFile(fd.get(), bytes);
    // Writing has the system clear the set-id bits where the process lacks CAP_FSETID; the
    // mode is given again before the new file takes the old one's place.
    if (written && plan.exists && !GiveModeBack(fd.get(), plan.old.st_mode))
        return false;
    if (::close(fd.release()) != 0 || !written)
        ThrowWriteError();
    if (const int error = temporary.RenameTo(plan.target))
        ThrowCreateError(fileName, ErrorText(error));
    return true;
}

// The plan of the write, which the file-size limit lets reach length bytes: it counts the new
// content only, however long the old file is.
TFileWritePlan PlanWriteOf(const std::string& fileName, std::uint64_t length)
{
    TFileWritePlan plan = PlanFileWrite(fileName);
    if (const int refusal = FileSizeRefusal(length))
        ThrowCreateError(fileName, ErrorText(refusal));
    return plan;
}

// The plan of the write, with the file it is of held (open read-write) against every other
// writer from before its first byte until it is whole: two programs that end together write
// it one after the other, never into each other. Where the other replaced the file while this
// one waited, the file now under the name is held and planned for, so the later write lands
// on it whole. No file yet: nothing is held (held -1), since the rename makes one whole at once.
TFileWritePlan PlanHeldWrite(const std::string& fileName, std::uint64_t length,
                             FileDescriptor& held)
{
    const auto deadline = std::chrono::steady_clock::now() + kFileLockWait;
    for (;;) {
        TFileWritePlan plan = PlanWriteOf(fileName, length);
        struct stat now {};
        if (!plan.exists || (held.get() >= 0 && ::fstat(held.get(), &now) == 0 &&
                             now.st_dev == plan.old.st_dev && now.st_ino == plan.old.st_ino))
            return plan;
        held.reset(::open(plan.target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (held.get() < 0 && errno != ENOENT)
            ThrowCreateError(fileName, ErrorText(errno));
        if (held.get() >= 0 && LockFile(held.get(), deadline) != 0)
            ThrowCreateError(fileName, kFileLocked);
    }
}

}  // namespace

void CheckFileWritable(const std::string& fileName, std::uint64_t length)
{
    const TFileWritePlan plan = PlanWriteOf(fileName, length);
    if (plan.inPlace)
        if (const std::string refusal = InPlaceRoomRefusal(plan, length); !refusal.empty())
            ThrowCreateError(fileName, refusal);
}

void WriteFileReplacing(const std::string& fileName, const std::string& bytes, TKeptCopy* kept)
{
    const EndSignalsHeld signalsHeld;
    FileDescriptor held(-1);
    const TFileWritePlan plan = PlanHeldWrite(fileName, bytes.size(), held);
    if (!plan.inPlace && ReplaceThroughTemporaryFile(fileName, plan, bytes))
        return;
    WriteInPlace(fileName, plan, held, bytes, kept);
}

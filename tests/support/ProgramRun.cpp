/*
 * Runs one program from a test folder through QProcess, set up as a TStart describes, and uses
 * inotify to watch which files of the folder it reads. The constructor links the program into the
 * folder, starts the watch, then sets the environment, signals, file-size limit and closed
 * descriptors before it starts the process. WaitUntilRead, Signal and WaitForEnd then drive the
 * program, and ExitCode, EndingSignal, Errors and Ending report on it after the end. Standard
 * error is appended to errors_ at each read, because each read drains QProcess's buffer.
 */
#include "tests/support/ProgramRun.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Far beyond a start-up or an exit of these programs, also under the sanitizers.
constexpr int kTimeoutMs = 60000;

}  // namespace

std::string ProgramRun::TStart::Shown() const
{
    std::string shown = display.empty() ? "offscreen" : "on " + display;
    for (int fd : closedFiles)
        shown.append(" ").append(std::to_string(fd)).append(">&-");
    if (errorsToClosedPipe)
        shown += " 2>&1 | (closed)";
    if (noRuntimeFolder)
        shown += ", no runtime folder";
    return shown;
}

ProgramRun::TStart ProgramRun::WithFileSizeLimit(rlim_t fileSizeLimit)
{
    TStart start;
    start.fileSizeLimit = fileSizeLimit;
    return start;
}

std::vector<ProgramRun::TStart> ProgramRun::StartsWithoutErrorOutput(rlim_t fileSizeLimit,
                                                                     const std::string& display)
{
    // Gives six starts in all: a closed pipe with no runtime folder, offscreen; descriptor 2
    // closed on the display with no runtime folder; then, with the runtime folder, the closed sets
    // {2}, {0,1,2}, {0} and {1}.
    TStart start = WithFileSizeLimit(fileSizeLimit);
    start.errorsToClosedPipe = true;
    start.noRuntimeFolder = true;
    std::vector<TStart> starts{start};
    start.errorsToClosedPipe = false;
    start.display = display;
    start.closedFiles = {2};
    starts.push_back(start);
    start.noRuntimeFolder = false;
    for (const auto& closed : std::vector<std::vector<int>>{{2}, {0, 1, 2}, {0}, {1}}) {
        start.closedFiles = closed;
        starts.push_back(start);
    }
    return starts;
}

ProgramRun::ProgramRun(const std::string& programFile, const std::string& folder,
                       const TStart& start)
    : closedFiles_(start.closedFiles)
{
    const fs::path program = fs::path(folder) / fs::path(programFile).filename();
    // A second program in the folder starts from the same file.
    std::error_code linked;
    // An existing file is kept, so linked stays clear and nothing is copied; only a failed link
    // falls back to a copy.
    if (!fs::exists(program))
        fs::create_hard_link(programFile, program, linked);
    if (linked)
        fs::copy_file(programFile, program);
    // The watch exists before the start so that no read is missed; IN_CLOSE_NOWRITE reports a file
    // closed without having been written.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch_, folder.c_str(), IN_CLOSE_NOWRITE);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (start.display.empty()) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("DISPLAY", QString::fromStdString(start.display));
    }
    if (start.noRuntimeFolder)
        environment.remove("XDG_RUNTIME_DIR");
    else
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeFolder_.path()));
    process_.setProcessEnvironment(environment);
    process_.setProgram(QString::fromStdString(program.string()));
    process_.setWorkingDirectory(QString::fromStdString(folder));
    // The child opens the write end anew by its /dev/fd path, and both ends are closed after the
    // start, so the program's standard error is a pipe with no reader.
    int errorPipe[2] = {-1, -1};
    if (start.errorsToClosedPipe) {
        if (::pipe2(errorPipe, O_CLOEXEC) != 0)
            ADD_FAILURE() << "no pipe for the standard error";
        process_.setStandardErrorFile(QString("/dev/fd/%1").arg(errorPipe[1]));
    }
    process_.setChildProcessModifier([start] {
        // Only what is safe between fork and exec.
        for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGXFSZ, SIGPIPE})
            ::signal(signo, SIG_DFL);
        for (int signo : start.ignoredSignals)
            ::signal(signo, SIG_IGN);
        // Clears any signal mask inherited from the test runner.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard limit stays as inherited.
        limit.rlim_cur = start.fileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int fd : start.closedFiles)
            ::close(fd);
    });
    process_.start();
    process_.waitForStarted(kTimeoutMs);
    // The reader goes before the program has written anything.
    for (int end : errorPipe)
        if (end >= 0)
            ::close(end);
}

ProgramRun::~ProgramRun()
{
    // A program still running is killed and waited for, so none outlives its ProgramRun.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kTimeoutMs);
    }
    ::close(watch_);
}

bool ProgramRun::WaitUntilRead(const std::string& name)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
        alignas(inotify_event) std::array<char, 4096> buffer{};
        ssize_t length = 0;
        // The descriptor is non-blocking, so this drains every queued event; each event takes
        // sizeof(inotify_event) plus len bytes of name.
        while ((length = ::read(watch_, buffer.data(), buffer.size())) > 0)
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // len is zero for events on the folder itself, which carry no name.
                if (event->len > 0 && name == event->name)
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // waitForFinished(0) lets QProcess notice an exit that has already happened.
        if (left.count() <= 0 || process_.state() == QProcess::NotRunning ||
            process_.waitForFinished(0))
            return false;
        // Waits a little at a time, so a program that ends meanwhile is noticed.
        pollfd ready{watch_, POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}

void ProgramRun::SignalOnceRead(const std::string& name, int signo)
{
    // A failed ASSERT returns from this method, so no signal goes to a program that never read the
    // file.
    ASSERT_TRUE(WaitUntilRead(name)) << Ending();
    for (int fd : closedFiles_)
        EXPECT_EQ(OpenFile(fd), "/dev/null") << fd;
    Signal(signo);
    ASSERT_TRUE(WaitForEnd()) << Ending();
}

void ProgramRun::Signal(int signo)
{
    ::kill(static_cast<pid_t>(process_.processId()), signo);
}

bool ProgramRun::WaitForEnd()
{
    const bool ended = process_.waitForFinished(kTimeoutMs);
    errors_ += process_.readAllStandardError().toStdString();
    return ended;
}

int ProgramRun::ExitCode() const
{
    // An end by a signal gives -1, whatever exitCode holds.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int ProgramRun::EndingSignal() const
{
    // A program ended by a signal leaves that signal's number as its exit code.
    return process_.exitStatus() == QProcess::CrashExit ? process_.exitCode() : 0;
}

std::string ProgramRun::OpenFile(int fd) const
{
    std::error_code closed;
    // With the error_code overload a closed descriptor gives an empty path instead of an
    // exception.
    return fs::read_symlink("/proc/" + std::to_string(process_.processId()) + "/fd/" +
                                std::to_string(fd),
                            closed)
        .string();
}

std::string ProgramRun::Errors()
{
    // readAllStandardError drains what is buffered, so each read is appended to what WaitForEnd
    // already kept.
    errors_ += process_.readAllStandardError().toStdString();
    return errors_;
}

std::string ProgramRun::Ending()
{
    return "exit code " + std::to_string(ExitCode()) + ", ended by signal " +
           std::to_string(EndingSignal()) + "\n" + Errors();
}

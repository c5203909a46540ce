#pragma once

#include <QProcess>

#include <string>

// A real X server of the test's own (Xvfb, on a display number it picks itself), for what
// only a real window system shows; none where Xvfb is not installed.
class XServer final {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when no server runs.
    const std::string& Display() const { return display_; }

private:
    QProcess process_;
    std::string display_;
};

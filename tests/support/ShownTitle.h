#pragma once

#include <QString>

class QWidget;

// The title the window system shows for window: Qt's platform windows (X11, and Windows)
// append the application's display name, where one was set, to every title that does not
// already end with it. Offscreen nothing is appended, so tests read it here.
QString ShownTitle(const QWidget& window);

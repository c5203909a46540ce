#pragma once

#include <QString>

namespace ui {

// The system writes line breaks in its messages as "\r" (and "\r\n" in socket errors);
// a box shows each as one line break, so "\r\r" leaves a blank line.
QString MessageDisplayText(const QString& text);

// The application's title: the main window's caption and the title of every box. Kept
// here and not as Qt's display name, which the platform would append to every window's
// title ("Import — Tavrin List").
void SetApplicationTitle(const QString& title);
// The program's name where no title was set.
QString ApplicationTitle();

}  // namespace ui

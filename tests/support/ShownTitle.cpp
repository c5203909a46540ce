#include "tests/support/ShownTitle.h"

#include <QGuiApplication>
#include <QWidget>

QString ShownTitle(const QWidget& window)
{
    const QString title = window.windowTitle();
    // Without a display name of its own the application's name stands in for it.
    const QString displayName = QGuiApplication::applicationDisplayName();
    if (displayName == QCoreApplication::applicationName() || title.endsWith(displayName))
        return title.isEmpty() ? QCoreApplication::applicationName() : title;
    return title.isEmpty() ? displayName : title + QString::fromUtf8(" \u2014 ") + displayName;
}

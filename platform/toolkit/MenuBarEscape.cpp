#include "platform/toolkit/MenuBarEscape.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

class TMenuEscapeFilter final : public QObject {
public:
    explicit TMenuEscapeFilter(QMenuBar& bar) : QObject(&bar), bar_(&bar) {}

    void Watch(QMenu& menu)
    {
        menu.installEventFilter(this);
        // The control the keyboard goes back to; when the bar itself had it (Alt, then an
        // arrow key), the bar knows the control from before.
        connect(&menu, &QMenu::aboutToShow, this, [this] {
            QWidget* control = bar_->window()->focusWidget();
            owner_ = control == bar_ ? nullptr : control;
        });
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape) {
            // After the menu's own Escape, which leaves the bar in keyboard mode: the bar's
            // Escape ends that mode.
            QMetaObject::invokeMethod(
                this, [this] { LeaveMenuBar(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void LeaveMenuBar()
    {
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &leave);
        if (owner_ && bar_->window()->focusWidget() != owner_)
            owner_->setFocus(Qt::MenuBarFocusReason);
    }

    QMenuBar* bar_;
    QPointer<QWidget> owner_;
    Q_DISABLE_COPY_MOVE(TMenuEscapeFilter)
};

}  // namespace

void ReturnKeyboardOnMenuEscape(QMenuBar& bar)
{
    auto* filter = new TMenuEscapeFilter(bar);
    for (QAction* title : bar.actions())
        if (QMenu* menu = title->menu())
            filter->Watch(*menu);
}

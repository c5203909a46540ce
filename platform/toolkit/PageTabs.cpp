#include "platform/toolkit/PageTabs.h"

#include <QTabBar>
#include <QTabWidget>

void SetTabVisible(QTabWidget& pages, int index, bool visible)
{
    // Qt's keys and wheel skip disabled tabs only, not hidden ones. The tab is disabled on
    // the bar alone: the page's own controls stay enabled for when it is shown again.
    pages.setTabVisible(index, visible);
    pages.tabBar()->setTabEnabled(index, visible);
}

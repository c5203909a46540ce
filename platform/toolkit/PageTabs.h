#pragma once

class QTabWidget;

// Shows or hides the tab of page `index`. A hidden tab is out of the person's reach: the
// arrow keys on the tab bar, Ctrl+Tab and the wheel pass over it as over no tab at all,
// while the program may still bring its page forward.
void SetTabVisible(QTabWidget& pages, int index, bool visible);

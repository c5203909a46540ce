#pragma once

class QMenuBar;

// A menu of the bar closed by Escape hands the keyboard straight back to the control that
// had it, as a menu closed by a click does: Qt would keep the bar's keyboard mode, so the
// next key (Delete in a list) went to the bar. Covers the menus the bar has now.
void ReturnKeyboardOnMenuEscape(QMenuBar& bar);

#pragma once
// Where a window first appears.
class QWidget;

// The window is centred on the screen of its parent (the primary screen
// without one) the first time it is shown; later it stays where the
// operator put it. A window larger than the screen keeps its title bar on it.
void CentreOnFirstShow(QWidget *window);

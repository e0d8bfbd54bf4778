#pragma once

class QDialog;

namespace tolvane {

// Shows `box` with no owner and without disabling any other window, and waits
// in a local loop until it is finished (or the quit message ends every loop).
// The program's other windows keep working meanwhile, so their callbacks can
// run inside this wait; nested waits return last in, first out.
// True when the box was accepted.
bool show_and_wait(QDialog& box);

}  // namespace tolvane

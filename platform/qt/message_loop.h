#pragma once

class QObject;
class QEvent;

namespace tolvane {

// One queued message of the thread: an event on its way to its receiver.
struct PlatformMessage {
    QObject* receiver = nullptr;
    QEvent* event = nullptr;
};

// Offered every message before it is dispatched; true when it consumed it.
using PretranslateFunction = bool (*)(const PlatformMessage& message);

// Runs the thread's message loop until the quit message arrives and returns
// the value it carries. Qt fetches and dispatches the messages itself; each
// one is first offered to `pretranslate`, and only what that leaves reaches
// its receiver. Closing the last window does not end the loop: only the quit
// message does. Boxes waiting inside a turn of the loop keep dispatching the
// same way.
int run_message_loop(PretranslateFunction pretranslate);

// Ends the running loop, and every box waiting inside it, with `exit_value`.
void post_quit_message(int exit_value);

}  // namespace tolvane

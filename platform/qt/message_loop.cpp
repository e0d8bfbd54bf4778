/*
 * Runs Qt's event loop with a filter on the application object, which hands an event and its
 * receiver to the caller's function before delivery. The filter lives on the stack of
 * run_message_loop, so it is installed just before the loop and removed after it.
 */
#include "platform/qt/message_loop.h"

#include <QApplication>
#include <QObject>
#include <QCoreApplication>
#include <QGuiApplication>

namespace tolvane {
namespace {

class PretranslateFilter final : public QObject {
public:
    explicit PretranslateFilter(PretranslateFunction pretranslate) : pretranslate_(pretranslate) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // True stops the event here; without a function every event passes on to its receiver.
        return pretranslate_ != nullptr && pretranslate_(PlatformMessage{receiver, event});
    }

private:
    PretranslateFunction pretranslate_;
};

}  // namespace

int run_message_loop(PretranslateFunction pretranslate) {
    PretranslateFilter filter(pretranslate);
    QCoreApplication::instance()->installEventFilter(&filter);
    const bool quit_on_last_window = QGuiApplication::quitOnLastWindowClosed();
    // This setting belongs to the whole application, so the earlier value is put back once the
    // loop ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const int exit_value = QApplication::exec();

    QGuiApplication::setQuitOnLastWindowClosed(quit_on_last_window);
    QCoreApplication::instance()->removeEventFilter(&filter);
    return exit_value;
}

void post_quit_message(int exit_value) { QCoreApplication::exit(exit_value); }

}  // namespace tolvane

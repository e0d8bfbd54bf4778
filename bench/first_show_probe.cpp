/*
 * An event filter on the whole application waits for the first paint event of a top-level widget,
 * lets it through, and queues a zero timer that prints the clock and exits.
 */
#include "bench/first_show_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <QObject>

namespace tolvane::bench {
namespace {

class FirstShowProbe final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!armed_ || event->type() != QEvent::Paint || widget == nullptr || !widget->isWindow()) {
            return false;
        }
        // Other paints can arrive before the timer fires; disarming here keeps them from queuing a
        // second one.
        armed_ = false;
        // Leaves once the paint has been done and handed to the screen.
        QTimer::singleShot(0, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-show-ns %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            // _Exit skips the usual stdio flush, so a line buffered for a pipe would be lost
            // without this.
            std::fflush(stdout);
            std::_Exit(0);
        });
        return false;
    }

private:
    bool armed_ = true;
};

}  // namespace

void install_first_show_probe() {
    // Static because Qt does not own event filters: the probe must outlive this call. The
    // application object must already exist.
    static FirstShowProbe probe;
    QCoreApplication::instance()->installEventFilter(&probe);
}

}  // namespace tolvane::bench

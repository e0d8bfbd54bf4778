#include <QApplication>
#include <gtest/gtest.h>

#include "platform/qt/runtime_folder.h"
#include "qt/program_identity.h"

#ifdef TOLVANE_LSAN_SUPPRESSIONS
// The leak checker asks for this at start-up: the lines of qt_leaks.supp.
extern "C" const char* __lsan_default_suppressions() { return TOLVANE_LSAN_SUPPRESSIONS; }
#endif

// Widgets need the application object before any test runs. Without a
// platform chosen by the caller the tests draw off screen.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tolvane::provide_runtime_folder();
    QApplication application(argc, argv);
    tolvane::apply_program_identity();
    return RUN_ALL_TESTS();
}

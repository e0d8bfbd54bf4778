// The dialog layer's own operations, without the program around them.
#include "qt/dialog_layer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>

#include "app/control_ids.h"
#include "qt/dialog_window.h"
#include "app/dialog_view.h"

namespace tolvane {
namespace {

// A global, because the callback is a plain function with nowhere to carry a test's own data. A
// test that uses it clears it first.
std::vector<std::pair<CallbackKind, bool>> notifications;  // kind, window visible then

void note_dialog_event(DialogRecord& record, int, CallbackKind kind) {
    // The view is held under another type; if it is null or no widget, the window counts as not
    // visible.
    auto* window = dynamic_cast<QWidget*>(record.view.get());
    notifications.emplace_back(kind, window != nullptr && window->isVisible());
}

TEST(DialogLayer, CreatesTheWindowTellsTheDialogOnceAndReleasesIt) {
    notifications.clear();
    DialogRecord record;
    ASSERT_TRUE(dialog_load(IDD_MAIN, record));
    // Set after loading, which leaves the callbacks null, and before showing, which already sends
    // `created`.
    dialog_set_callback(record, IDD_MAIN, note_dialog_event);
    ASSERT_TRUE(dialog_show_modeless(record, ShowCommand::normal));
    ASSERT_NE(record.view, nullptr);
    // Exactly one call, made while the window is still hidden, so a dialog can fill its fields
    // before they are seen.
    EXPECT_EQ(notifications, (std::vector<std::pair<CallbackKind, bool>>{{CallbackKind::created, false}}));
    // A QPointer turns null when its object is deleted, which lets the checks below tell a hidden
    // window from a deleted one.
    const QPointer<DialogWindow> window = dynamic_cast<DialogWindow*>(record.view.get());
    EXPECT_TRUE(window->isVisible());

    // Outside a callback a text shows at once, without its trailing blanks.
    EXPECT_TRUE(dialog_set_text(record, IDC_KOC, "  250   "));
    // Only the blanks at the end go; the two in front stay.
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->control_widget(IDC_KOC))->text(), "  250");
    EXPECT_FALSE(dialog_set_text(record, 4242, "x"));

    // "exit" takes the window off the screen; the record still owns it until
    // it is released, and nothing else deletes it.
    dialog_command(record, IDC_EXIT, CallbackKind::clicked);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(notifications.back(), (std::pair<CallbackKind, bool>{CallbackKind::destroyed, false}));
    // Carries out any deletion put off with deleteLater, so a window scheduled for it would be
    // gone at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.isNull());

    dialog_release(record);
    // Null with no event processing in between: release deletes the window at once.
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(record.controls.empty());
    EXPECT_EQ(record.view, nullptr);
}

TEST(DialogLayer, ShowsNothingForATemplateItCannotFind) {
    DialogRecord record;
    ASSERT_TRUE(dialog_load(IDD_MAIN, record));
    // Loading found the template in the program's own table; showing looks it up again, here in an
    // empty one, and fails without making a view.
    EXPECT_FALSE(dialog_show_modeless(record, ShowCommand::normal, TemplateTable{}));
    EXPECT_EQ(record.view, nullptr);
    dialog_release(record);
}

TEST(DialogLayer, LeavesKeysAloneWhenNoDialogIsActive) {
    QLineEdit other;
    other.show();
    // Another window has to be active, or the test would not show that its keys are left alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // False means that the key was not used up and goes on to its own widget.
    EXPECT_FALSE(dialog_pretranslate(PlatformMessage{&other, &tab}));
    EXPECT_FALSE(dialog_pretranslate(PlatformMessage{&other, &escape}));
}

}  // namespace
}  // namespace tolvane

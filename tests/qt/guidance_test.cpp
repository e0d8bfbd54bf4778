// The guidance box, and the dialog staying usable while boxes wait.
#include "app/dialog_program.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

#include "app/control_ids.h"
#include "platform/qt/message_box.h"
#include "tests/qt/ui_test_support.h"
#include "qt/dialog_window.h"

namespace tolvane {
namespace {

using test::click;
using test::record_text;
using test::run_program_with;
using test::shown_text;
using test::when_box_appears;

// GoogleTest builds a new fixture for each test, so the directory object is made before the
// program runs and outlives it.
class GuidanceBox : public ::testing::Test {
protected:
    test::InTemporaryDirectory directory;
};

TEST_F(GuidanceBox, ShowsTheThreeLinesAndLeavesTheFieldsAlone) {
    const int status = run_program_with([](DialogWindow& dialog) {
        // The click gives the field the focus before the keys are sent.
        QTest::mouseClick(dialog.control_widget(IDC_KOC), Qt::LeftButton);
        QTest::keyClicks(dialog.control_widget(IDC_KOC), "250");
        QString text;
        QString caption;
        // This and the next flag start at the opposite of what is expected, so the checks fail if
        // the box never appears.
        bool owned = true;
        bool blocks_others = true;
        // Has to be set up before the click on the guidance button, which returns only once the
        // box is closed.
        when_box_appears<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            caption = box.windowTitle();
            owned = box.parentWidget() != nullptr;
            // Both are asked, so a box that blocks just its own window would be caught too.
            blocks_others = box.isModal() || box.windowModality() != Qt::NonModal;
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_TRUE(dialog.isEnabled());
            box.button(QMessageBox::Ok)->click();
        });
        click(dialog, IDC_GUIDANCE);
        EXPECT_EQ(text.toStdString(),
                  "Use maximum labeled rate and maximum number of applications per year.\n"
                  "If Koc has more than 3 fold variation,use lowest Koc; otherwise use median Koc.\n"
                  "If there are less than 4 metabolism values, use the mean metabolism half life; "
                  "otherwise, use the median half life.");
        EXPECT_EQ(caption, "TREMALDI Input Guidance");
        EXPECT_FALSE(owned);
        EXPECT_FALSE(blocks_others);
        // The typed value is still in the record after the box has closed, and the output file
        // still has its name from the start.
        EXPECT_EQ(record_text(dialog, IDC_KOC), "250");
        EXPECT_EQ(record_text(dialog, IDC_OUTPUT_FILE), "tolvane_output.txt");
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(status, 0);
}

// Each step adds to `order`, so the final list proves the nesting: the inner box opens and closes
// entirely within the life of the outer one.
TEST_F(GuidanceBox, LetsTheDialogRunAnotherCallbackWhileItWaits) {
    run_program_with([](DialogWindow& dialog) {
        std::vector<QString> order;
        when_box_appears<QMessageBox>([&](QMessageBox& outer) {
            // The dialog still works: "run" with empty fields answers at once.
            click(dialog, IDC_RUN);
            // Noted while the outer box is still open; the result "bad input" shows that the run
            // callback really finished.
            order.push_back("run:" + shown_text(dialog, IDC_RESULT));
            // A second guidance box nests inside the first and returns first.
            when_box_appears<QMessageBox>([&](QMessageBox& inner) {
                order.push_back("inner open");
                inner.button(QMessageBox::Ok)->click();
            });
            // Comes back only when the inner box is closed, though the outer one is still waiting
            // further up the call stack.
            click(dialog, IDC_GUIDANCE);
            order.push_back("inner closed");
            EXPECT_TRUE(outer.isVisible());
            outer.button(QMessageBox::Ok)->click();
        });
        click(dialog, IDC_GUIDANCE);
        order.push_back("outer closed");
        EXPECT_EQ(order,
                  (std::vector<QString>{"run:bad input", "inner open", "inner closed", "outer closed"}));
    });
}

TEST_F(GuidanceBox, ExitWhileABoxWaitsEndsTheProgramWithStatusZero) {
    const int status = run_program_with([](DialogWindow& dialog) {
        // The box is never answered. Exit has to end its waiting as well, or the click below would
        // not return.
        when_box_appears<QMessageBox>([&](QMessageBox&) { click(dialog, IDC_EXIT); });
        click(dialog, IDC_GUIDANCE);
    });
    EXPECT_EQ(status, 0);
    // No dialog window may remain once the program has returned.
    EXPECT_EQ(test::find_dialog_window(), nullptr);
}

TEST(FatalErrorBox, IsAStopBoxModalToTheWholeProgram) {
    // The checks in the handler run only if a box appears; this flag makes a missing box a
    // failure.
    bool seen = false;
    when_box_appears<QMessageBox>([&](QMessageBox& box) {
        seen = true;
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box.windowTitle(), "tolvane3 - Fatal Error");
        // The two bytes c3 a9 are one letter in UTF-8, so the box has to decode the text as UTF-8
        // and not byte by byte.
        EXPECT_EQ(box.text(), QString::fromUtf8("cannot open /tmp/caf\xc3\xa9/x.txt"));
        box.button(QMessageBox::Ok)->click();
    });
    fatal_error_box("tolvane3 - Fatal Error", "cannot open /tmp/caf\xc3\xa9/x.txt");
    EXPECT_TRUE(seen);
}

// The fatal box's text is the run-time error exactly, CR LF and all, as a
// screen reader reads it (the accessible text of its label) and as Ctrl+C
// copies it; only the drawing wraps, so that the box stays inside the screen
// for a short name, for a name as long as a path may be, and for one long
// name component.
TEST(FatalErrorBox, KeepsItsExactTextAndFitsTheScreen) {
    std::string path = "/tmp";
    // Each round adds 21 characters and the current length in digits: 4 grows to 26, then 49, and
    // the last round goes from 982 to 1006. The pieces contain blanks, where a line can wrap.
    while (path.size() < 1000) {
        path += "/reports of compound " + std::to_string(path.size());
    }
    // 255 letters in a row give no blank to wrap at, which is the harder case for the width.
    const std::string long_component = "/tmp/" + std::string(255, 'n') + "/x.txt";
    for (const std::string& name : {std::string("/tmp/out.txt"), path, long_component}) {
        const QString message = QString::fromStdString(
            "tolvane3 run-time error: severe (29): file not found, unit 10, file " + name + "\r\n");
        bool seen = false;
        when_box_appears<QMessageBox>([&](QMessageBox& box) {
            seen = true;
            // The frame's size and place are settled only once the window is really on the screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
                << box.frameGeometry().width() << "x" << box.frameGeometry().height();
            EXPECT_EQ(box.text(), message);
            // The name that Qt itself gives to the text label inside a QMessageBox.
            auto* label = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            QAccessibleInterface* read_out = QAccessible::queryAccessibleInterface(label);
            ASSERT_NE(read_out, nullptr);
            EXPECT_EQ(read_out->text(QAccessible::Name), message);
            // Emptied first, so that text copied in an earlier round cannot pass for this one.
            QApplication::clipboard()->clear();
            QTest::keySequence(&box, QKeySequence::Copy);
            // The message alone is expected, without the box's title or button names.
            EXPECT_EQ(QApplication::clipboard()->text(), message);
            box.button(QMessageBox::Ok)->click();
        });
        // Blocks until the handler presses OK, so `seen` is settled when it returns.
        fatal_error_box("tolvane3 - Fatal Error", message.toStdString());
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace tolvane

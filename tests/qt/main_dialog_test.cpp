// The main dialog on the screen: start-up, keyboard, texts, shut-down.
#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "platform/qt/message_box.h"
#include "tests/qt/ui_test_support.h"
#include "app/dialog_program.h"
#include "app/dialog_record.h"
#include "input/field_text.h"
#include "platform/qt/show_command.h"
#include "app/dialog_template.h"
#include "qt/dialog_window.h"
#include "qt/qt_dialog_platform.h"

namespace tolvane {
namespace {

using test::click;
using test::focused_id;
using test::record_text;
using test::run_program_with;
using test::shown_text;

// Runs the dialog program on Qt and drives it with simulated keys, clicks, pastes and
// accessibility calls, then compares what the widgets show with what the dialog's record holds.
// The MainDialog tests hand run_program_with a lambda that works on the live window; the program
// has ended when that call returns, so exit status, report file and leftover windows are checked
// after it. The start-up failure tests call run_dialog_program directly with altered templates. A
// handler for a message box has to be registered before the step that opens the box, because that
// step does not return until the box is closed.
constexpr int input_fields[] = {IDC_CHEMICAL, IDC_RATE, IDC_APPLICATIONS, IDC_KOC, IDC_HALF_LIFE, IDC_RESULT};

class MainDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this is set up before the body and
    // torn down after it. The Run test reads its report under a bare relative name and expects a
    // single block there, so output must not carry over between tests.
    test::InTemporaryDirectory directory;
};

TEST_F(MainDialog, StartsWithTheDefaultOutputNameAndEmptyFields) {
    const int status = run_program_with([](DialogWindow& dialog) {
        EXPECT_EQ(shown_text(dialog, IDC_OUTPUT_FILE), "tolvane_output.txt");
        EXPECT_EQ(record_text(dialog, IDC_OUTPUT_FILE), "tolvane_output.txt");
        // Widget and record are checked separately, since a text could be right on the screen and
        // wrong in the record, or the other way round.
        for (int id : input_fields) {
            EXPECT_EQ(shown_text(dialog, id), "") << id;
            EXPECT_EQ(record_text(dialog, id), "") << id;
        }
        EXPECT_EQ(dialog.windowTitle(), "Tolvane 2.3");
        EXPECT_FALSE(dialog.windowIcon().isNull());
        // value(0) gives an invalid QSize when the icon has no sizes, so that case fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(dialog.windowIcon().availableSizes().value(0), QSize(32, 32));
        EXPECT_FALSE(dialog.isModal());
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        // A caption bar without system menu, close, minimize or maximize box.
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        // Its own taskbar entry: an ordinary top-level window, not a transient dialog.
        EXPECT_EQ(dialog.windowType(), Qt::Window);
        // The four hints are joined before the test, so a single one of them being set is enough
        // to fail it.
        EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Qt turns autoDefault on for push buttons inside a QDialog, and Enter pressed in a field
        // would then click one of them. Both properties have to be off for Enter to do nothing
        // outside a button.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
            EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        }
        EXPECT_EQ(focused_id(dialog), IDC_OUTPUT_BROWSE);
        // The result field accepts typing although the program writes to it; a later test types
        // into it.
        EXPECT_FALSE(qobject_cast<QLineEdit*>(dialog.control_widget(IDC_RESULT))->isReadOnly());
    });
    EXPECT_EQ(status, 0);
}

// Dialog units measured here from the dialog's font, independently of the
// program's conversion: a horizontal unit is a quarter of the average width
// of the 52 letters (rounded to whole pixels), a vertical unit an eighth of
// the font's height; positions and sizes are rounded to the nearest pixel.
struct MeasuredUnits {
    // Pixels per average letter and per font height. They are doubles so that the divisions by 4
    // and 8 keep their fractions until lround.
    double cx;
    double cy;
    // lround takes halves away from zero: 242 units at cx 7 are 423.5 pixels and become 424.
    // Integer division would give 423.
    int x(int units) const { return static_cast<int>(std::lround(units * cx / 4.0)); }
    // At cy 13, 191 units are 310.375 pixels and become 310.
    int y(int units) const { return static_cast<int>(std::lround(units * cy / 8.0)); }
};

MeasuredUnits measure_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const double letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average is rounded before it is scaled, which changes the outcome: an average of 6.6
    // becomes 7, and 242 units then span 424 pixels instead of 399.
    return MeasuredUnits{std::round(letters / 52.0), static_cast<double>(metrics.height())};
}

TEST_F(MainDialog, PlacesEveryControlInPixelsOfItsFontsDialogUnits) {
    run_program_with([](DialogWindow& dialog) {
        // The template's font: 8 points of the sans-serif face standing in for it.
        EXPECT_EQ(dialog.font().pointSize(), 8);
        const MeasuredUnits units = measure_units(dialog.font());
        // With a zero width the expected rectangles would collapse and the comparisons would mean
        // nothing, so the lambda stops here.
        ASSERT_GT(units.cx, 0);
        // DejaVu Sans at 8 points on a 96-dpi screen, worked by hand: 7 by 13 pixels.
        if (dialog.logicalDpiY() == 96 && QFontInfo(dialog.font()).family() == "DejaVu Sans") {
            // These fixed numbers check measure_units itself. The comparisons further down use its
            // result on the expected side, so they rely on it being right.
            EXPECT_EQ(units.cx, 7);
            EXPECT_EQ(units.cy, 13);
            EXPECT_EQ(dialog.size(), QSize(424, 310));
            EXPECT_EQ(dialog.pos(), QPoint(70, 65));
            // In dialog units this is 20, 120, 95 and 24. The width, for example, is 95 * 7 / 4 =
            // 166.25, rounded to 166.
            EXPECT_EQ(dialog.control_widget(IDC_RUN)->geometry(), QRect(35, 195, 166, 39));
        }
        EXPECT_EQ(dialog.size(), QSize(units.x(242), units.y(191)));
        EXPECT_EQ(dialog.pos(), QPoint(units.x(40), units.y(40)));
        const auto& controls = dialog.dialog_template().controls;
        // Widgets are matched to template entries by index, so control_widgets() has to keep the
        // template's order.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const TemplateControl& c = controls[i];
            // Position and size are rounded separately, not derived from rounded edges. At cx 7 a
            // control at 2 units, 2 wide, gets x 4 and width 4 (3.5 each), so it ends at 8
            // although 4 units are 7 pixels.
            EXPECT_EQ(dialog.control_widgets()[i]->geometry(),
                      QRect(units.x(c.x), units.y(c.y), units.x(c.width), units.y(c.height)))
                << "control #" << i + 1;
        }
        // Every label's text fits inside its rectangle.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    });
}

TEST_F(MainDialog, GivesEachFieldItsLabelsTextAsAccessibleName) {
    const std::pair<int, const char*> names[] = {
        {IDC_OUTPUT_FILE, "output file"},
        {IDC_CHEMICAL, "chemical name"},
        {IDC_RATE, "application rate (lb/acre)"},
        {IDC_APPLICATIONS, "number of applications"},
        {IDC_KOC, "Koc (mL/g)"},
        {IDC_HALF_LIFE, "soil metabolism halflife (days)"},
        {IDC_RESULT, "Groundwater Concentration (ppb)"},
    };
    // The names follow the controls, not their places in the template.
    DialogTemplate reordered = *find_template(program_templates(), IDD_MAIN);
    // Reversing swaps the neighbours of each control, so a name taken from whatever stands just
    // before a field would now be wrong. The list is a copy; the program's own templates stay as
    // they are.
    std::reverse(reordered.controls.begin(), reordered.controls.end());
    for (const TemplateTable& templates : {program_templates(), TemplateTable{reordered}}) {
        // The whole program is run once per table, because the names belong to the widgets of one
        // running dialog.
        run_program_with(
            [&](DialogWindow& dialog) {
                for (const auto& [id, name] : names) {
                    EXPECT_EQ(dialog.control_widget(id)->accessibleName(), name) << id;
                }
            },
            ShowCommand::normal, templates);
    }
}

TEST_F(MainDialog, TabAndShiftTabFollowTheTemplatesTabStops) {
    const int tab_order[] = {IDC_OUTPUT_BROWSE, IDC_OUTPUT_FILE, IDC_CHEMICAL, IDC_RATE,     IDC_APPLICATIONS,
                             IDC_KOC,           IDC_HALF_LIFE,   IDC_RUN,      IDC_GUIDANCE, IDC_EXIT};
    run_program_with([&](DialogWindow& dialog) {
        // Without an active window QApplication::focusWidget() is null and the key presses below
        // would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(focused_id(dialog), tab_order[0]);
        // The loop runs one step past the last index so that the modulo covers the wrap: at i = 10
        // the expected entry is 10 % 10 = 0, the browse button again.
        for (std::size_t i = 1; i <= std::size(tab_order); ++i) {
            // The focused widget is looked up again for each key, since the previous key has moved
            // the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(focused_id(dialog), tab_order[i % std::size(tab_order)]) << "Tab #" << i;
        }
        // The focus is back on entry 0, so the first Shift+Tab wraps to entry 9, Exit, and the
        // last one (i = 1) returns to entry 0. Counting down to 1 and indexing with i - 1 keeps
        // the unsigned counter from passing below zero.
        for (std::size_t i = std::size(tab_order); i >= 1; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focused_id(dialog), tab_order[i - 1]) << "Shift+Tab to #" << i - 1;
        }
        // Tabbing into a field selects its text, ready to be typed over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.control_widget(IDC_OUTPUT_FILE))->selectedText(),
                  "tolvane_output.txt");
        // The result field has no tab stop, but a click gives it the focus and
        // Tab goes on from there to the first tab stop.
        QTest::mouseClick(dialog.control_widget(IDC_RESULT), Qt::LeftButton);
        EXPECT_EQ(focused_id(dialog), IDC_RESULT);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused_id(dialog), IDC_OUTPUT_BROWSE);
    });
}

TEST_F(MainDialog, ArrowKeysMoveFromAButtonButMoveTheCaretInAField) {
    run_program_with([](DialogWindow& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.control_widget(IDC_EXIT)->setFocus();
        // The first ten controls form one group; moving wraps inside it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Exit is the last stop and the browse button the first, so this step is the wrap
        // forwards; the Up that follows is the wrap backwards.
        EXPECT_EQ(focused_id(dialog), IDC_OUTPUT_BROWSE);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(focused_id(dialog), IDC_EXIT);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(focused_id(dialog), IDC_GUIDANCE);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(focused_id(dialog), IDC_RUN);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Left and Up both go to the previous control, and from Run that is a text field. Once the
        // focus is there, the arrows belong to the field.
        EXPECT_EQ(focused_id(dialog), IDC_HALF_LIFE);

        auto* field = qobject_cast<QLineEdit*>(dialog.control_widget(IDC_HALF_LIFE));
        QTest::keyClicks(field, "45.5");
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        EXPECT_EQ(focused_id(dialog), IDC_HALF_LIFE);
        // Typing "45.5" leaves the caret at 4, and two Left presses bring it to 2.
        EXPECT_EQ(field->cursorPosition(), 2);
        // Down has nothing to do in a single-line field, yet it must not be passed on as a move to
        // the next control.
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_EQ(focused_id(dialog), IDC_HALF_LIFE);
    });
}

TEST_F(MainDialog, TypedTextReachesTheRecordAtOnce) {
    run_program_with([](DialogWindow& dialog) {
        auto* chemical = dialog.control_widget(IDC_CHEMICAL);
        QTest::mouseClick(chemical, Qt::LeftButton);
        QTest::keyClicks(chemical, "compound A");
        EXPECT_EQ(record_text(dialog, IDC_CHEMICAL), "compound A");
        // A text longer than the field scrolls inside it; nothing is cut.
        const std::string long_name(300, 'x');
        QTest::keyClicks(chemical, QString::fromStdString(long_name));
        FieldText field;
        dialog_get_text(dialog.record(), IDC_CHEMICAL, field);
        // The typed text has 10 + 300 = 310 characters. Reading it through FieldText yields the
        // first 256: the 10 of "compound A" and 246 of the x's.
        EXPECT_EQ(std::string(field.view()), ("compound A" + long_name).substr(0, 256));
        // The record itself keeps all 310; the cut happens when the text is read into a FieldText.
        EXPECT_EQ(find_control(dialog.record(), IDC_CHEMICAL)->text.size(), 310u);
        // Characters outside ASCII travel as Windows-1252 bytes.
        auto* rate = dialog.control_widget(IDC_RESULT);
        QTest::mouseClick(rate, Qt::LeftButton);
        test::type_text(rate, QString::fromUtf8("\xc2\xb5g \xe2\x82\xac"));
        // The micro sign is byte B5 and the euro sign byte 80, so the multi-byte UTF-8 sequences
        // typed above each end up as one byte.
        EXPECT_EQ(record_text(dialog, IDC_RESULT), "\xb5g \x80");
    });
}

// Binary mode keeps the CR LF pairs that the callers search for. A file that cannot be opened
// gives an empty string, so a search for expected text then fails.
std::string file_contents(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// What a screen reader, dictation or switch access puts into a field: the
// field's editable-text interface, not key presses.
void edit_through_accessibility(DialogWindow& dialog, int id, const QString& text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog.control_widget(id));
    // A fatal assertion leaves only this helper; the calling test carries on and its own checks
    // then fail too.
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QAccessibleTextInterface* readable = accessible->textInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(readable, nullptr);
    const int length = readable->characterCount();
    // An empty field has no range to replace, so the text is inserted. Otherwise the range from 0
    // to length covers the old text completely and nothing of it is left beside the new one.
    if (length == 0) {
        editable->insertText(0, text);
    } else {
        editable->replaceText(0, length, text);
    }
}

TEST_F(MainDialog, RunUsesTextsPutInThroughTheAccessibilityInterface) {
    const std::pair<int, const char*> typed[] = {{IDC_CHEMICAL, "typed name"},
                                                 {IDC_RATE, "1.5"},
                                                 {IDC_APPLICATIONS, "2"},
                                                 {IDC_KOC, "250"},
                                                 {IDC_HALF_LIFE, "45.5"}};
    run_program_with([&](DialogWindow& dialog) {
        for (const auto& [id, text] : typed) {
            QTest::mouseClick(dialog.control_widget(id), Qt::LeftButton);
            QTest::keyClicks(dialog.control_widget(id), text);
        }
        // The fields already hold typed values, so a Run that used stale key input would show up
        // in the report as "typed name" or a rate of 1.5.
        edit_through_accessibility(dialog, IDC_CHEMICAL, "set by AT");
        edit_through_accessibility(dialog, IDC_RATE, "3");
        EXPECT_EQ(record_text(dialog, IDC_CHEMICAL), "set by AT");
        click(dialog, IDC_RUN);
        EXPECT_EQ(shown_text(dialog, IDC_RESULT), "1.26E+00");

        edit_through_accessibility(dialog, IDC_HALF_LIFE, "abc");
        click(dialog, IDC_RUN);
        // The message replaces the rejected entry in the field itself, while the result field
        // reports the failure as a whole.
        EXPECT_EQ(shown_text(dialog, IDC_HALF_LIFE), "number reqd");
        EXPECT_EQ(shown_text(dialog, IDC_RESULT), "bad input");
    });
    const std::string report = file_contents("tolvane_output.txt");
    EXPECT_NE(report.find(" chemical:set by AT\r\n"), std::string::npos) << report;
    // Rate 3 times 2 applications gives the 6.000 in the third column. The typed rate of 1.5 would
    // have given 3.000.
    EXPECT_NE(report.find("\r\n      3.000           2.0           6.000      2.50E+02       45.5\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("typed name"), std::string::npos);
    // The first and last occurrence coincide when the heading is not repeated, so the second Run,
    // with its bad half-life, added no block.
    EXPECT_EQ(report.find("Tolvane version"), report.rfind("Tolvane version"));  // one block only
}

// A single-line field keeps the first line of a multi-line paste, so no line
// break can reach a report record from the keyboard or the clipboard.
TEST_F(MainDialog, PastedLinesAfterTheFirstAreDropped) {
    struct Paste {
        const char* before;
        // Caret position, in characters, at which the clipboard text goes in.
        int caret;
        const char* clipboard;
        const char* after;
    };
    // The text up to the first CR or LF is inserted at the caret: "abcd" with the caret at 2 and
    // "X\rY" gives "ab" + "X" + "cd". A leading break therefore inserts nothing. The last row has
    // no break and goes in whole; the undo check after the loop depends on it staying last.
    const Paste pastes[] = {
        {"", 0, "name\r\nforged", "name"},
        {"", 0, "name\n time is  1/ 1/1999", "name"},
        {"", 0, "\r\nall after a break", ""},
        {"abcd", 2, "X\rY", "abXcd"},
        {"ab", 1, "b\nx", "abb"},
        {"ab", 2, "plain", "abplain"},
    };
    run_program_with([&](DialogWindow& dialog) {
        auto* field = qobject_cast<QLineEdit*>(dialog.control_widget(IDC_CHEMICAL));
        QTest::mouseClick(field, Qt::LeftButton);
        for (const Paste& paste : pastes) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, paste.before);
            field->setCursorPosition(paste.caret);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(paste.clipboard));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->text().toStdString(), paste.after) << paste.clipboard;
            EXPECT_EQ(record_text(dialog, IDC_CHEMICAL), paste.after) << paste.clipboard;
        }
        // Undo after the paste still brings back the text before it.
        field->undo();
        // Undo takes back just the paste of "plain" from the last row, and the record follows the
        // field although no key was pressed.
        EXPECT_EQ(record_text(dialog, IDC_CHEMICAL), "ab");
    });
}

TEST_F(MainDialog, IgnoresEscCloseRequestsAndEnterOutsideAButton) {
    // Cleared as the lambda's last step, so a failed ASSERT that leaves the lambda early is also
    // caught after the run.
    bool closed_on_its_own = true;
    const int status = run_program_with([&](DialogWindow& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* field = dialog.control_widget(IDC_CHEMICAL);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, "kept");
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // A Qt event starts out accepted, so finding it not accepted afterwards shows that the
        // dialog turned the request down.
        QCloseEvent close_request;
        QApplication::sendEvent(&dialog, &close_request);
        EXPECT_FALSE(close_request.isAccepted());
        dialog.close();
        dialog.reject();
        // Lets the event loop run for a moment, so that a close or deletion that was merely queued
        // would take effect before the checks.
        QTest::qWait(20);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(test::find_dialog_window(), &dialog);
        EXPECT_EQ(record_text(dialog, IDC_CHEMICAL), "kept");
        closed_on_its_own = false;
    });
    EXPECT_FALSE(closed_on_its_own);
    EXPECT_EQ(status, 0);
}

TEST_F(MainDialog, EnterOrSpaceOnAFocusedButtonClicksIt) {
    const int status = run_program_with([](DialogWindow& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        bool guidance_shown = false;
        // Registered before the key press because Return opens the box and keyClick comes back
        // only once the box is closed; guidance_shown can therefore be read straight after it.
        test::when_box_appears<QMessageBox>([&](QMessageBox& box) {
            guidance_shown = true;
            box.button(QMessageBox::Ok)->click();
        });
        dialog.control_widget(IDC_GUIDANCE)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(guidance_shown);
        EXPECT_TRUE(dialog.isVisible());
        // The box took the activation away from the dialog, and the Space below needs a focused
        // widget in an active window.
        ASSERT_TRUE(test::reactivate(dialog));
        dialog.control_widget(IDC_EXIT)->setFocus();
        // Exit may delete the window during the key press. QPointer becomes null in that case, so
        // isVisible is called only on a window that still exists.
        const QPointer<DialogWindow> window(&dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    });
    EXPECT_EQ(status, 0);
}

TEST_F(MainDialog, ExitEndsTheLoopWithStatusZeroAfterCopyingTheTexts) {
    std::string chemical_at_destruction;
    // The callback below captures nothing, and a static can be used without a capture. It points
    // to a local string that outlives the run.
    static std::string* seen = nullptr;
    seen = &chemical_at_destruction;
    const int status = run_program_with([](DialogWindow& dialog) {
        // Watch the dialog's callback being told of its destruction, then chain to the real one.
        dialog_set_callback(dialog.record(), IDD_MAIN, [](DialogRecord& record, int id, CallbackKind kind) {
            if (kind == CallbackKind::destroyed) {
                FieldText field;
                // The fields must still be readable when the callback is told of the destruction,
                // so the record's texts have to be in place by then.
                dialog_get_text(record, IDC_CHEMICAL, field);
                *seen = std::string(trim_trailing_blanks(field)) + "/" + std::to_string(id);
            }
            // Events of every kind are passed on, otherwise the program would miss the ones it
            // handles itself.
            on_dialog_event(record, id, kind);
        });
        QTest::mouseClick(dialog.control_widget(IDC_CHEMICAL), Qt::LeftButton);
        QTest::keyClicks(dialog.control_widget(IDC_CHEMICAL), "atrazine");
        const QPointer<DialogWindow> window(&dialog);
        click(dialog, IDC_EXIT);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    });
    EXPECT_EQ(status, 0);
    // The typed text, a slash and the id given to the callback. The string would still be empty if
    // the destruction had never been reported.
    EXPECT_EQ(chemical_at_destruction, "atrazine/101");
    EXPECT_EQ(test::find_dialog_window(), nullptr);
}

// A callback's texts reach the screen only when it returns, even while a box
// inside it lets the screen repaint; a field set twice shows the later text.
void set_texts_around_a_box(DialogRecord& record, int, CallbackKind kind) {
    if (kind != CallbackKind::clicked) {
        return;
    }
    // Set again after the box, so this text should never be seen; the text for IDC_KOC is set once
    // and has to wait just the same.
    dialog_set_text(record, IDC_RESULT, "first");
    dialog_set_text(record, IDC_KOC, "number reqd");
    message_box("waiting", "Test");
    // The trailing blanks are part of the text set here but are not shown: the test expects plain
    // "bad input".
    dialog_set_text(record, IDC_RESULT, "bad input   ");
}

TEST_F(MainDialog, ShowsTextsSetInACallbackWhenItReturns) {
    run_program_with([](DialogWindow& dialog) {
        dialog_set_callback(dialog.record(), IDC_RUN, set_texts_around_a_box);
        // Starts with a text that cannot match, so a box that never appears fails the check
        // instead of passing as empty.
        QString shown_while_waiting = "?";
        test::when_box_appears<QMessageBox>([&](QMessageBox& box) {
            // Gives the screen time to repaint while the callback is held up by the box; a text
            // passed on too early would appear now.
            QTest::qWait(20);
            shown_while_waiting = shown_text(dialog, IDC_RESULT) + "|" + shown_text(dialog, IDC_KOC);
            box.button(QMessageBox::Ok)->click();
        });
        click(dialog, IDC_RUN);
        // Just the separator: both fields were still empty while the box was open.
        EXPECT_EQ(shown_while_waiting, "|");
        EXPECT_EQ(shown_text(dialog, IDC_RESULT), "bad input");
        EXPECT_EQ(shown_text(dialog, IDC_KOC), "number reqd");
    });
}

TEST_F(MainDialog, ShowsMinimizedWhenStartedSo) {
    const int status = run_program_with(
        [](DialogWindow& dialog) {
            EXPECT_TRUE(dialog.isMinimized());
            // The texts are filled in even though the window starts minimized.
            EXPECT_EQ(shown_text(dialog, IDC_OUTPUT_FILE), "tolvane_output.txt");
        },
        ShowCommand::minimized);
    EXPECT_EQ(status, 0);
}

// Start-up failures: a missing template, or one without the output-file field.
struct StartUpFailure {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    // True keeps the main template but takes out the output-file field; false leaves the table
    // empty. It is also the expected answer to whether a dialog is up while the error box shows.
    bool keep_template;
};

class StartUpFailureBox : public ::testing::TestWithParam<StartUpFailure> {};

TEST_P(StartUpFailureBox, IsShownAndTheProgramEndsWithStatusZero) {
    // Stays empty in the missing-template case, so the lookup of the main dialog finds nothing.
    TemplateTable templates;
    if (GetParam().keep_template) {
        // A copy, so removing the control leaves the program's own template untouched.
        DialogTemplate without_output_field = *find_template(program_templates(), IDD_MAIN);
        std::erase_if(without_output_field.controls,
                      [](const TemplateControl& c) { return c.id == IDC_OUTPUT_FILE; });
        templates.push_back(without_output_field);
    }
    QString text;
    QString caption;
    bool dialog_on_screen = false;
    // Has to be in place before the program starts, since the box opens and is answered inside
    // run_dialog_program.
    test::when_box_appears<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        caption = box.windowTitle();
        // Sampled while the box is open; after the run the dialog is gone in both cases.
        dialog_on_screen = test::find_dialog_window() != nullptr;
        EXPECT_EQ(box.parentWidget(), nullptr);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        box.button(QMessageBox::Ok)->click();
    });
    QtDialogPlatform platform(ShowCommand::normal, templates);
    const int status = run_dialog_program(platform);
    // The failure is reported through the box alone; the exit status is the same as after a normal
    // end.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "Error initializing application tolvane3");
    EXPECT_EQ(caption, "Error");
    // A missing template is noticed before there is a window, a missing field only once the dialog
    // is on the screen.
    EXPECT_EQ(dialog_on_screen, GetParam().keep_template);
    // The dialog went with the program's record.
    EXPECT_EQ(test::find_dialog_window(), nullptr);
}

// The prefix is left empty and the lambda supplies the names, so the cases are listed as
// TemplateMissing and OutputFieldMissing instead of by number.
INSTANTIATE_TEST_SUITE_P(, StartUpFailureBox,
                         ::testing::Values(StartUpFailure{"TemplateMissing", false},
                                           StartUpFailure{"OutputFieldMissing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane

#include "app/dialog_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <utility>

namespace tolvane {
namespace {

constexpr int template_id = 7;
constexpr int field_a = 11;
constexpr int field_b = 12;
constexpr int button_set = 21;
constexpr int button_nest = 22;
constexpr int button_plain = 23;

// A window stand-in that records what it was asked to show and holds the
// texts a user typed into it.
struct FakeView final : DialogView {
    DialogRecord* record = nullptr;  // the window's own way back to its record
    std::vector<std::pair<int, std::string>> shown;
    std::vector<std::pair<int, std::string>> on_screen;
    int take_down_calls = 0;

    void show_texts(const DialogRecord& shown_record, const std::vector<int>& ids) override {
        for (int id : ids) {
            shown.emplace_back(id, find_control(shown_record, id)->text);
        }
        // A command arriving while texts are written does nothing.
        dialog_command(*record, button_set, CallbackKind::clicked);
    }
    std::optional<std::string> current_text(int id) const override {
        for (const auto& [field, text] : on_screen) {
            if (field == id) {
                return text;
            }
        }
        return std::nullopt;
    }
    void take_down() override { ++take_down_calls; }
};

class DialogRecordTest : public ::testing::Test {
protected:
    DialogRecordTest() {
        record.template_id = template_id;
        record.controls = {{field_a, ControlKind::edit, "", nullptr},
                           {field_b, ControlKind::edit, "", nullptr},
                           {button_set, ControlKind::push_button, "set", nullptr},
                           {button_nest, ControlKind::push_button, "nest", nullptr},
                           {button_plain, ControlKind::push_button, "plain", nullptr}};
        auto view = std::make_unique<FakeView>();
        window = view.get();
        window->record = &record;
        record.view = std::move(view);
    }

    DialogRecord record;
    FakeView* window = nullptr;
};

void set_twice(DialogRecord& record, int, CallbackKind kind) {
    if (kind != CallbackKind::clicked) return;
    dialog_set_text(record, field_a, "first");
    dialog_set_text(record, field_a, "second   ");
    dialog_set_text(record, field_b, "  kept leading");
}

int dialog_events = 0;
std::optional<CallbackKind> last_dialog_kind;
std::string field_a_at_last_event;
void count_dialog_event(DialogRecord& record, int, CallbackKind kind) {
    ++dialog_events;
    last_dialog_kind = kind;
    field_a_at_last_event = find_control(record, field_a)->text;
}

TEST_F(DialogRecordTest, TextsSetInACallbackAreShownOnceWhenItReturns) {
    dialog_set_callback(record, button_set, set_twice);
    dialog_command(record, button_set, CallbackKind::clicked);
    const std::vector<std::pair<int, std::string>> expected{{field_a, "second"}, {field_b, "  kept leading"}};
    EXPECT_EQ(window->shown, expected);
}

TEST_F(DialogRecordTest, TextOutsideACallbackIsShownAtOnce) {
    EXPECT_TRUE(dialog_set_text(record, field_a, "now"));
    ASSERT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(window->shown[0].second, "now");
    EXPECT_FALSE(dialog_set_text(record, 999, "nowhere"));
    EXPECT_TRUE(dialog_set_text(record, field_a, "     "));
    EXPECT_EQ(find_control(record, field_a)->text, "");
}

// The outer callback waits (as in a message box) while the inner one runs.
void nest_inner_click(DialogRecord& record, int, CallbackKind) {
    dialog_set_text(record, field_b, "outer before wait");
    dialog_command(record, button_set, CallbackKind::clicked);
    dialog_set_text(record, field_b, "outer after wait");
}

TEST_F(DialogRecordTest, NestedCallbacksShowTheirOwnTextsAsEachReturns) {
    dialog_set_callback(record, button_set, set_twice);
    dialog_set_callback(record, button_nest, nest_inner_click);
    dialog_command(record, button_nest, CallbackKind::clicked);
    // The inner press shows its own two fields (b holds the inner text then);
    // the outer one's field b is shown again, with its last text, as it returns.
    const std::vector<std::pair<int, std::string>> expected{
        {field_a, "second"}, {field_b, "  kept leading"}, {field_b, "outer after wait"}};
    EXPECT_EQ(window->shown, expected);
}

TEST_F(DialogRecordTest, GetTextBlankFillsCutsAtNulAndRejectsUnknownIds) {
    find_control(record, field_a)->text = std::string(" typed") + '\0' + "hidden";
    FieldText field;
    ASSERT_TRUE(dialog_get_text(record, field_a, field));
    EXPECT_EQ(field, field_text_from(" typed"));
    find_control(record, field_a)->text = std::string(300, 'x');
    ASSERT_TRUE(dialog_get_text(record, field_a, field));
    EXPECT_EQ(field, field_text_from(std::string(256, 'x')));
    FieldText untouched = field_text_from("keep");
    EXPECT_FALSE(dialog_get_text(record, 4242, untouched));
    EXPECT_EQ(untouched, field_text_from("keep"));
}

TEST_F(DialogRecordTest, PlainButtonDestroysTheDialogAndUnknownCommandsDoNothing) {
    dialog_events = 0;
    dialog_set_callback(record, template_id, count_dialog_event);
    dialog_command(record, 1, CallbackKind::clicked);  // Enter outside a push button
    dialog_command(record, 2, CallbackKind::clicked);  // Esc or a close request
    dialog_command(record, field_a, CallbackKind::clicked);
    EXPECT_EQ(window->take_down_calls, 0);
    EXPECT_EQ(dialog_events, 0);
    // The dialog's callback sees what the window held as it went.
    window->on_screen = {{field_a, "on screen"}};
    dialog_command(record, button_plain, CallbackKind::clicked);
    EXPECT_EQ(window->take_down_calls, 1);
    EXPECT_EQ(dialog_events, 1);
    EXPECT_EQ(last_dialog_kind, CallbackKind::destroyed);
    EXPECT_EQ(field_a_at_last_event, "on screen");
    dialog_command(record, button_plain, CallbackKind::clicked);  // the window is gone already
    EXPECT_EQ(window->take_down_calls, 1);
}

}  // namespace
}  // namespace tolvane

// The dialog program of app/ on a platform of the test's own: the real
// DialogRecord and callbacks, the boxes recorded, the chooser answered as a
// user would answer it.
#include "app/dialog_program.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "app/dialog_platform.h"
#include "app/dialog_record.h"
#include "app/dialog_view.h"
#include "platform/save_chooser_record.h"

namespace tolvane {
namespace {

// A window that keeps nothing of its own: what the record holds is what it
// shows, as with a user who does not type while a callback runs.
struct RecordOnlyView final : DialogView {
    void show_texts(const DialogRecord&, const std::vector<int>&) override {}
    std::optional<std::string> current_text(int) const override { return std::nullopt; }
    void take_down() override {}
};

// What the user does inside the message loop: types a text into a field, or
// clicks a button.
struct Step {
    int id = 0;
    std::optional<std::string> typed;  // nothing: a click
};

struct Box {
    std::string text;
    std::string caption;
    bool operator==(const Box&) const = default;
};

// The main dialog's controls that the program itself touches.
std::vector<DialogControl> main_controls(bool with_output_field) {
    std::vector<DialogControl> controls{{IDC_CHEMICAL, ControlKind::edit, "", nullptr},
                                        {IDC_RESULT, ControlKind::edit, "", nullptr},
                                        {IDC_GUIDANCE, ControlKind::push_button, "input guidance", nullptr},
                                        {IDC_OUTPUT_BROWSE, ControlKind::push_button, "output file", nullptr},
                                        {IDC_EXIT, ControlKind::push_button, "exit", nullptr},
                                        {IDC_RUN, ControlKind::push_button, "run", nullptr}};
    // Left out, it gives a template that loads but lacks the field the program needs, which the
    // OutputFieldMissing case expects to end in the start-up failure box.
    if (with_output_field) {
        controls.push_back({IDC_OUTPUT_FILE, ControlKind::edit, "", nullptr});
    }
    return controls;
}

// Stands in for the windowing system: the test fills the inputs, run_dialog_program calls the
// overrides, and these log what happened in the public fields for the test to compare afterwards.
// The message loop is a replay of `steps`, so everything runs in one call without waiting.
class TestPlatform final : public DialogPlatform {
public:
    // What the test sets up.
    std::optional<std::vector<DialogControl>> main_template;  // nothing: no template
    std::vector<Step> steps;
    std::vector<std::optional<std::string>> chooser_answers;  // per chooser: the path chosen, or a cancel

    // What the program did.
    std::vector<Box> boxes;
    std::vector<std::string> chooser_opened_with;
    std::vector<int> posted_quits;
    std::optional<std::string> output_field_at_quit;  // nothing: the loop never ran

    bool load_template(int template_id, DialogRecord& record) override {
        if (template_id != IDD_MAIN || !main_template) {
            return false;
        }
        // Starts from an empty record so that nothing the caller left in it, such as a view or
        // callbacks, survives the load.
        record = DialogRecord{};
        record.template_id = template_id;
        record.controls = *main_template;
        return true;
    }

    bool show_modeless(DialogRecord& record) override {
        // The view has to be in place before the created notification, as callbacks run by it may
        // set texts that are shown through the view. The pointer kept next serves run_until_quit,
        // so the record has to outlive the loop.
        record.view = std::make_unique<RecordOnlyView>();
        shown_ = &record;
        dialog_notify(record, CallbackKind::created);
        return true;
    }

    int run_until_quit() override {
        for (const Step& step : steps) {
            if (!posted_quits.empty()) {
                break;
            }
            if (step.typed) {
                // Typing goes straight into the record, past dialog_set_text, and fires no
                // callback. The id has to be in the loaded template, since the pointer is used
                // directly.
                find_control(*shown_, step.id)->text = *step.typed;
            } else {
                dialog_command(*shown_, step.id);
            }
        }
        // Read here because the record belongs to the program and may be gone once
        // run_dialog_program returns. This needs a template with the output field, so a start-up
        // without it must end before the loop.
        output_field_at_quit = find_control(*shown_, IDC_OUTPUT_FILE)->text;
        if (posted_quits.empty()) {
            ADD_FAILURE() << "no quit message: the loop would wait for ever";
            return -1;
        }
        return posted_quits.front();
    }

    void post_quit(int exit_value) override { posted_quits.push_back(exit_value); }

    void show_box(std::string_view text, std::string_view caption) override {
        boxes.push_back({std::string(text), std::string(caption)});
    }

    bool choose_save_file(SaveChooserRecord& chooser) override {
        // The filter holds NULs, so it is compared by length: 11 characters for the name with its
        // NUL, 7 for the pattern with its own, and 1 for the NUL that ends the list, 19 in all.
        EXPECT_EQ(std::string_view(chooser.filter, 19), std::string_view("Text Files\0*.txt;\0", 19));
        EXPECT_EQ(chooser.filter_index, 1);
        EXPECT_EQ(chooser.max_file, 512u);
        EXPECT_STREQ(chooser.title, "");
        EXPECT_EQ(chooser.flags, CHOOSER_PATH_MUST_EXIST);
        EXPECT_STREQ(chooser.default_extension, "txt");
        // Taken before the answer overwrites the buffer: this is the name the program offered.
        chooser_opened_with.emplace_back(chooser.file, strnlen(chooser.file, chooser.max_file));
        if (chooser_answers.empty()) {
            ADD_FAILURE() << "a chooser the test did not expect";
            return false;
        }
        const std::optional<std::string> answer = chooser_answers.front();
        chooser_answers.erase(chooser_answers.begin());
        if (!answer) {
            return false;
        }
        // Strictly less, as the terminating NUL is copied too: with 512 the longest path is 511
        // characters.
        EXPECT_LT(answer->size(), chooser.max_file);
        std::memcpy(chooser.file, answer->c_str(), answer->size() + 1);
        return true;
    }

private:
    DialogRecord* shown_ = nullptr;
};

const Box start_up_failure{"Error initializing application tolvane3", "Error"};
const Box guidance{
    "Use maximum labeled rate and maximum number of applications per year.\n"
    "If Koc has more than 3 fold variation,use lowest Koc; otherwise use median Koc.\n"
    "If there are less than 4 metabolism values, use the mean metabolism half life; "
    "otherwise, use the median half life.",
    "TREMALDI Input Guidance"};

// The template, steps and chooser answers are fed to the platform; the other fields after the name
// are what it must have recorded. Entries are written positionally, so field order matters.
struct ProgramCase {
    const char* name;
    std::optional<std::vector<DialogControl>> main_template;
    std::vector<Step> steps;
    std::vector<std::optional<std::string>> chooser_answers;
    std::vector<Box> boxes;
    std::vector<std::string> chooser_opened_with;
    std::optional<std::string> output_field_at_quit;
    std::vector<int> posted_quits;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

const Step click_guidance{IDC_GUIDANCE, std::nullopt};
const Step click_browse{IDC_OUTPUT_BROWSE, std::nullopt};
const Step click_exit{IDC_EXIT, std::nullopt};

// In chooser_opened_with, `{}` means no chooser was opened, while `{""}` means one opened with an
// empty name. In the last case the first browse gives /runs/a.txt, the hand edit replaces it in
// the field, and the second chooser still opens with /runs/a.txt and, being cancelled, puts it
// back.
const ProgramCase program_cases[] = {
    {"TemplateMissing", std::nullopt, {}, {}, {start_up_failure}, {}, std::nullopt, {}},
    {"OutputFieldMissing", main_controls(false), {}, {}, {start_up_failure}, {}, std::nullopt, {}},
    {"GuidanceBoxThenExit",
     main_controls(true),
     {{IDC_CHEMICAL, "atrazine"}, click_guidance, click_exit},
     {},
     {guidance},
     {},
     "tolvane_output.txt",
     {0}},
    // A cancel gives the name chosen last: with none yet, the default name
    // replaces what was typed.
    {"CancelWithNothingChosenGivesTheDefaultName",
     main_controls(true),
     {{IDC_OUTPUT_FILE, "typed.txt"}, click_browse, click_exit},
     {std::nullopt},
     {},
     {""},
     "tolvane_output.txt",
     {0}},
    {"ChosenNameGoesIntoTheField",
     main_controls(true),
     {click_browse, click_exit},
     {"/runs/compound a.txt"},
     {},
     {""},
     "/runs/compound a.txt",
     {0}},
    {"CancelGivesTheLastChoiceBackAndTheChooserOpensWithIt",
     main_controls(true),
     {click_browse, {IDC_OUTPUT_FILE, "edited by hand"}, click_browse, click_exit},
     {"/runs/a.txt", std::nullopt},
     {},
     {"", "/runs/a.txt"},
     "/runs/a.txt",
     {0}},
};

class DialogProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(DialogProgram, RunsOnThePlatformItIsGiven) {
    const ProgramCase& c = GetParam();
    TestPlatform platform;
    platform.main_template = c.main_template;
    platform.steps = c.steps;
    platform.chooser_answers = c.chooser_answers;

    const int status = run_dialog_program(platform);

    // Failed start-ups return 0 as well, so the boxes and the empty posted_quits tell them apart
    // from a normal exit.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(platform.boxes, c.boxes);
    EXPECT_EQ(platform.chooser_opened_with, c.chooser_opened_with);
    EXPECT_TRUE(platform.chooser_answers.empty()) << "choosers left unopened";
    EXPECT_EQ(platform.output_field_at_quit, c.output_field_at_quit);
    // Only the dialog's destruction posts the quit message, once, with 0.
    EXPECT_EQ(platform.posted_quits, c.posted_quits);
}

// The empty prefix leaves the case name as the suffix of the test name; GoogleTest requires those
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, DialogProgram, ::testing::ValuesIn(program_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane

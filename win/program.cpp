// The Windows program: the main dialog on the dialog manager, its message
// loop, the Save-As chooser and the guidance box.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <string_view>

#include "app/control_ids.h"
#include "app/guidance_text.h"
#include "app/output_chooser_state.h"
#include "app/program_files.h"
#include "app/run_command.h"
#include "platform/fatal_error.h"
#include "platform/win32/stop_box.h"
#include "win/dialog_layer.h"

namespace tolvane {
namespace {

// Boxes have no owner window, so the dialog stays usable while they are open.
void message_box(std::string_view text, std::string_view caption) {
    const std::string text_z(text);
    const std::string caption_z(caption);
    ::MessageBoxA(nullptr, text_z.c_str(), caption_z.c_str(), MB_OK);
}

void on_dialog_event(DialogRecord&, int, int kind) {
    if (kind == DESTROYED) ::PostQuitMessage(0);
}

void on_guidance(DialogRecord&, int, int kind) {
    if (kind != CLICKED) return;
    message_box(guidance_text, guidance_caption);
}

ChooserState& program_chooser_state() {
    static ChooserState state;
    return state;
}

FieldText choose_output_file(ChooserState& state) {
    OPENFILENAMEA chooser{};
    // The structure's own size: the 76 bytes of its 32-bit form are refused on
    // 64-bit Windows (CDERR_STRUCTSIZE).
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = nullptr;
    chooser.hInstance = nullptr;
    chooser.lpstrFilter = text_files_filter;
    chooser.nFilterIndex = 1;
    chooser.lpstrFile = state.file_buffer.data();
    chooser.nMaxFile = static_cast<DWORD>(state.file_buffer.size());
    chooser.lpstrTitle = "";
    chooser.Flags = OFN_PATHMUSTEXIST;
    chooser.lpstrDefExt = "txt";
    return chooser_result(state, ::GetSaveFileNameA(&chooser) != 0);
}

void on_output_browse(DialogRecord& record, int, int kind) {
    if (kind != CLICKED) return;
    put_chosen_output_name(record, choose_output_file(program_chooser_state()));
}

// Shown with no owner; a dialog already on the screen stays there until the
// program ends.
int fail_start_up() {
    message_box("Error initializing application tolvane3", "Error");
    return 0;
}

int run_message_loop() {
    MSG message{};
    BOOL got;
    // -1 is an error of GetMessageA itself (no such thing happens with no
    // window filter); it ends the loop like the quit message.
    while ((got = ::GetMessageA(&message, nullptr, 0, 0)) != 0 && got != -1) {
        if (dialog_pretranslate(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int run_program(int show_command) {
    set_fatal_error_presenter(present_in_stop_box);
    DialogRecord record;
    if (!dialog_load(IDD_MAIN, record)) return fail_start_up();
    dialog_set_callback(record, IDD_MAIN, on_dialog_event);
    dialog_set_callback(record, IDC_RUN, on_run);
    dialog_set_callback(record, IDC_GUIDANCE, on_guidance);
    dialog_set_callback(record, IDC_OUTPUT_BROWSE, on_output_browse);
    dialog_show_modeless(record, show_command);
    if (!dialog_set_text(record, IDC_OUTPUT_FILE, default_output_name)) return fail_start_up();

    const int exit_value = run_message_loop();

    dialog_release(record);
    close_program_files();  // the run trace stays open until the program ends
    return exit_value;
}

}  // namespace
}  // namespace tolvane

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
    return tolvane::run_program(show_command);
}

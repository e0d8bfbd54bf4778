// The Windows program: the dialog program of app/ on the Windows dialog
// manager, started as the desktop asked.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <string_view>

#include "app/dialog_platform.h"
#include "app/dialog_program.h"
#include "app/dialog_record.h"
#include "platform/fatal_error.h"
#include "platform/save_chooser_record.h"
#include "win32/stop_box.h"
#include "win32/dialog_layer.h"

namespace tolvane {
namespace {

// The chooser's flags are the dialog manager's own.
static_assert(CHOOSER_PATH_MUST_EXIST == OFN_PATHMUSTEXIST);

// The dialog program's platform on the Windows dialog manager: the dialog
// layer on the program's template resources, the thread's message loop, boxes
// and the common Save-As chooser (the `A` calls, Windows-1252 texts).
class Win32DialogPlatform final : public DialogPlatform {
public:
    // `show_command` as WinMain received it (an SW_ value).
    explicit Win32DialogPlatform(int show_command) : show_command_(show_command) {}

    bool load_template(int template_id, DialogRecord& record) override {
        return dialog_load(template_id, record);
    }

    bool show_modeless(DialogRecord& record) override { return dialog_show_modeless(record, show_command_); }

    int run_until_quit() override {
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

    void post_quit(int exit_value) override { ::PostQuitMessage(exit_value); }

    void show_box(std::string_view text, std::string_view caption) override {
        const std::string text_z(text);
        const std::string caption_z(caption);
        ::MessageBoxA(nullptr, text_z.c_str(), caption_z.c_str(), MB_OK);
    }

    bool choose_save_file(SaveChooserRecord& chooser) override {
        OPENFILENAMEA dialog{};
        // The structure's own size: the 76 bytes of its 32-bit form are
        // refused on 64-bit Windows (CDERR_STRUCTSIZE).
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = nullptr;
        dialog.hInstance = nullptr;
        dialog.lpstrFilter = chooser.filter;
        dialog.nFilterIndex = static_cast<DWORD>(chooser.filter_index);
        dialog.lpstrFile = chooser.file;
        dialog.nMaxFile = chooser.max_file;
        dialog.lpstrTitle = chooser.title;
        dialog.Flags = chooser.flags;
        dialog.lpstrDefExt = chooser.default_extension;
        return ::GetSaveFileNameA(&dialog) != 0;
    }

private:
    int show_command_;
};

}  // namespace
}  // namespace tolvane

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
    tolvane::set_fatal_error_presenter(tolvane::present_in_stop_box);
    tolvane::Win32DialogPlatform platform(show_command);
    return tolvane::run_dialog_program(platform);
}

// The reference for start-up: the least Win32 program that shows the same
// dialog template 101 (17 controls, texts, font, geometry, styles) modelessly
// and runs a message loop; nothing of ours.
#include <windows.h>

namespace {

constexpr int exit_button = 30001;

INT_PTR CALLBACK reference_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wparam) == exit_button) {
        DestroyWindow(dialog);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(101), nullptr, reference_procedure, 0);
    if (dialog == nullptr) return 1;
    ShowWindow(dialog, show_command);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}

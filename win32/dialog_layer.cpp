#include "win32/dialog_layer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstddef>
#include <utility>

namespace tolvane {
namespace {

// The program's one dialog window, for the keyboard handling.
HWND program_dialog = nullptr;

// Reads an extended dialog template (DLGTEMPLATEEX and its items) as the
// dialog manager lays it out in the resource.
class TemplateReader {
public:
    TemplateReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::uint16_t word() { return read<std::uint16_t>(); }
    std::uint32_t dword() { return read<std::uint32_t>(); }
    void skip(std::size_t bytes) { at_ = bytes <= size_ - at_ ? at_ + bytes : (ok_ = false, size_); }
    void align(std::size_t to) { skip((to - at_ % to) % to); }

    // A name or ordinal: 0 (none), FFFF and an ordinal, or a UTF-16 text.
    // Returns the ordinal, or 0 with the text in `text`.
    std::uint16_t name_or_ordinal(std::string& text) {
        text.clear();
        const std::uint16_t first = word();
        if (first == 0xFFFF) return word();
        for (std::uint16_t c = first; ok_ && c != 0; c = word()) {
            text += c < 0x100 ? static_cast<char>(c) : '?';  // template texts are ASCII
        }
        return 0;
    }

private:
    template <typename T>
    T read() {
        T value{};
        if (sizeof(T) > size_ - at_) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

constexpr std::uint16_t button_class = 0x0080;
constexpr std::uint16_t edit_class = 0x0081;

ControlKind kind_of(std::uint16_t class_ordinal, const std::string& class_name, std::uint32_t style) {
    const bool button = class_ordinal == button_class || _stricmp(class_name.c_str(), "Button") == 0;
    const bool edit = class_ordinal == edit_class || _stricmp(class_name.c_str(), "Edit") == 0;
    if (button && (style & 0x0F) <= BS_DEFPUSHBUTTON) return ControlKind::push_button;
    if (edit) return ControlKind::edit;
    return ControlKind::label;
}

std::optional<std::vector<DialogControl>> read_template(const std::uint8_t* data, std::size_t size) {
    TemplateReader in(data, size);
    if (in.word() != 1 || in.word() != 0xFFFF) return std::nullopt;  // not DLGTEMPLATEEX
    in.skip(8);                                                      // help id, extended style
    const std::uint32_t style = in.dword();
    const std::uint16_t count = in.word();
    in.skip(8);  // x, y, cx, cy
    std::string text;
    in.name_or_ordinal(text);  // menu
    in.name_or_ordinal(text);  // class
    in.name_or_ordinal(text);  // caption
    if ((style & DS_SETFONT) != 0) {
        in.skip(6);  // point size, weight, italic, character set
        in.name_or_ordinal(text);
    }
    std::vector<DialogControl> controls;
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        in.align(4);
        in.skip(8);  // help id, extended style
        const std::uint32_t item_style = in.dword();
        in.skip(8);  // x, y, cx, cy
        const auto id = static_cast<std::int32_t>(in.dword());
        std::string class_name;
        const std::uint16_t class_ordinal = in.name_or_ordinal(class_name);
        std::string title;
        in.name_or_ordinal(title);
        in.skip(in.word());  // creation data
        controls.push_back({id, kind_of(class_ordinal, class_name, item_style), title, nullptr});
    }
    if (!in.ok()) return std::nullopt;
    return controls;
}

DialogRecord* record_of(HWND window) {
    return reinterpret_cast<DialogRecord*>(::GetWindowLongPtrA(window, DWLP_USER));
}

std::string control_text(HWND window, int id) {
    const HWND control = ::GetDlgItem(window, id);
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
    const UINT length = ::GetDlgItemTextA(window, id, text.data(), static_cast<int>(text.size()));
    text.resize(length);
    return text;
}

// The record's window on the dialog manager.
class Win32DialogView final : public DialogView {
public:
    explicit Win32DialogView(HWND window) : window_(window) {}
    ~Win32DialogView() override {
        if (window_ != nullptr && ::IsWindow(window_)) {
            taking_down_ = true;
            ::DestroyWindow(window_);
        }
    }

    void show_texts(const DialogRecord& record, const std::vector<int>& ids) override {
        for (const int id : ids) {
            if (const DialogControl* control = find_control(record, id)) {
                ::SetDlgItemTextA(window_, id, control->text.c_str());
            }
        }
    }

    std::optional<std::string> current_text(int id) const override {
        const HWND control = ::GetDlgItem(window_, id);
        char class_name[16] = "";
        if (control == nullptr || ::GetClassNameA(control, class_name, sizeof class_name) == 0 ||
            _stricmp(class_name, "Edit") != 0) {
            return std::nullopt;
        }
        return control_text(window_, id);
    }

    void take_down() override {
        taking_down_ = true;
        if (window_ != nullptr) ::DestroyWindow(window_);
    }

    // Whether the record is taking the window down itself (and tells its
    // callback), rather than the window going by other means.
    bool taking_down() const { return taking_down_; }
    void forget_window() { window_ = nullptr; }

private:
    HWND window_;
    bool taking_down_ = false;
};

INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_INITDIALOG: ::SetWindowLongPtrA(window, DWLP_USER, l); return TRUE;
        case WM_COMMAND: {
            DialogRecord* record = record_of(window);
            if (record == nullptr) return FALSE;
            const int id = LOWORD(w);
            const int code = HIWORD(w);
            if (code == EN_CHANGE && !record->writing_texts) {
                // The record follows a field's text however it changed.
                if (DialogControl* control = find_control(*record, id)) {
                    control->text = control_text(window, id);
                }
            } else if (code == BN_CLICKED) {
                // Esc, close requests (id 2) and Enter outside a button (id 1)
                // name no control and are ignored by the record.
                dialog_command(*record, id, CallbackKind::clicked);
            }
            return TRUE;
        }
        case WM_DESTROY: {
            if (program_dialog == window) program_dialog = nullptr;
            DialogRecord* record = record_of(window);
            if (record == nullptr || record->view == nullptr) return FALSE;
            auto* view = static_cast<Win32DialogView*>(record->view.get());
            view->forget_window();
            if (!view->taking_down() && !record->destroyed) {
                for (DialogControl& control : record->controls) {
                    if (control.kind == ControlKind::edit) control.text = control_text(window, control.id);
                }
                record->destroyed = true;
                dialog_notify(*record, CallbackKind::destroyed);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

// The program's icon group "TOLVANE3" on the window, for the title bar (the
// small size) and the task bar and Alt+Tab (the large one). The dialog class
// has no icon of its own. Shared icons of the module: never destroyed.
void show_program_icon(HWND window) {
    const HINSTANCE module = ::GetModuleHandleA(nullptr);
    const auto icon_of_size = [&](int metric_x, int metric_y) {
        return reinterpret_cast<LPARAM>(::LoadImageA(module, "TOLVANE3", IMAGE_ICON,
                                                     ::GetSystemMetrics(metric_x),
                                                     ::GetSystemMetrics(metric_y), LR_SHARED));
    };
    ::SendMessageA(window, WM_SETICON, ICON_BIG, icon_of_size(SM_CXICON, SM_CYICON));
    ::SendMessageA(window, WM_SETICON, ICON_SMALL, icon_of_size(SM_CXSMICON, SM_CYSMICON));
}

}  // namespace

bool dialog_load(int template_id, DialogRecord& record) {
    const HRSRC resource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(template_id), MAKEINTRESOURCEA(5));
    if (resource == nullptr) return false;
    const HGLOBAL loaded = ::LoadResource(nullptr, resource);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) return false;
    std::optional<std::vector<DialogControl>> controls =
        read_template(static_cast<const std::uint8_t*>(data), ::SizeofResource(nullptr, resource));
    if (!controls) return false;
    record = DialogRecord{};
    record.template_id = template_id;
    record.controls = std::move(*controls);
    return true;
}

bool dialog_show_modeless(DialogRecord& record, int show_command) {
    const HWND window =
        ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(record.template_id), nullptr,
                             dialog_procedure, reinterpret_cast<LPARAM>(&record));
    if (window == nullptr) return false;
    record.view = std::make_unique<Win32DialogView>(window);
    program_dialog = window;
    show_program_icon(window);
    dialog_notify(record, CallbackKind::created);
    ::ShowWindow(window, show_command);
    return true;
}

bool dialog_pretranslate(MSG& message) {
    return program_dialog != nullptr && ::IsDialogMessageA(program_dialog, &message) != 0;
}

}  // namespace tolvane

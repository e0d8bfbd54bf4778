#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

struct DialogRecord;

// The window that shows a DialogRecord on one windowing platform. The record
// owns its view and deletes it when it is released; the view never deletes
// itself. Texts are Windows-1252 in both directions.
class DialogView {
public:
    virtual ~DialogView() = default;

    // Puts the record's current texts of the controls `ids` on the screen.
    virtual void show_texts(const DialogRecord& record, const std::vector<int>& ids) = 0;

    // What control `id` holds on the screen now; nothing for a control
    // without a text of its own to read (a label, a button, an unknown id).
    virtual std::optional<std::string> current_text(int id) const = 0;

    // Takes the window off the screen for good. It may be called from inside
    // one of the window's own signals, so the window stays alive (hidden)
    // until the record lets go of its view.
    virtual void take_down() = 0;
};

}  // namespace tolvane

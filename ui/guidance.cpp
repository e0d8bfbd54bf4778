/*
 * Answers the guidance button, ignoring every notification except a click before showing the text.
 */
#include "ui/guidance.h"

#include "platform/qt/message_box.h"
#include "app/guidance_text.h"

namespace tolvane {

void on_guidance(DialogRecord&, int, int kind) {
    if (kind != CLICKED) {
        return;
    }
    message_box(guidance_text, guidance_caption);
}

}  // namespace tolvane

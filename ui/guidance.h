#pragma once

#include "app/dialog_record.h"
#include "app/guidance_text.h"

namespace tolvane {

// The callback of "input guidance": on CLICKED shows the guidance text in a
// box with no owner and returns when the user dismisses it.
void on_guidance(DialogRecord& record, int id, int kind);

}  // namespace tolvane

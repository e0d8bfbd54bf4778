#pragma once

namespace tolvane {

// Sets aside the signals that the system raises instead of failing a write:
// SIGXFSZ (a file-size limit reached) and SIGPIPE (a pipe whose reader has
// left). Both would end the program on the spot, in the middle of a line and
// without a word; ignored, the write fails (EFBIG, EPIPE) and the program
// tells the refusal and keeps its files whole. Nothing on Windows, which has
// neither signal. Safe to call any number of times.
void keep_write_refusals_as_values();

}  // namespace tolvane

#pragma once

namespace tolvane {

// Closes every file the program still holds open (the run trace stays open
// from its first record until here); the front end calls it once its message
// loop has ended.
void close_program_files();

}  // namespace tolvane

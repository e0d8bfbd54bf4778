#pragma once

namespace tolvane {

// The body of the program's main: the application object, the program's
// identity and fatal-error box, then the dialog program on Qt.
// `after_application`, when given, runs once the application object exists
// and before the dialog is built (a benchmark build hooks its probe in there).
int program_main(int argc, char** argv, void (*after_application)() = nullptr);

}  // namespace tolvane

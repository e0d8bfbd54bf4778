#pragma once

namespace tolvane {

// Qt keeps per-user runtime files in the folder named by XDG_RUNTIME_DIR. A
// desktop session sets it; a root shell, su or a service does not, and Qt
// then warns on standard error at every start before falling back to
// <temporary folder>/runtime-<user>. Called before the application object,
// this makes the same fallback without the warning: the folder is created
// private to the user (mode 700) and named in XDG_RUNTIME_DIR. A folder of
// that name that is not the user's own and private is left to Qt, which
// refuses it with a warning as it should.
void provide_runtime_folder();

}  // namespace tolvane

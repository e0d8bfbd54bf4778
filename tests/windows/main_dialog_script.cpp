// Writes the DIALOGEX statements of the program's templates, rendered from
// app/dialog_template.cpp, to standard output: program_resources.sh compares
// them with the dialog that the built tolvane3.exe carries.
#include <cstdio>
#include <string>

#include "app/dialog_resource_script.h"
#include "app/dialog_template.h"

int main() {
    std::string script;
    for (const tolvane::DialogTemplate& dialog_template : tolvane::program_templates()) {
        script += tolvane::dialog_resource_script(dialog_template);
    }
    const bool written = std::fwrite(script.data(), 1, script.size(), stdout) == script.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

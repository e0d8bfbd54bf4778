// The dialog templates against the Windows program's resource script: the
// dialog the Qt program builds from app/dialog_template.cpp and the one
// win32/tolvane3.rc gives the Windows dialog manager are one and the same.
#include "app/dialog_template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/dialog_resource_script.h"

namespace tolvane {
namespace {

// Every DIALOGEX statement of the resource script, from its first line to its
// END line, in the order of the file.
std::string dialog_statements_of(const std::string& resource_script_path) {
    std::ifstream file(resource_script_path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << resource_script_path;
    std::string statements;
    bool inside = false;
    std::string line;
    while (std::getline(file, line)) {
        inside = inside || (line.find(" DIALOGEX ") != std::string::npos && line.front() != '/');
        if (inside) {
            statements += line + "\n";
            inside = line != "END";
        }
    }
    return statements;
}

TEST(MainDialogTemplate, IsTheDialogOfTheWindowsResourceScriptByteForByte) {
    std::string rendered;
    for (const DialogTemplate& dialog_template : program_templates()) {
        rendered += dialog_resource_script(dialog_template);
    }
    EXPECT_EQ(dialog_statements_of(TOLVANE_RESOURCE_SCRIPT), rendered);
}

TEST(MainDialogTemplate, IsFoundByItsId) {
    const DialogTemplate* main = find_template(program_templates(), 101);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->id, 101);
    EXPECT_EQ(find_template(program_templates(), 102), nullptr);
    EXPECT_EQ(find_template(TemplateTable{}, 101), nullptr);
}

}  // namespace
}  // namespace tolvane

#include "app/program_files.h"

#include "report/text_record_file.h"

namespace tolvane {

void close_program_files() { close_all_files(); }

}  // namespace tolvane

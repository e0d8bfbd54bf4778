#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tolvane {

// Control texts and file names travel through the program as Windows-1252
// bytes; Qt holds text as UTF-16. These two are the only crossings.
QString qstring_from_cp1252(std::string_view bytes);
std::string cp1252_from_qstring(const QString& text);

}  // namespace tolvane

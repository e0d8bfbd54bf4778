/*
 * Both directions go through UTF-8, so the Windows-1252 mapping stays in the codepage functions
 * and Qt only decodes or encodes UTF-8.
 */
#include "platform/qt/qt_text.h"

#include <QByteArray>
#include <cstddef>

#include "platform/codepage.h"

namespace tolvane {

QString qstring_from_cp1252(std::string_view bytes) {
    const std::string utf8 = cp1252_to_utf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string cp1252_from_qstring(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The view points into utf8, which has to outlive the call.
    return utf8_to_cp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace tolvane

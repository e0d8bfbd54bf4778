#include "qt/first_line_of_insert.h"

#include <algorithm>
#include <QChar>
#include <QStringView>

namespace tolvane {

QValidator::State FirstLineOfInsert::validate(QString& text, int& caret) const {
    if (!*bypassed_) {
        // The insertion ends at the caret, and what follows the caret was
        // there before; the insertion starts where the old text stops
        // agreeing with the new one.
        const qsizetype end = std::clamp<qsizetype>(caret, 0, text.size());
        const qsizetype kept_tail = accepted_.endsWith(QStringView(text).mid(end)) ? text.size() - end : 0;
        const qsizetype limit = std::min(end, accepted_.size() - kept_tail);
        qsizetype start = 0;
        while (start < limit && text[start] == accepted_[start]) {
            ++start;
        }
        for (qsizetype i = start; i < end; ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                text.remove(i, end - i);
                caret = static_cast<int>(i);
                break;
            }
        }
    }
    accepted_ = text;
    return Acceptable;
}

}  // namespace tolvane

#include "platform/qt/wrap_at_separators.h"

#include <QFontMetrics>
#include <QStringList>
#include <QChar>
#include <QList>

namespace tolvane {
namespace {

bool breaks_after(QChar c) { return c == u' ' || c == u'/' || c == u'\\'; }

// The pieces of a line that may not be broken inside: each runs up to and
// including a blank or separator.
QStringList unbreakable_pieces(const QString& line) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (breaks_after(line[i])) {
            pieces.append(line.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < line.size()) {
        pieces.append(line.mid(start));
    }
    return pieces;
}

void wrap_line(const QString& line, const QFontMetrics& metrics, int max_width, QStringList& lines) {
    QString current;
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= max_width; };
    for (QString piece : unbreakable_pieces(line)) {
        if (!current.isEmpty() && !fits(current + piece)) {
            lines.append(current);
            current.clear();
        }
        // A piece wider than a whole line fills lines of its own.
        while (!fits(current + piece)) {
            qsizetype taken = 1;
            while (taken < piece.size() && fits(current + piece.left(taken + 1))) {
                ++taken;
            }
            lines.append(current + piece.left(taken));
            current.clear();
            piece.remove(0, taken);
        }
        current += piece;
    }
    lines.append(current);
}

}  // namespace

QString wrap_at_separators(const QString& text, const QFontMetrics& metrics, int max_width) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        wrap_line(line, metrics, max_width, lines);
    }
    return lines.join(u'\n');
}

}  // namespace tolvane

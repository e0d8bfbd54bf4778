#pragma once

#include <QString>

class QFontMetrics;

namespace tolvane {

// Breaks `text` into lines no wider than `max_width` pixels, each line ending
// after a blank or a path separator ('/' or '\'), so that a long file name
// reads folder by folder; a run with no such place to break (a very long
// name component) is broken where the line is full. Line feeds already in the
// text stay. Joining the lines without their added line feeds gives the text back.
QString wrap_at_separators(const QString& text, const QFontMetrics& metrics, int max_width);

}  // namespace tolvane

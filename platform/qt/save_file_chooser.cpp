#include "platform/qt/save_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "platform/qt/qt_text.h"
#include "platform/qt/wait_for_box.h"

namespace tolvane {
namespace {

// Qt's Save-As dialog takes a name in a missing folder; this one refuses it
// when the program asked for an existing folder.
class SaveChooserDialog final : public QFileDialog {
public:
    explicit SaveChooserDialog(bool path_must_exist) : path_must_exist_(path_must_exist) {}

    void accept() override {
        const QStringList files = selectedFiles();
        if (path_must_exist_ && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("%1\nThe folder of this name does not exist.")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool path_must_exist_;
};

// Opens the chooser at a size where its file list shows every column whole:
// the name up to forty average characters, size, type and date in full, as
// far as the screen allows. The list fills in after the chooser is shown, so
// the columns are fitted again once its folder has been read.
void fit_file_list(QFileDialog& chooser) {
    auto* list = chooser.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr) {
        return;
    }
    QHeaderView* header = list->header();
    const int longest_name = 40 * list->fontMetrics().averageCharWidth();
    int wanted = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) {
            continue;
        }
        int width = std::max(header->sectionSizeHint(column),
                             static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column));
        width = column == 0 ? std::max(std::min(width, longest_name), header->sectionSize(column))
                            : std::max(width, header->sectionSize(column));
        header->resizeSection(column, width);
        wanted += width;
    }
    const QRect screen = chooser.screen()->availableGeometry();
    const QSize frame = chooser.frameGeometry().size() - chooser.size();
    const int missing = wanted - list->viewport()->width();
    if (missing > 0) {
        chooser.resize(std::min(chooser.width() + missing, screen.width() - frame.width()), chooser.height());
    }
    // Whatever it grew to, all of it stays on the screen.
    QRect placed = chooser.frameGeometry();
    placed.moveRight(std::min(placed.right(), screen.right()));
    placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
    placed.moveLeft(std::max(placed.left(), screen.left()));
    placed.moveTop(std::max(placed.top(), screen.top()));
    chooser.move(placed.topLeft());
}

void fit_file_list_once_read(QFileDialog& chooser) {
    if (auto* files = chooser.findChild<QFileSystemModel*>()) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &chooser, [&chooser] {
            QTimer::singleShot(0, &chooser, [&chooser] { fit_file_list(chooser); });
        });
    }
}

// "Text Files\0*.txt;\0\0" becomes {"Text Files (*.txt)"}.
QStringList name_filters(const char* list) {
    QStringList filters;
    if (list == nullptr) {
        return filters;
    }
    while (*list != '\0') {
        const std::string_view name(list);
        list += name.size() + 1;
        const std::string_view patterns(list);  // empty at the list's end
        QStringList kept;
        for (const QString& pattern : qstring_from_cp1252(patterns).split(u';', Qt::SkipEmptyParts)) {
            kept.append(pattern.trimmed());
        }
        filters.append(QStringLiteral("%1 (%2)").arg(qstring_from_cp1252(name), kept.join(u' ')));
        if (patterns.empty()) {
            break;
        }
        list += patterns.size() + 1;
    }
    return filters;
}

}  // namespace

bool get_save_file_name(SaveChooserRecord& record) {
    SaveChooserDialog chooser((record.flags & CHOOSER_PATH_MUST_EXIST) != 0);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // Platform dialogs would run their own loop outside ours; an existing
    // file is taken as it is, the program only appends to it.
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                       QFileDialog::HideNameFilterDetails);
    chooser.setWindowTitle(qstring_from_cp1252(record.title == nullptr ? "" : record.title));

    const QStringList filters = name_filters(record.filter);
    if (!filters.isEmpty()) {
        chooser.setNameFilters(filters);
        const int index =
            record.filter_index >= 1 && record.filter_index <= filters.size() ? record.filter_index - 1 : 0;
        chooser.selectNameFilter(filters.at(index));
    }
    if (record.default_extension != nullptr) {
        chooser.setDefaultSuffix(qstring_from_cp1252(record.default_extension));
    }

    chooser.setDirectory(QDir::currentPath());
    if (record.file != nullptr && record.max_file > 0) {
        const std::size_t length = strnlen(record.file, record.max_file);
        const QString initial = qstring_from_cp1252(std::string_view(record.file, length));
        if (!initial.isEmpty()) {
            chooser.selectFile(initial);
        }
    }

    fit_file_list_once_read(chooser);
    QTimer::singleShot(0, &chooser, [&chooser] { fit_file_list(chooser); });
    if (!show_and_wait(chooser)) {
        return false;
    }
    const QStringList files = chooser.selectedFiles();
    if (files.isEmpty() || record.file == nullptr) {
        return false;
    }
    const std::string path = cp1252_from_qstring(QDir::toNativeSeparators(files.first()));
    if (path.size() + 1 > record.max_file) {
        return false;
    }
    std::copy(path.begin(), path.end(), record.file);
    record.file[path.size()] = '\0';
    return true;
}

}  // namespace tolvane

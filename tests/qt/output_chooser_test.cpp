// The Save-As chooser behind "output file", driven as a user would.
#include "app/dialog_program.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QDir>
#include <QFontMetrics>
#include <QIODevice>
#include <QIODeviceBase>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/control_ids.h"
#include "app/output_chooser_state.h"
#include "input/field_text.h"
#include "platform/qt/show_command.h"
#include "tests/qt/ui_test_support.h"
#include "qt/dialog_window.h"
#include "qt/qt_dialog_platform.h"

namespace tolvane {
namespace {

using test::click;
using test::record_text;
using test::run_program_with;
using test::shown_text;
using test::when_box_appears;

// What the user does in the next chooser: name a file in a folder, or cancel.
struct ChooserAction {
    QString folder;  // empty: leave the folder the chooser opened in
    QString name;    // empty: cancel
};

// What the chooser looked like when it opened.
struct ChooserSeen {
    QString directory;
    QString name;
    QStringList filters;
    QString title;
    bool parentless = false;
    bool non_modal = false;
    bool plain_qt_dialog = false;
    bool no_overwrite_question = false;
};

// Types `name` into the chooser's name field and presses Save, as a user does:
// with the field focused, what was selected in the file list is let go.
void save_as(QFileDialog& chooser, const QString& name) {
    auto* name_field = chooser.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name_field, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    name_field->setFocus();
    name_field->setText(name);
    chooser.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
}

void act_on_next_chooser(const ChooserAction& action, ChooserSeen* seen = nullptr) {
    when_box_appears<QFileDialog>([action, seen](QFileDialog& chooser) {
        auto* name_field = chooser.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name_field, nullptr);
        if (seen != nullptr) {
            *seen = ChooserSeen{chooser.directory().absolutePath(),
                                name_field->text(),
                                chooser.nameFilters(),
                                chooser.windowTitle(),
                                chooser.parentWidget() == nullptr,
                                chooser.windowModality() == Qt::NonModal && !chooser.isModal(),
                                chooser.testOption(QFileDialog::DontUseNativeDialog),
                                chooser.testOption(QFileDialog::DontConfirmOverwrite)};
        }
        auto* buttons = chooser.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        if (action.name.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        if (!action.folder.isEmpty()) {
            chooser.setDirectory(action.folder);
        }
        save_as(chooser, action.name);
    });
}

class OutputChooser : public ::testing::Test {
protected:
    QString file_path(const QString& name) const { return QDir(directory.path()).filePath(name); }
    std::string path_text(const QString& name) const { return file_path(name).toStdString(); }

    test::InTemporaryDirectory directory;
    ChooserState state;
};

// The program's chooser on Qt, opened on `state`.
std::string chosen(ChooserState& state) {
    QtDialogPlatform platform(ShowCommand::normal);
    return std::string(trim_trailing_blanks(choose_output_file(platform, state)));
}

// Every column of the file list shows its texts whole (a name up to forty
// average characters), and the chooser stays inside the screen.
TEST_F(OutputChooser, OpensWithEveryColumnReadableInsideTheScreen) {
    QFile report(file_path("groundwater screening report.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();
    ASSERT_TRUE(QDir(directory.path()).mkdir("earlier runs"));
    bool checked = false;
    when_box_appears<QFileDialog>([&](QFileDialog& chooser) {
        auto* list = chooser.findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        // Wait for the folder to be read and listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 5000));
        QTest::qWait(50);
        ASSERT_TRUE(list->isVisible());
        QHeaderView* header = list->header();
        const int name_width = list->fontMetrics().horizontalAdvance("groundwater screening report.txt");
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) {
                continue;
            }
            // Each column's widest text (after its icon and margins) fits.
            int widest = list->fontMetrics().horizontalAdvance(
                header->model()->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < 2; ++row) {
                const QModelIndex cell = list->model()->index(row, column, list->rootIndex());
                widest = std::max(widest, list->fontMetrics().horizontalAdvance(cell.data().toString()));
            }
            EXPECT_GE(header->sectionSize(column), widest + (column == 0 ? list->iconSize().width() : 0))
                << header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
            total += header->sectionSize(column);
        }
        EXPECT_GE(header->sectionSize(0), name_width);
        EXPECT_LE(total, list->viewport()->width());
        EXPECT_TRUE(chooser.screen()->availableGeometry().contains(chooser.frameGeometry()));
        checked = true;
        chooser.reject();
    });
    chosen(state);
    EXPECT_TRUE(checked);
}

TEST_F(OutputChooser, StartsWithAnEmptyNameAndRemembersTheLastChoice) {
    EXPECT_EQ(state.file_buffer[0], '\0');
    EXPECT_EQ(std::string(state.file_buffer.data() + 1, 511), std::string(511, ' '));
    EXPECT_EQ(state.name_end, 0);

    ChooserSeen first;
    act_on_next_chooser({}, &first);
    EXPECT_EQ(chosen(state), "");  // cancelled with nothing chosen before
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(first.directory, QDir::currentPath());
    EXPECT_EQ(first.filters, QStringList{"Text Files (*.txt)"});
    EXPECT_EQ(first.title, "");
    EXPECT_TRUE(first.parentless);
    EXPECT_TRUE(first.non_modal);
    EXPECT_TRUE(first.plain_qt_dialog);
    EXPECT_TRUE(first.no_overwrite_question);

    act_on_next_chooser({directory.path(), "report"});  // no extension: .txt is added
    EXPECT_EQ(chosen(state), path_text("report.txt"));
    EXPECT_EQ(state.name_end, static_cast<int>(path_text("report.txt").size()) + 1);
    // The bytes after the path's NUL keep what was there before.
    EXPECT_EQ(state.file_buffer[static_cast<std::size_t>(state.name_end)], ' ');

    ChooserSeen again;
    act_on_next_chooser({}, &again);
    EXPECT_EQ(chosen(state), path_text("report.txt"));  // cancel gives the last choice back
    EXPECT_EQ(again.name, "report.txt");
    EXPECT_EQ(again.directory, directory.path());
}

TEST_F(OutputChooser, TakesAnExistingFileWithoutAQuestionAndKeepsOtherExtensions) {
    QFile existing(file_path("runs.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    act_on_next_chooser({directory.path(), "runs.txt"});
    EXPECT_EQ(chosen(state), path_text("runs.txt"));
    act_on_next_chooser({directory.path(), "runs.dat"});
    EXPECT_EQ(chosen(state), path_text("runs.dat"));
}

TEST_F(OutputChooser, RefusesANameInAMissingFolder) {
    QString warning;
    when_box_appears<QFileDialog>([&](QFileDialog& chooser) {
        when_box_appears<QMessageBox>([&](QMessageBox& box) {
            warning = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        chooser.setDirectory(directory.path());
        save_as(chooser, "missing/report");
        EXPECT_TRUE(chooser.isVisible());
        chooser.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(chosen(state), "");
    EXPECT_TRUE(warning.contains(file_path("missing"))) << warning.toStdString();
}

TEST_F(OutputChooser, CutsALongPathTo256AndFailsWhenThePathOverflowsTheBuffer) {
    // A path of about 300 characters fits the buffer; the name is cut.
    const QString deep = file_path(QString(200, 'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    act_on_next_chooser({deep, QString(80, 'e') + ".txt"});
    const std::string long_path = (deep + "/" + QString(80, 'e') + ".txt").toStdString();
    ASSERT_GT(long_path.size(), 256u);
    EXPECT_EQ(chosen(state), long_path.substr(0, 256));
    EXPECT_EQ(state.name_end, static_cast<int>(long_path.size()) + 1);

    // More than 511 bytes do not fit: the choice fails and the last one stays.
    const QString deeper = deep + "/" + QString(200, 'f') + "/" + QString(100, 'g');
    ASSERT_TRUE(QDir().mkpath(deeper));
    act_on_next_chooser({deeper, "report"});
    EXPECT_EQ(chosen(state), long_path.substr(0, 256));
    EXPECT_EQ(std::string(state.file_buffer.data()), long_path);
}

TEST_F(OutputChooser, PutsTheNameIntoTheOutputFieldWhenTheCallbackReturns) {
    const int status = run_program_with([&](DialogWindow& dialog) {
        auto* field = dialog.control_widget(IDC_OUTPUT_FILE);
        QTest::mouseClick(field, Qt::LeftButton);
        qobject_cast<QLineEdit*>(field)->selectAll();
        QTest::keyClicks(field, "typed.txt");

        // A cancel with no earlier choice puts the default name back.
        act_on_next_chooser({});
        click(dialog, IDC_OUTPUT_BROWSE);
        EXPECT_EQ(shown_text(dialog, IDC_OUTPUT_FILE), "tolvane_output.txt");

        QString shown_while_open;
        when_box_appears<QFileDialog>([&](QFileDialog& chooser) {
            chooser.setDirectory(directory.path());
            save_as(chooser, QString::fromUtf8("caf\xc3\xa9"));
            shown_while_open = shown_text(dialog, IDC_OUTPUT_FILE);
        });
        click(dialog, IDC_OUTPUT_BROWSE);
        EXPECT_EQ(shown_while_open, "tolvane_output.txt");
        EXPECT_EQ(shown_text(dialog, IDC_OUTPUT_FILE), file_path(QString::fromUtf8("caf\xc3\xa9.txt")));
        EXPECT_EQ(record_text(dialog, IDC_OUTPUT_FILE), path_text("caf") + "\xe9.txt");

        // Edited by hand, then a cancel: the chosen path comes back.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, "more");
        act_on_next_chooser({});
        click(dialog, IDC_OUTPUT_BROWSE);
        EXPECT_EQ(record_text(dialog, IDC_OUTPUT_FILE), path_text("caf") + "\xe9.txt");
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tolvane

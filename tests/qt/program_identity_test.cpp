/*
 * Checks that the running application, its icons and its desktop entry file carry one identity.
 * The first test reads application-wide values, so the application object must exist and have its
 * identity applied before the tests start. The icon tests compare pixels after converting them to
 * one format, and two of them swap Qt's global icon theme settings and put them back. The last
 * test parses the desktop file into a map and compares it with program_version and the running
 * application.
 */
#include "qt/program_identity.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <QByteArray>
#include <QIODevice>
#include <QIODeviceBase>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QString>

namespace tolvane {
namespace {

TEST(ProgramIdentity, TheRunningApplicationCarriesTheVersionRecord) {
    EXPECT_EQ(QCoreApplication::applicationVersion(), "2.3.0.0");
    EXPECT_EQ(QCoreApplication::applicationName(), "tolvane3");
    EXPECT_EQ(QCoreApplication::organizationName(), "tolvane");
}

TEST(ProgramIdentity, TheIconIsOne32By32ImageInSixteenColoursLikeTheDesktopIcon) {
    const QIcon icon = program_icon();
    // With 32 by 32 as the only size, the pixmap taken below is the stored image, not one scaled
    // from another size.
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    // RGB32 has no transparency, so pixels that differ only in alpha count as one colour.
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16u);
    const QImage desktop_icon = QImage(TOLVANE_DESKTOP_ICON).convertToFormat(QImage::Format_RGB32);
    // A desktop icon that fails to load has size 0 by 0 and stops the test here, before the loops
    // read pixels by the other image's bounds.
    ASSERT_EQ(desktop_icon.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(image.pixel(x, y), desktop_icon.pixel(x, y)) << x << "," << y;
        }
    }
}

// An icon theme holding the installed icon at 48 by 48, as the program's
// installation puts it, for the length of one test.
class InstalledIconTheme {
public:
    InstalledIconTheme() : search_paths_(QIcon::themeSearchPaths()), theme_name_(QIcon::themeName()) {
        // mkpath also creates the parent folders, which must exist before the index and image
        // files are written.
        QDir(folder_.path()).mkpath("hicolor/48x48/apps");
        QFile index(folder_.filePath("hicolor/index.theme"));
        index.open(QIODevice::WriteOnly);
        // The index declares a single fixed 48-pixel folder, so the theme can add exactly one size
        // to an icon.
        index.write(
            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
            "[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        image_ = QImage(48, 48, QImage::Format_ARGB32);
        image_.fill(QColor(10, 120, 200));
        // PNG is lossless, so the loaded icon can be compared with image_ pixel by pixel.
        image_.save(folder_.filePath("hicolor/48x48/apps/org.tolvane.tolvane3.png"));
        // The theme is switched on only after its files are complete, so a lookup can't find it
        // half written.
        QIcon::setThemeSearchPaths({folder_.path()});
        QIcon::setThemeName("hicolor");
    }
    // The destructor body runs before the members are destroyed, so the global search path is
    // restored before folder_ deletes its directory.
    ~InstalledIconTheme() {
        QIcon::setThemeSearchPaths(search_paths_);
        QIcon::setThemeName(theme_name_);
    }
    const QImage& image() const { return image_; }

private:
    QTemporaryDir folder_;
    QStringList search_paths_;
    QString theme_name_;
    QImage image_;
};

QImage rgb32(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_RGB32); }

TEST(ProgramIdentity, TheWindowIconAddsTheInstalledIconsSizesBehindItsOwnImage) {
    // Must exist before window_icon() is called and outlive the pixmap calls, since a theme icon
    // may read its file only when drawn.
    const InstalledIconTheme theme;
    const QIcon icon = window_icon();
    ASSERT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
    EXPECT_EQ(rgb32(icon.pixmap(32, 32)), rgb32(program_icon().pixmap(32, 32)));
    EXPECT_EQ(rgb32(icon.pixmap(48, 48)), theme.image().convertToFormat(QImage::Format_RGB32));
}

TEST(ProgramIdentity, WithoutAnInstalledIconTheWindowIconIsItsOwnImage) {
    QTemporaryDir empty;
    const QStringList search_paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({empty.path()});
    const QIcon icon = window_icon();
    // Restored before the assertions, because a failing ASSERT_EQ returns at once and would leave
    // later tests with the empty folder.
    QIcon::setThemeSearchPaths(search_paths);
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(rgb32(icon.pixmap(32, 32)), rgb32(program_icon().pixmap(32, 32)));
}

TEST(ProgramIdentity, TheDesktopEntryStatesTheSameFacts) {
    QFile file(TOLVANE_DESKTOP_FILE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<std::string, std::string> entry;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf('=');
        // Skips lines without '=' (index -1), such as group headers, and lines with nothing before
        // it. The split is at the first '=', so "A=b=c" stores "b=c" under "A"; a repeated key
        // keeps its last value.
        if (equals > 0) {
            entry[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
        }
    }
    // The desktop matches the running program's windows to the entry by the
    // entry's file name, and finds the icon by the entry's Icon key.
    const QString file_name = QFileInfo(file).fileName();
    EXPECT_EQ(file_name, QGuiApplication::desktopFileName() + ".desktop");
    // A key missing from the file reads as an empty string here, so it fails against any non-empty
    // expected value.
    EXPECT_EQ(entry["Icon"], desktop_entry_id);
    EXPECT_EQ(entry["Exec"], program_version.internal_name);
    EXPECT_EQ(entry["StartupWMClass"], program_version.internal_name);
    EXPECT_EQ(entry["Name"], program_version.product_name);
    EXPECT_EQ(entry["X-Tolvane-FileVersion"], program_version.file_version);
    EXPECT_EQ(entry["X-Tolvane-ProductVersion"], program_version.product_version);
    EXPECT_EQ(entry["X-Tolvane-FileVersionText"], program_version.file_version_text);
    EXPECT_EQ(entry["X-Tolvane-ProductVersionText"], program_version.product_version_text);
    EXPECT_EQ(entry["X-Tolvane-FileDescription"], program_version.file_description);
    EXPECT_EQ(entry["X-Tolvane-InternalName"], program_version.internal_name);
    EXPECT_EQ(entry["X-Tolvane-ProductName"], program_version.product_name);
    EXPECT_EQ(std::string(program_version.file_version), TOLVANE_PROJECT_VERSION);
}

}  // namespace
}  // namespace tolvane

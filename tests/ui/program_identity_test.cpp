/*
 * Checks that the program's identity agrees wherever it is stated: in the running application, the
 * icon resource, the desktop entry and the program_version record. The desktop entry is parsed
 * into a map and compared field by field with that record, whose file version must also equal the
 * build's project version.
 */
#include "ui/program_identity.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tolvane {
namespace {

TEST(ProgramIdentity, TheRunningApplicationCarriesTheVersionRecord) {
    EXPECT_EQ(QCoreApplication::applicationVersion(), "2.3.0.0");
    EXPECT_EQ(QCoreApplication::applicationName(), "tolvane3");
    EXPECT_EQ(QCoreApplication::organizationName(), "tolvane");
}

TEST(ProgramIdentity, TheIconIsOne32By32ImageInSixteenColours) {
    const QImage icon(":/icons/TOLVANE3.png");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(icon.colorCount(), 16);
    // colorCount is 0 for an image without a palette, which would pass the upper bound alone.
    EXPECT_GT(icon.colorCount(), 0);
}

TEST(ProgramIdentity, TheDesktopEntryStatesTheSameFacts) {
    QFile file(TOLVANE_DESKTOP_FILE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<std::string, std::string> entry;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf('=');
        // Skips lines without '=' (index -1) or with nothing before it (index 0). The split is at
        // the first '=', so a value may contain more of them.
        if (equals > 0) {
            entry[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
        }
    }
    // A key absent from the file reads as an empty string through operator[], so it fails the
    // comparison with a non-empty expected value.
    EXPECT_EQ(entry["Exec"], program_version.internal_name);
    EXPECT_EQ(entry["Icon"], "tolvane3");
    EXPECT_EQ(entry["Name"], program_version.product_name);
    EXPECT_EQ(entry["Comment"], program_version.file_description);
    EXPECT_EQ(entry["X-Tolvane-FileVersion"], program_version.file_version);
    EXPECT_EQ(entry["X-Tolvane-ProductVersion"], program_version.product_version);
    EXPECT_EQ(entry["X-Tolvane-FileVersionText"], program_version.file_version_text);
    EXPECT_EQ(entry["X-Tolvane-ProductVersionText"], program_version.product_version_text);
    EXPECT_EQ(entry["X-Tolvane-FileDescription"], program_version.file_description);
    EXPECT_EQ(entry["X-Tolvane-InternalName"], program_version.internal_name);
    EXPECT_EQ(entry["X-Tolvane-ProductName"], program_version.product_name);
    // The std::string makes this compare characters rather than pointers.
    EXPECT_EQ(std::string(program_version.file_version), TOLVANE_PROJECT_VERSION);
}

}  // namespace
}  // namespace tolvane

// The folder that stands where drive A was: the registry's value, or "Floppy" in the data folder.
#include "platform/sys/DriveA.h"
#include "platform/sys/Registry.h"
#include "support/TemporaryRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DriveA, TheRegistryValueOrFloppyInTheDataFolderMadeWhenMissing)
{
    testsupport::TemporaryRegistry registry;
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    // The Matches folder is named but not created here, so the default case also shows that
    // missing parent folders are made.
    const QString dataFolder = QDir(data.path()).filePath("Matches");
    struct Case {
        const char* label;
        QString value; // empty: no value in the registry
        QString expected;
    };
    const QList<Case> cases = {
        {"default", {}, QDir(dataFolder).filePath("Floppy")},
        {"blank value", "  ", QDir(dataFolder).filePath("Floppy")},
        {"absolute", QDir(elsewhere.path()).filePath("Stick/A"), QDir(elsewhere.path()).filePath("Stick/A")},
        {"relative to the data folder", "Out/Disk", QDir(dataFolder).filePath("Out/Disk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the key before each case keeps the value of one case from leaking into the
        // next.
        ui::RegistryKey::remove(ui::driveAKey);
        // The blank case is two spaces, not an empty string, so it is written to the registry and
        // must still lead to the default folder.
        if (!c.value.isEmpty())
            ui::RegistryKey(ui::driveAKey).writeString(ui::driveAValue, c.value);
        EXPECT_EQ(ui::driveAFolder(dataFolder), c.expected);
        // The test creates none of these folders itself, so their existence comes from the
        // driveAFolder call above.
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
    }
}

TEST(DriveA, PathsInsideTheFolderAreOnIt)
{
    testsupport::TemporaryRegistry registry;
    QTemporaryDir data;
    const QString floppy = ui::driveAFolder(data.path());
    EXPECT_TRUE(ui::isOnDriveA(QDir(floppy).filePath("7-4-2003-TROVA matches.VKA"), data.path()));
    EXPECT_TRUE(ui::isOnDriveA(QDir(floppy).filePath("sub/x.txt"), data.path()));
    EXPECT_TRUE(ui::isOnDriveA(floppy, data.path()));
    // The path climbs out of Floppy and back in, so it has to be resolved before it is compared.
    EXPECT_TRUE(ui::isOnDriveA(QDir(data.path()).filePath("Floppy/../Floppy/a.vka"), data.path()));
    // Floppy2 begins with the same letters as Floppy, so a plain text prefix comparison would
    // wrongly accept it.
    EXPECT_FALSE(ui::isOnDriveA(QDir(data.path()).filePath("Floppy2/a.vka"), data.path()));
    EXPECT_FALSE(ui::isOnDriveA(QDir(data.path()).filePath("a.vka"), data.path()));
}

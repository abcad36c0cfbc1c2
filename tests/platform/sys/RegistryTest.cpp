/*
 * Checks that a registry key exists from its first written value until it is removed, that values
 * read back by type or as nullopt, and that nested temporary registries keep their settings apart.
 */
#include "platform/sys/Registry.h"
#include "support/TemporaryRegistry.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

TEST(Registry, AKeyExistsOnceItHoldsAValue)
{
    testsupport::TemporaryRegistry registry;
    EXPECT_FALSE(ui::RegistryKey::exists("StatusBar"));
    {
        ui::RegistryKey key("StatusBar");
        EXPECT_TRUE(key.isOpen());
        key.writeInteger("Width1", 400);
    }
    EXPECT_TRUE(ui::RegistryKey::exists("StatusBar"));
    EXPECT_FALSE(ui::RegistryKey::exists("QuickPrint"));
    ui::RegistryKey::remove("StatusBar");
    EXPECT_FALSE(ui::RegistryKey::exists("StatusBar"));
}

TEST(Registry, ValuesReadBackByType)
{
    // Declared before the keys, so it is destroyed after them.
    testsupport::TemporaryRegistry registry;
    {
        ui::RegistryKey key("QuickPrint");
        key.writeInteger("QPPitch", 2);
        key.writeString("QPFont", "Courier New");
        key.writeBool("ShowState", true);
        key.writeString("QPFontSize", "big");
    }
    ui::RegistryKey key("QuickPrint");
    EXPECT_EQ(key.readInteger("QPPitch"), 2);
    EXPECT_EQ(key.readString("QPFont"), QString("Courier New"));
    EXPECT_EQ(key.readBool("ShowState"), true);
    // The stored text "big" is no number, so the result is nullopt, as for a missing value, and
    // not 0.
    EXPECT_EQ(key.readInteger("QPFontSize"), std::nullopt);
    EXPECT_EQ(key.readInteger("Missing"), std::nullopt);
    EXPECT_EQ(key.readString("Missing"), std::nullopt);
    EXPECT_EQ(key.readBool("QPFont"), std::nullopt);
}

TEST(Registry, TestsKeepTheirSettingsInTheirOwnFolder)
{
    testsupport::TemporaryRegistry registry;
    // The unnamed key is destroyed at the semicolon, before the file is looked for.
    ui::RegistryKey("Print").writeBool("ShowState", false);
    EXPECT_TRUE(QFile::exists(registry.folder() + "/registry.conf"));
    {
        // Hides the outer Print key until the block ends; then the outer folder is current again
        // with its values intact.
        testsupport::TemporaryRegistry inner;
        EXPECT_FALSE(ui::RegistryKey::exists("Print"));
    }
    EXPECT_EQ(ui::registryFolder(), registry.folder());
    EXPECT_TRUE(ui::RegistryKey::exists("Print"));
}

#pragma once
// The program's settings of the user: QSettings under organization "TavrelSoftware" and application
// "Vendro". A key under the program's own key ("StatusBar", "QuickPrint") is a group of those settings.

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace ui {

inline constexpr const char* registryOrganization = "TavrelSoftware";
inline constexpr const char* registryApplication = "Vendro";

// Tests keep their settings in a file of the given folder instead of the user's settings; an empty
// folder goes back to the user's settings.
void setRegistryFolder(const QString& folder);
QString registryFolder();

// One key of the program's settings, open for reading and writing its values.
class RegistryKey {
public:
    // Whether the key holds at least one value.
    static bool exists(const QString& key);
    // Removes the key with its values (tests and resets).
    static void remove(const QString& key);

    explicit RegistryKey(const QString& key);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // False when the settings store cannot be read or written.
    bool isOpen() const;

    bool valueExists(const QString& name) const;
    // Empty when the value is missing or is not of that type.
    std::optional<int> readInteger(const QString& name) const;
    std::optional<QString> readString(const QString& name) const;
    std::optional<bool> readBool(const QString& name) const;

    void writeInteger(const QString& name, int value);
    void writeString(const QString& name, const QString& value);
    void writeBool(const QString& name, bool value);

    // Writes what was written to the store; false when that failed.
    bool flush();

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace ui

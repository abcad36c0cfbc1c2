/*
 * Keeps the user's settings through QSettings, in the native store or, when a folder is set, in a
 * file there. Each RegistryKey opens its own QSettings, enters the key's group and works on the
 * values inside it. The store is chosen when the key is constructed, so setRegistryFolder has to
 * be called first and does not move keys already open.
 */
#include "platform/sys/Registry.h"

#include <QDir>
#include <QSettings>

namespace ui {

namespace {

QString& redirectedFolder()
{
    static QString folder;
    return folder;
}

std::unique_ptr<QSettings> openSettings()
{
    if (!redirectedFolder().isEmpty())
        return std::make_unique<QSettings>(QDir(redirectedFolder()).filePath(QStringLiteral("registry.conf")),
                                           QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(registryOrganization),
                                       QString::fromLatin1(registryApplication));
}

} // namespace

void setRegistryFolder(const QString& folder)
{
    redirectedFolder() = folder;
}

QString registryFolder()
{
    return redirectedFolder();
}

// A key that holds only subkeys counts as existing too.
bool RegistryKey::exists(const QString& key)
{
    auto settings = openSettings();
    settings->beginGroup(key);
    return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
}

void RegistryKey::remove(const QString& key)
{
    auto settings = openSettings();
    settings->remove(key);
    settings->sync();
}

RegistryKey::RegistryKey(const QString& key) : settings_(openSettings())
{
    settings_->beginGroup(key);
}

// A failure to write goes unreported here; a caller who must know calls flush first.
RegistryKey::~RegistryKey()
{
    settings_->sync();
}

bool RegistryKey::isOpen() const
{
    // Only an access error counts: a store with a malformed file still reports as open.
    return settings_->status() != QSettings::AccessError;
}

bool RegistryKey::valueExists(const QString& name) const
{
    return settings_->contains(name);
}

std::optional<int> RegistryKey::readInteger(const QString& name) const
{
    const QVariant value = settings_->value(name);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // Going through text treats a stored number and a stored string alike: " 12 " gives 12, while
    // "12.5" gives no value.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QString> RegistryKey::readString(const QString& name) const
{
    const QVariant value = settings_->value(name);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// Accepts the words and the digits in any case; other text, such as "2" or "yes", gives no value
// instead of a guess.
std::optional<bool> RegistryKey::readBool(const QString& name) const
{
    const QVariant value = settings_->value(name);
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

void RegistryKey::writeInteger(const QString& name, int value)
{
    settings_->setValue(name, value);
}

void RegistryKey::writeString(const QString& name, const QString& value)
{
    settings_->setValue(name, value);
}

void RegistryKey::writeBool(const QString& name, bool value)
{
    settings_->setValue(name, value);
}

bool RegistryKey::flush()
{
    // setValue may only change QSettings' memory, so the status tells about the write only after
    // sync.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace ui

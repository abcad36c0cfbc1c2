/*
 * Keeps the four print settings in one registry key. Reading fills the fields and also repairs the
 * key: a missing key is written whole from the defaults, a missing value singly. The two writers
 * store the fields as they stand, so read() has to come first or zeros and an empty font name
 * would be stored.
 */
#include "results/QuickPrintSettings.h"

#include "platform/sys/Registry.h"

namespace {

const QString quickPrintKey = QStringLiteral("QuickPrint");
const QString orientName = QStringLiteral("QPOrient");
const QString pitchName = QStringLiteral("QPPitch");
const QString fontName = QStringLiteral("QPFont");
const QString fontSizeName = QStringLiteral("QPFontSize");

constexpr quint8 defaultOrient = 1;
constexpr quint8 defaultPitch = 2;
const QString defaultFont = QStringLiteral("Courier");
constexpr qint32 defaultFontSize = 8;

} // namespace

void QuickPrintSettings::read()
{
    if (!ui::RegistryKey::exists(quickPrintKey)) {
        QPOrient = defaultOrient;
        QPPitch = defaultPitch;
        QPFont = defaultFont;
        QPFontSize = defaultFontSize;
        write();
        return;
    }
    ui::RegistryKey key(quickPrintKey);
    if (!key.isOpen())
        return;
    if (const auto orient = key.readInteger(orientName)) {
        // Anything but 0 counts as landscape, so a stored 5 becomes 1 in the field; the stored
        // value itself is not corrected.
        QPOrient = *orient != 0 ? 1 : 0;
    } else {
        QPOrient = defaultOrient;
        key.writeInteger(orientName, QPOrient);
    }
    if (const auto pitch = key.readInteger(pitchName)) {
        // Only 0 and 1 are kept; another number, such as 7 or -1, becomes 2.
        QPPitch = *pitch == 0 ? 0 : *pitch == 1 ? 1 : 2;
    } else {
        QPPitch = defaultPitch;
        key.writeInteger(pitchName, QPPitch);
    }
    // An empty font name is handled like a missing one.
    if (const auto font = key.readString(fontName); font && !font->isEmpty()) {
        QPFont = *font;
    } else {
        QPFont = defaultFont;
        key.writeString(fontName, QPFont);
    }
    if (const auto size = key.readInteger(fontSizeName)) {
        QPFontSize = *size;
    } else {
        QPFontSize = defaultFontSize;
        key.writeInteger(fontSizeName, QPFontSize);
    }
}

void QuickPrintSettings::write() const
{
    ui::RegistryKey key(quickPrintKey);
    key.writeInteger(orientName, QPOrient);
    key.writeInteger(pitchName, QPPitch);
    key.writeString(fontName, QPFont);
    key.writeInteger(fontSizeName, QPFontSize);
}

void QuickPrintSettings::writeOrientation() const
{
    // Opening could make the key, as write() relies on, so its existence is tested first.
    if (!ui::RegistryKey::exists(quickPrintKey))
        return;
    ui::RegistryKey key(quickPrintKey);
    key.writeInteger(orientName, QPOrient);
}

#pragma once
// Text that Windows programs write in their "ANSI" code page, Windows-1252.

#include <QByteArrayView>
#include <QString>

namespace ui {

// The bytes as Windows-1252: 0x80 to 0x9F are its punctuation and letters (’ “ ” – € ...), every other
// byte is the Latin-1 character of that value. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same value, for the caller to remove or name.
QString fromWindows1252(QByteArrayView bytes);

} // namespace ui

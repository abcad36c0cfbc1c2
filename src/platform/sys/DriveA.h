#pragma once
// The folder that stands where drive A was: text lists, floppy copies and backups for another machine go
// there. The user sets it as the registry value "Folder" of key "Floppy"; without it, it is the folder
// "Floppy" in the data folder.

#include <QString>

namespace ui {

inline constexpr const char* driveAKey = "Floppy";
inline constexpr const char* driveAValue = "Folder";

// The folder, absolute, made when missing (a relative value counts from the data folder).
QString driveAFolder(const QString& dataFolder);
// Whether path is that folder or lies below it.
bool isOnDriveA(const QString& path, const QString& dataFolder);

} // namespace ui

#pragma once
#include <QString>

namespace ui {

// The folder the program runs from: it holds the Template tables, help pages and pictures.
// Tests point it at a folder of their own.
QString programFolder();
void setProgramFolder(const QString& path);
// "Template" in the program folder: the empty files every new table is copied from.
QString templateFolder();

} // namespace ui

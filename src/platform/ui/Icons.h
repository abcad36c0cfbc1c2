#pragma once
// Small pictures for tool buttons that the style has none for.

#include <QColor>
#include <QIcon>
#include <QString>

namespace ui {

// A tool button's picture: its letters in white on a rounded tile of the colour.
QIcon letterIcon(const QString& letters, const QColor& colour);

} // namespace ui

#pragma once
// The slot book's colours as the windows paint them.
#include "registration/work/SlotBook.h"

#include <QColor>

inline QColor qColorOf(const slotbook::Rgb& colour)
{
    return colour.valid() ? QColor(colour.red, colour.green, colour.blue) : QColor();
}

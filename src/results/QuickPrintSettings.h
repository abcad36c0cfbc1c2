#pragma once
// Quick Print's settings of the user: the values of registry key "QuickPrint", named here alone.

#include <QString>
#include <QtGlobal>

struct QuickPrintSettings {
    quint8 QPOrient = 0;   // 1 landscape, 0 portrait
    quint8 QPPitch = 0;    // 0 default, 1 variable, 2 fixed
    QString QPFont;
    qint32 QPFontSize = 0; // points

    // At start: without the key every value takes its default and the key is made with them; with it,
    // each value read, and one that is missing takes its default and is written back. A key that cannot
    // be opened leaves the values as they are.
    void read();
    // Quick Print > Setup: every value written, the key made when missing.
    void write() const;
    // Landscape Mode: the orientation outlives the run only where the start-up made the key.
    void writeOrientation() const;
};

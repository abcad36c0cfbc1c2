#pragma once
// The one-picture report: a picture of a paper form (or a chart page) filling the printable page, so that
// it can be previewed, printed and saved like every other report. Made once and reused for each picture.

#include "platform/report/Report.h"

#include <QImage>
#include <QString>

class TMbrshipForm : public report::Report {
    Q_OBJECT
public:
    explicit TMbrshipForm(QObject* parent = nullptr);

    // The picture, 7.5 by 9.9 inches, stretched to its frame.
    report::Element* QRImage1 = nullptr;

    // Loads a picture file into QRImage1; throws db::Error "Cannot open file <path>" when the file is
    // missing or is not a picture, and keeps the picture it had.
    void loadPicture(const QString& path);
    void setPicture(const QImage& picture);

    // Generates the pages under the hourglass, then previews them; returns when the preview is closed.
    void prepareAndPreview();
};

extern TMbrshipForm* MbrshipForm;

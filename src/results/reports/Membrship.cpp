/*
 * Prints one picture as a whole page: the constructor makes an empty image frame, a picture is put
 * into it, and prepareAndPreview() generates and shows the result.
 */
#include "results/reports/Membrship.h"

#include "platform/db/Types.h"
#include "platform/ui/BusyCursor.h"

#include <QDir>
#include <QImageReader>

TMbrshipForm* MbrshipForm = nullptr;

TMbrshipForm::TMbrshipForm(QObject* parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("MbrshipForm"));
    // The report has no data rows, so without this it would count as empty and not print.
    printIfEmpty = true;
    report::Band& title = band(report::BandType::Title, report::inches(10));
    title.name = QStringLiteral("QRBand1");
    QRImage1 = &title.addImage(QStringLiteral("QRImage1"), QRectF(0, 0, report::inches(7.5), report::inches(9.9)),
                               QImage());
    QRImage1->stretchImage = true;
}

void TMbrshipForm::loadPicture(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw db::Error(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    setPicture(picture);
}

void TMbrshipForm::setPicture(const QImage& picture)
{
    QRImage1->image = picture;
}

void TMbrshipForm::prepareAndPreview()
{
    {
        ui::BusyCursor busy;
        generate();
    }
    page.duplex = false;
    preview();
}

// The Match Reports commands of the main window that show saved reports.
#include "app/Main.h"

#include "platform/report/ReportPrinter.h"
#include "platform/ui/Dialogs.h"

// Match Reports > "Open QRP file": a report saved from a preview, shown in the preview again. Needs no
// open match; a file that is not a saved report ends the command with the error box.
void TMainForm::OpenQRPfile1Click(QObject*)
{
    const QString path = ui::GetOpenFileName(OpenDialog1, this);
    if (path.isEmpty())
        return;
    // The dialog opens on the last file chosen next time.
    OpenDialog1.fileName = path;
    report::previewFile(path);
}

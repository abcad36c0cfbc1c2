// What the preview reads of the main window, and its save dialog.
#include "app/Main.h"
#include "results/windows/CustomPrev.h"

#include "platform/report/Export.h"
#include "platform/ui/Dialogs.h"

namespace preview {

quint8 currentOutputMode() { return MainForm ? MainForm->OutputMode : NoComposite; }

void resetOutputMode()
{
    if (MainForm)
        MainForm->OutputMode = NoComposite;
}

QString currentMatchFolder() { return MainForm ? MainForm->MatchFolder : QString(); }

bool currentHasBB() { return MainForm && MainForm->HasBB; }

// The engine's save formats as "description|pattern|..." for the file-dialog seam.
static QString saveDialogFilter()
{
    QStringList parts;
    for (const report::SaveFilter& f : report::saveFilters())
        parts << f.description << f.pattern;
    return parts.join(QLatin1Char('|'));
}

QString askSavePath(QWidget* parent, const QString& title, const QString& defaultName, int filterIndex,
                    int* chosenFilter)
{
    ui::FileDialogOptions options;
    options.title = title;
    options.initialDir = currentMatchFolder();
    options.fileName = defaultName;
    options.filter = saveDialogFilter();
    options.filterIndex = filterIndex;
    options.defaultExt = QStringLiteral("QRP");
    return ui::GetSaveFileName(options, parent, chosenFilter);
}

} // namespace preview

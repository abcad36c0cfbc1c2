// What the preview reads of the main window, and its save dialog.
#include "results/CustomPrev.h"

#include "platform/report/Export.h"

#include <QFileDialog>

namespace preview {

namespace {
quint8 outputMode = NoComposite;
}

quint8 currentOutputMode() { return outputMode; }
void resetOutputMode() { outputMode = NoComposite; }
QString currentMatchFolder() { return {}; }
bool currentHasBB() { return false; }

// filterIndex counts from 1 both ways: 2 preselects filters[1], and choosing the third filter
// hands back 3. A filter not found in the list comes back as 0, because indexOf gives -1.
// Cancelling returns an empty path.
QString askSavePath(QWidget* parent, const QString& title, const QString& defaultName, int& filterIndex)
{
    const QStringList filters = report::saveFilterText().split(QStringLiteral(";;"));
    QString selected = filters.value(filterIndex - 1);
    const QString path = QFileDialog::getSaveFileName(parent, title, defaultName, report::saveFilterText(), &selected);
    filterIndex = int(filters.indexOf(selected)) + 1;
    return path;
}

} // namespace preview

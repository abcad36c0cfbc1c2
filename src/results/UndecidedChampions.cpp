/*
 * Shows one error box per text, in list order; an empty list shows none.
 */
#include "results/UndecidedChampions.h"

#include "platform/ui/Dialogs.h"

namespace awards {

void showUndecidedChampions(const QStringList& texts)
{
    for (const QString& text : texts)
        ui::MessageDlg(text, ui::mtError, ui::mbOK);
}

} // namespace awards

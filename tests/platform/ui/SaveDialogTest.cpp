// The save dialog itself: a name typed without an extension takes the extension of the format chosen,
// and the format chosen is answered with the name.
#include "platform/ui/Dialogs.h"
#include "support/QStringPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SaveDialog, ATypedNameTakesTheExtensionOfTheChosenFilter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString filter;
        int filterIndex;
        QString chooseFilter; // picked in the dialog, or none
        QString typed;
        QString expected;
        int expectedFilter;
    };
    const QString formats = "Saved report|*.QRP|RTF File|*.RTF|Any file|*.*";
    const std::vector<Case> cases = {
        {formats, 2, {}, "Aggs", "Aggs.RTF", 2},
        {formats, 2, "Saved report (*.QRP)", "Aggs", "Aggs.QRP", 1},
        {formats, 3, {}, "Aggs", "Aggs.QRP", 3},     // a filter of no one extension: the default
        {formats, 2, {}, "Aggs.TXT", "Aggs.TXT", 2}, // a typed extension stays, and so does the format
    };
    for (const Case& c : cases) {
        ui::FileDialogOptions options;
        options.title = "Save";
        options.initialDir = dir.path();
        options.filter = c.filter;
        options.filterIndex = c.filterIndex;
        options.defaultExt = "QRP";
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (!c.chooseFilter.isEmpty()) {
                // As the user picks it from the list of types.
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                ASSERT_NE(types, nullptr);
                dialog->selectNameFilter(c.chooseFilter);
                emit types->textActivated(types->currentText());
            }
            dialog->selectFile(c.typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        int chosen = 0;
        EXPECT_EQ(ui::GetSaveFileName(options, nullptr, &chosen), QDir(dir.path()).filePath(c.expected))
            << c.typed.toStdString() << " " << c.chooseFilter.toStdString();
        EXPECT_EQ(chosen, c.expectedFilter) << c.typed.toStdString() << " " << c.chooseFilter.toStdString();
    }
}

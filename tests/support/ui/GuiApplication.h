#pragma once
// The application object of the test programs that show windows or print: the program's own, so that a
// failure that leaves an event handler reaches the error box.
#include "platform/ui/Application.h"

#include <QFont>
#include <memory>
#include <utility>

namespace testsupport {

inline std::unique_ptr<ui::Application> makeGuiApplication(int& argc, char** argv)
{
    auto app = std::make_unique<ui::Application>(argc, argv);
#ifdef Q_OS_WIN
    // Under Wine the fonts are this machine's own, without the faces every Windows has: the reports' Arial,
    // Courier New and Times New Roman, and the dialogs' face, are drawn in the faces that stand in for them
    // on Linux, so that a text measures as it does there. Where the face itself is there, it is used.
    for (const auto& [face, standIn] :
         {std::pair{"Arial", "Nimbus Sans"}, std::pair{"Courier New", "Nimbus Mono PS"},
          std::pair{"Courier", "Nimbus Mono PS"}, std::pair{"Times New Roman", "Nimbus Roman"},
          std::pair{"MS Shell Dlg 2", "DejaVu Sans"}, std::pair{"Segoe UI", "DejaVu Sans"},
          std::pair{"MS Sans Serif", "DejaVu Sans"}, std::pair{"Tahoma", "DejaVu Sans"}})
        QFont::insertSubstitution(QString::fromLatin1(face), QString::fromLatin1(standIn));
#endif
    return app;
}

} // namespace testsupport

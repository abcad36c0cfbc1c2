#pragma once
// A program folder of a test's own: the generated Template tables copied in, a data folder "Matches"
// given the empty competitor registry and mailing list as the build gives them, and the program folder
// pointed at it while the fixture lives (testsupport::pointProgramFolderAt).

#include <QString>
#include <QTemporaryDir>

namespace testsupport {
// Points the program folder that the program and its work read at path (empty: the program's own again).
// Each test support defines it: the one of the windows through ui::setProgramFolder, the one of the work
// without windows through the folder it hands to setProgramFolderSource.
void pointProgramFolderAt(const QString& path);
} // namespace testsupport

class ProgramFolderFixture {
public:
    // withRegistry: give "Matches" the template "Shooters" and "MailingList" files, as the build does.
    explicit ProgramFolderFixture(bool withRegistry = true);
    ~ProgramFolderFixture();
    ProgramFolderFixture(const ProgramFolderFixture&) = delete;
    ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

    bool isValid() const { return valid_; }
    QString programFolder() const { return root_.path(); }
    QString templateFolder() const;
    QString matchesFolder() const;
    // A file or folder below the program folder.
    QString path(const QString& relative) const;

    // The build's generated Template folder.
    static QString builtTemplateFolder();

private:
    QTemporaryDir root_;
    bool valid_ = false;
};

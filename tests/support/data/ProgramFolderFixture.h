#pragma once
// A program folder of a test's own: the generated Template tables copied in, a data folder "Matches"
// given the empty competitor registry and mailing list as the build gives them, and ui::programFolder()
// pointed at it while the fixture lives.

#include <QString>
#include <QTemporaryDir>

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

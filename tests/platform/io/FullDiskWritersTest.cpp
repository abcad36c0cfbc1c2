// The file writers of the core floor on a full disk (support/FullDiskWriters.h): the writer of whole
// files itself and the settings files written through it.
#include "support/FullDiskWriters.h"
#include "platform/io/SafeFile.h"
#include "platform/sys/IniFile.h"

#include <gtest/gtest.h>

namespace {

const std::vector<testsupport::Writer>& writers()
{
    static const std::vector<testsupport::Writer> all = {
        {"whole file", "Notes.txt",
         [](const QString& path, const QString& content) { io::writeFileSafely(path, content.toUtf8()); }},
        {"settings file", "match.ini",
         [](const QString& path, const QString& content) { ui::IniFile(path).WriteString("Format", "Date", content); }},
    };
    return all;
}

} // namespace

TEST(FullDiskCoreWriters, AnInjectedFailureKeepsEveryEarlierFile)
{
    testsupport::expectInjectedFailureKeepsEveryEarlierFile(writers());
}

TEST(FullDiskCoreWriters, AFullTmpfsKeepsEveryEarlierFile)
{
    testsupport::expectFullTmpfsKeepsEveryEarlierFile(writers());
}

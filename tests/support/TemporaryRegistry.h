#pragma once
// The user's settings ("registry") in an empty temporary folder while the object lives; the folder used
// before comes back afterwards. (The test main already keeps every test program away from the user's own
// settings: this gives one test settings of its own.)

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TemporaryRegistry {
public:
    TemporaryRegistry();
    ~TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace testsupport

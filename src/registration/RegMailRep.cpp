/*
 * Builds one shared label report, whose page is laid out once in the constructor and whose text is
 * read from whichever query prepare() bound last.
 */
#include "registration/RegMailRep.h"

#include "platform/db/Query.h"
#include "platform/report/DataSetRecords.h"
#include "registration/MailListRep.h"

TRegMail* RegMail = nullptr;

TRegMail* regMail()
{
    if (RegMail == nullptr)
        RegMail = new TRegMail;
    return RegMail;
}

TRegMail::TRegMail(QObject* parent) : report::Report(parent)
{
    setObjectName("RegMail");
    reportTitle = QStringLiteral("Address Labels");
    mailing::setLabelDesignPage(page);
    report::Band& label = detail(report::inches(1));
    label.name = QStringLiteral("DetailBand1");
    // Reads registrations_ when the lines are wanted, not now: it is still null here, and an
    // unbound report yields no lines.
    mailing::addLabelLines(label, [this] { return registrations_ ? mailing::labelLines(*registrations_, 45) : QStringList(); });
}

TRegMail::~TRegMail()
{
    if (RegMail == this)
        RegMail = nullptr;
}

void TRegMail::prepare(db::Query& registrations)
{
    registrations_ = &registrations;
    records_ = std::make_unique<report::DataSetRecords>(registrations);
    dataSet = records_.get();
}

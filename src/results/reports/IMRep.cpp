/*
 * Puts the match report together from separate forms. The constructor only ties the composite to
 * its callback; fill then creates the forms that have something to print and hands them their
 * rows. When the composite is generated it calls back for its members, so fill has to come first.
 * The forms belong to this object, and the composite is given plain pointers to them.
 */
#include "results/reports/IMRep.h"

#include "results/windows/CustomPrev.h"

TIMReport::TIMReport(quint8 outputMode, QObject* parent) : QObject(parent), outputMode_(outputMode)
{
    setObjectName(QStringLiteral("IMReport"));
    QRCompositeReport1.setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1.reportTitle = QStringLiteral("International Match Report");
    QRCompositeReport1.page.duplex = false;
    QRCompositeReport1.onAddReports = [this](report::CompositeReport& c) { QRCompositeReport1AddReports(c); };
}

void TIMReport::QRCompositeReport1AddReports(report::CompositeReport& composite)
{
    // Cleared first, since the callback can run again for another generation and would otherwise
    // add the members twice. In a mode other than the two below the composite stays empty.
    composite.clearReports();
    if (outputMode_ != preview::StandingsMode && outputMode_ != preview::NewsMode)
        return;
    // The order of this list is the printing order; null members are passed over.
    for (report::Report* member : std::initializer_list<report::Report*>{
             MWhdr2R.get(), IMWFooter.get(), IMWDetail.get(), IMLrept.get(), IMSrept.get(), IMJrept.get()})
        if (member)
            composite.addReport(member);
    for (const auto& form : Aggregates)
        composite.addReport(form.get());
    if (IronMAggReport)
        composite.addReport(IronMAggReport.get());
}

// Expects a fresh report: the aggregates are appended, and a member whose content is absent is
// left as it was. The content is taken by value because its rows are moved out into the forms.
void TIMReport::fill(matchreport::Content content, const MatchReportHeader& header,
                     const std::optional<QString>& comments)
{
    MWhdr2R = std::make_unique<TMWhdr2R>();
    MWhdr2R->QRLabel6->text = header.clubName;
    MWhdr2R->QRLabel2->text = header.clubCity + QStringLiteral(", ") + header.clubState;
    MWhdr2R->QRLabel9->text = header.directorName + QStringLiteral(", Match Director");
    MWhdr2R->QRLabel1->text = header.matchDate;
    MWhdr2R->QRMemo1->lines = header.addressBlock;
    MWhdr2R->QRMemo1->enabled = outputMode_ == preview::NewsMode;

    // Null and empty differ: an empty comment still makes the page, with one blank line.
    if (comments) {
        IMWFooter = std::make_unique<TIMWFooter>();
        IMWFooter->QRLabel23->enabled = false;
        IMWFooter->QRMemo2->lines = comments->split(QLatin1Char('\n'));
    }

    IMWDetail = std::make_unique<TIMWDetail>();
    IMWDetail->setRows(std::move(content.standings));

    // The form's type is read from the member passed in, so one lambda serves three classes.
    // Without rows the member stays null, and the list is left out.
    auto highList = [](auto& form, std::unique_ptr<report::MemoryRecords> rows) {
        if (!rows)
            return;
        form = std::make_unique<typename std::decay_t<decltype(form)>::element_type>();
        form->setRows(std::move(rows));
    };
    highList(IMLrept, std::move(content.lady));
    highList(IMSrept, std::move(content.senior));
    highList(IMJrept, std::move(content.junior));

    for (matchreport::AggregateRows& a : content.aggregates) {
        // The cast goes by number, so a.kind has to count in the order of AggregateKind, from
        // ThreeGun as 0 to FieldPistol as 5.
        auto form = std::make_unique<TAggregateForm>(AggregateKind(a.kind));
        form->reportTitle = a.title;
        form->setRows(std::move(a.rows));
        Aggregates.push_back(std::move(form));
    }
    if (content.ironMan) {
        IronMAggReport = std::make_unique<TIronMAggReport>();
        IronMAggReport->reportTitle = QStringLiteral("Iron Man Aggregates");
        IronMAggReport->setRows(std::move(content.ironMan));
    }
}

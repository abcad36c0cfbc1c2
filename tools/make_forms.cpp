// Draws the pictures of the Printable Forms menu into a folder (the project keeps them in resources/forms):
// ruled blank forms of the program's own, and the score conversion chart from the scoring rules. Each
// footer says that the association's own form may replace the file.
//
//   QT_QPA_PLATFORM=offscreen build/make_forms resources/forms
#include "app/ChartPages.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Pixels per inch for the forms, and also for the chart page drawn at the end of main. All other
// sizes follow from it: the page is 1125 by 1485 pixels, and the margin is 37, because 150 / 4 is
// an integer division.
constexpr int dpi = 150;
constexpr int pageWidth = int(7.5 * dpi);
constexpr int pageHeight = int(9.9 * dpi);
constexpr int margin = dpi / 4;

// One part of a form, drawn top to bottom.
struct Part {
    enum Kind { Fields, Boxes, Table, Lines, Text } kind;
    QString heading;
    QStringList items; // field labels (a "|" puts two on one line), box captions, table columns, text lines
    int rows = 0;      // table rows or ruled lines
};

// One picture to draw. The name in file is used twice, as the name it is saved under and in the
// footer text, and both read it as Latin-1. It is a bare pointer, so it must outlive the form, as
// the string literals used here do.
struct Form {
    const char* file;
    QString title;
    std::vector<Part> parts;
};

const QStringList person = {"Last Name|First Name", "Address", "City|State", "Postal Code|Telephone", "E-mail"};
const QStringList recordFields = {"Competitor|Member Number", "Match Date|Host Club", "Event|Class",
                                  "Match Director|Telephone"};
const QStringList banks = {"Chicken", "Pig", "Turkey", "Ram", "Total"};

Part fields(const QString& heading, const QStringList& labels) { return {Part::Fields, heading, labels, 0}; }
Part boxes(const QString& heading, const QStringList& captions) { return {Part::Boxes, heading, captions, 0}; }
Part table(const QString& heading, const QStringList& columns, int rows) { return {Part::Table, heading, columns, rows}; }
Part lines(const QString& heading, int count) { return {Part::Lines, heading, {}, count}; }
Part text(const QStringList& paragraphs) { return {Part::Text, {}, paragraphs, 0}; }

// The five records forms differ in nothing but file name and title, so a change here reaches them
// all.
Form recordsForm(const char* file, const QString& discipline)
{
    return {file,
            discipline + " Records Form",
            {fields("Record claimed by", recordFields),
             table("Targets hit, bank by bank", banks, 2),
             fields("Witnesses", {"Witness|Member Number", "Witness|Member Number"}),
             lines("Remarks", 4),
             fields("", {"Signature of the Match Director|Date"})}};
}

std::vector<Form> forms()
{
    // A copy, so the edits below leave the shared person list as it is for the US and renewal
    // forms. They go by position: index 2 is the "City|State" line, and inserting at 4 puts
    // "Country" after "Postal Code|Telephone" and before "E-mail". Reordering person means
    // changing both indexes.
    QStringList withCountry = person;
    withCountry[2] = "City|State or Province";
    withCountry.insert(4, "Country");
    return {
        {"TROVA Mbrship.jpg",
         "US Resident TROVA Membership",
         {fields("Applicant", person), fields("", {"Date of Birth|Home State"}),
          boxes("Membership", {"Adult", "Junior", "Senior", "Family", "Life"}),
          boxes("Disciplines shot", {"Big Bore", "Small Bore", "Field Pistol", "Air Pistol", "Half Scale"}),
          fields("Payment", {"Amount Enclosed|Check Number"}), fields("", {"Signature|Date"})}},
        {"TROVA Mbrship2.jpg",
         "Non US Resident TROVA Membership",
         {fields("Applicant", withCountry), fields("", {"Date of Birth"}),
          boxes("Membership", {"Adult", "Junior", "Senior", "Family", "Life"}),
          fields("Payment (US funds)", {"Amount Enclosed|Check Number"}), fields("", {"Signature|Date"})}},
        {"Renewal.jpg",
         "Membership Renewal",
         {fields("Member", QStringList{"Member Number|Expiry Date"} + person),
          boxes("Renewal for", {"1 Year", "2 Years", "3 Years", "Life"}), boxes("Changes", {"New address", "New telephone"}),
          fields("Payment", {"Amount Enclosed|Check Number"}), fields("", {"Signature|Date"})}},
        {"Match PKG Order.jpg",
         "Match Package Order Form",
         {fields("Host club", {"Club Name|Club Number", "Contact|Telephone", "Address", "City|State|Postal Code"}),
          table("Items ordered", {"Item", "Quantity", "Unit Price", "Amount"}, 10),
          fields("", {"Match Date|Total"}), fields("", {"Signature|Date"})}},
        recordsForm("AP Records.jpg", "AP"),
        recordsForm("BB Records.jpg", "BB"),
        recordsForm("SB Records.jpg", "SB"),
        recordsForm("FP Records.jpg", "FP"),
        recordsForm("HS Records.jpg", "HS"),
        {"RecProgram.jpg",
         "BB Records Program Instruction Sheet",
         {text({"Use this sheet to note the steps of the club's records program.",
                "Attach the records form of each score claimed."}),
          table("Steps", {"No.", "Step", "Done by", "Date"}, 14), lines("Notes", 6)}},
        {"HowToHost.jpg",
         "Instructions for Hosting a Match",
         {text({"Use this sheet to plan the match: what is to be done, by whom and by when."}),
          table("Before the match", {"Task", "Responsible", "Due", "Done"}, 8),
          table("Match day", {"Task", "Responsible", "Time", "Done"}, 6), lines("Notes", 4)}},
        {"BidChamp.jpg",
         "Bid for State or Regional Championship",
         {boxes("Championship", {"State", "Regional"}),
          fields("Host club", {"Club Name|Club Number", "Range Location", "City|State", "Contact|Telephone"}),
          fields("Match", {"Dates Requested|Relays per Day", "Disciplines Offered"}), lines("Facilities", 6),
          fields("", {"Signature of the Club Officer|Date"})}},
        {"Protest.jpg",
         "Official Protest Form",
         {fields("Protest filed by", {"Competitor|Member Number", "Match|Match Date", "Event|Relay"}),
          lines("Nature of the protest", 8), fields("", {"Signature|Time Filed", "Fee Received|Received by"}),
          lines("Decision of the jury", 5), fields("", {"Jury Chairman|Date"})}},
        {"SignUp.jpg",
         "Match Sign-up Sheet",
         {fields("", {"Match|Match Date"}),
          table("Competitors", {"Name", "Member No.", "Class", "Events", "Relay", "Fee"}, 22)}},
    };
}

// Draws one form from top to bottom. y_ is the cursor: title and part draw at it and move it down
// past what they drew, so they must be called in page order. The footer has a fixed place and
// ignores it. The image must outlive the painter, and the painter must be gone before the image is
// saved.
class FormPainter {
public:
    explicit FormPainter(QImage& image) : p_(&image)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        p_.setPen(QPen(Qt::black, 2));
    }

    // Leaves the cursor at 140: it starts at the margin, 37, and moves by pt(40) = 83 and pt(10) =
    // 20.
    void title(const QString& text)
    {
        p_.setFont(font(22, true));
        p_.drawText(QRect(margin, y_, width(), pt(34)), Qt::AlignCenter, text);
        y_ += pt(40);
        p_.drawLine(margin, y_, margin + width(), y_);
        y_ += pt(10);
    }

    // Nothing here checks the room left on the page, so the parts of a form must together end
    // above the footer rule at y = 1390. The tallest form now, Protest.jpg, ends at 1320. Check
    // this sum when adding parts or rows.
    void part(const Part& part)
    {
        // A part without a heading takes no room for one, so it follows directly on the part
        // before it, as the signature lines do.
        if (!part.heading.isEmpty()) {
            p_.setFont(font(12, true));
            p_.drawText(QRect(margin, y_, width(), pt(18)), Qt::AlignLeft | Qt::AlignVCenter, part.heading);
            y_ += pt(20);
        }
        switch (part.kind) {
        case Part::Fields:
            for (const QString& line : part.items)
                fieldLine(line.split('|'));
            break;
        case Part::Boxes: {
            p_.setFont(font(10, false));
            // The captions share the width equally: five give 1051 / 5 = 210 pixels apiece, of
            // which 33 go to the box and its gap. The max keeps an empty list from dividing by
            // zero.
            const int step = width() / std::max<qsizetype>(1, part.items.size());
            for (qsizetype i = 0; i < part.items.size(); ++i) {
                const int x = margin + int(i) * step;
                p_.drawRect(x, y_ + pt(3), pt(11), pt(11));
                p_.drawText(QRect(x + pt(16), y_, step - pt(16), pt(18)), Qt::AlignLeft | Qt::AlignVCenter, part.items[i]);
            }
            y_ += pt(26);
            break;
        }
        case Part::Table: {
            const int rowHeight = pt(20);
            const int cols = int(part.items.size());
            const int colWidth = width() / std::max(1, cols);
            p_.setFont(font(10, true));
            // The grey band goes first, since it would otherwise cover the column captions and the
            // rules.
            p_.fillRect(margin, y_, width(), rowHeight, QColor(230, 230, 230));
            for (int c = 0; c < cols; ++c)
                p_.drawText(QRect(margin + c * colWidth, y_, colWidth, rowHeight), Qt::AlignCenter, part.items[c]);
            // The header is a row too, so a table of 2 rows has 3 bands and needs 4 rules, r = 0
            // to 3.
            for (int r = 0; r <= part.rows + 1; ++r)
                p_.drawLine(margin, y_ + r * rowHeight, margin + width(), y_ + r * rowHeight);
            for (int c = 0; c <= cols; ++c) {
                // The last rule is set on the right margin itself, because colWidth is rounded
                // down: six columns of 175 make 1050, one pixel short of the 1051 that the
                // horizontal rules span.
                const int x = c == cols ? margin + width() : margin + c * colWidth;
                p_.drawLine(x, y_, x, y_ + (part.rows + 1) * rowHeight);
            }
            y_ += (part.rows + 1) * rowHeight + pt(12);
            break;
        }
        case Part::Lines:
            for (int i = 0; i < part.rows; ++i) {
                // The step comes before the rule, which leaves room to write above the first one.
                y_ += pt(20);
                p_.drawLine(margin, y_, margin + width(), y_);
            }
            y_ += pt(12);
            break;
        case Part::Text:
            p_.setFont(font(10, false));
            for (const QString& line : part.items) {
                // One item is one printed line. Word wrap is not asked for, so a longer paragraph
                // has to be split into several items.
                p_.drawText(QRect(margin, y_, width(), pt(16)), Qt::AlignLeft | Qt::AlignVCenter, line);
                y_ += pt(16);
            }
            y_ += pt(8);
            break;
        }
    }

    void footer(const QString& file)
    {
        // Counted up from the bottom of the page: 1485 - 37 - 58 = 1390. The text box below starts
        // 8 pixels under the rule and is 50 high, so it ends on the bottom margin at 1448.
        const int top = pageHeight - margin - pt(28);
        p_.drawLine(margin, top, margin + width(), top);
        p_.setFont(font(8, false));
        p_.drawText(QRect(margin, top + pt(4), width(), pt(24)), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("Blank form drawn by Vendro. The association's own form may replace this file "
                                   "(\"%1\" in the program's \"forms\" folder).")
                        .arg(file));
    }

private:
    // Turns points, 72 to the inch, into pixels, rounding down: pt(20) is 41, not 41.67. Sums of
    // converted values can therefore differ by a pixel or so from the converted sum.
    static int pt(double points) { return int(points * dpi / 72.0); }
    static int width() { return pageWidth - 2 * margin; }
    static QFont font(double points, bool bold)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        // Set in pixels, so that text scales with dpi just as the boxes and rules do, whatever
        // resolution the image itself reports.
        f.setPixelSize(pt(points));
        f.setBold(bold);
        return f;
    }
    // Draws one row of rules to write on, with the labels under them. A split yields at least one
    // label, so the division below is by one or more.
    void fieldLine(const QStringList& labels)
    {
        p_.setFont(font(9, false));
        const int gap = pt(12);
        // The gap is added once before dividing, as the last field has none after it. For two
        // labels the step is (1051 + 25) / 2 = 538, so the rules run from 37 to 550 and from 575
        // to 1088, the right margin.
        const int step = (width() + gap) / int(labels.size());
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const int x = margin + int(i) * step;
            const int lineY = y_ + pt(22);
            p_.drawLine(x, lineY, x + step - gap, lineY);
            p_.drawText(QRect(x, lineY + pt(1), step - gap, pt(11)), Qt::AlignLeft | Qt::AlignTop, labels[i]);
        }
        y_ += pt(38);
    }

    QPainter p_;
    int y_ = margin;
};

// Stores the picture as an 8-bit grey JPEG at quality 80. A failure is reported and returned, not
// thrown, so that the caller can go on with the other files.
bool save(const QImage& image, const QDir& folder, const char* file)
{
    const QString path = folder.filePath(QString::fromLatin1(file));
    if (!image.convertToFormat(QImage::Format_Grayscale8).save(path, "JPG", 80)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before text is drawn. It also takes the options Qt knows, such as -platform, out
    // of argc and argv, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_forms <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    bool ok = true;
    for (const Form& form : forms()) {
        QImage image(pageWidth, pageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter, and with it the drawing on the image, before save
            // reads the image.
            FormPainter painter(image);
            painter.title(form.title);
            for (const Part& part : form.parts)
                painter.part(part);
            painter.footer(QString::fromLatin1(form.file));
        }
        // save stands on the left of && so that it still runs after an earlier failure. One bad
        // file makes the exit code 1 but does not stop the rest.
        ok = save(image, folder, form.file) && ok;
    }
    // The score conversion chart: every 60-round total in two blocks, from the scoring rules.
    ChartPage chart = conversionChartPage(0, 60);
    chart.title = QStringLiteral("Score Conversion Chart");
    chart.blocks = 2;
    chart.footer = QStringLiteral("Drawn by Vendro from its scoring rules. The association's own chart may replace this "
                                  "file (\"Convert.jpg\" in the program's \"forms\" folder).");
    ok = save(drawChartPage(chart, dpi), folder, "Convert.jpg") && ok;
    return ok ? 0 : 1;
}

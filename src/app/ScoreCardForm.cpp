/*
 * Runs the entry dialog for one score card. FormActivate empties it for a match; after that
 * eventFilter turns focus changes into the Enter and Exit handlers, which look the competitor up
 * in Shooters (members) or NShooters (others) and leave the record in edit or insert so that later
 * boxes write into it. Choosing a kind fills the events, and choosing an event fills the classes.
 * OK checks the input and closes, with entry() giving the card; post() is not called here, so a
 * pending registry record is left to the caller, while Cancel drops it.
 */
#include "app/ScoreCardForm.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

TScoreCard* ScoreCard = nullptr;

TScoreCard* scoreCardForm(QWidget* owner)
{
    return ui::formInstance(ScoreCard, owner);
}

// --- TRadioGroup ------------------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    buttons_->setExclusive(true);
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setVerticalSpacing(2);
    // idClicked comes from a click on a button and not from setChecked(), which is why
    // setItemIndex() emits itemClicked itself.
    connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::itemClicked);
}

void TRadioGroup::setItems(const QStringList& items)
{
    // buttons() returns a list of its own, so buttons can be removed while looping over it. They
    // are deleted at once, so a handler of this group's itemClicked must not call setItems() on
    // the same group.
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The name is built from the group's own object name, giving "MatchKind0", "MatchKind1"
        // and so on, so the group must be named before its items are set. The new buttons start
        // unchecked and no signal is sent.
        button->setObjectName(objectName() + QString::number(i));
        buttons_->addButton(button, i);
    }
    layoutButtons();
}

void TRadioGroup::setColumns(int columns)
{
    // At least one column, because layoutButtons() divides by this number.
    columns_ = std::max(1, columns);
    layoutButtons();
}

void TRadioGroup::layoutButtons()
{
    const QList<QAbstractButton*> all = buttons_->buttons();
    // Rounds up and then fills column by column. Five items in two columns give (5 + 1) / 2 = 3
    // rows, so ids 0 to 2 stand in the first column and 3 and 4 in the second. With no more items
    // than columns there is one row.
    const int rows = int((all.size() + columns_ - 1) / columns_);
    for (QAbstractButton* b : all)
        grid_->removeWidget(b);
    for (int i = 0; i < all.size(); ++i) {
        const int id = buttons_->id(all[i]);
        grid_->addWidget(all[i], rows ? id % rows : 0, rows ? id / rows : 0);
    }
}

int TRadioGroup::itemIndex() const { return buttons_->checkedId(); }

QString TRadioGroup::itemText() const
{
    // checkedId() is -1 when nothing is chosen, and the text is then empty.
    const int i = itemIndex();
    return i >= 0 ? items_.value(i) : QString();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index without a button, such as -1, clears the choice and emits nothing, so lists that
    // depend on this group are not refreshed in that case.
    QAbstractButton* button = buttons_->button(index);
    if (!button) {
        // Nothing chosen: the exclusive group lets go of its button for a moment.
        if (QAbstractButton* checked = buttons_->checkedButton()) {
            // An exclusive group refuses to uncheck its checked button, so setChecked(false) would
            // have no effect without this.
            buttons_->setExclusive(false);
            checked->setChecked(false);
            buttons_->setExclusive(true);
        }
        return;
    }
    button->setChecked(true);
    // Sent even if the button was already checked. The dialog relies on it: MatchKindClick selects
    // event 0 and expects RadioGroup1Click to run and build the classes.
    emit itemClicked(index);
}

// --- The dialog -------------------------------------------------------------------------------------------

namespace {

bool editing(const db::DataSet& dataSet)
{
    // In these two states a record is open for writing; in browse or when closed, the callers must
    // not set fields.
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& hint = {})
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

// A box as wide as sample needs, frame and margins included.
void fitText(QLineEdit* box, const QString& sample)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QMargins margins = box->textMargins();
    const QSize text(box->fontMetrics().horizontalAdvance(sample) + margins.left() + margins.right() + 4,
                     box->fontMetrics().height());
    // The style adds its frame to the text size, and only the resulting width is used. A fixed
    // width sets both the minimum and the maximum, so the layout can neither squeeze nor stretch
    // the box.
    box->setFixedWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width());
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

// A small silhouette of a bank's target animal, drawn in black on the dialog's colour.
QPixmap animalPicture(int bank)
{
    QPixmap pixmap(44, 28);
    // A new pixmap has undefined contents, so it is cleared to transparent before painting, which
    // also lets the dialog's colour show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath path;
    switch (bank) {
    case 0: // chicken: round body, small head, tail up
        path.addEllipse(QRectF(12, 10, 20, 13));
        path.addEllipse(QRectF(28, 4, 8, 8));
        path.addRect(QRectF(20, 22, 2, 5));
        path.addRect(QRectF(25, 22, 2, 5));
        path.moveTo(12, 14);
        path.lineTo(6, 5);
        path.lineTo(15, 11);
        break;
    case 1: // pig: long body, snout, short legs
        path.addEllipse(QRectF(6, 8, 30, 14));
        path.addRect(QRectF(35, 12, 6, 5));
        for (int x : {10, 15, 26, 31})
            path.addRect(QRectF(x, 20, 3, 6));
        break;
    case 2: // turkey: tall body, fanned tail
        path.addEllipse(QRectF(14, 9, 16, 14));
        path.addEllipse(QRectF(28, 3, 6, 7));
        path.addEllipse(QRectF(3, 2, 16, 18));
        path.addRect(QRectF(20, 22, 2, 5));
        path.addRect(QRectF(24, 22, 2, 5));
        break;
    default: // ram: body, curled horn, legs
        path.addEllipse(QRectF(6, 9, 28, 12));
        path.addEllipse(QRectF(31, 5, 10, 9));
        for (int x : {9, 14, 25, 30})
            path.addRect(QRectF(x, 19, 3, 8));
        break;
    }
    p.drawPath(path);
    // The horn is an outline, not a filled shape, so it is drawn after the path with a pen and no
    // brush. drawArc() counts in sixteenths of a degree, so 300 * 16 is an arc of 300 degrees.
    if (bank == 3) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(29, 1, 9, 9), 0, 300 * 16);
    }
    return pixmap;
}

QLineEdit* countBox(QWidget* parent, const char* name)
{
    QLineEdit* box = edit(parent, name);
    // The text matches the zeroes FormCreate puts in counts_; text and number have to start out
    // equal, because setText() does not run the change handlers.
    box->setText(QStringLiteral("0"));
    box->setMaximumWidth(48);
    box->setAlignment(Qt::AlignCenter);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    return box;
}

QLabel* label(const QString& text, QWidget* buddy = nullptr)
{
    // The label has no parent yet. It gets one when its layout is attached to a widget, so a label
    // made here must be put into a layout.
    auto* l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

} // namespace

// Until the first FormActivate the dialog checks against a match of the defaults.
const OpenMatch defaultMatch{};

TScoreCard::TScoreCard(QWidget* parent) : QDialog(parent), match_(&defaultMatch)
{
    setObjectName(QStringLiteral("ScoreCard"));
    setWindowTitle(QStringLiteral("ScoreCard"));
    resize(630, 452);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    // The font is set before the boxes are made, because fitText measures with the font a box has
    // at that moment; set later, the fixed widths would belong to a different font.
    setFont(f);

    auto* top = new QVBoxLayout(this);

    // The competitor.
    auto* upper = new QGroupBox(this);
    upper->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(upper);
    TROVAmembr = check(upper, "TROVAmembr", QStringLiteral("TROVA"), QStringLiteral("Check if TROVA member."));
    NRAmember = check(upper, "NRAmember", QStringLiteral("NRA"), QStringLiteral("Check if NRA member."));
    TROVAnumber = edit(upper, "TROVAnumber",
                       QStringLiteral("TROVA or NRA number, only use the last 7 digits of an NRA number."));
    // As long as the registry's name columns.
    LastName = edit(upper, "LastName");
    // The limit applies to typing; Button1Click checks the length again against the table's own
    // field.
    LastName->setMaxLength(40);
    FirstName = edit(upper, "FirstName");
    FirstName->setMaxLength(30);
    Suffix = edit(upper, "Suffix");
    Suffix->setMaximumWidth(60);
    Street = edit(upper, "Street");
    City = edit(upper, "City");
    // The short boxes are never squeezed below what their values need, so "98000" shows whole.
    State = edit(upper, "State");
    fitText(State, QStringLiteral("MMMMM"));
    Zip = edit(upper, "Zip");
    fitText(Zip, QStringLiteral("00000-0000"));
    HState = edit(upper, "HState");
    fitText(HState, QStringLiteral("MMM"));
    LadyBox = check(upper, "LadyBox", QStringLiteral("Lady"));
    JuniorBox = check(upper, "JuniorBox", QStringLiteral("Junior"));
    SeniorBox = check(upper, "SeniorBox", QStringLiteral("Senior"));
    Country = edit(upper, "Country");
    PhoneBox = edit(upper, "PhoneBox");

    auto* members = new QHBoxLayout;
    members->addWidget(TROVAmembr);
    members->addWidget(NRAmember);
    members->addWidget(TROVAnumber, 1);
    TROVAnumber->setMinimumWidth(90);
    g->addLayout(members, 0, 0, 1, 2);
    g->addWidget(label(QStringLiteral("Last Name"), LastName), 0, 2);
    g->addWidget(LastName, 0, 3);
    g->addWidget(label(QStringLiteral("First Name"), FirstName), 0, 4);
    g->addWidget(FirstName, 0, 5);
    g->addWidget(label(QStringLiteral("Suffix (Jr, Sr, etc)"), Suffix), 1, 4);
    g->addWidget(Suffix, 1, 5, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Address:")), 1, 0);
    g->addWidget(label(QStringLiteral("Street"), Street), 2, 0);
    g->addWidget(Street, 2, 1, 1, 3);
    g->addWidget(label(QStringLiteral("City"), City), 3, 0);
    g->addWidget(City, 3, 1);
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(label(QStringLiteral("State"), State));
    stateZip->addWidget(State);
    stateZip->addWidget(label(QStringLiteral("ZIP"), Zip));
    stateZip->addWidget(Zip);
    stateZip->addWidget(label(QStringLiteral("H State"), HState));
    stateZip->addWidget(HState);
    stateZip->addStretch();
    g->addLayout(stateZip, 3, 2, 1, 2);
    auto* categories = new QHBoxLayout;
    categories->addWidget(LadyBox);
    categories->addWidget(JuniorBox);
    categories->addWidget(SeniorBox);
    g->addLayout(categories, 2, 4, 1, 2);
    g->addWidget(label(QStringLiteral("Country"), Country), 4, 0);
    g->addWidget(Country, 4, 1);
    g->addWidget(label(QStringLiteral("Tel:"), PhoneBox), 4, 2);
    g->addWidget(PhoneBox, 4, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    top->addWidget(upper);

    // The discipline and the counts.
    auto* lower = new QHBoxLayout;
    auto* kindPanel = new QVBoxLayout;
    MatchKind = new TRadioGroup(QStringLiteral("Type"), this);
    MatchKind->setObjectName(QStringLiteral("MatchKind"));
    MatchKind->setToolTip(QStringLiteral(
        "BB = Big Bore; HS = Half Scale; SB = Small Bore; FP = Field Pistol; AP = Air Pistol; NS = Non Sanctioned"));
    MatchKind->setColumns(7);
    kindPanel->addWidget(MatchKind);
    auto* gun = new QGridLayout;
    Handgun = edit(this, "Handgun", QStringLiteral("Firearm Type"));
    Caliber = edit(this, "Caliber");
    gun->addWidget(label(QStringLiteral("Firearm"), Handgun), 0, 0);
    gun->addWidget(Handgun, 0, 1);
    gun->addWidget(label(QStringLiteral("Caliber"), Caliber), 0, 2);
    gun->addWidget(Caliber, 0, 3);
    gun->setColumnStretch(1, 3);
    gun->setColumnStretch(3, 1);
    kindPanel->addLayout(gun);
    auto* groups = new QHBoxLayout;
    RadioGroup1 = new TRadioGroup(QStringLiteral("Category"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setToolTip(QStringLiteral("Pick the event fired."));
    RadioGroup2 = new TRadioGroup(QStringLiteral("Class"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setToolTip(QStringLiteral("Choose the shooters class."));
    RadioGroup2->setColumns(2);
    auto* flags = new QVBoxLayout;
    CastBullets = check(this, "CastBullets", QStringLiteral("CB"), QStringLiteral("Cast Bullets?"));
    ReEntry = check(this, "ReEntry", QStringLiteral("Re-Entry"), QStringLiteral("Is this a re-entry score?"));
    DNF = check(this, "DNF", QStringLiteral("DNF"));
    flags->addWidget(CastBullets);
    flags->addWidget(ReEntry);
    flags->addWidget(DNF);
    flags->addStretch();
    groups->addWidget(RadioGroup1, 1);
    groups->addWidget(RadioGroup2, 1);
    groups->addLayout(flags);
    kindPanel->addLayout(groups, 1);
    lower->addLayout(kindPanel, 3);

    auto* countPanel = new QGridLayout;
    Chicken = countBox(this, "Chicken");
    Pig = countBox(this, "Pig");
    Turkey = countBox(this, "Turkey");
    Ram = countBox(this, "Ram");
    // The position in this array is the bank number used everywhere else: 0 chicken, 1 pig, 2
    // turkey, 3 ram, in animalPicture, counts_ and countChanged.
    QLineEdit* banks[] = {Chicken, Pig, Turkey, Ram};
    for (int i = 0; i < 4; ++i) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        picture->setPixmap(animalPicture(i));
        picture->setAlignment(Qt::AlignCenter);
        countPanel->addWidget(picture, 0, i);
        countPanel->addWidget(banks[i], 1, i, Qt::AlignCenter);
    }
    Total = countBox(this, "Total");
    // UpdateTotal is the one writer of this box after the reset. It cannot be typed in, and it
    // takes no focus, so tabbing goes past it; it is also left out of the tab order below.
    Total->setReadOnly(true);
    Total->setFocusPolicy(Qt::NoFocus);
    Total->setToolTip(QStringLiteral("The total score is calculated for you."));
    SO = countBox(this, "SO");
    countPanel->addWidget(label(QStringLiteral("Total:"), Total), 2, 0, 1, 2, Qt::AlignRight);
    countPanel->addWidget(Total, 2, 2);
    countPanel->addWidget(label(QStringLiteral("Shoot-off"), SO), 3, 0, 1, 2, Qt::AlignRight);
    countPanel->addWidget(SO, 3, 2);
    countPanel->setRowStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
    // then press OK on a half-filled card.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    countPanel->addLayout(buttons, 5, 0, 1, 4);
    lower->addLayout(countPanel, 2);
    top->addLayout(lower, 1);

    // Tab order: the rows of each panel.
    QWidget* order[] = {TROVAmembr, NRAmember, TROVAnumber, LastName, FirstName, Street, City, State, Zip,
                        HState, Suffix, LadyBox, JuniorBox, SeniorBox, Country, PhoneBox, MatchKind, Handgun,
                        Caliber, RadioGroup1, RadioGroup2, CastBullets, ReEntry, DNF, Chicken, Pig, Turkey, Ram,
                        SO, Button1, Button2};
    // setTabOrder() links one pair at a time, so the loop starts at 1 and joins each widget to the
    // one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(MatchKind, &TRadioGroup::itemClicked, this, [this] { MatchKindClick(); });
    connect(RadioGroup1, &TRadioGroup::itemClicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &TRadioGroup::itemClicked, this, [this] { updateOk(); });
    // textEdited reports typing but not setText(), so resetting the boxes or writing back a
    // corrected count does not run these handlers again.
    connect(Chicken, &QLineEdit::textEdited, this, [this] { ChickenChange(); });
    connect(Pig, &QLineEdit::textEdited, this, [this] { PigChange(); });
    connect(Turkey, &QLineEdit::textEdited, this, [this] { TurkeyChange(); });
    connect(Ram, &QLineEdit::textEdited, this, [this] { RamChange(); });
    // The membership boxes use toggled, which also fires when code changes them, hence the signal
    // blockers around such changes. The three category boxes below use clicked, so loading them
    // from a registry record does not write back to that record.
    connect(TROVAmembr, &QCheckBox::toggled, this, [this] { TROVAmembrExit(); });
    connect(NRAmember, &QCheckBox::toggled, this, [this] { NRAmemberExit(); });
    connect(LadyBox, &QCheckBox::clicked, this, [this] { LadyBoxClick(); });
    connect(JuniorBox, &QCheckBox::clicked, this, [this] { JuniorBoxClick(); });
    connect(SeniorBox, &QCheckBox::clicked, this, [this] { SeniorBoxClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // Entering and leaving boxes drive the lookups, as the director tabs through the card.
    for (QWidget* w : std::initializer_list<QWidget*>{TROVAnumber, LastName, FirstName, Street, City, State, Zip,
                                                      HState, Suffix, Country, PhoneBox, MatchKind, Handgun, Caliber,
                                                      CastBullets, ReEntry, RadioGroup1, RadioGroup2, Chicken, Pig,
                                                      Turkey, Ram})
        w->installEventFilter(this);
    // A group box that is not checkable takes no focus by default; without this policy the filter
    // would not see the three groups being entered or left.
    for (QWidget* w : {static_cast<QWidget*>(MatchKind), static_cast<QWidget*>(RadioGroup1),
                       static_cast<QWidget*>(RadioGroup2)})
        w->setFocusPolicy(Qt::StrongFocus);

    FormCreate();
}

void TScoreCard::FormCreate()
{
    std::fill(std::begin(counts_), std::end(counts_), 0);
    total_ = 0;
}

bool TScoreCard::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if (!in && !out)
        return QDialog::eventFilter(watched, event);
    // Leaving for another window or a pop-up is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box opened by one of the handlers takes the focus this way too; treating that as
    // leaving the box would run the same lookup again.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    ui::RunCommand([&] {
        // The order of the tests matters. The number box is handled for both directions, the names
        // only on leaving, and the address boxes get AddressEnter before the general GuardEnter
        // can claim them. What reaches the last branch is mostly a box being left; those without
        // an entry in the list, such as Handgun, do nothing.
        if (watched == TROVAnumber)
            in ? TROVAnumberEnter() : TROVAnumberExit();
        else if (out && watched == LastName)
            LastNameExit();
        else if (out && watched == FirstName)
            FirstNameExit();
        else if (watched == MatchKind && in)
            MatchKindEnter();
        else if (watched == RadioGroup1 && out)
            RadioGroup1Exit();
        else if (in && (watched == Street || watched == City || watched == State || watched == Zip ||
                        watched == HState || watched == Suffix || watched == Country || watched == PhoneBox))
            AddressEnter();
        else if (in && watched != LastName && watched != FirstName)
            GuardEnter(); // the names are open to a non-member, or a member found by name
        else
            for (const auto& [box, exit] : {std::pair<QWidget*, void (TScoreCard::*)()>{Street, &TScoreCard::StreetExit},
                                            {City, &TScoreCard::CityExit},
                                            {State, &TScoreCard::StateExit},
                                            {Zip, &TScoreCard::ZipExit},
                                            {PhoneBox, &TScoreCard::PhoneBoxExit},
                                            {HState, &TScoreCard::HStateExit},
                                            {Suffix, &TScoreCard::SuffixExit},
                                            {Country, &TScoreCard::CountryExit}})
                if (watched == box)
                    (this->*exit)();
    });
    // False lets the box handle the focus event as usual; true would swallow it and leave the box
    // without its normal focus behaviour.
    return false;
}

void TScoreCard::FormActivate(const OpenMatch& match)
{
    // The address is kept, not a copy, so the match must outlive the use of the dialog. Later
    // handlers read Combine, NSNames and Rounds through it.
    match_ = &match;
    TDataModule1* dm = DataModule1;
    if (dm) {
        if (!dm->Shooters->active())
            dm->Shooters->open();
        if (!dm->NShooters->active())
            dm->NShooters->open();
    }
    // Events and classes are emptied along with the kinds, since setItems() sends no signal that
    // would clear them. They stay empty until a kind is chosen.
    RadioGroup1->setItems({});
    RadioGroup2->setItems({});
    MatchKind->setItems(cards::kindsOffered(match.HasBB, match.HasSB, match.HasFP, match.HasAP));
    DNF->setChecked(false);
    ReEntry->setChecked(false);
    CastBullets->setChecked(false);
    RadioGroup2->setVisible(true);
    RadioGroup2->setEnabled(true);

    for (QLineEdit* box : {TROVAnumber, LastName, FirstName, Suffix, Street, City, State, Zip, HState, Country,
                           PhoneBox, Handgun, Caliber})
        box->clear();
    for (QLineEdit* box : {Chicken, Pig, Turkey, Ram, Total, SO})
        box->setText(QStringLiteral("0"));
    // Setting the boxes to "0" does not touch counts_, so the numbers are reset separately;
    // otherwise the next typed count would be added to the previous card's.
    FormCreate();
    {
        // With signals blocked neither toggled handler runs, and a fresh card starts as a TROVA
        // member.
        const QSignalBlocker blockTrova(TROVAmembr), blockNra(NRAmember);
        TROVAmembr->setChecked(true);
        NRAmember->setChecked(false);
    }
    for (QCheckBox* box : {LadyBox, JuniorBox, SeniorBox})
        box->setChecked(false);
    // Nothing is chosen yet, so this disables OK.
    updateOk();
    TROVAnumber->setFocus();
}

void TScoreCard::moveFocus(QWidget* to)
{
    // The reason must not be one of the two that eventFilter ignores. Moving the focus from code
    // therefore runs the Enter and Exit handlers just as the Tab key does, possibly while another
    // handler is still at work.
    to->setFocus(Qt::OtherFocusReason);
}

bool TScoreCard::member() const { return TROVAmembr->isChecked() || NRAmember->isChecked(); }

void TScoreCard::updateOk()
{
    // A kind and an event are needed for every card, and a class for all kinds but NS. An index of
    // -1 means nothing is chosen.
    const bool chosen = MatchKind->itemIndex() >= 0 && RadioGroup1->itemIndex() >= 0 &&
                        (MatchKind->itemText() == QLatin1String("NS") || RadioGroup2->itemIndex() >= 0);
    Button1->setEnabled(chosen);
}

void TScoreCard::MatchKindEnter()
{
    // The first visit picks the first kind, and that sets off a chain: MatchKindClick fills the
    // events and picks event 0, then RadioGroup1Click fills the classes. On later visits an
    // existing choice is kept.
    if (MatchKind->itemIndex() < 0 && !MatchKind->items().isEmpty())
        MatchKind->setItemIndex(0); // builds the events
    GuardEnter();
}

void TScoreCard::MatchKindClick()
{
    const cards::KindRow row = cards::kindRow(MatchKind->itemText(), match_->Combine, match_->NSNames);
    RadioGroup1->setItems(row.events);
    RadioGroup1->setColumns(row.columns);
    // Replaces whatever stood in the box, so a caliber typed by hand is lost when a kind is
    // clicked afterwards.
    Caliber->setText(row.caliber);
    const bool classes = row.kind != QLatin1String("NS");
    RadioGroup2->setVisible(classes);
    RadioGroup2->setEnabled(classes);
    // Clears the classes of the previous kind now, since RadioGroup1Click refills them only if the
    // new kind has events.
    RadioGroup2->setItems({});
    if (!row.events.isEmpty())
        RadioGroup1->setItemIndex(0);
    updateOk();
}

void TScoreCard::RadioGroup1Click()
{
    const QStringList classes = cards::classesFor(MatchKind->itemText(), RadioGroup1->itemText());
    RadioGroup2->setItems(classes);
    // With two or more classes the second one is preselected. With a single class none is, so
    // updateOk keeps OK disabled until it is clicked, except for NS.
    if (classes.size() > 1)
        RadioGroup2->setItemIndex(1);
    updateOk();
}

void TScoreCard::RadioGroup1Exit()
{
    // Runs the click handler again, which rebuilds the class list and returns the class to its
    // preselected one.
    if (RadioGroup1->itemIndex() >= 0)
        RadioGroup1Click();
}

void TScoreCard::countChanged(QLineEdit* box, int bank)
{
    // ParseCount works on a local copy and may alter it. The box is rewritten only if the text
    // changed, because setText() moves the cursor to the end and would disturb normal typing.
    QString text = box->text();
    counts_[bank] = ParseCount(text);
    UpdateTotal();
    if (text != box->text())
        box->setText(text);
}

void TScoreCard::ChickenChange() { countChanged(Chicken, 0); }
void TScoreCard::PigChange() { countChanged(Pig, 1); }
void TScoreCard::TurkeyChange() { countChanged(Turkey, 2); }
void TScoreCard::RamChange() { countChanged(Ram, 3); }

void TScoreCard::UpdateTotal()
{
    // Counts of 10, 9, 8 and 7 give 34. The sum uses the parsed numbers and not the box texts, and
    // the shoot-off is not part of it.
    total_ = counts_[0] + counts_[1] + counts_[2] + counts_[3];
    Total->setText(QString::number(total_));
}

// --- The registry, as the competitor is typed --------------------------------------------------------------

void TScoreCard::TROVAnumberEnter()
{
    db::Table* members = DataModule1->Shooters;
    // Coming back to the number while a new member record is pending abandons that record. Left in
    // insert, it would make TROVAnumberExit skip the lookup of the next number typed.
    if (members->active() && members->state() == db::DataSetState::Insert) {
        TROVAnumber->clear();
        members->cancel();
    }
}

void TScoreCard::TROVAnumberExit()
{
    if (!member())
        return;
    TROVAnumber->setText(TROVAnumber->text().toUpper());
    db::Table* members = DataModule1->Shooters;
    // A new record was already started for this number, so there is nothing to look up and the
    // names come next.
    if (members->state() == db::DataSetState::Insert) {
        moveFocus(LastName);
        return;
    }
    const QString number = TROVAnumber->text();
    // A record left in edit by an earlier lookup is let go: only the card's own competitor is written.
    if (members->state() == db::DataSetState::Edit)
        members->cancel();
    // A number that is found fills the boxes from the registry and skips ahead to the kind. An
    // unknown one starts a new member record below, and an empty one does nothing.
    if (!number.isEmpty() && members->findKey({number})) {
        auto text = [members](const char* name) { return members->fieldByName(QLatin1String(name))->asString(); };
        LastName->setText(text("LastName"));
        FirstName->setText(text("FirstName"));
        Street->setText(text("Address"));
        City->setText(text("City"));
        State->setText(text("State"));
        Zip->setText(text("Zip"));
        HState->setText(text("HomeState"));
        Suffix->setText(text("Suffix"));
        Country->setText(text("Country"));
        PhoneBox->setText(text("Telephone"));
        // setChecked() does not raise clicked, so copyMemberOnly is not called while the record is
        // being read.
        LadyBox->setChecked(members->fieldByName(QStringLiteral("Lady"))->asBoolean());
        JuniorBox->setChecked(members->fieldByName(QStringLiteral("Junior"))->asBoolean());
        SeniorBox->setChecked(members->fieldByName(QStringLiteral("Senior"))->asBoolean());
        // The record stays in edit, so that later Exit handlers can write changed boxes straight
        // into it.
        members->edit();
        moveFocus(MatchKind);
        return;
    }
    if (!number.isEmpty()) {
        moveFocus(LastName);
        members->append();
        // The number is stored right away, because memberRecordIsThis compares it with the box
        // before any other field may be written.
        members->fieldByName(QStringLiteral("TROVAnumber"))->setAsString(number);
    }
}

void TScoreCard::LastNameExit()
{
    // Without a number there is no record to write to; the search by name waits until the first
    // name is left.
    if (TROVAnumber->text().isEmpty())
        return;
    db::Table* members = DataModule1->Shooters;
    if (member() && editing(*members) && memberRecordIsThis())
        members->fieldByName(QStringLiteral("LastName"))->setAsString(LastName->text());
    // If a first name is already there, a changed last name makes a different full name, so the
    // first name's handling is run again.
    if (!FirstName->text().isEmpty())
        FirstNameExit();
}

void TScoreCard::FirstNameExit()
{
    db::Table* members = DataModule1->Shooters;
    db::Table* people = DataModule1->NShooters;
    const bool hasNumber = !TROVAnumber->text().isEmpty();
    // The member's record is already open, so the name is just stored. The cases below are, in
    // order: a member without a number, a member whose number has no open record, and a
    // non-member.
    if (member() && hasNumber && editing(*members) && memberRecordIsThis()) {
        members->fieldByName(QStringLiteral("FirstName"))->setAsString(FirstName->text());
        return;
    }
    if (member() && !hasNumber) {
        const QString found = FindMemberNumberByName();
        if (!found.isEmpty()) {
            // The number found is treated as if it had been typed: TROVAnumberExit loads the
            // record and moves the focus on.
            TROVAnumber->setText(found);
            TROVAnumberExit();
            return;
        }
        ui::MessageDlg(QStringLiteral("This is an TROVA or NRA competitor but no record was found in the database. You "
                                      "will have to enter an TROVA/NRA number or click CANCEL."),
                       ui::mtWarning, ui::mbOK);
        moveFocus(TROVAnumber);
        return;
    }
    if (member()) {
        // A member's number typed but not looked up yet: look it up, never give it an N-number.
        TROVAnumberExit();
        return;
    }
    // Non-members are looked up by last and first name together, so nothing happens until a first
    // name is given.
    if (FirstName->text().isEmpty())
        return;
    LookupNonMember();
    // A newly appended record holds just its number so far, so the names are added here. For a
    // record that was found, the boxes were refilled from it and the same names go back.
    if (editing(*people)) {
        people->fieldByName(QStringLiteral("LastName"))->setAsString(LastName->text());
        people->fieldByName(QStringLiteral("FirstName"))->setAsString(FirstName->text());
    }
}

void TScoreCard::LookupNonMember()
{
    db::Table* people = DataModule1->NShooters;
    // A record this dialog started for other names is dropped, never posted behind the director's back.
    if (editing(*people))
        people->cancel();
    // The key is the last name followed by the first name, in that order. On a hit the boxes take
    // the stored spelling, and the record is put in edit for later changes.
    if (people->findKey({LastName->text(), FirstName->text()})) {
        auto text = [people](const char* name) { return people->fieldByName(QLatin1String(name))->asString(); };
        TROVAnumber->setText(text("TROVAnumber"));
        LastName->setText(text("LastName"));
        FirstName->setText(text("FirstName"));
        Street->setText(text("Address"));
        City->setText(text("City"));
        State->setText(text("State"));
        Zip->setText(text("Zip"));
        PhoneBox->setText(text("Telephone"));
        HState->setText(text("HomeState"));
        people->edit();
        moveFocus(MatchKind);
        return;
    }
    // Provisional: the number is given for good when the card is posted.
    const QString number = cards::NonMemberNumber(cards::highestNonMemberNumber(DataModule1->Database2));
    // The number must be in the box before the focus moves. Entering PhoneBox runs AddressEnter,
    // which would start the name lookup again if both names were filled and the number still
    // empty.
    TROVAnumber->setText(number);
    moveFocus(PhoneBox);
    people->append();
    people->fieldByName(QStringLiteral("TROVAnumber"))->setAsString(number);
}

QString TScoreCard::FindMemberNumberByName()
{
    db::Table* members = DataModule1->Shooters;
    // The search closes and reopens the table, which would lose a pending record, so it runs only
    // from browse. The empty result looks the same to the caller as a name not found.
    if (members->state() != db::DataSetState::Browse)
        return {};
    members->close();
    // The filter narrows the table by last name, and the loop below compares the first name
    // without regard to case. The first match wins, so of two members with the same full name the
    // one met first in table order is used.
    members->setFilter(QStringLiteral("LastName = ") + db::quoted(LastName->text()));
    members->setOnFilterRecord({});
    members->setFiltered(true);
    // The registry is unfiltered again whatever happens.
    struct Unfilter {
        db::Table* table;
        ~Unfilter()
        {
            // Destructors are noexcept by default, so an exception escaping from here would end
            // the program; it is swallowed instead.
            try {
                table->close();
                table->setFilter(QString());
                table->setFiltered(false);
                table->open();
            } catch (...) {
            }
        }
    } unfilter{members};
    QString found;
    members->open();
    for (members->first(); !members->eof(); members->next()) {
        if (members->fieldByName(QStringLiteral("FirstName"))->asString().compare(FirstName->text(),
                                                                                Qt::CaseInsensitive) == 0) {
            found = members->fieldByName(QStringLiteral("TROVAnumber"))->asString();
            break;
        }
    }
    // A copy of the number, so it stays valid when the guard closes and reopens the table on the
    // way out.
    return found;
}

bool TScoreCard::memberRecordIsThis() const
{
    db::Table* members = DataModule1->Shooters;
    // An empty table in browse has no current record to read. A table in edit or insert is let
    // through, since the record being added may be its first.
    if (!members->active() || (!editing(*members) && members->isEmpty()))
        return false;
    // The table may be standing on someone else's record, for example after its filter was
    // removed. Comparing numbers keeps one competitor's boxes from being written into another's
    // record.
    return members->fieldByName(QStringLiteral("TROVAnumber"))->asString() == TROVAnumber->text();
}

void TScoreCard::copyToRegistry(QLineEdit* box, const char* memberField, const char* nonMemberField)
{
    if (TROVAnumber->text().isEmpty())
        return;
    db::Table* members = DataModule1->Shooters;
    db::Table* people = DataModule1->NShooters;
    // A member's record that is merely being browsed is opened for editing only if the text really
    // differs, so tabbing through unchanged boxes leaves it alone.
    if (member() && memberRecordIsThis() && members->state() == db::DataSetState::Browse &&
        members->fieldByName(QLatin1String(memberField))->asString() != box->text())
        members->edit();
    if (member() && editing(*members) && memberRecordIsThis())
        members->fieldByName(QLatin1String(memberField))->setAsString(box->text());
    else if (!member() && editing(*people) && nonMemberField)
        people->fieldByName(QLatin1String(nonMemberField))->setAsString(box->text());
}

void TScoreCard::copyMemberOnly(const QVariant& value, const char* memberField)
{
    if (TROVAnumber->text().isEmpty() || !member() || !memberRecordIsThis())
        return;
    db::Table* members = DataModule1->Shooters;
    // The comparison is between variants, so the same code serves the text boxes and the
    // true/false flags. An unchanged value does not start an edit.
    if (members->state() == db::DataSetState::Browse && members->fieldByName(QLatin1String(memberField))->value() != value)
        members->edit();
    if (editing(*members))
        members->fieldByName(QLatin1String(memberField))->setValue(value);
}

// The box called Street is stored in the field "Address", and PhoneBox below in "Telephone"; the
// other names match their fields more closely.
void TScoreCard::StreetExit() { copyToRegistry(Street, "Address", "Address"); }
void TScoreCard::CityExit() { copyToRegistry(City, "City", "City"); }
void TScoreCard::ZipExit() { copyToRegistry(Zip, "Zip", "Zip"); }
void TScoreCard::PhoneBoxExit() { copyToRegistry(PhoneBox, "Telephone", "Telephone"); }
void TScoreCard::HStateExit() { copyToRegistry(HState, "HomeState", "HomeState"); }

void TScoreCard::StateExit()
{
    copyToRegistry(State, "State", "State");
    // An empty home state takes over the state: "OH" in State puts "OH" in HState. HStateExit is
    // called by hand because setText() causes no focus change. A home state already filled in is
    // kept.
    if (!State->text().isEmpty() && HState->text().isEmpty()) {
        HState->setText(State->text());
        HStateExit();
    }
}

void TScoreCard::SuffixExit() { copyMemberOnly(Suffix->text(), "Suffix"); }
void TScoreCard::CountryExit() { copyMemberOnly(Country->text(), "Country"); }
void TScoreCard::LadyBoxClick() { copyMemberOnly(LadyBox->isChecked(), "Lady"); }
void TScoreCard::JuniorBoxClick() { copyMemberOnly(JuniorBox->isChecked(), "Junior"); }
void TScoreCard::SeniorBoxClick() { copyMemberOnly(SeniorBox->isChecked(), "Senior"); }

void TScoreCard::TROVAmembrExit()
{
    // Checking one membership clears the other. Unchecking changes nothing else, so both can be
    // off, which is what marks a non-member.
    if (TROVAmembr->isChecked()) {
        const QSignalBlocker block(NRAmember);
        NRAmember->setChecked(false);
    }
}

void TScoreCard::NRAmemberExit()
{
    if (NRAmember->isChecked()) {
        const QSignalBlocker block(TROVAmembr);
        TROVAmembr->setChecked(false);
    }
}

void TScoreCard::GuardEnter()
{
    // Sends the focus back to the first of number, last name and first name that is still empty.
    // With a number but no last name, entering Caliber lands in LastName.
    if (TROVAnumber->text().isEmpty())
        moveFocus(TROVAnumber);
    else if (LastName->text().isEmpty())
        moveFocus(LastName);
    else if (FirstName->text().isEmpty())
        moveFocus(FirstName);
}

void TScoreCard::AddressEnter()
{
    // Both names but no number means the competitor has not been identified yet, so the lookup
    // runs now, before address data is typed that would have no record to go to.
    if (!LastName->text().isEmpty() && !FirstName->text().isEmpty() && TROVAnumber->text().isEmpty())
        FirstNameExit();
}

void TScoreCard::Button1Click()
{
    QString problem = cards::entryProblem(entry(), match_->Rounds);
    // The boxes that only the competitor's registry record keeps, each checked against the field of the
    // registry it goes to: a member's in "Shooters.db", anyone else's in the match's "NShooters.db".
    const bool member = TROVAmembr->isChecked() || NRAmember->isChecked();
    const struct {
        QLineEdit* box;
        const char* label;
        const char* memberField;
        const char* nonMemberField; // nullptr: not kept for a non-member
    } boxes[] = {
        {LastName, "Last Name", "LastName", "LastName"}, {FirstName, "First Name", "FirstName", "FirstName"},
        {Suffix, "Suffix", "Suffix", nullptr},          {Street, "Street", "Address", "Address"},
        {City, "City", "City", "City"},                 {State, "State", "State", "State"},
        {Zip, "ZIP", "Zip", "Zip"},                     {HState, "H State", "HomeState", "HomeState"},
        {Country, "Country", "Country", nullptr},       {PhoneBox, "Tel", "Telephone", "Telephone"},
    };
    // The first problem found is the one reported, so the loop skips its checks once there is one.
    // A non-member's Suffix and Country have a null field and are passed over.
    for (const auto& b : boxes) {
        const char* field = member ? b.memberField : b.nonMemberField;
        if (problem.isEmpty() && field)
            problem = cards::textTooLong(QLatin1String(b.label), b.box->text(),
                                         member ? QStringLiteral("Shooters.db") : QStringLiteral("NShooters.db"), field);
    }
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::mtWarning, ui::mbOK);
        return;
    }
    // Registry records still in edit or insert are left as they are; unlike the Cancel paths, this
    // one does not drop them.
    done(ui::mrOk);
}

void TScoreCard::cancelRegistryRecords()
{
    if (!DataModule1)
        return;
    // Both tables are checked, because switching the membership boxes midway can leave a record
    // open in each.
    for (db::Table* table : {DataModule1->Shooters, DataModule1->NShooters})
        if (table->active() && editing(*table))
            table->cancel();
}

void TScoreCard::Button2Click()
{
    cancelRegistryRecords();
    done(ui::mrCancel);
}

void TScoreCard::reject()
{
    // Esc and the close box act as Cancel.
    cancelRegistryRecords();
    done(ui::mrCancel);
}

cards::CardEntry TScoreCard::entry() const
{
    cards::CardEntry e;
    e.number = TROVAnumber->text();
    // Since each membership box clears the other, at most one of these two flags is set by
    // clicking.
    e.trovaMember = TROVAmembr->isChecked();
    e.nraMember = NRAmember->isChecked();
    e.kindText = MatchKind->itemText();
    e.event = RadioGroup1->itemText();
    e.eventIndex = RadioGroup1->itemIndex();
    // For NS the class fields keep their defaults, whatever the hidden class group may hold.
    if (e.kindText != QLatin1String("NS")) {
        e.className = RadioGroup2->itemText();
        e.classIndex = RadioGroup2->itemIndex();
    }
    e.lastName = LastName->text();
    e.firstName = FirstName->text();
    e.suffix = Suffix->text();
    e.firearm = Handgun->text();
    e.caliber = Caliber->text();
    // The counts go out as the typed text and not as the parsed counts_, so entryProblem sees
    // exactly what is in the boxes. The total is not passed on.
    e.chicken = Chicken->text();
    e.pig = Pig->text();
    e.turkey = Turkey->text();
    e.ram = Ram->text();
    e.shootOff = SO->text();
    e.castBullets = CastBullets->isChecked();
    e.reEntry = ReEntry->isChecked();
    e.dnf = DNF->isChecked();
    e.lady = LadyBox->isChecked();
    e.junior = JuniorBox->isChecked();
    e.senior = SeniorBox->isChecked();
    e.homeState = HState->text();
    return e;
}

#pragma once
// The score-card dialog: one competitor's card of one discipline and event. While the director types it
// looks the competitor up in the registry and keeps the registry records in edit (members by number in
// Shooters, non-members by name in NShooters); Score > New ScoreCard posts them with the card.

#include "app/work/CardRules.h"
#include "data/MatchSettings.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class TDataModule1;

// A group of radio buttons chosen by position, rebuilt from a list of texts.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setColumns(int columns);
    int columns() const { return columns_; }
    int itemIndex() const; // -1 when none is chosen
    QString itemText() const;
    // Chooses an item as a click does (the click handler runs); -1 clears the choice without a click.
    void setItemIndex(int index);

signals:
    void itemClicked(int index);

private:
    void layoutButtons();
    QStringList items_;
    int columns_ = 1;
    QButtonGroup* buttons_;
    QGridLayout* grid_;
};

class TScoreCard : public QDialog {
    Q_OBJECT
public:
    explicit TScoreCard(QWidget* parent = nullptr);

    void FormCreate();
    // Resets the dialog for the next card of the match (the Kinds it offers, every box emptied).
    void FormActivate(const OpenMatch& match);

    void MatchKindEnter();
    void MatchKindClick();
    void RadioGroup1Click();
    void RadioGroup1Exit();
    void ChickenChange();
    void PigChange();
    void TurkeyChange();
    void RamChange();
    static int ParseCount(QString& text) { return cards::ParseCount(text); }
    void UpdateTotal();
    void TROVAnumberEnter();
    void TROVAnumberExit();
    void LastNameExit();
    void FirstNameExit();
    void LookupNonMember();
    QString FindMemberNumberByName();
    void StreetExit();
    void CityExit();
    void StateExit();
    void ZipExit();
    void PhoneBoxExit();
    void HStateExit();
    void SuffixExit();
    void CountryExit();
    void LadyBoxClick();
    void JuniorBoxClick();
    void SeniorBoxClick();
    void TROVAmembrExit();
    void NRAmemberExit();
    // Entering a box of the card before the competitor is known sends the focus back to what is missing.
    void GuardEnter();
    // Entering an address box with both names typed and no number gives a non-member a number.
    void AddressEnter();
    // OK: the card's values checked (a problem is shown and the dialog stays); the registry records stay
    // in edit for the command that posts them with the card.
    void Button1Click();
    // Cancel, Esc and the close box: the pending registry changes are dropped.
    void Button2Click();
    void cancelRegistryRecords();

    // The card as typed.
    cards::CardEntry entry() const;
    bool member() const;

    QCheckBox* TROVAmembr = nullptr;
    QCheckBox* NRAmember = nullptr;
    QLineEdit* TROVAnumber = nullptr;
    QLineEdit* LastName = nullptr;
    QLineEdit* FirstName = nullptr;
    QLineEdit* Suffix = nullptr;
    QLineEdit* Street = nullptr;
    QLineEdit* City = nullptr;
    QLineEdit* State = nullptr;
    QLineEdit* Zip = nullptr;
    QLineEdit* HState = nullptr;
    QCheckBox* LadyBox = nullptr;
    QCheckBox* JuniorBox = nullptr;
    QCheckBox* SeniorBox = nullptr;
    QLineEdit* Country = nullptr;
    QLineEdit* PhoneBox = nullptr;
    TRadioGroup* MatchKind = nullptr;
    QLineEdit* Handgun = nullptr;
    QLineEdit* Caliber = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TRadioGroup* RadioGroup2 = nullptr;
    QCheckBox* CastBullets = nullptr;
    QCheckBox* ReEntry = nullptr;
    QCheckBox* DNF = nullptr;
    QLineEdit* Chicken = nullptr;
    QLineEdit* Pig = nullptr;
    QLineEdit* Turkey = nullptr;
    QLineEdit* Ram = nullptr;
    QLineEdit* Total = nullptr;
    QLineEdit* SO = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void countChanged(QLineEdit* box, int bank);
    void updateOk();
    // Copies a box into the registry record of the competitor (what leaving an address box does).
    void copyToRegistry(QLineEdit* box, const char* memberField, const char* nonMemberField);
    void copyMemberOnly(const QVariant& value, const char* memberField);
    bool memberRecordIsThis() const;
    void moveFocus(QWidget* to);

    const OpenMatch* match_; // the open match of the last FormActivate (it outlives the dialog)
    int counts_[4] = {};
    int total_ = 0;
};

// Created on first use and kept hidden between uses for the rest of the run.
extern TScoreCard* ScoreCard;
TScoreCard* scoreCardForm(QWidget* owner);

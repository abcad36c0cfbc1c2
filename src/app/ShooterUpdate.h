#pragma once
// Carrying a change of one competitor's registry record into the open match: its score cards, aggregate
// rows, relay slots and registrations. A function over the data module, used by the competitor editor.

#include "data/MatchSettings.h"

#include <QString>

class TDataModule1;

// The competitor as the editor's boxes hold it.
struct ShooterValues {
    QString number;
    QString lastName;
    QString firstName;
    QString suffix;
    QString address;
    QString city;
    QString state;
    QString zip;
    QString country;
    QString homeState;
    QString telephone;
    bool lady = false;
    bool junior = false;
    bool senior = false;
    bool trovaMember = false;
    bool nraMember = false;
};

// Carries the change from before to after (the registry record as it stood and as the editor holds it)
// into the open match. A changed number goes to the records of the old one (cards and aggregate rows
// also get the new display name); an unchanged number gives them the name, home state, attributes and
// memberships of after. Cards and aggregate rows are those numbered before.number; relay slots and
// registrations too, and those without a number under the old last name, first name and suffix.
// A new number that cards of the match carry already is refused (db::Error naming the number and its
// cards): it would merge two competitors. When the registry table (module.Shooters) is being edited, the
// editor's record holding after, its post is part of the update. Everything in one transaction over the
// registry's file and the match's: on failure nothing is changed and db::Error is thrown. The score-card
// and aggregate tables get back their filter and state.
void UpdateMatchData(TDataModule1& module, const MatchSettings& match, const ShooterValues& before,
                     const ShooterValues& after);

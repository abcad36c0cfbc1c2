#pragma once
// The standings window "Small Bore Match" of the combined list (the match's Combine on): Production one
// tab as in Big Bore, with the Fifth Scale tabs (UFS, UASFS). TSBMatch2 is the split list.

#include "app/MatchWindow.h"

class TSBMatch1 : public TMatchWindow {
    Q_OBJECT
public:
    explicit TSBMatch1(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

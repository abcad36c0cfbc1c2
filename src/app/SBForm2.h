#pragma once
// The standings window "Small Bore Match" of the split list (the match's Combine off): Production split
// into "Production - A" and "Production - SS", no Fifth Scale tabs. TSBMatch1 is the combined list.

#include "app/MatchWindow.h"

class TSBMatch2 : public TMatchWindow {
    Q_OBJECT
public:
    explicit TSBMatch2(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

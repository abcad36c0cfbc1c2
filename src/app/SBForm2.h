#pragma once
// The standings window "Small Bore Match".

#include "app/MatchWindow.h"

class TSBMatch2 : public TMatchWindow {
    Q_OBJECT
public:
    explicit TSBMatch2(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

#pragma once
// The standings window "Small Bore Match".

#include "app/MatchWindow.h"

class TSBMatch1 : public TMatchWindow {
    Q_OBJECT
public:
    explicit TSBMatch1(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

#pragma once
// The standings window "Air Pistol Match".

#include "app/MatchWindow.h"

class TAPMatch : public TMatchWindow {
    Q_OBJECT
public:
    explicit TAPMatch(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

#pragma once
// The standings window "Field Pistol Match".

#include "app/MatchWindow.h"

class TFPMatch : public TMatchWindow {
    Q_OBJECT
public:
    explicit TFPMatch(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
};

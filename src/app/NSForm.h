#pragma once
// The standings window "Non-Sanctioned Events".

#include "app/MatchWindow.h"

class TNSMatch : public TMatchWindow {
    Q_OBJECT
public:
    explicit TNSMatch(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
    // Makes the first tab active, then steps to the next visible tab and back to the previous one.
    void FormActivate(QObject* Sender = nullptr) override;
};

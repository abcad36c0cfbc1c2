#pragma once
// The standings window "Big Bore Match".

#include "app/MatchWindow.h"

class TBBMatch : public TMatchWindow {
    Q_OBJECT
public:
    explicit TBBMatch(const OpenMatch& match, QWidget* parent = nullptr);
    static StandingsLayout Layout();
    // Makes "Production" the active tab, then updates the header.
    void FormActivate(QObject* Sender = nullptr) override;
};

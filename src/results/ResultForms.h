#pragma once
// The leaders, tied-score and non-sanctioned windows of the result views: each class is the result
// window with its own layout (caption, title bar, lists, colours), so that a window is known by its
// class. The Find lists use the leaders windows.

#include "results/ResultWindow.h"

class TBBLeaders : public TResultWindow {
    Q_OBJECT
public:
    TBBLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class THSLeaders : public TResultWindow {
    Q_OBJECT
public:
    THSLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TFSLeaders : public TResultWindow {
    Q_OBJECT
public:
    TFSLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TSBLeaders : public TResultWindow {
    Q_OBJECT
public:
    TSBLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TFPLeaders : public TResultWindow {
    Q_OBJECT
public:
    TFPLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TAPLeaders : public TResultWindow {
    Q_OBJECT
public:
    TAPLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TNSLeaders : public TResultWindow {
    Q_OBJECT
public:
    TNSLeaders(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TBBShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TBBShootoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class THSShootoffs : public TResultWindow {
    Q_OBJECT
public:
    THSShootoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TSBShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TSBShootoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TFPShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TFPShootoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TAPShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TAPShootoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

class TNSsoffs : public TResultWindow {
    Q_OBJECT
public:
    TNSsoffs(int rounds, bool stateMatch, QWidget* parent = nullptr);
};

// The leaders window (also of Find) or the tied-score window of a Kind ("AP", ..., "BB"; Fifth Scale
// has no tied-score window): nullptr for another Kind.
TResultWindow* newLeadersWindow(const QString& kind, int rounds, bool stateMatch);
TResultWindow* newShootoffsWindow(const QString& kind, int rounds, bool stateMatch);

#pragma once
// The leaders, tied-score and non-sanctioned windows of the result views: each class is the result
// window with its own layout (caption, title bar, lists, colours), so that a window is known by its
// class. The Find lists use the leaders windows.

#include "results/windows/ResultWindow.h"

class TBBLeaders : public TResultWindow {
    Q_OBJECT
public:
    TBBLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class THSLeaders : public TResultWindow {
    Q_OBJECT
public:
    THSLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TFSLeaders : public TResultWindow {
    Q_OBJECT
public:
    TFSLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TSBLeaders : public TResultWindow {
    Q_OBJECT
public:
    TSBLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TFPLeaders : public TResultWindow {
    Q_OBJECT
public:
    TFPLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TAPLeaders : public TResultWindow {
    Q_OBJECT
public:
    TAPLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TNSLeaders : public TResultWindow {
    Q_OBJECT
public:
    TNSLeaders(const MatchSettings& match, QWidget* parent = nullptr);
};

class TBBShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TBBShootoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

class THSShootoffs : public TResultWindow {
    Q_OBJECT
public:
    THSShootoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

class TSBShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TSBShootoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

class TFPShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TFPShootoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

class TAPShootoffs : public TResultWindow {
    Q_OBJECT
public:
    TAPShootoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

class TNSsoffs : public TResultWindow {
    Q_OBJECT
public:
    TNSsoffs(const MatchSettings& match, QWidget* parent = nullptr);
};

// The leaders window (also of Find) or the tied-score window of a Kind ("AP", ..., "BB"; Fifth Scale
// has no tied-score window): nullptr for another Kind.
TResultWindow* newLeadersWindow(const QString& kind, const MatchSettings& match);
TResultWindow* newShootoffsWindow(const QString& kind, const MatchSettings& match);

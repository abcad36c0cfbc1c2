#pragma once
// The splash window shown while the program starts, and the program's picture that it shares with the
// About box.

#include <QPixmap>
#include <QWidget>

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
};

extern TSplashScreen* SplashScreen;

// The program's picture: a silhouette target, size pixels square.
QPixmap ProgramPicture(int size);

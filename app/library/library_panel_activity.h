#pragma once

#include <QObject>

class QWidget;

// Whether the library's route is the one the shell shows now. The library page may live on
// offstage while other routes are shown; whoever keeps it there sets this flag on a widget above
// it, and the catalogue inside follows the nearest flag (none: always active) and its changes.
namespace rarade {

class LibraryPanelActivity : public QObject {
    Q_OBJECT
public:
    // Sets the flag on holder, for holder and everything under it; holder owns it.
    explicit LibraryPanelActivity(QWidget *holder, bool active = true);

    bool active() const { return active_; }
    // Tells the dependants only when the value changes.
    void setActive(bool active);

    // The nearest flag on widget or above it; null when there is none.
    static LibraryPanelActivity *find(const QWidget *widget);
    // Its value; true when there is none.
    static bool of(const QWidget *widget);

signals:
    void changed(bool active);

private:
    bool active_;
};

} // namespace rarade

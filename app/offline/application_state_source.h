#pragma once

#include <QObject>

// The application's state (active, inactive, hidden) as the offline layer hears of it. The offline
// layer stays below Qt Gui: the UI layer forwards QGuiApplication::applicationStateChanged into one
// of these, and the Word autosave runs a pass each time the application comes to the foreground.
namespace rarade::offline {

class ApplicationStateSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void applicationStateChanged(Qt::ApplicationState state);
};

} // namespace rarade::offline

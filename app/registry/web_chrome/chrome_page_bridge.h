#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The one object the chrome's page reaches over its web channel. Its only slot hands each text the
// page posts to the view, untouched: the reader parses and checks it.
namespace rarade {

class ChromePageBridge : public QObject {
    Q_OBJECT
public:
    ChromePageBridge(std::function<void(const QString &)> onPost, QObject *parent);

public slots:
    void post(const QString &text);

private:
    std::function<void(const QString &)> onPost_;
};

} // namespace rarade

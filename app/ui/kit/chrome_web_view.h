#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// A web view for a page of the program's own: one HTML page, loaded as text, that the application
// drives with scripts and that answers with posted messages. The wide window's desktop chrome and
// the library's catalogue draw in it. The web engine behind it lives in a target of its own, so
// nothing below the registry links it.
namespace rarade {

class ChromeWebView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget that shows the page; the view owns it.
    virtual QWidget *widget() = 0;
    // Loads html as the page's only content; the page navigates nowhere after it.
    virtual void load(const QString &html) = 0;
    // Runs script in the page and completes with the value of its last statement as JSON (null for
    // a value JSON cannot hold). Completes with null when the page goes or its render process ends,
    // so no caller waits for ever.
    virtual Task<Json> runScript(QString script) = 0;

signals:
    // One message the page posted, as it came: outside input, parsed and checked by the reader.
    void posted(const QString &message);
    // The page could not be loaded, or its render process ended.
    void failed();
};

// Makes a web view under parent; null when no web view can be made here.
using ChromeWebViewMaker = std::function<std::unique_ptr<ChromeWebView>(QWidget *parent)>;

} // namespace rarade

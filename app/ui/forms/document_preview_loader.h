#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

// The body of a document preview: runs the caller's load of the bytes, shows a placeholder while it
// runs, the caller's failure text with "Try again" when it fails, and the caller's viewer once the
// bytes are there.
namespace rarade {

class Strings;

using DocumentBytesLoad = std::function<Task<QByteArray>()>;
using DocumentViewer = std::function<QWidget *(const QByteArray &bytes, QWidget *parent)>;
using PreviewFailureText = std::function<QString(const std::exception &failure)>;

class DocumentPreviewController : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, failed, loaded };

    DocumentPreviewController(
        DocumentBytesLoad load, PreviewFailureText failureText, QObject *parent = nullptr);

    // Starts the load, or replaces the pending one by a new run ("Try again").
    void start();

    Status status() const { return status_; }
    const QString &failure() const { return failure_; }
    const QByteArray &bytes() const { return bytes_; }

Q_SIGNALS:
    void changed();

private:
    Task<> read(quint64 generation);

    DocumentBytesLoad load_;
    PreviewFailureText failureText_;
    quint64 generation_ = 0;
    Status status_ = Status::loading;
    QString failure_;
    QByteArray bytes_;
};

class DocumentPreviewLoader : public QWidget {
    Q_OBJECT
public:
    DocumentPreviewLoader(DocumentBytesLoad load, DocumentViewer viewer, PreviewFailureText failureText,
        bool arabic, QWidget *parent = nullptr);

    DocumentPreviewController &controller() const { return *controller_; }
    // The viewer's widget once the bytes are there; null before.
    QWidget *viewer() const { return shown_; }

private:
    void refresh();

    DocumentPreviewController *controller_;
    DocumentViewer viewer_;
    QStackedWidget *views_;
    QLabel *failure_;
    QWidget *shown_ = nullptr;
};

namespace forms {

// The document preview's failure text: the API failure's text, else "Unable to open document. Try again.".
QString documentPreviewLoadFailureText(const Strings &strings, const std::exception &failure);

} // namespace forms

} // namespace rarade

#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/private_library_controller.h"
#include "app/ui/page/page_controller.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// One private reference read from its retained text, a window of 12,000 characters at a time, by
// offset or by a search the server places the window for, with its retained PDF and its source.
namespace rarade {

class PrivateReferenceController : public PageController {
    Q_OBJECT

public:
    static constexpr qint64 windowSize = 12'000;
    static constexpr qint64 maxOffset = 2'000'000;

    PrivateReferenceController(PageContext context, Json record, QObject *parent = nullptr);

    const Json &record() const { return record_; }
    qint64 offset() const { return offset_; }
    const QString &searchText() const { return search_; }
    bool busy() const { return busy_; }
    const std::optional<Json> &window() const { return window_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    // The window's text, empty without one.
    QString text() const;
    // "offset / total", the total "—" while unknown.
    QString position() const;
    bool canGoBack() const { return !busy_ && offset_ != 0; }
    bool canGoOn() const;

    // The first window, as the dialog opens.
    void start();
    // A search from the start of the text; nothing while a window loads.
    void search(const QString &text);
    void previous();
    void next();
    void original();

private:
    Task<> load();
    void begin();

    Json record_;
    qint64 offset_ = 0;
    QString search_;
    bool busy_ = false;
    std::optional<Json> window_;
    std::optional<QString> errorText_;
};

class PrivateReferenceDialog : public QDialog {
    Q_OBJECT

public:
    PrivateReferenceDialog(
        const PageContext &context, Json record, PrivateLibraryOptions options, QWidget *parent = nullptr);

    PrivateReferenceController &controller() const { return *controller_; }

private:
    void present();

    PrivateLibraryOptions options_;
    PrivateReferenceController *controller_;
    QLineEdit *field_;
    QProgressBar *progress_;
    QLabel *error_;
    QPlainTextEdit *text_;
    QPushButton *previous_;
    QLabel *position_;
    QPushButton *next_;
    QPushButton *file_ = nullptr;
};

} // namespace rarade

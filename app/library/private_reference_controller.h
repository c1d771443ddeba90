#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

namespace rarade {

class PrivateReferenceController : public PageController {
    Q_OBJECT

public:
    static constexpr qint64 windowSize = 12'000;
    static constexpr qint64 maxOffset = 2'000'000;

    PrivateReferenceController(PageContext context, Json record, QObject *parent = nullptr);

    // What the dialog shows of the record, read when the controller is made.
    struct Reference {
        QString title;
        QString sourceUrl;
        QString notes;
        // "identifier — source date".
        QString source;
        bool pdf = false;
    };

    const Json &record() const { return record_; }
    const Reference &reference() const { return reference_; }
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
    Reference reference_;
    qint64 offset_ = 0;
    QString search_;
    bool busy_ = false;
    std::optional<Json> window_;
    std::optional<QString> errorText_;
};

} // namespace rarade

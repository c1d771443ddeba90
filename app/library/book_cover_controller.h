#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QImage>
#include <QString>

namespace rarade::library {

// What a book card shows: the entry's lines, read when the entry is set, and its cover, one download
// per entry id, none for an entry without one.
class BookCoverController : public PageController {
    Q_OBJECT
public:
    explicit BookCoverController(PageContext context, QObject *parent = nullptr);

    // The lines of the card.
    struct Book {
        QString title;
        // The author, else the publishing authority.
        QString byline;
        // "country • edition", of those present.
        QString details;
    };

    // Takes the entry's lines and starts the cover's download when the entry declares one and its
    // id is new.
    void show(Json entry);
    const Json &entry() const { return entry_; }
    const Book &book() const { return book_; }
    const QImage &cover() const { return cover_; }
    const QString &shownId() const { return id_; }

private:
    Task<> download(QString id, quint64 generation);

    Json entry_ = Json::object();
    Book book_;
    QString id_;
    QImage cover_;
    quint64 generation_ = 0;
};

} // namespace rarade::library

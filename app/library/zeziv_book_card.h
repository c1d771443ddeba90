#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;

// A book of the library as a card with its cover: the cover is downloaded once per entry shown, and
// the card's button reads the book in the text dialog.
namespace rarade::library {

// The cover of the entry a card shows: one download per entry id, none for an entry without one.
class BookCoverController : public PageController {
    Q_OBJECT
public:
    explicit BookCoverController(PageContext context, QObject *parent = nullptr);

    // Starts the cover's download when the entry declares one and its id is new.
    void show(const Json &entry);
    const QImage &cover() const { return cover_; }
    const QString &shownId() const { return id_; }

private:
    Task<> download(QString id, quint64 generation);

    QString id_;
    QImage cover_;
    quint64 generation_ = 0;
};

class ZezivBookCard : public QWidget {
    Q_OBJECT
public:
    using ReadAction = std::function<void(const Json &entry)>;

    ZezivBookCard(const PageContext &context, Json entry, ReadAction onRead, QWidget *parent = nullptr);

    void setEntry(Json entry);
    const Json &entry() const { return entry_; }
    BookCoverController &covers() const { return *covers_; }
    // The third line: "country • edition", of those present.
    QString detailsLine() const;

protected:
    // A plain frame: the kit's raised card draws a shadow that a grid of twenty cannot afford.
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    BookCoverController *covers_;
    bool arabic_;
    Json entry_;
    ReadAction onRead_;
    QLabel *cover_, *title_, *byline_, *details_;
};

} // namespace rarade::library

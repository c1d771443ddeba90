#pragma once

#include "app/core/json.h"
#include "app/library/book_cover_controller.h"

#include <QWidget>

#include <functional>

class QLabel;

// A book of the library as a card with its cover: the cover is downloaded once per entry shown, and
// the card's button reads the book in the text dialog.
namespace rarade::library {

class ZezivBookCard : public QWidget {
    Q_OBJECT
public:
    using ReadAction = std::function<void(const Json &entry)>;

    ZezivBookCard(const PageContext &context, Json entry, ReadAction onRead, QWidget *parent = nullptr);

    void setEntry(Json entry);
    const Json &entry() const { return covers_->entry(); }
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
    ReadAction onRead_;
    QLabel *cover_, *title_, *byline_, *details_;
};

} // namespace rarade::library

#pragma once

#include "app/core/json.h"

#include <QAbstractButton>
#include <QImage>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// A strip of posters, one per publisher of the library with its number of entries, each with the
// artwork of its ministry or authority; a tap filters the index by that publisher.
namespace rarade::library {

// The publishers that have artwork of their own, with its key, in the table's order.
const std::vector<std::pair<const char *, const char *>> &publisherArtwork();
// The artwork key of a publisher: its own, else "i-scales".
QString posterArtworkKey(const QString &publisher);
// ":/assets/library/<key>-night.webp".
QString posterAsset(const QString &key);

struct PosterSizes {
    int strip, poster, artwork;
};
// At most 700 wide the small sizes, else the large.
PosterSizes posterSizes(int windowWidth);

class PublisherPoster : public QAbstractButton {
    Q_OBJECT
public:
    PublisherPoster(const QString &publisher, qint64 count, PosterSizes sizes, QWidget *parent = nullptr);
    const QString &publisher() const { return publisher_; }
    const QString &artworkKey() const { return key_; }
    bool hasArtwork() const { return !artwork_.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString publisher_, key_;
    qint64 count_;
    PosterSizes sizes_;
    QImage artwork_;
};

class PublisherPosters : public QScrollArea {
    Q_OBJECT
public:
    // byPublisher: publisher name to its number of entries, in the record's order.
    PublisherPosters(const Json &byPublisher, int windowWidth,
        std::function<void(const QString &)> onPublisher, QWidget *parent = nullptr);
    const std::vector<PublisherPoster *> &posters() const { return posters_; }

private:
    std::vector<PublisherPoster *> posters_;
};

} // namespace rarade::library

#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The phone pairing link a desktop hands to a phone, and the road by which an opened one reaches
// the application.
namespace rarade {

// The two halves of a normalised pairing link: the office's address and the one-time token.
struct MobilePairing {
    QString link;
    QString server;
    QString token;
};

// The download form ("https://<office>/mobile/install#<token>") becomes the deep link
// "zirorevavoz://join?server=<origin>&token=<token>"; a deep link is checked and kept as given.
// Anything else, or more than 4,096 characters, gives none. Never throws.
std::optional<QString> parseOfficeInvitation(const QString &text);

// The same check, with the server and the token read out of the normalised link.
std::optional<MobilePairing> readMobilePairing(const QString &text);

// One process-wide broadcast of the raw texts of opened pairing links. A platform's link handler
// posts here; listeners decide what a text is.
class OfficeQrLinks : public QObject {
    Q_OBJECT

public:
    void post(const QString &text) { emit posted(text); }

signals:
    void posted(const QString &text);
};

OfficeQrLinks &officeQrLinks();

} // namespace rarade

#pragma once

#include "app/core/json.h"

#include <QLabel>
#include <QString>

// The one line under every library entry that says how far it binds in Oman: a foreign source is a
// comparative reference only, a book a scholarly one, and anything else still needs its currency
// checked against the official source.
namespace rarade::library {

struct JurisdictionNoticeText {
    QString text;
    // A foreign source: shown in the warning colour, else in muted grey.
    bool comparative = false;
};

JurisdictionNoticeText jurisdictionNotice(const Json &entry, bool arabic);

class ZezivJurisdictionNotice : public QLabel {
    Q_OBJECT
public:
    ZezivJurisdictionNotice(const Json &entry, bool arabic, QWidget *parent = nullptr);
    bool comparative() const { return comparative_; }

private:
    bool comparative_;
};

} // namespace rarade::library

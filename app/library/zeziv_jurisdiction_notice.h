#pragma once

#include "app/library/library_anchor.h"

#include <QLabel>
#include <QString>

// The one line under every library entry that says how far it binds in Oman.
namespace rarade::library {

class ZezivJurisdictionNotice : public QLabel {
    Q_OBJECT
public:
    explicit ZezivJurisdictionNotice(const JurisdictionNoticeText &notice, QWidget *parent = nullptr);
    bool comparative() const { return comparative_; }

private:
    bool comparative_;
};

} // namespace rarade::library

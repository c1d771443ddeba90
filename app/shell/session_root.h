#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;

// The root a special session shows until the application's own root and shell exist: the office
// and the signed-in user over the page that says the rest is not part of this build.
namespace rarade {

class NotInThisBuildPage;

class SessionRoot : public QWidget {
    Q_OBJECT

public:
    explicit SessionRoot(const PageContext &context, QWidget *parent = nullptr);

    QString officeText() const;
    QString userText() const;
    const NotInThisBuildPage &page() const { return *page_; }

private:
    QLabel *office_;
    QLabel *user_;
    NotInThisBuildPage *page_;
};

} // namespace rarade

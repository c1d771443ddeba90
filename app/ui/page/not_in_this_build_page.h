#pragma once

#include <QWidget>

class QLabel;

// The one page shown wherever a destination or a mode of the program is not part of this build:
// it says so in the reader's language and offers nothing that would pretend to work.
namespace rarade {

class PageContext;
class Strings;

class NotInThisBuildPage : public QWidget {
    Q_OBJECT

public:
    explicit NotInThisBuildPage(const PageContext &context, QWidget *parent = nullptr);
    // Without a session: the normal run's start before bootstrap exists.
    explicit NotInThisBuildPage(const Strings &strings, QWidget *parent = nullptr);

    QString text() const;

private:
    QLabel *text_;
};

} // namespace rarade

#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QWidget;

namespace rarade {

namespace detail {

// The one-line dialog a portal change asks through: a title, one field and two buttons. In secret
// mode the field hides what is typed and takes no suggestions; either way its text comes back
// exactly as typed.
class PortalPrompt : public QDialog {
    Q_OBJECT
public:
    PortalPrompt(const QString &title, bool secret, const QString &cancel, const QString &confirm,
        QWidget *parent = nullptr);
    QLineEdit *field() const { return field_; }

private:
    QLineEdit *field_;
};

} // namespace detail

} // namespace rarade

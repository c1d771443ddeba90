#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// A titled section that opens and closes; closed at first.
namespace rarade {

class Collapsible : public QWidget {
    Q_OBJECT
public:
    Collapsible(const QString &title, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return content_; }
    QPushButton *header() const { return header_; }
    void setOpen(bool open);
    bool isOpen() const;
    // Fills the content when the section is first opened: a long list of closed sections costs
    // only its headers.
    void fillWhenOpened(std::function<void(QVBoxLayout *content)> fill);

private:
    std::function<void(QVBoxLayout *)> fill_;
    QPushButton *header_;
    QWidget *body_;
    QVBoxLayout *content_;
};

} // namespace rarade

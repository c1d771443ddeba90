#pragma once

#include <QString>
#include <QWidget>

// A client's mark in the register: a rounded square in the brand colour with the first character of
// the name in white.
namespace rarade {

class ClientAvatar : public QWidget {
    Q_OBJECT
public:
    ClientAvatar(const QString &name, int size, QWidget *parent = nullptr);

    const QString &initial() const { return initial_; }
    QSize sizeHint() const override { return QSize(size_, size_); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString initial_;
    int size_;
};

} // namespace rarade

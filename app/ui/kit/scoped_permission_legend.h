#pragma once

#include <QStringList>
#include <QWidget>

// What the named capabilities of a screen mean: the server's policy on them, then a chip for each
// code the caller lists that is a named one, in the caller's order.
namespace rarade {

class Strings;
class WrappingRow;

class ScopedPermissionLegend : public QWidget {
    Q_OBJECT
public:
    ScopedPermissionLegend(const Strings &strings, const QStringList &codes, QWidget *parent = nullptr);

    // The chips' row; empty when no listed code is a named one.
    WrappingRow *chips() const { return chips_; }

private:
    WrappingRow *chips_;
};

// One named capability: the verified glyph and its label, in a rounded outline.
class PermissionChip : public QWidget {
    Q_OBJECT
public:
    PermissionChip(const QString &label, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace rarade

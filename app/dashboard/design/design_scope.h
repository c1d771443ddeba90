#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// Hands a dashboard design down the widget tree: a scope holds one design (not its own) around its
// child, and the views below find it through DesignScope::of. Readers rebuild when the scope says
// so and keep the design no longer than one build, since the holder may replace and release it.
namespace rarade {

class DeveloperDesign;

class DesignScope : public QWidget {
    Q_OBJECT
public:
    explicit DesignScope(QWidget *parent = nullptr);
    DesignScope(DeveloperDesign *design, QWidget *child, QWidget *parent = nullptr);

    DeveloperDesign *design() const { return design_; }
    // Holds design in place of the one before (either may be null) and announces it.
    void setDesign(DeveloperDesign *design);
    // Places child (now the scope's) in place of the one before, which goes.
    void setChild(QWidget *child);
    QWidget *child() const { return child_; }

    // The design of the nearest scope at or above widget that holds one; null when none does.
    static DeveloperDesign *of(const QWidget *widget);

signals:
    // The design held notified, or another took its place.
    void designChanged();

private:
    QPointer<DeveloperDesign> design_;
    QMetaObject::Connection designConnection_;
    QMetaObject::Connection destroyedConnection_;
    QPointer<QWidget> child_;
};

// Keeps a reader told of the design above it: rebuild runs whenever a scope above the reader
// announces a change, and when the reader is shown under another design than it last built with.
// It follows the reader into whatever scopes it is placed under.
class DesignReader : public QObject {
    Q_OBJECT
public:
    DesignReader(QWidget *reader, std::function<void()> rebuild);

    // The design to build with now (DesignScope::of of the reader).
    DeveloperDesign *design() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void rebuild();

    QWidget *reader_;
    std::function<void()> rebuild_;
    std::vector<QMetaObject::Connection> connections_;
    // The design of the last build (the reader builds once with design() as it makes this).
    QPointer<DeveloperDesign> built_;
};

} // namespace rarade

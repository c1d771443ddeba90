#include "app/dashboard/design/design_scope.h"

#include "app/dashboard/design/developer_design.h"

#include <QEvent>
#include <QVBoxLayout>

namespace rarade {

DesignScope::DesignScope(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("design-scope"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

DesignScope::DesignScope(DeveloperDesign *design, QWidget *child, QWidget *parent)
    : DesignScope(parent)
{
    setDesign(design);
    if (child) {
        setChild(child);
    }
}

void DesignScope::setDesign(DeveloperDesign *design)
{
    disconnect(designConnection_);
    disconnect(destroyedConnection_);
    design_ = design;
    if (design) {
        designConnection_ = connect(design, &DeveloperDesign::notified, this, &DesignScope::designChanged);
        // A holder that releases its design without replacing it leaves the readers with none.
        destroyedConnection_ = connect(design, &QObject::destroyed, this, [this] {
            design_ = nullptr;
            emit designChanged();
        });
    }
    emit designChanged();
}

void DesignScope::setChild(QWidget *child)
{
    if (child == child_) {
        return;
    }
    if (child_) {
        child_->hide();
        child_->deleteLater();
    }
    child_ = child;
    if (child) {
        layout()->addWidget(child);
        child->show();
    }
}

DeveloperDesign *DesignScope::of(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (const auto *scope = qobject_cast<const DesignScope *>(at); scope && scope->design_) {
            return scope->design_;
        }
    }
    return nullptr;
}

DesignReader::DesignReader(QWidget *reader, std::function<void()> rebuild)
    : QObject(reader)
    , reader_(reader)
    , rebuild_(std::move(rebuild))
{
    reader->installEventFilter(this);
    follow();
    built_ = design();
}

DeveloperDesign *DesignReader::design() const
{
    return DesignScope::of(reader_);
}

bool DesignReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == reader_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) {
        // A page is made before the shell places it under the scopes that hand it its design.
        follow();
        if (event->type() == QEvent::Show && built_.data() != design()) {
            rebuild();
        }
    }
    return QObject::eventFilter(watched, event);
}

void DesignReader::follow()
{
    for (const QMetaObject::Connection &connection : connections_) {
        disconnect(connection);
    }
    connections_.clear();
    // Every scope above, not only the one that holds a design now: an inner one may be given a
    // design later and then hides the outer one.
    for (QWidget *at = reader_; at; at = at->parentWidget()) {
        if (auto *scope = qobject_cast<DesignScope *>(at)) {
            connections_.push_back(connect(scope, &DesignScope::designChanged, this, &DesignReader::rebuild));
        }
    }
}

void DesignReader::rebuild()
{
    built_ = design();
    rebuild_();
}

} // namespace rarade

#include "moc_design_scope.cpp"

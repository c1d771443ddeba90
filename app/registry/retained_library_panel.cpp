#include "app/registry/retained_library_panel.h"

#include "app/library/library_panel_activity.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr char libraryKey[] = "zeziv";

void letGo(QWidget *widget)
{
    widget->hide();
    widget->deleteLater();
}

} // namespace

RetainedLibraryPanel::Inputs RetainedLibraryPanel::Inputs::of(const PageArgs &args)
{
    Inputs inputs;
    inputs.key = json::textOr(args, "key");
    inputs.identity = json::textOr(args, "library_identity");
    inputs.enabled = json::boolean(args, "library_enabled").value_or(false);
    inputs.retain = json::boolean(args, "retain").value_or(false);
    return inputs;
}

RetainedLibraryPanel::RetainedLibraryPanel(QWidget *parent)
    : ShellHost(parent)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("retained-library-panel"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

QWidget *RetainedLibraryPanel::kept(const PageArgs &args) const
{
    const Inputs inputs = Inputs::of(args);
    if (!retained_ || !inputs.retain || !inputs.enabled || inputs.key != QLatin1String(libraryKey)
        || identity_ != inputs.identity) {
        return nullptr;
    }
    return retained_;
}

QWidget *RetainedLibraryPanel::layer()
{
    if (!layer_) {
        // A new layer for each kept library: a new identity starts from nothing.
        layer_ = new QWidget(this);
        layer_->setObjectName(QStringLiteral("retained-library-layer"));
        auto *column = new QVBoxLayout(layer_);
        column->setContentsMargins(0, 0, 0, 0);
        activity_ = new LibraryPanelActivity(layer_, true);
        column_->addWidget(layer_);
    }
    return layer_;
}

void RetainedLibraryPanel::drop(QWidget *keep)
{
    if (retained_ && retained_ != keep) {
        letGo(retained_);
    } else if (retained_) {
        retained_->setParent(this);
    }
    retained_ = nullptr;
    if (layer_) {
        letGo(layer_);
    }
    layer_ = nullptr;
    activity_ = nullptr;
}

void RetainedLibraryPanel::present(QWidget *child, const PageArgs &args)
{
    const Inputs inputs = Inputs::of(args);
    if (!inputs.retain || !inputs.enabled || identity_ != inputs.identity) {
        drop(child);
    }
    identity_ = inputs.identity;
    const bool library = inputs.key == QLatin1String(libraryKey);
    const bool active = inputs.retain && inputs.enabled && library;
    if (current_ && current_ != child) {
        letGo(current_);
    }
    current_ = nullptr;
    if (active) {
        if (retained_ != child) {
            if (retained_) {
                letGo(retained_);
            }
            retained_ = child;
        }
        if (layer()->layout()->indexOf(child) < 0) {
            layer_->layout()->addWidget(child);
        }
        activity_->setActive(true);
        layer_->show();
        child->show();
        return;
    }
    if (layer_) {
        // Hidden, the layer takes no room, is not painted, takes no input and leaves the focus
        // chain and the accessibility tree; its web view sees itself hidden and stops its frames.
        activity_->setActive(false);
        // Hiding alone leaves the window's focus on a field inside, where keys would still go.
        QWidget *focus = window()->focusWidget();
        if (focus && layer_->isAncestorOf(focus)) {
            focus->clearFocus();
        }
        layer_->hide();
    }
    current_ = child;
    if (column_->indexOf(child) < 0) {
        column_->addWidget(child);
    }
    // A wide window's library without the permission to read it shows nothing at all.
    child->setVisible(!(inputs.retain && !inputs.enabled && library));
}

} // namespace rarade

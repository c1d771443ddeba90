#pragma once

#include "app/dashboard/design/published_design.h"
#include "app/ui/page/page_controller.h"

#include <QWidget>

#include <optional>

// The platform owner's published dashboard design for every signed-in shell: fetched at the first
// show and every 30 s, and handed down to the pages through a design scope. A host under a scope
// that already holds a design (the workbench's previews) never fetches.
namespace rarade {

class DesignScope;
class DeveloperDesign;

// Fetches and keeps the newest published design; designReplaced tells the host, which hands it
// down before the model it replaced is released.
class PublishedDesignSource : public PageController {
    Q_OBJECT
public:
    explicit PublishedDesignSource(PageContext context, QObject *parent = nullptr);

    // The first fetch and the 30 s ticks; once.
    void start();
    // One fetch-and-apply pass; never fails.
    Task<> refresh();

    DeveloperDesign *design() const { return design_; }
    qint64 version() const { return version_; }
    bool busy() const { return busy_; }

Q_SIGNALS:
    void designReplaced(DeveloperDesign *design);

private:
    void tick();
    void apply(published_design::Accepted accepted);

    DeveloperDesign *design_ = nullptr;
    qint64 version_ = 0;
    bool busy_ = false;
    bool started_ = false;
    TimerHandle timer_;
};

class PublishedDesignHost : public QWidget {
    Q_OBJECT
public:
    explicit PublishedDesignHost(const PageContext &context, QWidget *parent = nullptr);
    ~PublishedDesignHost() override;

    // Places child under the host's scope, in place of the one before, which goes.
    void setChild(QWidget *child);
    QWidget *child() const;
    DesignScope &scope() const { return *scope_; }
    PublishedDesignSource &source() const { return *source_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    DesignScope *scope_;
    PublishedDesignSource *source_;
    bool shown_ = false;
};

} // namespace rarade

#pragma once

#include "app/dashboard/design/design_catalog.h"

#include <QWidget>

class QVBoxLayout;

// The page on which the platform owner edits the two trial catalogs of a design, the document
// types and the legislation sources and books that the role preview serves. Every change stays in
// the design as a draft change.
namespace rarade {

class DeveloperDesign;

class DesignCatalogEditor : public QWidget {
    Q_OBJECT
public:
    DesignCatalogEditor(
        const PageContext &context, DeveloperDesign *design, bool arabic, QWidget *parent = nullptr);

    DesignCatalogController &controller() const { return *controller_; }

private:
    void redraw();

    bool arabic_;
    DesignCatalogController *controller_;
    QWidget *chips_;
    QVBoxLayout *rows_;
};

} // namespace rarade

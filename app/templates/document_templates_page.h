#pragma once

#include "app/core/json.h"

#include <QSet>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The office's template library: the gallery of approved templates, one expandable card per
// template type with its three slots and actions, and the tab that creates a type. A card is known
// by its type's id, so that its expanded state follows the type through reloads and reorders.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

class DocumentTemplatesController;

class DocumentTemplatesPage : public QWidget {
    Q_OBJECT

public:
    explicit DocumentTemplatesPage(const PageContext &context, QWidget *parent = nullptr);

    DocumentTemplatesController &controller() const { return *controller_; }
    // The ids of the types whose cards are expanded.
    const QSet<QString> &expanded() const { return expanded_; }
    void setExpanded(const QString &typeId, bool expanded);

private:
    void refresh();
    void rebuild();
    // The card of a type of the controller's rows, and of one of its slots.
    QWidget *galleryCard(int type, int slot, QWidget *parent);
    QWidget *typeCard(int type, QWidget *parent);
    QWidget *slotLine(int type, int slot, QWidget *parent);

    DocumentTemplatesController *controller_;
    bool arabic_;
    QSet<QString> expanded_;
    QPushButton *refresh_;
    QPushButton *create_;
    QProgressBar *loading_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *cardsLayout_;
    QWidget *cards_ = nullptr;
    // What the shown cards were built from: rows, management and the reorder lock.
    int builtGeneration_ = -1;
    bool builtManage_ = false;
    bool builtReordering_ = false;
};

} // namespace rarade::templates

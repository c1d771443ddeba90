#pragma once

#include "app/shell/shell_pages.h"

#include <QPointer>
#include <QString>

#include <optional>

class QVBoxLayout;

// The innermost host around the shell's pages. On a wide window it keeps the legal library's page
// alive, hidden, while other routes are shown, so that the library keeps its page, results and
// scroll position; the library hears through its activity flag whether it is the route in front.
// A change of the library identity (account, role, branch, branch access, language), the loss of
// the library's permission or a narrow window drops the kept page. Every other page it is handed
// goes when the next one comes.
namespace rarade {

class LibraryPanelActivity;

class RetainedLibraryPanel : public ShellHost {
public:
    explicit RetainedLibraryPanel(QWidget *parent = nullptr);

    void present(QWidget *child, const PageArgs &args) override;
    QWidget *kept(const PageArgs &args) const override;

    // The kept library page and the layer that holds it; null when none.
    QWidget *retained() const { return retained_; }
    QWidget *libraryLayer() const { return layer_; }

private:
    struct Inputs {
        QString key;
        QString identity;
        bool enabled = false;
        bool retain = false;
        static Inputs of(const PageArgs &args);
    };
    // Lets the kept page go with its layer; keep stays (it is being handed in again).
    void drop(QWidget *keep);
    QWidget *layer();

    QVBoxLayout *column_;
    QPointer<QWidget> layer_;
    LibraryPanelActivity *activity_ = nullptr;
    QPointer<QWidget> retained_;
    // The page shown over the hidden layer, which goes when the next one comes.
    QPointer<QWidget> current_;
    std::optional<QString> identity_;
};

} // namespace rarade

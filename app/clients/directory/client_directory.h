#pragma once

#include "app/clients/directory/client_directory_figures.h"

#include <QWidget>

#include <array>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

// The register of one page of the office's clients: a title, a card of four metrics, the owner's
// search field with its sort chooser, the filter chips, the clients as rows and the detail pane of
// the selected client. A pure view: the owner hands it everything at each load (setInputs) and
// every action calls back into the owner. The owner keeps the view across its redraws, so the
// chosen filter, the search field's text and focus, and the owner's scroll position hold.
namespace rarade {

class ColumnGrid;
class MasterDetail;

class ClientDirectory : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellsWidth = 690;
    static constexpr int fourMetricsWidth = 540;
    static constexpr int shownCases = 5;
    static constexpr std::array<int, 6> columnWeights { 4, 3, 4, 2, 3, 2 };

    explicit ClientDirectory(ClientDirectoryInputs inputs, QWidget *parent = nullptr);

    // The owner's new load; the search field and order control of the first inputs stay.
    void setInputs(ClientDirectoryInputs inputs);
    const ClientDirectoryInputs &inputs() const { return inputs_; }

    ClientFilter filter() const { return filter_; }
    void setFilter(ClientFilter filter);
    const ClientDirectoryFigures &figures() const { return figures_; }

    QLabel *registerTitle() const { return registerTitle_; }
    ColumnGrid *metrics() const { return metrics_; }
    QWidget *table() const { return table_; }
    // The column heads; null in the narrow table.
    QWidget *header() const { return header_; }
    // Null without a selected client.
    QWidget *detail() const { return detail_; }
    QLabel *foot() const { return foot_; }
    int tableWidth() const { return tableWidth_; }
    bool sideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildMetrics();
    void rebuildChips();
    void rebuildBody();
    QWidget *buildHeader(QWidget *parent) const;
    QWidget *row(size_t client, int width, QWidget *parent);
    QWidget *buildDetail(size_t client, QWidget *parent);
    QString caseTotalText(const ClientFigures &client) const;

    ClientDirectoryInputs inputs_;
    ClientFilter filter_ = ClientFilter::all;
    ClientDirectoryFigures figures_;
    QVBoxLayout *layout_;
    QLabel *registerTitle_;
    QVBoxLayout *cardColumn_;
    ColumnGrid *metrics_ = nullptr;
    QWidget *chips_ = nullptr;
    MasterDetail *body_ = nullptr;
    QWidget *table_ = nullptr;
    QWidget *header_ = nullptr;
    QWidget *detail_ = nullptr;
    QLabel *foot_ = nullptr;
    int tableWidth_ = 0;
    bool sideBySide_ = false;
    int builtFor_ = -1;
};

} // namespace rarade

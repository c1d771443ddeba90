#pragma once

#include <QListView>
#include <QTableView>

// The assistant page's two lists without a limit, drawn by delegates over the page's models rather
// than as a widget per row: the message log (four columns, the first twice as wide) and the
// conversations with their Reply buttons.
namespace rarade {

class RecordListModel;

class AssistantMessageLog : public QTableView {
    Q_OBJECT
public:
    AssistantMessageLog(RecordListModel &outbox, bool arabic, QWidget *parent = nullptr);
    // Every row, as tall as the page allows it to scroll within.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class AssistantConversationList : public QListView {
    Q_OBJECT
public:
    AssistantConversationList(RecordListModel &inbox, bool arabic, QWidget *parent = nullptr);

    // Reply buttons exist (shown) and can be pressed (enabled).
    void setReply(bool shown, bool enabled);
    bool replyShown() const { return replyShown_; }
    bool replyEnabled() const { return replyEnabled_; }
    // Where a row's Reply button is drawn, in the viewport; empty when none is.
    QRect replyRect(int row) const;
    QString replyText() const { return replyText_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void replyPressed(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString replyText_;
    bool replyShown_ = false;
    bool replyEnabled_ = false;
};

} // namespace rarade

#include "platform/widgets/caption_button.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>

namespace korvelin {

namespace {

class CaptionKeeper : public QObject {
public:
    explicit CaptionKeeper(QToolButton* button) : QObject(button), designed_(button->iconSize()) {
        button->installEventFilter(this);
        fit(button);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit(static_cast<QToolButton*>(watched));
        return false;
    }

private:
    // The button's size hint grows with the picture's height one for one (the caption and the
    // margins stay), so one hint at the designed size tells how high the picture may be.
    void fit(QToolButton* button) {
        if (designed_.height() <= 0) return;
        button->setIconSize(designed_);
        const int room = button->height() - (button->sizeHint().height() - designed_.height());
        const int height = std::clamp(room, 0, designed_.height());
        if (height == designed_.height()) return;
        button->setIconSize(QSize(designed_.width() * height / designed_.height(), height));
    }

    QSize designed_;
};

}  // namespace

void keep_caption_readable(QToolButton* button) {
    if (button && !button->findChild<CaptionKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        new CaptionKeeper(button);
}

}  // namespace korvelin

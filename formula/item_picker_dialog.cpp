#include "formula/item_picker_dialog.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <string>

#include "common/picker_request.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

constexpr int kButtonPitch = 70;
constexpr int kFirstButtonTop = 40;

// The whole width of a product's row takes the click, not only its circle and name: a short name
// leaves most of the row empty.
class ItemButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QFont pixel_font(int pixel_size) {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(pixel_size);
    return font;
}

}  // namespace

PickerGeometry item_picker_geometry(int item_count, int area_top, int area_height) {
    PickerGeometry g;
    g.height = item_count * kButtonPitch + 50;
    g.top = 250 - item_count * 20;
    if (g.top >= area_top && g.top + g.height <= area_top + area_height) return g;
    // A long list would reach past the screen, where its last products could not be clicked.
    g.scrolls = g.height > area_height;
    g.height = std::min(g.height, area_height);
    g.top = std::clamp(g.top, area_top, area_top + area_height - g.height);
    return g;
}

void pick_combo_item(Window& window, QComboBox& combo) {
    set_picker_request(window, combo);
    open_modal<ItemPickerDialog>(&window);
}

ItemPickerDialog::ItemPickerDialog() : Window(QStringLiteral("item_picker_dialog")) {
    set_escape_closes(true);
    set_centred(true);
    set_drag_anywhere(true);
    // No caption: the orange label is the dialog's head, and it moves by any point.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    control<QLabel>(QStringLiteral("标签1"))->setFont(pixel_font(24));
}

void ItemPickerDialog::created() {
    combo_ = requested_picker_combo();
    const int n = combo_ ? combo_->count() : 0;

    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    const PickerGeometry g = item_picker_geometry(n, area.top(), area.height());
    setFixedSize(width(), g.height);
    move(x(), g.top);

    auto* tmpl = control<QRadioButton>(QStringLiteral("单选框模板"));
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("滚动区域"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setGeometry(0, kFirstButtonTop, width(), std::max(0, g.height - kFirstButtonTop));
    auto* list = new QWidget;
    list->setFixedSize(width() - (g.scrolls ? 20 : 0), n * kButtonPitch + 10);
    for (int i = 1; i <= n; ++i) {
        QRadioButton* button = new ItemButton(combo_->itemText(i - 1), list);
        button->setGeometry(tmpl->x(), (i - 1) * kButtonPitch, tmpl->width() - (g.scrolls ? 20 : 0),
                            tmpl->height());
        button->setFont(pixel_font(29));
        button->setStyleSheet(tmpl->styleSheet());
        const QString tag = QString::fromStdString(std::to_string(i));
        button->setProperty("tag", tag);
        button->setObjectName(QStringLiteral("单选框") + tag);
        connect(button, &QRadioButton::clicked, this, [this, i] { item_chosen(i - 1); });
        buttons_ << button;
    }
    scroller_->setWidget(list);
    // A turn of the wheel moves the list by about one and a half products, not a few pixels.
    scroller_->verticalScrollBar()->setSingleStep(kButtonPitch / 2);
    scroller_->show();
    delete tmpl;
}

void ItemPickerDialog::item_chosen(int index) {
    if (is_closing()) return;
    close_window();
    if (combo_ && index < combo_->count()) combo_->setCurrentIndex(index);
}

}  // namespace korvelin
